/*
 * Checks the audio codec against small hand-made formats and blocks whose results can be worked
 * out on paper. The builders at the top make valid source formats, which the tests use as they are
 * or spoil in one respect, and outputFor pairs each with its matching 16-bit PCM output. The tests
 * go from accepting or refusing formats, through size estimates, to exact samples and the handling
 * of bad, partial or oversized input.
 */
#include "host/AudioCodec.h"

#include <gtest/gtest.h>

#include <functional>

using host::AudioCodec;
using host::WaveFormat;

namespace {

// Appends the low byte first. Negative values come out in two's complement: -256 gives 0x00, 0xff.
void put16(std::vector<uint8_t>& v, int x)
{
    v.push_back(uint8_t(x & 0xff));
    v.push_back(uint8_t((x >> 8) & 0xff));
}

// samplesPerBlock has to fit blockAlign: each channel has a 4-byte header that holds one sample,
// then two codes a byte. Mono 256 gives (256 - 4) * 2 + 1 = 505; stereo 2048 gives 2048 - 8 + 1 =
// 2041.
WaveFormat ima(uint16_t channels, uint16_t blockAlign, int samplesPerBlock)
{
    WaveFormat f;
    f.formatTag = WaveFormat::imaAdpcm;
    f.channels = channels;
    f.samplesPerSec = 22050;
    f.avgBytesPerSec = 11100;
    f.blockAlign = blockAlign;
    f.bitsPerSample = 4;
    put16(f.extra, samplesPerBlock);
    return f;
}

// The seven predictor pairs every Microsoft ADPCM file carries.
WaveFormat msAdpcm(uint16_t channels, uint16_t blockAlign, int samplesPerBlock)
{
    // The extra bytes from ima already hold the samples per block, so the pair count lands at
    // extra[2] and the pairs start at extra[4], 32 bytes in all. A mono header takes 7 bytes and
    // holds two samples: (256 - 7) * 2 + 2 = 500.
    WaveFormat f = ima(channels, blockAlign, samplesPerBlock);
    f.formatTag = WaveFormat::msAdpcm;
    const int pairs[7][2]
        = { { 256, 0 }, { 512, -256 }, { 0, 0 }, { 192, 64 }, { 240, 0 }, { 460, -208 }, { 392, -232 } };
    put16(f.extra, 7);
    for (const auto& p : pairs) {
        put16(f.extra, p[0]);
        put16(f.extra, p[1]);
    }
    return f;
}

WaveFormat mp3(uint16_t channels, uint32_t rate)
{
    WaveFormat f;
    f.formatTag = WaveFormat::mpegLayer3;
    f.channels = channels;
    f.samplesPerSec = rate;
    // The MP3 size estimates below scale by this rate, 16000 bytes for each second of sound.
    f.avgBytesPerSec = 16000;
    f.blockAlign = 1;
    f.extra = { 1, 0, 2, 0, 0, 0, 0xa1, 0x01, 1, 0, 0x71, 0x05 };
    return f;
}

WaveFormat outputFor(const WaveFormat& f) { return WaveFormat::makePcm(f.channels, f.samplesPerSec, 16); }

std::vector<int16_t> decode(const WaveFormat& format, const std::vector<uint8_t>& block)
{
    auto codec = AudioCodec::open(format, outputFor(format));
    // ASSERT_TRUE can't be used in a function that returns a value, so the check is followed by a
    // return of no samples.
    EXPECT_TRUE(codec);
    if (!codec)
        return {};
    std::vector<uint8_t> out(4096);
    const size_t used = codec->convert(block.data(), block.size(), out.data(), out.size());
    // convert returns bytes, and two of them make a sample.
    std::vector<int16_t> samples(used / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(out[2 * i] | out[2 * i + 1] << 8);
    return samples;
}

TEST(AudioCodec, QueryAcceptsTheThreeCodecsAndRefusesFormatsNoDecoderCanUse)
{
    // Each case starts from a valid pair of formats, and change spoils it; an empty change leaves
    // the pair as built. Where both formats change together, as with three channels, they still
    // agree, so the refusal must come from the value itself and not from a mismatch.
    const struct {
        const char* what;
        WaveFormat source;
        std::function<void(WaveFormat&, WaveFormat&)> change;
        bool accepted;
    } cases[] = {
        { "IMA ADPCM", ima(1, 256, 505), {}, true },
        { "IMA ADPCM stereo", ima(2, 2048, 2041), {}, true },
        { "Microsoft ADPCM", msAdpcm(1, 256, 500), {}, true },
        { "MPEG Layer III", mp3(2, 44100), {}, true },
        { "no channels", ima(1, 256, 505), [](WaveFormat& f, WaveFormat& o) { f.channels = o.channels = 0; },
            false },
        { "three channels", ima(1, 256, 505),
            [](WaveFormat& f, WaveFormat& o) { f.channels = o.channels = 3; }, false },
        { "rate 0", mp3(1, 44100),
            [](WaveFormat& f, WaveFormat& o) { f.samplesPerSec = o.samplesPerSec = 0; }, false },
        { "block alignment 0", msAdpcm(1, 256, 500), [](WaveFormat& f, WaveFormat&) { f.blockAlign = 0; },
            false },
        { "IMA: one sample more than the block holds", ima(1, 256, 506), {}, false },
        { "IMA: stereo block too small", ima(2, 2048, 2042), {}, false },
        { "IMA: no samples per block", ima(1, 256, 505), [](WaveFormat& f, WaveFormat&) { f.extra.clear(); },
            false },
        { "IMA: 3-bit codes", ima(1, 256, 505), [](WaveFormat& f, WaveFormat&) { f.bitsPerSample = 3; },
            false },
        { "MS: one sample more than the block holds", msAdpcm(1, 256, 501), {}, false },
        { "MS: no coefficients", msAdpcm(1, 256, 500), [](WaveFormat& f, WaveFormat&) { f.extra[2] = 0; },
            false },
        { "MS: 257 coefficients", msAdpcm(1, 256, 500),
            [](WaveFormat& f, WaveFormat&) {
                // Low byte 1 and high byte 1 make a count of 257. The table is lengthened to
                // match, so the count alone is at fault, not a short table.
                f.extra[2] = 1;
                f.extra[3] = 1;
                f.extra.resize(4 + 4 * 257);
            },
            false },
        { "MS: coefficient table cut short", msAdpcm(1, 256, 500),
            [](WaveFormat& f, WaveFormat&) { f.extra.pop_back(); }, false },
        { "MP3: no byte rate", mp3(2, 44100), [](WaveFormat& f, WaveFormat&) { f.avgBytesPerSec = 0; },
            false },
        { "IEEE float", mp3(2, 44100), [](WaveFormat& f, WaveFormat&) { f.formatTag = 3; }, false },
        { "output at another rate", ima(1, 256, 505),
            [](WaveFormat&, WaveFormat& o) { o.samplesPerSec = 44100; }, false },
        { "output of 8 bits", ima(1, 256, 505),
            [](WaveFormat& f, WaveFormat& o) { o = WaveFormat::makePcm(f.channels, f.samplesPerSec, 8); },
            false },
    };
    for (const auto& c : cases) {
        WaveFormat source = c.source;
        // Made before change runs, so spoiling only the source leaves the output as it was.
        WaveFormat output = outputFor(source);
        if (c.change)
            c.change(source, output);
        EXPECT_EQ(AudioCodec::query(source, output), c.accepted) << c.what;
        // open has to refuse whatever query refuses, and accept the rest of these cases.
        EXPECT_EQ(AudioCodec::open(source, output) != nullptr, c.accepted) << c.what;
    }
}

TEST(AudioCodec, Mp3OpenFailsWhenTheDecoderCannotGiveTheStatedRate)
{
    // 12345 Hz is no MPEG sample rate. query still accepts the format, so its yes doesn't promise
    // that open will succeed; callers must check the result of open too.
    const WaveFormat odd = mp3(2, 12345);
    EXPECT_TRUE(AudioCodec::query(odd, outputFor(odd)));
    EXPECT_FALSE(AudioCodec::open(odd, outputFor(odd)));
}

TEST(AudioCodec, SizeEstimatesCountWholeBlocksOrScaleByByteRates)
{
    const WaveFormat adpcm = ima(1, 256, 505);
    auto codec = AudioCodec::open(adpcm, outputFor(adpcm));
    ASSERT_TRUE(codec);
    // 868 bytes hold three whole blocks, and the 100 left over count for nothing: 3 * 505 samples
    // of 2 bytes.
    EXPECT_EQ(codec->outputSizeFor(3 * 256 + 100), 3u * 505 * 2);
    EXPECT_EQ(codec->sourceSizeFor(3 * 505 * 2), 3u * 256);
    // One byte short of three blocks' output rounds down to two blocks; 1000 bytes is less than
    // one block's 1010 and gives 0.
    EXPECT_EQ(codec->sourceSizeFor(3 * 505 * 2 - 1), 2u * 256);
    EXPECT_EQ(codec->sourceSizeFor(1000), 0u);

    const WaveFormat stereo = msAdpcm(2, 512, 500);
    codec = AudioCodec::open(stereo, outputFor(stereo));
    ASSERT_TRUE(codec);
    // Two blocks of 500 samples, for two channels, at 2 bytes each: 4000 bytes.
    EXPECT_EQ(codec->outputSizeFor(1024), 2u * 500 * 2 * 2);

    const WaveFormat layer3 = mp3(2, 44100);
    codec = AudioCodec::open(layer3, outputFor(layer3));
    ASSERT_TRUE(codec);
    // One second of input gives one second of output: 44100 * 2 channels * 2 bytes = 176400.
    EXPECT_EQ(codec->outputSizeFor(16000), 176400u);
    EXPECT_EQ(codec->outputSizeFor(1000), 11024u); // whole stereo frames, not 11025
    EXPECT_EQ(codec->sourceSizeFor(176400 * 2), 32000u);
}

// Decoded by hand from the format's step table: codes come low nibble
// first, and the step index moves by -1, -1, -1, -1, 2, 4, 6, 8.
TEST(AudioCodec, ImaAdpcmBlocksDecodeAsTheFormatDescribes)
{
    // Mono: first sample 100, step index 0; codes 7, 0, 15, 8, then zeros.
    const std::vector<uint8_t> mono = { 100, 0, 0, 0, 0x07, 0x8f, 0x00, 0x00 };
    // Code 7 at step 7 adds 0 + 7 + 3 + 1 = 11, giving 111, and moves the index to 8, step 16.
    // Code 0 then adds 16 / 8 = 2, giving 113. Code 15 at step 14 takes off 25, giving 88.
    EXPECT_EQ(decode(ima(1, 8, 9), mono), (std::vector<int16_t> { 100, 111, 113, 88, 85, 88, 91, 93, 95 }));

    // Stereo: a header per channel, then 4 bytes of codes per channel in
    // turn. The right channel's step index 100 is taken as 88.
    const std::vector<uint8_t> stereo = { 0, 0, 0, 0, 0x18, 0xfc, 100, 0, 0x07, 0, 0, 0, 0x01, 0, 0, 0 };
    const std::vector<int16_t> left = { 0, 11, 13, 14, 15, 16, 17, 18, 19 };
    // The header bytes 0x18, 0xfc are -1000. At index 88 the step is 32767, so code 1 adds 4095 +
    // 8191 = 12286, giving 11286.
    const std::vector<int16_t> right = { -1000, 11286, 15010, 18395, 21472, 24270, 26813, 29125, 31227 };
    std::vector<int16_t> expected;
    // The block keeps each channel's codes together, but the output alternates left and right.
    for (size_t i = 0; i < left.size(); ++i) {
        expected.push_back(left[i]);
        expected.push_back(right[i]);
    }
    EXPECT_EQ(decode(ima(2, 16, 9), stereo), expected);
}

// Decoded by hand: codes high nibble first; prediction (s1 c1 + s2 c2) / 256
// rounded down, the step scaled by the adaptation table and never below 16.
TEST(AudioCodec, MicrosoftAdpcmBlocksDecodeAsTheFormatDescribes)
{
    // Mono, predictor 1 (512, -256), step 16, first samples 100 and 50 (the
    // second one comes out first); codes 1, 7, 8, 0.
    const std::vector<uint8_t> mono = { 1, 16, 0, 100, 0, 50, 0, 0x17, 0x80 };
    // Code 1: 2 * 100 - 50 + 1 * 16 = 166. Code 7: 2 * 166 - 100 + 7 * 16 = 344, and the step
    // grows to 38. Code 8 counts as -8: 2 * 344 - 166 - 8 * 38 = 218. Code 0 leaves the bare
    // prediction, 2 * 218 - 344 = 92.
    EXPECT_EQ(decode(msAdpcm(1, 9, 6), mono), (std::vector<int16_t> { 50, 100, 166, 344, 218, 92 }));

    // Stereo, left predictor 0 (256, 0), right predictor 3 (192, 64) whose
    // first prediction -2.25 rounds down to -3; codes alternate channels.
    const std::vector<uint8_t> stereo
        = { 0, 3, 16, 0, 16, 0, 0xe8, 0x03, 0xfd, 0xff, 0, 0, 0, 0, 0x10, 0x00 };
    // The header lists each field for left and then right, with the newer samples 1000 and -3
    // ahead of the older zeros. Left code 1 adds one step of 16 to 1000.
    EXPECT_EQ(
        decode(msAdpcm(2, 16, 4), stereo), (std::vector<int16_t> { 0, 0, 1000, -3, 1016, -3, 1016, -3 }));
}

TEST(AudioCodec, MicrosoftAdpcmPredictorOutsideTheTableGivesASilentBlock)
{
    // Valid predictors here are 0 to 6. The bad block still yields its six samples, as zeros, so
    // later sound keeps its place, and the good block after it decodes as usual.
    const std::vector<uint8_t> blocks = { 7, 16, 0, 100, 0, 50, 0, 0x17, 0x80, // no pair 7
        1, 16, 0, 100, 0, 50, 0, 0x17, 0x80 };
    const std::vector<int16_t> decoded = decode(msAdpcm(1, 9, 6), blocks);
    EXPECT_EQ(decoded, (std::vector<int16_t> { 0, 0, 0, 0, 0, 0, 50, 100, 166, 344, 218, 92 }));
}

TEST(AudioCodec, AdpcmConvertsWholeBlocksOnlyAndOnlyWhatFitsTheOutput)
{
    const WaveFormat format = ima(1, 8, 9);
    auto codec = AudioCodec::open(format, outputFor(format));
    ASSERT_TRUE(codec);
    // One whole block of 8 bytes and the first half of another, which must not be converted.
    const std::vector<uint8_t> source = { 100, 0, 0, 0, 0x07, 0x8f, 0, 0, 100, 0, 0, 0 };
    std::vector<uint8_t> out(64, 0xaa);
    EXPECT_EQ(codec->convert(source.data(), source.size(), out.data(), out.size()), 18u);
    // The fill byte right after the 9 samples of 2 bytes shows that nothing was written past the
    // returned size.
    EXPECT_EQ(out[18], 0xaa);
    // One byte too little room for a block's 18 bytes gives no output at all, not a part of the
    // block.
    EXPECT_EQ(codec->convert(source.data(), 8, out.data(), 17), 0u);
}

} // namespace
