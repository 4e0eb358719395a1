/*
 * Checks which paths and bytes createSoundFileReader accepts, and what format, sizes and data the
 * reader it returns then gives. The tests build their WAV bytes in memory, write them to a
 * temporary folder and open them through that one function. Plain PCM comes back as a
 * WaveFileReader and compressed data as an AcmFileReader that delivers 16-bit PCM, while a file
 * that cannot be played gives a null pointer.
 */
#include "engine/audio/WaveFileReader.h"
#include "engine/audio/AcmFileReader.h"

#include "engine/audio/WavBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace wavbytes;

namespace {

// Collects the data until read returns 0. A piece smaller than the data forces several reads, the
// last of them short, which is why only the bytes returned are appended.
std::string readAll(SoundFileReader& reader, int piece = 1 << 20)
{
    std::string out;
    std::string buffer(size_t(piece), '\0');
    while (int n = reader.read(buffer.data(), piece))
        out.append(buffer.data(), size_t(n));
    return out;
}

TEST(WaveFileReader, DeliversTheDataChunkByteForByteSkippingOtherChunksAndPads)
{
    TempDir dir;
    // 1001 is odd, so the data has a pad byte that must not be delivered, and it is no multiple of
    // the 4-byte frame, so the sizes below are not rounded to whole frames.
    const std::string data = ramp(1001);
    // An odd-sized "LIST" chunk before the format and one after the data:
    // both are skipped, the pad byte after each included.
    const std::string path = dir.write("padded.wav",
        riff(chunk("LIST", "INFOx") + pcmFmt(2, 22050, 16) + chunk("data", data) + chunk("junk", "abc")));
    auto reader = createSoundFileReader(path);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(dynamic_cast<WaveFileReader*>(reader.get()));
    EXPECT_EQ(reader->getChannels(), 2);
    EXPECT_EQ(reader->getSampleRate(), 22050);
    EXPECT_EQ(reader->getBitsPerSample(), 16);
    EXPECT_EQ(reader->getDataSize(), 1001);
    EXPECT_EQ(reader->getSourceDataSize(), 1001);
    EXPECT_EQ(readAll(*reader, 300), data);

    // After the end was reached, reading starts again at the first data byte, not at the start of
    // the file.
    reader->rewind();
    std::string first(10, '\0');
    ASSERT_EQ(reader->read(first.data(), 10), 10);
    EXPECT_EQ(first, data.substr(0, 10));
}

TEST(WaveFileReader, DataSizeBeyondTheFileCountsWhatTheFileHolds)
{
    TempDir dir;
    const std::string data = ramp(600);
    // Both the RIFF and the data size are overstated, so only the end of the file can limit the
    // sound to 600 bytes.
    const std::string path
        = dir.write("long.wav", riff(pcmFmt(1, 8000, 8) + chunk("data", data, 100000), 100000));
    auto reader = createSoundFileReader(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getDataSize(), 600);
    EXPECT_EQ(readAll(*reader), data);
}

TEST(WaveFileReader, FindsFilesByTheirWindowsPath)
{
    TempDir dir;
    // The lookup below differs in the separator and in the case of both folder and file name.
    dir.write("Sounds/Beep.wav", pcmFile(1, 8000, 8, ramp(10)));
    EXPECT_TRUE(createSoundFileReader(dir.path() + "\\sounds\\beep.wav"));
}

TEST(WaveFileReader, OnlyLowerCaseWavExtensionsAndTheirPrefixesAreRead)
{
    TempDir dir;
    const std::string wav = pcmFile(1, 8000, 8, ramp(10));
    const struct {
        const char* name;
        bool read;
    } cases[] = {
        { "a.wav", true },
        { "a.wave", true },
        { "a.wa", true },
        { "a.w", true },
        { "a.WAV", false },
        { "a.mp3", false },
        { "a.m", false },
        { "a.", false },
        { "a", false },
        { "a.ogg", false },
        { "b.wav.mp3", false },
        { "b.mp3.wav", true },
    };
    // Each file holds the same valid WAV, so the name alone decides. Only what follows the last
    // dot counts: b.mp3.wav is read and b.wav.mp3 is not. An extension may be cut short or run on
    // after wav, but not be empty. Its case matters, although the case of a path does not when the
    // file is looked up.
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, wav);
        EXPECT_EQ(createSoundFileReader(path) != nullptr, c.read) << c.name;
    }
}

