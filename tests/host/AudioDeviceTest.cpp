/*
 * Checks the audio mix by what comes out of it: buffers are made on a fake device, filled through
 * lock and unlock, set playing and heard by advancing the device a number of frames. The samples
 * returned are interleaved left and right at 44100 Hz, so even indices are the left channel.
 * Positions, offsets and sizes are bytes of the buffer, not frames. The cursor moves only when a
 * test advances the device, except in the last test, which drives the mixer directly with a clock
 * of its own.
 */
#include "host/Mixer.h"
#include "host/headless/FakeAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using host::AudioBuffer;
using host::FakeAudioDevice;
using host::WaveFormat;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Writes the 16-bit samples into the buffer from offset 0.
void write16(AudioBuffer& b, const std::vector<int16_t>& samples)
{
    AudioBuffer::Regions r;
    ASSERT_TRUE(b.lock(0, uint32_t(samples.size() * 2), r));
    // A lock from offset 0 that fits the buffer comes back as one region, so the first holds all
    // the samples. If the lock fails, the ASSERT leaves only this helper and the calling test goes
    // on.
    std::memcpy(r.first, samples.data(), r.firstBytes);
    b.unlock(r);
}

std::unique_ptr<AudioBuffer> constantMono(FakeAudioDevice& device, int16_t value, int frames = 1000)
{
    // A mono 16-bit frame is 2 bytes, so the default 1000 frames make 2000 bytes. The last
    // argument allows setFrequency.
    auto b = device.createBuffer(WaveFormat::makePcm(1, 44100, 16), uint32_t(frames * 2), true);
    write16(*b, std::vector<int16_t>(size_t(frames), value));
    return b;
}

TEST(AudioDevice, MakesBuffersOnlyForPlayablePcm)
{
    struct Case {
        WaveFormat format;
        uint32_t bytes;
        bool made;
    };
    WaveFormat adpcm = WaveFormat::makePcm(1, 22050, 16);
    // Only the tag differs from a playable format, so the refusal can come from nothing else.
    adpcm.formatTag = WaveFormat::imaAdpcm;
    WaveFormat badAlign = WaveFormat::makePcm(2, 22050, 16);
    // Two channels of 16 bits need 4 bytes a frame; an alignment of 2 contradicts the other
    // fields.
    badAlign.blockAlign = 2;
    // The rates accepted run from 100 to 100000 Hz, both included, with a case just outside each
    // end. One whole frame is the smallest buffer: 2 bytes for 8-bit stereo, 4 for 16-bit stereo.
    const Case cases[] = {
        { WaveFormat::makePcm(1, 44100, 16), 100, true },
        { WaveFormat::makePcm(2, 100, 8), 2, true },
        { WaveFormat::makePcm(2, 100000, 16), 4, true },
        { WaveFormat::makePcm(1, 99, 16), 100, false },
        { WaveFormat::makePcm(1, 100001, 16), 100, false },
        { WaveFormat::makePcm(3, 44100, 16), 600, false },
        { WaveFormat::makePcm(0, 44100, 16), 100, false },
        { WaveFormat::makePcm(1, 44100, 24), 300, false },
        { WaveFormat::makePcm(2, 44100, 16), 3, false }, // below one frame
        { adpcm, 100, false },
        { badAlign, 100, false },
    };
    FakeAudioDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.channels << " ch " << c.format.samplesPerSec << " Hz "
                                        << c.format.bitsPerSample << " bits tag " << c.format.formatTag);
        EXPECT_EQ(device.createBuffer(c.format, c.bytes, false) != nullptr, c.made);
    }
}

