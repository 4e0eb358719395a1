#include "SoundFixture.h"

#include "engine/audio/SoundHandleDX.h"

#include <cmath>
#include <limits>

namespace {

using SoundHandles = SoundFixture;

// 2 seconds of 44100 Hz mono 16-bit: the streaming ring.
constexpr int ringFrames = 88200;

TEST(SoundHandleVolume, FollowsTwoThousandTimesTheNaturalLogarithm)
{
    struct Case {
        float loudness;
        double device;
    };
    const Case cases[] = {
        { 1.0f, 0 },
        { 0.5f, -1386 },
        { 0.1f, -4605 },
        { 0.9f, -210 },
        // ln taken in single precision gives -1379.9999 here.
        { 0.501576066f, -1380 },
        { 0.0068f, -9981 },
        { 0.0067f, -10000 },
        { 0.0f, -10000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundHandleDX::toDeviceVolume(c.loudness), c.device) << c.loudness;
}

TEST_F(SoundHandles, VolumeIsMasterTimesCategoryTimesHandle)
{
    load("beep", 1.0, false);
    HandleGuard h { system->createHandle("beep", true, 3) };
    system->setMasterVolume(0.5f);
    h.handle->play();
    EXPECT_EQ(device.lastBuffer().volumes.back(), -1386);

    system->setCategoryVolume(3, 0.5f);
    h.handle->setVolume(0.4f);
    EXPECT_EQ(device.lastBuffer().volumes.back(), -1386); // heard from the next update
    frame();
    EXPECT_EQ(device.lastBuffer().volumes.back(), -4605);

    // Master 0 silences at the next update without stopping.
    system->setMasterVolume(0.0f);
    frame();
    EXPECT_EQ(device.lastBuffer().volumes.back(), -10000);
    EXPECT_TRUE(h.handle->isPlaying());
}

TEST_F(SoundHandles, PanIsMinusTenThousandTimesTheHandlePan)
{
    load("beep", 1.0, false);
    HandleGuard h { system->createHandle("beep", true, 0) };
    const std::pair<float, double> cases[]
        = { { 1.0f, -10000 }, { -1.0f, 10000 }, { 0.25f, -2500 }, { 3.0f, -10000 }, { -0.5f, 5000 } };
    for (auto [pan, device_pan] : cases) {
        h.handle->setPan(pan);
        EXPECT_EQ(device.lastBuffer().pans.back(), device_pan) << pan;
        EXPECT_EQ(h.handle->getPan(), std::clamp(pan, -1.0f, 1.0f));
    }
}

TEST_F(SoundHandles, PitchSetsTheFrequencyWithinTheDeviceLimits)
{
    load("whole", 1.0, false);
    load("low", 1.0, false, 22050);
    HandleGuard whole { system->createHandle("whole", false, 0) };
    HandleGuard low { system->createHandle("low", false, 0) };
    struct Case {
        SoundHandle* handle;
        float pitch;
        double hz;
    };
    const Case cases[] = {
        { whole.handle, 0.0f, 100 },
        { whole.handle, 3.0f, 100000 },
        { whole.handle, 1.5f, 66150 },
        { low.handle, 1.5f, 33075 },
    };
    ASSERT_EQ(device.buffers().size(), 2u);
    for (const Case& c : cases) {
        c.handle->setPitch(c.pitch);
        const auto& log = *device.buffers()[c.handle == whole.handle ? 0 : 1];
        EXPECT_EQ(log.frequencies.back(), c.hz) << c.pitch;
        EXPECT_EQ(c.handle->getPitch(), c.pitch);
    }
    // A negative pitch is ignored altogether.
    size_t given = device.buffers()[0]->frequencies.size();
    whole.handle->setPitch(-1.0f);
    EXPECT_EQ(device.buffers()[0]->frequencies.size(), given);
    EXPECT_EQ(whole.handle->getPitch(), 1.5f);
}

// Without the software-buffer option a stream has no frequency control, so
// its pitch is not heard; with it, and on a whole sound, it is.
TEST_F(SoundHandles, PitchIsHeardOnlyWithFrequencyControl)
{
    load("stream", 3.0, true);
    load("whole", 1.0, false);
    struct Case {
        const char* name;
        bool software;
        bool faster;
    };
    for (Case c :
        { Case { "stream", false, false }, Case { "stream", true, true }, Case { "whole", false, true } }) {
        SCOPED_TRACE(c.name);
        HandleGuard h { system->createHandle(c.name, c.software, 0) };
        ASSERT_NE(h.handle, nullptr);
        h.handle->setPitch(1.5f);
        h.handle->play();
        std::vector<int16_t> heard = frame(4);
        EXPECT_EQ(heard[2], sampleValue(c.faster ? 3 : 2));
    }
}

// Read from its file or decoded into memory (a long sound loaded whole), a
// sound over 2 s streams through the ring the same way.
TEST_F(SoundHandles, StreamPlaysItsDataThenSilenceAndStopsWhenTheCursorLeavesThatHalf)
{
    for (bool fromFile : { true, false }) {
        SCOPED_TRACE(fromFile ? "from its file" : "from memory");
        const std::string name = fromFile ? "file" : "memory";
        const int frames = 141120; // 3.2 s
        load(name, 3.2, fromFile);
        HandleGuard h { system->createHandle(name, false, 0) };
        CountingListener listener;
        h.handle->setListener(&listener);
        ASSERT_TRUE(h.handle->play());

        std::vector<int16_t> heard;
        while (h.handle->isPlaying() && heard.size() < 10 * 44100u) {
            std::vector<int16_t> f = frame();
            heard.insert(heard.end(), f.begin(), f.end());
        }
        // The data ended in the second half of the ring's second lap; the handle
        // stopped at the first update after the cursor left it.
        ASSERT_EQ(heard.size(), size_t(2 * ringFrames));
        int wrong = 0;
        for (int i = 0; i < int(heard.size()); ++i)
            wrong += heard[i] != (i < frames ? sampleValue(i) : 0);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(listener.stops, 1);
        EXPECT_EQ(listener.loops, 0);

        // Rewound: it plays again from the start.
        h.handle->play();
        EXPECT_EQ(frame(3), (std::vector<int16_t> { sampleValue(0), sampleValue(1), sampleValue(2) }));
        h.handle->stop();
    }
}

TEST_F(SoundHandles, LoopingStreamWrapsGapFree)
{
    const int frames = 110250; // 2.5 s
    load("loop", 2.5, true);
    HandleGuard h { system->createHandle("loop", false, 0) };
    CountingListener listener;
    h.handle->setListener(&listener);
    h.handle->setLooping(true);
    h.handle->play();
    std::vector<int16_t> heard;
    for (int k = 0; k < 200; ++k) {
        std::vector<int16_t> f = frame();
        heard.insert(heard.end(), f.begin(), f.end());
    }
    int wrong = 0;
    for (int i = 0; i < int(heard.size()); ++i)
        wrong += heard[i] != sampleValue(i % frames);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(h.handle->isPlaying());
    // The refills read ahead to 352800 frames, past three ends of the data.
    EXPECT_EQ(listener.loops, 3);
    EXPECT_EQ(listener.stops, 0);
}

// A non-looping 3.2 s stream with a fade-out of 1 s starts fading when 2.2 s
// have played. Updates that find the cursor where it was count nothing
// played; counting them as full laps would start the fade at once.
TEST_F(SoundHandles, FadeOutStartsFromTheBytesPlayedAndStallsCountNothing)
{
    load("long", 3.2, true);
    HandleGuard h { system->createHandle("long", false, 0) };
    h.handle->setFadeOutTime(1.0f);
    h.handle->play();
    for (int i = 0; i < 10; ++i)
        system->updateAll(33);
    const auto& volumes = device.lastBuffer().volumes;
    auto allFull
        = [&] { return std::all_of(volumes.begin(), volumes.end(), [](double v) { return v == 0; }); };
    EXPECT_TRUE(allFull());

    // 66 frames of 1470 are exactly 2.2 s: the fade begins at that update,
    // still at full volume, and is heard from the next.
    for (int k = 0; k < 66; ++k)
        frame();
    EXPECT_TRUE(allFull());
    frame();
    EXPECT_EQ(volumes.back(), -67); // 2000 ln(0.967)
    EXPECT_TRUE(h.handle->isPlaying());
}

// A stream whose fade-out has not ended when its data does ends there, as a
// stop without fade-out would: not playing, rewound, the listener told once,
// also when the fade reaches silence in that very update.
TEST_F(SoundHandles, EndOfStreamEndsAHandleThatIsStillFading)
{
    struct Case {
        const char* what;
        float fadeOut;
        int stopAfter; // frames before a stop with the fade-out; -1: none
    };
    const Case cases[] = {
        { "fading from the start", 5.0f, -1 }, // longer than the sound
        { "fade ending at the end of the stream", 0.1f, 87 }, // 4 updates: frames 88 to 91
    };
    load("short", 2.5, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandleGuard h { system->createHandle("short", false, 0) };
        CountingListener listener;
        h.handle->setListener(&listener);
        if (c.stopAfter < 0)
            h.handle->setFadeOutTime(c.fadeOut);
        h.handle->play();
        int k = 0;
        while (h.handle->isPlaying() && k < 400) {
            if (k == c.stopAfter) {
                h.handle->setFadeOutTime(c.fadeOut);
                h.handle->stop();
            }
            frame();
            ++k;
        }
        // The data ends in the first half of the second lap (frame 110250);
        // the stop comes once the cursor has passed the middle of the ring
        // again.
        EXPECT_EQ(k, 91);
        EXPECT_EQ(listener.stops, 1);
        const auto& volumes = device.lastBuffer().volumes;
        EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [](double v) { return v < 0; }));
        h.handle->setFadeOutTime(0);
        h.handle->play();
        EXPECT_EQ(frame(2)[1], sampleValue(1));
        h.handle->stop();
    }
}

