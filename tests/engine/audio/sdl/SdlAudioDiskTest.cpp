// The sound system on the real SDL audio device, with SDL's disk driver
// writing the mix to a file that the test then measures.
#include "engine/audio/SimpleSoundDX.h"
#include "engine/audio/SoundHandle.h"
#include "host/Services.h"
#include "host/sdl/SdlAudioDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

struct Burst {
    double rms = 0;
    double hz = 0;
};

// The stretches of 10 ms blocks whose left channel is clearly not silent,
// each measured away from its edges: loudness, and pitch from the zero
// crossings.
std::vector<Burst> measureBursts(const std::vector<int16_t>& stereo)
{
    const size_t block = 441;
    std::vector<bool> on;
    for (size_t b = 0; (b + 1) * block * 2 <= stereo.size(); ++b) {
        double sum = 0;
        for (size_t i = b * block; i < (b + 1) * block; ++i)
            sum += double(stereo[2 * i]) * stereo[2 * i];
        on.push_back(std::sqrt(sum / block) > 200);
    }
    std::vector<Burst> bursts;
    for (size_t b = 0; b < on.size();) {
        if (!on[b]) {
            ++b;
            continue;
        }
        size_t end = b;
        while (end < on.size() && on[end])
            ++end;
        if (end - b > 20) {
            size_t from = (b + 5) * block, to = (end - 5) * block;
            double sum = 0;
            int crossings = 0;
            for (size_t i = from; i < to; ++i) {
                double s = stereo[2 * i];
                sum += s * s;
                if (i > from && (stereo[2 * (i - 1)] < 0) != (s < 0))
                    ++crossings;
            }
            double seconds = double(to - from) / 44100;
            bursts.push_back({ std::sqrt(sum / double(to - from)), crossings / 2.0 / seconds });
        }
        b = end;
    }
    return bursts;
}

void playToTheEnd(SoundManager* system, SoundHandle* handle)
{
    ASSERT_TRUE(handle->play());
    for (int i = 0; i < 300 && handle->isPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->updateAll(10);
    }
    EXPECT_FALSE(handle->isPlaying());
}

// A 440 Hz tone played at loudness 1.0 and then 0.5: the second is heard at
// 10^(2000 ln 0.5 / 2000) of the first, about a fifth.
TEST(SdlAudioDisk, ToneIsHeardAtTheGainTheVolumeLawGives)
{
    TempDir dir;
    const std::string file = dir.path() + "/mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        std::unique_ptr<host::SdlAudioDevice> device = host::SdlAudioDevice::open();
        ASSERT_NE(device, nullptr);
        host::services().audio = device.get();
        SoundManager* system = createSoundSystem();
        ASSERT_NE(system, nullptr);
        ASSERT_TRUE(system->loadSound("tone", "resources\\sounds\\tone440.wav"));
        SoundHandle* tone = system->createHandle("tone", true, 0);
        ASSERT_NE(tone, nullptr);
        playToTheEnd(system, tone);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tone->setVolume(0.5f);
        playToTheEnd(system, tone);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tone->release();
        delete system;
        host::services().audio = nullptr;
    } // the device is paused and closed before its mixer goes

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::vector<Burst> bursts = measureBursts(samples);
    ASSERT_EQ(bursts.size(), 2u);
    const double expected = std::pow(10.0, -1386 / 2000.0);
    EXPECT_NEAR(bursts[1].rms / bursts[0].rms, expected, 0.005);
    EXPECT_NEAR(bursts[0].rms, 0.5 * 32767 / std::sqrt(2.0), 100); // the file's amplitude of 0.5
    for (const Burst& b : bursts)
        EXPECT_NEAR(b.hz, 440, 3);
}

} // namespace