// The level heard from a full buffer of 10000 at each volume: the gain is
// 10^(v / 2000), so -2000 is a tenth and -600 about half; -1386, the
// volume a loudness of 0.5 is given, is heard at about a fifth.
TEST(AudioDevice, VolumeIsHundredthsOfADecibel)
{
    struct Case {
        double volume;
        bool accepted;
        int16_t heard;
    };
    // For -600 the gain is 10^-0.3 = 0.5012, which turns 10000 into 5012. At -10000 it is 0.00001,
    // and 0.1 rounds to silence. NaN and minus infinity are accepted and silent too, while a
    // finite value outside -10000..0 is refused.
    const Case cases[] = {
        { 0, true, 10000 },
        { -2000, true, 1000 },
        { -600, true, 5012 },
        { -1386, true, 2028 },
        { -4000, true, 100 },
        { -10000, true, 0 },
        { nan, true, 0 },
        { -inf, true, 0 },
        { -10001, false, 5012 },
        { 1, false, 5012 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        FakeAudioDevice device;
        auto b = constantMono(device, 10000);
        // A volume other than the default is set first, so that a refused call shows itself by
        // leaving 5012 in place.
        ASSERT_TRUE(b->setVolume(-600));
        EXPECT_EQ(b->setVolume(c.volume), c.accepted);
        b->play(true);
        const auto& out = device.advance(4);
        EXPECT_EQ(out[0], c.heard);
        EXPECT_EQ(out[1], c.heard); // mono feeds both channels
    }
}

TEST(AudioDevice, PanLowersOneChannelOnly)
{
    struct Case {
        double pan;
        bool accepted;
        int16_t left, right;
    };
    // A positive pan lowers the left channel and a negative one the right, on the same scale as
    // the volume: 2000 leaves a tenth. NaN and minus infinity are accepted as the centre, not as a
    // far side. The refused 10001 keeps the pan of 2000 set before it.
    const Case cases[] = {
        { 0, true, 10000, 10000 },
        { 2000, true, 1000, 10000 },
        { -2000, true, 10000, 1000 },
        { 10000, true, 0, 10000 },
        { -10000, true, 10000, 0 },
        { nan, true, 10000, 10000 },
        { -inf, true, 10000, 10000 },
        { 10001, false, 1000, 10000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        FakeAudioDevice device;
        auto b = constantMono(device, 10000);
        ASSERT_TRUE(b->setPan(2000));
        EXPECT_EQ(b->setPan(c.pan), c.accepted);
        b->play(true);
        const auto& out = device.advance(2);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
    }
}

TEST(AudioDevice, StereoAndEightBitSamples)
{
    FakeAudioDevice device;
    // Eight bytes are two stereo frames, so the third frame advanced is silence.
    auto stereo = device.createBuffer(WaveFormat::makePcm(2, 44100, 16), 8, false);
    write16(*stereo, { 1000, -2000, 3000, -4000 });
    stereo->setPan(-2000); // right at a tenth
    stereo->play(false);
    const auto& out = device.advance(3);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.end()),
        (std::vector<int16_t> { 1000, -200, 3000, -400, 0, 0 }));

    auto bytes = device.createBuffer(WaveFormat::makePcm(1, 44100, 8), 4, false);
    AudioBuffer::Regions r;
    ASSERT_TRUE(bytes->lock(0, 4, r));
    // 8-bit samples are unsigned with silence at 128, and are widened by (s - 128) * 256: 255
    // gives 127 * 256 = 32512, 0 gives -32768 and 64 gives -16384.
    const uint8_t samples[] = { 128, 255, 0, 64 };
    std::memcpy(r.first, samples, 4);
    bytes->unlock(r);
    bytes->play(false);
    const auto& out8 = device.advance(4);
    EXPECT_EQ(std::vector<int16_t>(out8.begin(), out8.end()),
        (std::vector<int16_t> { 0, 0, 32512, 32512, -32768, -32768, -16384, -16384 }));
}

TEST(AudioDevice, SumsAndClipsToSixteenBits)
{
    FakeAudioDevice device;
    auto a = constantMono(device, 30000);
    auto b = constantMono(device, 30000);
    auto c = constantMono(device, -20000);
    a->play(true);
    b->play(true);
    EXPECT_EQ(device.advance(1)[0], 32767);
    c->play(true);
    // Clipping comes after the whole sum. Were the first two clipped before the third was added,
    // this would be 32767 - 20000 = 12767.
    EXPECT_EQ(device.advance(1)[0], 32767); // 40000
    a->stop();
    b->setVolume(-2000);
    // With a stopped, b at a tenth gives 3000, and 3000 - 20000 = -17000.
    EXPECT_EQ(device.advance(1)[0], -17000);
    a->play(true);
    a->setVolume(-10000);
    b->setVolume(-10000);
    // The other two buffers still play but are silent at this volume, so c alone is heard, and
    // only on the left.
    c->setPan(-10000);
    const auto& out = device.advance(1);
    EXPECT_EQ(out[0], -20000);
    EXPECT_EQ(out[1], 0);
    auto d = constantMono(device, -30000);
    d->play(true);
    // c and d add up to -50000 on the left, which clips at the lower limit.
    EXPECT_EQ(device.advance(1)[0], -32768);
}

