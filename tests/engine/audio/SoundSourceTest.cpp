/*
 * Checks the two sources a sound can take its bytes from: WaveBufferSource, read at a position the
 * caller holds, and FileStream, which reads on from a position of its own. The getBytes tests
 * write a WAV file of ramp bytes into a temporary folder and compare what comes back with slices
 * of that ramp, so a wrong offset shows as a wrong byte. The last tests cover the reference counts
 * that decide how many handles a source serves and when it may be destroyed.
 */
#include "engine/audio/FileStream.h"
#include "engine/audio/SoundFileReader.h"
#include "engine/audio/WaveBufferSource.h"

#include "engine/audio/WavBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace wavbytes;

namespace {

// One getBytes call and its outcome. The position goes in by reference and positionAfter is what
// the call must leave there; ranOut is the expected return value.
struct GetBytesCase {
    const char* what;
    int bytes;
    int position;
    bool looping;
    std::string expected;
    int positionAfter;
    bool ranOut;
};

TEST(WaveBufferSource, GetBytesWrapsWhenLoopingAndPadsWithSilenceOtherwise)
{
    TempDir dir;
    const std::string data = ramp(1000);
    WaveBufferSource source;
    ASSERT_TRUE(source.open(dir.write("ramp.wav", pcmFile(1, 8000, 8, data))));
    // With 1000 bytes of data, 300 bytes from 900 take the last 100 and then either 200 from the
    // start, leaving position 200, or 200 of silence, leaving position 0. Only padding returns
    // true: a wrap does not count as running out, and neither does ending exactly at 1000, where
    // the position stays until the next call finds nothing left.
    const GetBytesCase cases[] = {
        { "looping across the end", 300, 900, true, data.substr(900) + data.substr(0, 200), 200, false },
        { "not looping across the end", 300, 900, false, data.substr(900) + std::string(200, '\x80'), 0,
            true },
        { "ending exactly at the end", 100, 900, false, data.substr(900), 1000, false },
        { "from the start", 300, 0, false, data.substr(0, 300), 300, false },
        { "at the end, not looping", 10, 1000, false, std::string(10, '\x80'), 0, true },
        { "at the end, looping", 10, 1000, true, data.substr(0, 10), 10, false },
        { "the whole data once", 1000, 0, false, data, 1000, false },
    };
    for (const auto& c : cases) {
        std::string out(size_t(c.bytes), 'x');
        int position = c.position;
        EXPECT_EQ(source.getBytes(c.bytes, out.data(), c.looping, position), c.ranOut) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(position, c.positionAfter) << c.what;
    }
}

TEST(WaveBufferSource, OpenGivesThePcmFormatSizeAndDuration)
{
    TempDir dir;
    WaveBufferSource stereo;
    // A frame is 2 channels of 2 bytes, so 22050 frames a second make 88200 bytes, and these 44100
    // bytes last 0.5 s.
    ASSERT_TRUE(stereo.open(dir.write("s.wav", pcmFile(2, 22050, 16, ramp(22050 * 4 / 2)))));
    const host::WaveFormat& f = stereo.getFormat();
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.avgBytesPerSec, 88200u);
    EXPECT_TRUE(f.extra.empty());
    EXPECT_EQ(stereo.getDataSize(), 44100);
    EXPECT_FLOAT_EQ(stereo.getDuration(), 0.5f);
    EXPECT_FALSE(stereo.isStreaming());
}

TEST(WaveBufferSource, FilesWithoutSamplesDoNotOpen)
{
    TempDir dir;
    WaveBufferSource source;
    EXPECT_FALSE(source.open(dir.path() + "/missing.wav"));
    // A buffer source refuses an empty data chunk, while FileStream opens one and plays silence.
    EXPECT_FALSE(source.open(dir.write("empty.wav", pcmFile(1, 8000, 8, ""))));
    EXPECT_EQ(source.getDataSize(), 0);
}

