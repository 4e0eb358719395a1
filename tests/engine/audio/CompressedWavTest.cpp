// Our decoders against tones compressed by independent encoders (sox for
// the ADPCM formats, libmp3lame for MPEG Layer III), made at build time in
// testdata/audio.
#include "engine/audio/AcmFileReader.h"
#include "engine/audio/WaveFileReader.h"
#include "host/AudioCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const std::string samples = "testdata/audio/";

std::vector<int16_t> readAll(SoundFileReader& reader, int piece = 1 << 22)
{
    std::vector<int16_t> out;
    std::vector<uint8_t> buffer(static_cast<size_t>(piece));
    while (int n = reader.read(buffer.data(), piece)) {
        for (int i = 0; i + 1 < n; i += 2)
            out.push_back(int16_t(buffer[size_t(i)] | buffer[size_t(i) + 1] << 8));
        if (n % 2)
            ADD_FAILURE() << "odd byte count " << n;
    }
    return out;
}

std::vector<int16_t> pcmOf(const std::string& name)
{
    WaveFileReader reader;
    EXPECT_TRUE(reader.open(samples + name));
    return readAll(reader);
}

std::vector<int16_t> channel(const std::vector<int16_t>& interleaved, int channels, int c)
{
    std::vector<int16_t> out;
    for (size_t i = size_t(c); i < interleaved.size(); i += size_t(channels))
        out.push_back(interleaved[i]);
    return out;
}

// Root mean square of the difference over `count` samples, decoded shifted
// by `lag`, as a fraction of full scale.
double rmsError(const std::vector<int16_t>& decoded, const std::vector<int16_t>& reference, size_t lag,
    size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double d = double(decoded[i + lag]) - reference[i];
        sum += d * d;
    }
    return std::sqrt(sum / double(count)) / 32768.0;
}

// The decoder delay: the shift of the decoded signal that matches the
// reference best.
size_t bestLag(const std::vector<int16_t>& decoded, const std::vector<int16_t>& reference, size_t maxLag)
{
    size_t best = 0;
    double bestError = 1e9;
    for (size_t lag = 0; lag <= maxLag; ++lag) {
        const double e = rmsError(decoded, reference, lag, 0, 4000);
        if (e < bestError)
            bestError = e, best = lag;
    }
    return best;
}