TEST_F(SoundHandles, FadeInAndFadeOutAreLinearOverTheirTimes)
{
    load("hum", 1.0, false);
    HandleGuard h { system->createHandle("hum", true, 0) };
    CountingListener listener;
    h.handle->setListener(&listener);
    h.handle->setLooping(true);
    h.handle->setFadeInTime(0.5f);
    h.handle->play();
    const auto& volumes = device.lastBuffer().volumes;
    EXPECT_EQ(volumes.back(), -10000);
    // 0.2, 0.4, 0.6, 0.8 and 1.0 of the volume at 100 ms steps.
    for (double expected : { -3218.0, -1832.0, -1021.0, -446.0, 0.0 }) {
        frame(4410, 100);
        EXPECT_NEAR(volumes.back(), expected, 1);
    }

    h.handle->setFadeOutTime(0.5f);
    h.handle->stop();
    EXPECT_TRUE(h.handle->isPlaying());
    for (double expected : { -446.0, -1021.0, -1832.0, -3218.0 }) {
        frame(4410, 100);
        EXPECT_NEAR(volumes.back(), expected, 1);
        EXPECT_TRUE(h.handle->play()); // still playing: returns at once
    }
    for (int k = 0; k < 2 && h.handle->isPlaying(); ++k)
        frame(4410, 100);
    EXPECT_FALSE(h.handle->isPlaying());
    EXPECT_EQ(volumes.back(), -10000);
    EXPECT_EQ(listener.stops, 1);
    h.handle->setFadeOutTime(0);
    h.handle->setFadeInTime(0);
    h.handle->play();
    EXPECT_EQ(frame(1)[0], sampleValue(0)); // rewound
}