// A buffer at half the output rate gives every sample and the midpoint
// between it and the next; at 1.5 times it steps over a third of them.
TEST(AudioDevice, ResamplesByLinearInterpolation)
{
    FakeAudioDevice device;
    // Four samples at half the output rate last eight output frames; the two after them are
    // silent.
    auto b = device.createBuffer(WaveFormat::makePcm(1, 22050, 16), 8, true);
    write16(*b, { 0, 1000, 3000, -1000 });
    b->play(false);
    auto left = [](const std::vector<int16_t>& out) {
        std::vector<int16_t> l;
        for (size_t i = 0; i < out.size(); i += 2)
            l.push_back(out[i]);
        return l;
    };
    // The last sample fades towards silence when the buffer does not loop.
    EXPECT_EQ(left(device.advance(10)),
        (std::vector<int16_t> { 0, 500, 1000, 2000, 3000, 1000, -1000, -500, 0, 0 }));
    EXPECT_FALSE(b->isPlaying());

    // 66150 / 44100 = 1.5 samples a frame. Playing starts from 0 again, because the one-shot run
    // above ended and rewound the buffer. The positions are 0, 1.5, 3, then 4.5 and 6 and 7.5
    // wrapped to 0.5, 2 and 3.5; the last lies halfway between -1000 and the first sample, 0,
    // hence -500.
    ASSERT_TRUE(b->setFrequency(66150));
    b->play(true);
    // Steps of 1.5 samples; looping blends the last sample into the first.
    EXPECT_EQ(left(device.advance(6)), (std::vector<int16_t> { 0, 2000, -1000, 500, 3000, -500 }));
}

TEST(AudioDevice, FrequencyNeedsControlAndARange)
{
    FakeAudioDevice device;
    // The last argument is false, so even a frequency within the range is refused.
    auto fixed = device.createBuffer(WaveFormat::makePcm(1, 22050, 16), 8, false);
    EXPECT_FALSE(fixed->setFrequency(44100));
    write16(*fixed, { 0, 1000, 3000, -1000 });
    fixed->play(false);
    // Index 2 is the left sample of the second frame. The midpoint of 0 and 1000 shows the old
    // rate still holds; at 44100 it would be 1000.
    EXPECT_EQ(device.advance(2)[2], 500); // still at 22050

    auto b = device.createBuffer(WaveFormat::makePcm(1, 44100, 16), 8, true);
    // The limits are those for making a buffer, and both ends are accepted below.
    for (double hz : { 99.0, 100001.0, nan, inf })
        EXPECT_FALSE(b->setFrequency(hz)) << hz;
    EXPECT_TRUE(b->setFrequency(100));
    EXPECT_TRUE(b->setFrequency(100000));
}

TEST(AudioDevice, OneShotStopsAtItsEndAndLoopingWraps)
{
    FakeAudioDevice device;
    auto b = device.createBuffer(WaveFormat::makePcm(1, 44100, 16), 8, false);
    write16(*b, { 1, 2, 3, 4 });
    // Byte 4 is the third sample.
    b->setPosition(4);
    b->play(false);
    const auto& once = device.advance(4);
    EXPECT_EQ(once[0], 3);
    EXPECT_EQ(once[2], 4);
    EXPECT_EQ(once[4], 0);
    EXPECT_FALSE(b->isPlaying());
    // Running off the end rewinds the buffer, unlike stop, which leaves the position where it was.
    EXPECT_EQ(b->getPosition(), 0u);

    b->setPosition(4);
    b->play(true);
    const auto& loop = device.advance(5);
    EXPECT_EQ((std::vector<int16_t> { loop[0], loop[2], loop[4], loop[6], loop[8] }),
        (std::vector<int16_t> { 3, 4, 1, 2, 3 }));
    EXPECT_TRUE(b->isPlaying());
    // Five samples from byte 4 reach 4 + 10 = 14, which wraps at 8 to 6.
    EXPECT_EQ(b->getPosition(), 6u);
}

TEST(AudioDevice, StopKeepsThePositionAndTheCursorMovesOnlyWithTheMix)
{
    FakeAudioDevice device;
    auto b = constantMono(device, 100, 1000);
    b->play(true);
    EXPECT_EQ(b->getPosition(), 0u);
    device.advance(300);
    // 300 frames of 2 bytes; asking again does not move the cursor.
    EXPECT_EQ(b->getPosition(), 600u);
    EXPECT_EQ(b->getPosition(), 600u);
    b->stop();
    device.advance(100);
    EXPECT_EQ(b->getPosition(), 600u);
    EXPECT_FALSE(b->isPlaying());
    b->play(true);
    device.advance(800); // wraps
    // 600 + 1600 = 2200, which wraps at 2000 to 200.
    EXPECT_EQ(b->getPosition(), 200u);
    // 1998 is the offset of the last frame, the highest that can be set.
    b->setPosition(1998);
    EXPECT_EQ(b->getPosition(), 1998u);
    b->setPosition(2000); // past the end: ignored
    EXPECT_EQ(b->getPosition(), 1998u);
}

