// A sound system on the fake audio device, with WAV files written into a
// fresh folder, for the tests of the sound system, its handles, the bank and
// the music.
#pragma once

#include "engine/audio/SimpleSoundDX.h"
#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundListener.h"
#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"
#include "tools/WavWriter.h"

#include <gtest/gtest.h>

#include <vector>

class SoundFixture : public testing::Test {
protected:
    void SetUp() override
    {
        host::services().audio = &device;
        system = createSoundSystem();
        ASSERT_NE(system, nullptr);
        engine.setSoundSystem(system);
    }
    // Every handle a test made must have been released by now.
    void TearDown() override
    {
        engine.setSoundSystem(nullptr);
        delete system;
        host::services().audio = nullptr;
    }

    // 16-bit mono PCM whose sample i is sampleValue(i), so that what plays
    // tells where in the file it came from.
    static int16_t sampleValue(int i) { return int16_t(i % 30000 + 1); }
    std::string writeSound(const std::string& name, int frames, int rate = 44100)
    {
        std::vector<uint8_t> data;
        for (int i = 0; i < frames; ++i)
            wavwriter::put16(data, uint16_t(sampleValue(i)));
        std::string path = dir.path() + "/" + name + ".wav";
        wavwriter::writeFile(
            path, wavwriter::formatChunk(1, 1, uint32_t(rate), uint32_t(rate * 2), 2, 16, nullptr), data);
        return path;
    }
    // 16-bit mono PCM at 44100 Hz holding one value throughout, so that the
    // sum heard tells which sounds play.
    std::string writeConstant(const std::string& name, double seconds, int16_t value)
    {
        std::vector<uint8_t> data;
        for (int i = 0; i < int(seconds * 44100); ++i)
            wavwriter::put16(data, uint16_t(value));
        std::string path = dir.path() + "/" + name + ".wav";
        wavwriter::writeFile(path, wavwriter::formatChunk(1, 1, 44100, 88200, 2, 16, nullptr), data);
        return path;
    }
    // The same, loaded into the system under the name (streamed or whole).
    void load(const std::string& name, double seconds, bool streaming, int rate = 44100)
    {
        std::string path = writeSound(name, int(seconds * rate), rate);
        ASSERT_TRUE(streaming ? system->loadStreamingSound(name, path) : system->loadSound(name, path));
    }

    // Lets the device play one frame of the game (1470 output frames,
    // 33.3 ms) and then runs the sound update; returns the left channel heard.
    std::vector<int16_t> frame(int outputFrames = 1470, int ms = 33)
    {
        const std::vector<int16_t>& out = device.advance(outputFrames);
        std::vector<int16_t> left;
        for (size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        system->updateAll(ms);
        return left;
    }

    TempDir dir;
    StubEngine engine; // the bank and the music reach the system through it
    host::FakeAudioDevice device;
    SoundManager* system = nullptr;
};

// Counts what a handle tells its listener.
struct CountingListener : SoundListener {
    int loops = 0;
    int stops = 0;
    void onLoop(SoundHandle*) override { ++loops; }
    void onStop(SoundHandle*) override { ++stops; }
};

// Releases a handle when the test ends.
struct HandleGuard {
    SoundHandle* handle;
    ~HandleGuard()
    {
        if (handle)
            handle->release();
    }
};
