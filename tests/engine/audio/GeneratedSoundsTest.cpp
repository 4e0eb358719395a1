// The generated sample sounds load through the data's own paths and have
// the lengths that the sound and music tests build on; the two the game
// checks its decoders on are compressed and decode to their sound.
#include "engine/audio/WaveBufferSource.h"
#include "engine/audio/WaveFileReader.h"
#include "host/WaveFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

TEST(GeneratedSounds, LoadWithTheirStatedLengths)
{
    const struct {
        const char* path;
        float seconds;
    } cases[] = {
        { "resources\\sounds\\twoSeconds.wav", 2.0f },
        { "resources\\sounds\\twoSecondsPlus.wav", 2.01f },
        { "resources\\sounds\\tone440.wav", 1.0f },
        { "resources\\music\\stageDrums.wav", 4.0f },
        { "resources\\music\\stageBass.wav", 4.0f },
        { "resources\\music\\stageMelody.wav", 4.0f },
        { "resources\\music\\stageBridge.wav", 4.0f },
        { "resources\\music\\stageFinal.wav", 3.0f },
    };
    for (const auto& c : cases) {
        WaveBufferSource source;
        ASSERT_TRUE(source.open(c.path)) << c.path;
        EXPECT_FLOAT_EQ(source.getDuration(), c.seconds) << c.path;
    }
    for (const char* name :
        { "bite1", "bite2", "bite3", "bubble1", "bubble2", "bubble3", "click", "mouseOver", "mouseDown",
            "fanfare", "playerSpawn", "oysterPearl", "jdSuckSound", "anglerLureLoop" }) {
        WaveBufferSource source;
        EXPECT_TRUE(source.open(std::string("resources\\sounds\\") + name + ".wav")) << name;
    }
}

TEST(GeneratedSounds, TheGamesDecoderCheckReadsCompressedFiles)
{
    const struct {
        const char* path;
        std::uint16_t formatTag;
        int channels;
        float seconds;
        // The encoder's delay and padding: up to one MPEG frame of 1152
        // samples beyond the decoder's delay, or one ADPCM block.
        float slack;
    } cases[] = {
        { "resources\\music\\menuMusic.wav", host::WaveFormat::mpegLayer3, 2, 8.0f,
            (1393.0f + 1152.0f) / 22050.0f },
        { "resources\\sounds\\playerSpawn.wav", host::WaveFormat::imaAdpcm, 1, 0.6f, 1017.0f / 22050.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WaveFileReader file;
        ASSERT_TRUE(file.open(c.path));
        ASSERT_TRUE(file.copyFormat().has_value());
        EXPECT_EQ(file.copyFormat()->formatTag, c.formatTag);
        EXPECT_EQ(file.getChannels(), c.channels);
        EXPECT_EQ(file.getSampleRate(), 22050);

        WaveBufferSource source;
        ASSERT_TRUE(source.open(c.path));
        EXPECT_GE(source.getDuration(), c.seconds);
        EXPECT_LE(source.getDuration(), c.seconds + c.slack);
        // Decoded to sound, not to silence (the effects are written low,
        // under the music).
        std::vector<std::int16_t> samples(static_cast<std::size_t>(source.getDataSize()) / 2);
        int position = 0;
        source.getBytes(source.getDataSize(), samples.data(), false, position);
        int loudest = 0;
        for (std::int16_t sample : samples)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        EXPECT_GT(loudest, 1000);
    }
}

} // namespace