TEST(AudioDevice, LockGivesOneOrTwoRegionsOfTheRing)
{
    FakeAudioDevice device;
    auto b = device.createBuffer(WaveFormat::makePcm(2, 44100, 16), 400, false);
    AudioBuffer::Regions r;
    ASSERT_TRUE(b->lock(100, 200, r));
    EXPECT_EQ(r.firstBytes, 200u);
    EXPECT_EQ(r.second, nullptr);
    b->unlock(r);
    // 300 + 200 runs 100 bytes past the end of the 400, so the second region holds those at the
    // start of the buffer. That start lies 300 bytes before the first region.
    ASSERT_TRUE(b->lock(300, 200, r));
    EXPECT_EQ(r.firstBytes, 100u);
    EXPECT_EQ(r.secondBytes, 100u);
    EXPECT_EQ(r.second + 300, r.first);
    b->unlock(r);
    // An offset equal to the size is already outside, and no lock may be longer than the buffer. A
    // failed lock also clears the region pointer left from the lock before.
    EXPECT_FALSE(b->lock(400, 4, r));
    EXPECT_FALSE(b->lock(0, 401, r));
    EXPECT_EQ(r.first, nullptr);
}

TEST(AudioDevice, FakeRecordsWhatEveryBufferWasGiven)
{
    FakeAudioDevice device;
    {
        // The inner scope destroys the buffer, while the device keeps its record for the checks
        // that follow.
        auto b = constantMono(device, 1);
        b->setVolume(-50);
        b->setVolume(nan);
        // The record holds what was asked for, even a pan out of range that the buffer does not
        // take.
        b->setPan(20000);
        b->setFrequency(300);
        EXPECT_FALSE(device.lastBuffer().destroyed);
    }
    const auto& log = device.lastBuffer();
    EXPECT_TRUE(log.destroyed);
    ASSERT_EQ(log.volumes.size(), 2u);
    EXPECT_EQ(log.volumes[0], -50);
    EXPECT_TRUE(std::isnan(log.volumes[1]));
    EXPECT_EQ(log.pans, std::vector<double> { 20000 });
    EXPECT_EQ(log.frequencies, std::vector<double> { 300 });
    device.refuseBuffers(true);
    EXPECT_EQ(device.createBuffer(WaveFormat::makePcm(1, 44100, 16), 100, true), nullptr);
}

// With a clock the cursor moves between mixes at the buffer's rate, but never
// past what the last mix consumed.
TEST(Mixer, CursorFollowsTheClockUpToWhatWasMixed)
{
    // The mixer's clock reads this variable by reference, so adding to it is how time passes.
    double now = 10.0;
    auto mixer = std::make_shared<host::Mixer>([&] { return now; });
    host::MixerBuffer b(mixer, WaveFormat::makePcm(1, 22050, 16), 44100, false); // 22050 frames
    b.play(true);
    std::vector<int16_t> out(2 * 441 * 2);
    // At half the output rate, 882 output frames use up 441 frames of the buffer, the furthest the
    // cursor may go until the next mix.
    mixer->mix(out.data(), 441 * 2); // 10 ms of 22050 Hz: 441 frames
    EXPECT_EQ(b.getPosition(), 0u);
    now += 0.004;
    // 0.004 s * 22050 = 88.2 frames, rounded down to 88; after 0.009 s it is 198.45, so 198. Each
    // frame is 2 bytes.
    EXPECT_EQ(b.getPosition(), 88u * 2);
    now += 0.005;
    EXPECT_EQ(b.getPosition(), 198u * 2);
    // A whole second would be 22050 frames, but the cursor stops at the 441 mixed.
    now += 1.0;
    EXPECT_EQ(b.getPosition(), 441u * 2);
    b.stop(); // keeps what was heard
    EXPECT_EQ(b.getPosition(), 441u * 2);
    b.play(true);
    now += 1.0;
    EXPECT_EQ(b.getPosition(), 441u * 2); // nothing mixed since
}

} // namespace