TEST(WaveFileReader, BrokenFilesAndUnplayableFormatsGiveNoReader)
{
    TempDir dir;
    const std::string data = chunk("data", ramp(100));
    // Two extra bytes holding the samples per block. A mono IMA block has a 4-byte header that
    // carries one sample, then two samples a byte: 256 bytes give (256 - 4) * 2 + 1 = 505, but 200
    // give only 393. In the same way 2048 bytes give 4089 samples, or 8178 bytes of output, where
    // two seconds at 100 Hz are 400 bytes.
    const std::string imaExtra = le16(2) + le16(505);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "empty file", "" },
        { "cut inside the RIFF header", riff(pcmFmt(1, 8000, 8) + data).substr(0, 10) },
        { "cut inside the format", riff(pcmFmt(1, 8000, 8) + data).substr(0, 30) },
        { "cut before the data chunk", riff(pcmFmt(1, 8000, 8)) },
        { "not RIFF", "RIFX" + riff(pcmFmt(1, 8000, 8) + data).substr(4) },
        { "not WAVE", chunk("RIFF", "AVI " + pcmFmt(1, 8000, 8) + data) },
        { "no format chunk", riff(data) },
        { "format shorter than 16 bytes",
            riff(chunk("fmt ", fmt(1, 1, 8000, 8000, 1, 8).substr(0, 14)) + data) },
        { "chunk size running past the end hides the format",
            riff(chunk("LIST", "x", 0x7ffffff0) + pcmFmt(1, 8000, 8) + data) },
        { "RIFF size ending before the format", riff(pcmFmt(1, 8000, 8) + data, 4) },
        { "extra size beyond the format chunk",
            riff(chunk("fmt ", fmt(0x11, 1, 22050, 11100, 256, 4) + le16(40) + le16(505)) + data) },
        { "compressed format without an extra size",
            riff(chunk("fmt ", fmt(0x11, 1, 22050, 11100, 256, 4)) + data) },
        { "PCM of 12 bits", riff(chunk("fmt ", fmt(1, 1, 8000, 16000, 2, 12)) + data) },
        { "PCM of 24 bits", riff(pcmFmt(1, 8000, 24) + data) },
        { "PCM without channels", riff(chunk("fmt ", fmt(1, 0, 8000, 0, 0, 16)) + data) },
        { "PCM of 3 channels", riff(pcmFmt(3, 8000, 16) + data) },
        { "PCM at 99 Hz", riff(pcmFmt(1, 99, 16) + data) },
        { "PCM at 100001 Hz", riff(pcmFmt(1, 100001, 16) + data) },
        { "IEEE float", riff(chunk("fmt ", fmt(3, 1, 8000, 32000, 4, 32) + le16(0)) + data) },
        { "IMA ADPCM with a block too small",
            riff(chunk("fmt ", fmt(0x11, 1, 22050, 11100, 200, 4) + imaExtra) + data) },
        { "IMA ADPCM block longer than the two-second output buffer",
            riff(chunk("fmt ", fmt(0x11, 1, 100, 60, 2048, 4) + le16(2) + le16(4089))
                + chunk("data", ramp(4096))) },
        { "IMA ADPCM at a rate the device cannot play",
            riff(chunk("fmt ", fmt(0x11, 1, 0xed005622, 60, 256, 4) + imaExtra) + data) },
        { "Microsoft ADPCM without coefficients",
            riff(chunk("fmt ", fmt(0x02, 1, 22050, 11100, 256, 4) + le16(4) + le16(500) + le16(0)) + data) },
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("bad.wav", c.bytes);
        EXPECT_FALSE(createSoundFileReader(path)) << c.what;
    }
    EXPECT_FALSE(createSoundFileReader(dir.path() + "/missing.wav"));
}

TEST(WaveFileReader, PlayableEdgesOfThePcmRangeAreRead)
{
    TempDir dir;
    // Both limits are inclusive: 100 and 100000 Hz open, while 99 and 100001 Hz are refused above.
    for (const std::string& bytes : { pcmFile(1, 100, 8, ramp(10)), pcmFile(2, 100000, 16, ramp(12)) })
        EXPECT_TRUE(createSoundFileReader(dir.write("edge.wav", bytes)));
}

TEST(WaveFileReader, CompressedDataGoesThroughAConvertingReader)
{
    // One IMA ADPCM block of 9 samples and a partial second block, which is
    // never decoded.
    TempDir dir;
    // The header gives the first sample, 100, and step index 0, whose step is 7. The low nibble of
    // a byte comes first, so 7 is decoded next and adds 7 + 3 + 1 + 0 = 11, giving 111. The 4 data
    // bytes hold 8 nibbles, which with the header sample make 9 samples.
    const std::string block = { 100, 0, 0, 0, 0x07, char(0x8f), 0, 0 };
    const std::string path = dir.write("ima.wav",
        riff(chunk("fmt ", fmt(0x11, 1, 8000, 4000, 8, 4) + le16(2) + le16(9))
            + chunk("data", block + block.substr(0, 5))));
    auto reader = createSoundFileReader(path);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(dynamic_cast<AcmFileReader*>(reader.get()));
    EXPECT_EQ(reader->getBitsPerSample(), 16);
    EXPECT_EQ(reader->getChannels(), 1);
    EXPECT_EQ(reader->getSampleRate(), 8000);
    // The source size counts the partial block, 8 + 5 bytes, but the output size only the whole
    // one: 9 samples of 2 bytes.
    EXPECT_EQ(reader->getSourceDataSize(), 13);
    EXPECT_EQ(reader->getDataSize(), 18);
    const std::string pcm = readAll(*reader);
    ASSERT_EQ(pcm.size(), 18u);
    EXPECT_EQ(pcm.substr(0, 4), (std::string { 100, 0, 111, 0 }));
}

} // namespace