// Against the tone the ADPCM must stay close; against the encoder's own
// decoding it must agree to the last bit.
TEST(CompressedWav, AdpcmFilesDecodeToTheEncodedToneAndAsTheEncoderDecodesThem)
{
    const struct {
        const char* file;
        const char* reference;
        int channels;
        int rate;
        const char* bySox;
    } cases[] = {
        { "toneMonoIma.wav", "toneMono.wav", 1, 22050, "toneMonoImaBySox.wav" },
        { "toneMonoMs.wav", "toneMono.wav", 1, 22050, "toneMonoMsBySox.wav" },
        { "toneStereoIma.wav", "toneStereo.wav", 2, 44100, "toneStereoImaBySox.wav" },
        { "toneStereoMs.wav", "toneStereo.wav", 2, 44100, "toneStereoMsBySox.wav" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto reader = createSoundFileReader(samples + c.file);
        ASSERT_TRUE(reader);
        ASSERT_TRUE(dynamic_cast<AcmFileReader*>(reader.get()));
        EXPECT_EQ(reader->getChannels(), c.channels);
        EXPECT_EQ(reader->getSampleRate(), c.rate);
        EXPECT_EQ(reader->getBitsPerSample(), 16);
        const int estimate = reader->getDataSize();
        const std::vector<int16_t> decoded = readAll(*reader, 5000);
        const std::vector<int16_t> reference = pcmOf(c.reference);
        // The encoder fills its last block up: whole blocks, the estimate.
        EXPECT_EQ(int(decoded.size() * 2), estimate);
        ASSERT_GE(decoded.size(), reference.size());
        for (int ch = 0; ch < c.channels; ++ch) {
            const auto d = channel(decoded, c.channels, ch);
            const auto r = channel(reference, c.channels, ch);
            EXPECT_LT(rmsError(d, r, 0, 0, r.size()), 0.03) << "channel " << ch;
        }
        const std::vector<int16_t> bySox = pcmOf(c.bySox);
        ASSERT_EQ(bySox.size(), decoded.size());
        EXPECT_EQ(decoded, bySox);
    }
}

TEST(CompressedWav, Mp3FilesDecodeToTheEncodedToneAfterTheDecoderDelay)
{
    const struct {
        const char* file;
        const char* reference;
        int channels;
        int rate;
    } cases[] = {
        { "toneMonoMp3.wav", "toneMono.wav", 1, 22050 },
        { "toneStereoMp3.wav", "toneStereo.wav", 2, 44100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto reader = createSoundFileReader(samples + c.file);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getChannels(), c.channels);
        EXPECT_EQ(reader->getSampleRate(), c.rate);
        const std::vector<int16_t> decoded = readAll(*reader, 7000);
        const std::vector<int16_t> reference = pcmOf(c.reference);
        // Nothing is trimmed: the encoder's and decoder's delay come first,
        // and the whole tone follows.
        for (int ch = 0; ch < c.channels; ++ch) {
            const auto d = channel(decoded, c.channels, ch);
            const auto r = channel(reference, c.channels, ch);
            const size_t lag = bestLag(d, r, 3000);
            EXPECT_GT(lag, 500u) << "channel " << ch;
            ASSERT_GE(d.size(), r.size() + lag) << "channel " << ch;
            EXPECT_LT(rmsError(d, r, lag, 1000, r.size() - 2000), 0.02) << "channel " << ch;
        }
    }
}

// Small requests are served from what the last conversion left over, and a
// rewind starts the decoder afresh: every way of reading gives the same.
TEST(CompressedWav, ReadingInPiecesAndAfterARewindGivesTheSameSamples)
{
    for (const char* file : { "toneMonoIma.wav", "toneMonoMs.wav", "toneMonoMp3.wav", "toneStereoMp3.wav" }) {
        SCOPED_TRACE(file);
        auto reader = createSoundFileReader(samples + file);
        ASSERT_TRUE(reader);
        const std::vector<int16_t> whole = readAll(*reader);
        reader->rewind();
        EXPECT_EQ(readAll(*reader, 1234), whole);
        reader->rewind();
        std::vector<uint8_t> some(3000);
        reader->read(some.data(), 3000);
        reader->rewind();
        EXPECT_EQ(readAll(*reader, 4096), whole);
    }
}

// The decoder may make more than the output has room for; what does not fit
// comes first at the next call.
TEST(CompressedWav, Mp3DecoderKeepsOutputThatDidNotFitForTheNextCall)
{
    WaveFileReader file;
    ASSERT_TRUE(file.open(samples + "toneStereoMp3.wav"));
    std::vector<uint8_t> mp3(size_t(file.getDataSize()));
    ASSERT_EQ(file.read(mp3.data(), int(mp3.size())), int(mp3.size()));
    const host::WaveFormat source = *file.copyFormat();
    const host::WaveFormat output = host::WaveFormat::makePcm(2, 44100, 16);

    auto roomy = host::AudioCodec::open(source, output);
    ASSERT_TRUE(roomy);
    std::vector<uint8_t> all(1 << 20);
    all.resize(roomy->convert(mp3.data(), mp3.size(), all.data(), all.size()));
    ASSERT_GT(all.size(), 176400u);

    auto tight = host::AudioCodec::open(source, output);
    std::vector<uint8_t> pieces;
    uint8_t out[1000];
    size_t fed = 0;
    while (true) {
        const size_t feed = std::min<size_t>(500, mp3.size() - fed);
        const size_t n = tight->convert(mp3.data() + fed, feed, out, sizeof out);
        fed += feed;
        pieces.insert(pieces.end(), out, out + n);
        if (feed == 0 && n == 0)
            break;
    }
    EXPECT_EQ(pieces, all);
}

TEST(CompressedWav, SeedsOfEachCodecAreReadable)
{
    for (const char* file : { "seedPcm.wav", "seedIma.wav", "seedMs.wav", "seedMp3.wav" }) {
        auto reader = createSoundFileReader(samples + file);
        ASSERT_TRUE(reader) << file;
        EXPECT_GT(readAll(*reader).size(), 2000u) << file;
    }
}

} // namespace
