// The generated sample sounds load through the data's own paths and have
// the lengths that the sound and music tests build on.
#include "audio/WaveBufferSource.h"

#include <gtest/gtest.h>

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
        { "resources\\music\\stageBridge.wav", 2.0f },
        { "resources\\music\\stageFinal.wav", 1.5f },
        { "resources\\music\\menuMusic.wav", 8.0f },
    };
    // A file that does not open ends the test here, since its duration would mean nothing.
    for (const auto& c : cases) {
        WaveBufferSource source;
        ASSERT_TRUE(source.open(c.path)) << c.path;
        // The comparison allows only a few units in the last place of a float, so even one sample
        // too many at 44100 Hz, about 0.00002 s, fails.
        EXPECT_FLOAT_EQ(source.getDuration(), c.seconds) << c.path;
    }
    // These sounds only have to open; their lengths are not checked. EXPECT lets the loop go on,
    // so one run names all that fail.
    for (const char* name :
        { "bite1", "bite2", "bite3", "bubble1", "bubble2", "bubble3", "click", "mouseOver", "mouseDown",
            "fanfare", "playerSpawn", "oysterPearl", "jdSuckSound", "anglerLureLoop" }) {
        WaveBufferSource source;
        EXPECT_TRUE(source.open(std::string("resources\\sounds\\") + name + ".wav")) << name;
    }
}

} // namespace
