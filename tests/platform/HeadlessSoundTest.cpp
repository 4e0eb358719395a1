// The headless host's audio device plays in step with the fake clock: what a
// headless run hears depends on its clock alone.
#include "support/HeadlessApplication.h"

#include "engine/core/Engine.h"
#include "host/AudioDevice.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Two seconds of 16-bit mono at the output rate, playing: its play cursor
// moves two bytes for every output frame the device mixes.
std::unique_ptr<host::AudioBuffer> playTone(host::AudioDevice& device)
{
    host::WaveFormat format;
    format.formatTag = host::WaveFormat::pcm;
    format.channels = 1;
    format.samplesPerSec = host::AudioDevice::outputRate;
    format.avgBytesPerSec = 2 * host::AudioDevice::outputRate;
    format.blockAlign = 2;
    format.bitsPerSample = 16;
    std::unique_ptr<host::AudioBuffer> tone
        = device.createBuffer(format, 4 * host::AudioDevice::outputRate, false);
    tone->play(false);
    return tone;
}

TEST(PlayingEvents, DevicePlaysTheTimeTheClockMovedAtEveryCall)
{
    host::FakeClock clock { 1000 };
    host::FakeAudioDevice device;
    PlayingEvents events { clock, device };
    const std::unique_ptr<host::AudioBuffer> tone = playTone(device);
    host::Message message;

    clock.advance(500); // before the first call: not heard
    events.peek(message);
    EXPECT_EQ(tone->getPosition(), 0u);

    events.wait(10); // 441 frames
    EXPECT_EQ(tone->getPosition(), 2u * 441);

    clock.advanceMicros(10); // 0.441 frames: nothing yet
    events.peek(message);
    EXPECT_EQ(tone->getPosition(), 2u * 441);
    clock.advanceMicros(20); // 30 us from the last whole step: 1.323 frames
    events.peek(message);
    EXPECT_EQ(tone->getPosition(), 2u * 442);

    host::Message late { host::MessageType::KeyDown, 1 };
    events.schedule(clock.ticks() + 100, late);
    EXPECT_TRUE(events.get(message)) << "jumps to the scripted message";
    // 110.03 ms since play began.
    EXPECT_EQ(tone->getPosition(), 2u * 4852);

    clock.set(1000); // set back: play starts over at the next call
    events.peek(message);
    EXPECT_EQ(tone->getPosition(), 2u * 4852);
    events.wait(20);
    EXPECT_EQ(tone->getPosition(), 2u * (4852 + 882));
}

TEST(HeadlessHostSound, RunHearsEachFramesTimeBeforeItsUpdate)
{
    HeadlessHost host;
    host.clock.set(5000); // the device starts with the run, not with the host
    engine::RefPtr<ScriptedGame> game = new ScriptedGame;
    std::unique_ptr<host::AudioBuffer> tone;
    std::vector<std::uint32_t> positions;
    game->onInit = [&] { tone = playTone(*host::services().audio); };
    game->onUpdate = [&](ScriptedGame& g) {
        positions.push_back(tone->getPosition());
        if (g.frames.size() == 4)
            g.engine->quit(0);
    };
    setNextGame(game.get());
    EXPECT_EQ(runApplication(nullptr), 0);
    setNextGame(nullptr);

    // Frames every 33 ms from 5033 on; 33 ms are 1455.3 output frames, and
    // the fractions add up: the fourth frame hears 5821, not 4 x 1455.
    ASSERT_EQ(game->frames.size(), 4u);
    EXPECT_EQ(game->frames[0].ticks, 5033u);
    EXPECT_EQ(positions, (std::vector<std::uint32_t> { 2 * 1455, 2 * 2910, 2 * 4365, 2 * 5821 }));
}

} // namespace