// At its end a whole sound's buffer is back at position 0, so the last
// update takes it for a wrap; the end itself tells the listener nothing.
TEST_F(SoundHandles, StaticHandleIgnoresASecondPlayAndStopsAtItsEnd)
{
    load("blip", 0.1, false); // 4410 frames
    HandleGuard h { system->createHandle("blip", true, 0) };
    CountingListener listener;
    h.handle->setListener(&listener);
    EXPECT_TRUE(h.handle->play());
    frame(1000);
    h.handle->play(); // ignored: does not restart
    EXPECT_EQ(frame(1)[0], sampleValue(1000));
    frame(4000);
    EXPECT_FALSE(h.handle->isPlaying());
    EXPECT_EQ(listener.loops, 1);
    EXPECT_EQ(listener.stops, 0);
    h.handle->play();
    EXPECT_EQ(frame(1)[0], sampleValue(0));
}

TEST_F(SoundHandles, LoopingStaticHandleTellsEachWrap)
{
    load("blip", 0.1, false);
    HandleGuard h { system->createHandle("blip", true, 0) };
    CountingListener listener;
    h.handle->setListener(&listener);
    h.handle->setLooping(true);
    h.handle->play();
    for (int k = 0; k < 10; ++k)
        frame(1000); // 10000 frames: two wraps of 4410
    EXPECT_EQ(listener.loops, 2);
    h.handle->stop();
    EXPECT_FALSE(h.handle->isPlaying());
    EXPECT_EQ(listener.stops, 1);
}

// Non-finite values from the game pass through the handle's conversions
// without an integer conversion and reach the device as silence, the centre
// and no change of rate.
TEST_F(SoundHandles, NonFiniteValuesGiveSilenceTheCentreAndTheSameRate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    load("whole", 1.0, false);
    HandleGuard h { system->createHandle("whole", false, 0) };
    h.handle->setPitch(nan);
    h.handle->setPan(nan);
    h.handle->play();
    std::vector<int16_t> heard = frame(3);
    EXPECT_EQ(heard[2], sampleValue(2)); // the rate of the file
    EXPECT_EQ(device.advance(1)[1], sampleValue(3)); // both channels alike
    h.handle->setVolume(nan);
    frame(1);
    EXPECT_EQ(frame(1)[0], 0);
    h.handle->setPitch(inf);
    EXPECT_EQ(device.lastBuffer().frequencies.back(), 100000);
}

TEST_F(SoundHandles, PauseKeepsThePosition)
{
    load("long", 3.0, true);
    HandleGuard h { system->createHandle("long", false, 0) };
    h.handle->play();
    frame(500);
    h.handle->pause();
    EXPECT_FALSE(h.handle->isPlaying());
    EXPECT_EQ(frame(1)[0], 0);
    h.handle->play();
    EXPECT_EQ(frame(1)[0], sampleValue(500));
}

} // namespace