// An MPEG Layer III file that understates its byte rate is estimated at
// twice its length; the source keeps what the decoder really gave. (With the
// right byte rate the estimate is what the source holds, even when the
// decoder gives a few bytes more.)
TEST(WaveBufferSource, ConvertedSoundKeepsTheActualLengthWhenTheEstimateWasLarger)
{
    TempDir dir;
    std::ifstream in("testdata/audio/toneStereoMp3.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 100u);
    uint32_t byteRate;
    // The byte rate sits at offset 28 when the format chunk comes first: 12 bytes of RIFF header,
    // 8 of chunk header, then tag, channels and sample rate in another 8.
    std::memcpy(&byteRate, &bytes[28], 4);
    const std::string half = le32(byteRate / 2);
    bytes.replace(28, 4, half);

    const std::string path = dir.write("half.wav", bytes);
    auto reader = createSoundFileReader(path);
    ASSERT_TRUE(reader);
    const int estimate = reader->getDataSize();
    int decoded = 0;
    std::vector<char> piece(65536);
    while (int n = reader->read(piece.data(), int(piece.size())))
        decoded += n;
    ASSERT_GT(decoded, 176400);
    // Without a clear gap between the two sizes, the checks below could not tell the decoded
    // length from the estimate.
    ASSERT_GT(estimate, decoded + 100000);

    WaveBufferSource understated;
    ASSERT_TRUE(understated.open(path));
    EXPECT_EQ(understated.getDataSize(), decoded);
    EXPECT_FLOAT_EQ(understated.getDuration(), float(decoded) / 176400.0f);

    // Cut at the estimate, which ends on a whole sample frame, so that a
    // loop over the data stays aligned.
    WaveBufferSource honest;
    ASSERT_TRUE(honest.open("testdata/audio/toneStereoMp3.wav"));
    EXPECT_EQ(honest.getDataSize(), createSoundFileReader("testdata/audio/toneStereoMp3.wav")->getDataSize());
    EXPECT_EQ(honest.getDataSize() % 4, 0);
}

TEST(FileStream, ReadsOnFromWhereItWasAndRewindsWhenLooping)
{
    TempDir dir;
    const std::string data = ramp(1000);
    FileStream stream;
    ASSERT_TRUE(stream.open(dir.write("ramp.wav", pcmFile(1, 8000, 8, data))));
    EXPECT_TRUE(stream.isStreaming());
    EXPECT_EQ(stream.getDataSize(), 1000);
    EXPECT_FLOAT_EQ(stream.getDuration(), 0.125f);

    // rewind takes no position and still moves the next read to 0, so the place in the data is
    // kept by the stream and not in this variable.
    int unused = 0;
    std::string out(600, 'x');
    EXPECT_FALSE(stream.getBytes(600, out.data(), true, unused));
    EXPECT_EQ(out, data.substr(0, 600));
    // After the first 600 bytes 400 are left, so 200 come from the start. Unlike the buffer
    // source, a stream returns true when it wraps.
    EXPECT_TRUE(stream.getBytes(600, out.data(), true, unused));
    EXPECT_EQ(out, data.substr(600) + data.substr(0, 200));
    std::string rest(900, 'x');
    EXPECT_TRUE(stream.getBytes(900, rest.data(), false, unused));
    EXPECT_EQ(rest, data.substr(200) + std::string(100, '\x80'));
    stream.rewind();
    EXPECT_FALSE(stream.getBytes(600, out.data(), false, unused));
    EXPECT_EQ(out, data.substr(0, 600));
}

TEST(FileStream, EndWithoutLoopingPadsWithSilence)
{
    TempDir dir;
    const std::string data = ramp(100);
    FileStream stream;
    ASSERT_TRUE(stream.open(dir.write("short.wav", pcmFile(1, 8000, 8, data))));
    int unused = 0;
    std::string out(300, 'x');
    EXPECT_TRUE(stream.getBytes(300, out.data(), false, unused));
    EXPECT_EQ(out, data + std::string(200, '\x80')); // 8-bit samples are silent at 128

    FileStream wide;
    ASSERT_TRUE(wide.open(dir.write("wide.wav", pcmFile(1, 8000, 16, data))));
    // The buffer still holds 0x80 from the call above, so the zeros expected here must have been
    // written as 16-bit silence.
    EXPECT_TRUE(wide.getBytes(300, out.data(), false, unused));
    EXPECT_EQ(out, data + std::string(200, '\0'));
}

// Longer than the data: the stream wraps as often as it must.
TEST(FileStream, LoopingRequestLongerThanTheDataWrapsRepeatedly)
{
    TempDir dir;
    const std::string data = ramp(100);
    FileStream stream;
    ASSERT_TRUE(stream.open(dir.write("short.wav", pcmFile(1, 8000, 8, data))));
    int unused = 0;
    std::string out(250, 'x');
    EXPECT_TRUE(stream.getBytes(250, out.data(), true, unused));
    EXPECT_EQ(out, data + data + data.substr(0, 50));
}

TEST(FileStream, LoopingOverAnEmptyDataChunkGivesSilenceAndEnds)
{
    TempDir dir;
    FileStream stream;
    ASSERT_TRUE(stream.open(dir.write("empty.wav", pcmFile(1, 8000, 8, ""))));
    int unused = 0;
    std::string out(64, 'x');
    // Rewinding yields no bytes here, so even a looping request has to end in silence instead of
    // wrapping for ever.
    EXPECT_TRUE(stream.getBytes(64, out.data(), true, unused));
    EXPECT_EQ(out, std::string(64, '\x80'));
}

TEST(SoundDataSource, AStreamServesOneHandleWhileABufferServesMany)
{
    TempDir dir;
    const std::string path = dir.write("s.wav", pcmFile(1, 8000, 8, ramp(100)));
    FileStream stream;
    ASSERT_TRUE(stream.open(path));
    // addReference returns the new count, or -1 when the source refuses the handle; a refusal
    // leaves the count as it was.
    EXPECT_EQ(stream.addReference(7), 1);
    EXPECT_EQ(stream.addReference(8), -1);
    EXPECT_EQ(stream.getReferenceCount(), 1);
    EXPECT_EQ(stream.removeReference(7), 0);
    EXPECT_EQ(stream.addReference(8), 1);

    WaveBufferSource buffer;
    ASSERT_TRUE(buffer.open(path));
    EXPECT_EQ(buffer.addReference(3), 1);
    EXPECT_EQ(buffer.addReference(4), 2);
    EXPECT_EQ(buffer.addReference(3), 3);
    // Handle 3 was added twice and one removal drops both entries, from 3 to 1; an id that was
    // never added changes nothing.
    EXPECT_EQ(buffer.removeReference(3), 1);
    EXPECT_EQ(buffer.removeReference(9), 1);
}

TEST(SoundDataSource, FreeDestroysOnlyASourceNoHandleHolds)
{
    TempDir dir;
    // Allocated with new because free() destroys the source itself when it returns true; after
    // that the pointer must not be used.
    auto* source = new WaveBufferSource;
    ASSERT_TRUE(source->open(dir.write("s.wav", pcmFile(1, 8000, 8, ramp(100)))));
    source->addReference(1);
    EXPECT_FALSE(source->free());
    source->removeReference(1);
    EXPECT_TRUE(source->free()); // the leak checker sees it gone
}

} // namespace
