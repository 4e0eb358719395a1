// The generated sample sounds load through the data's own paths and have
// the lengths that the sound and music tests build on; the two the game
// checks its decoders on are compressed and decode to their sound. Each
// sound is written at the level the game's mix was set from, and each music
// layer plays its clips at its own.
#include "SoundFixture.h"

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundHandleDX.h"
#include "engine/audio/WaveBufferSource.h"
#include "engine/audio/WaveFileReader.h"
#include "host/WaveFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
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

// The loudest sample of a sound as the game decodes it, in decibels below
// full scale (8-bit samples taken to 16 bits).
double peakDbfs(const std::string& path)
{
    WaveBufferSource source;
    if (!source.open(path)) {
        ADD_FAILURE() << path << " does not open";
        return 0.0;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source.getDataSize()));
    int position = 0;
    source.getBytes(source.getDataSize(), bytes.data(), false, position);
    int loudest = 0;
    if (source.getFormat().bitsPerSample == 8) {
        for (std::uint8_t b : bytes)
            loudest = std::max(loudest, std::abs((int(b) - 128) * 256));
    } else {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            loudest = std::max(loudest, std::abs(int(std::int16_t(bytes[i] | bytes[i + 1] << 8))));
    }
    return 20.0 * std::log10(loudest / 32767.0);
}

// The effects are written at 0.3 of the level they are made at (10.5 dB
// down), the small bites at 0.6 of that, the ambience at its own: the peaks
// each sound's making gives, to half a decibel. The spawn run, the one effect
// stored as IMA ADPCM, is read back through the game's decoder like the rest.
TEST(GeneratedSounds, EachIsWrittenAtTheLevelOfItsKind)
{
    const struct {
        const char* name;
        double peak; // dBFS
    } cases[] = {
        // Effects.
        { "anglerLureLoop", -21.4 },
        { "bite1", -18.4 },
        { "bite2", -18.6 },
        { "bite3", -18.4 },
        { "bite4", -12.6 },
        { "bubble1", -15.9 },
        { "bubble2", -15.9 },
        { "bubble3", -15.9 },
        { "click", -15.7 },
        { "dangerSound", -18.8 },
        { "doubleZorvinVox", -21.2 },
        { "extraLife", -21.6 },
        { "fanfare", -15.9 },
        { "furyEnd", -19.7 },
        { "furyStart", -15.1 },
        { "gameOver", -22.7 },
        { "gulp", -13.6 },
        { "jdSuckSound", -17.6 },
        { "jetBubbles", -18.1 },
        { "mermaid", -15.9 },
        { "mineExplode", -12.2 },
        { "mouseDown", -15.3 },
        { "mouseOver", -22.4 },
        { "oysterPearl", -17.2 },
        { "playerDie", -17.4 },
        { "playerGrow", -16.5 },
        { "playerSpawn", -17.6 },
        { "speedDown", -15.9 },
        { "speedUp", -15.9 },
        { "stunBubble", -15.4 },
        { "stunned", -21.1 },
        { "timerWarning", -20.0 },
        { "zorvinChime", -18.6 },
        { "zorvinVox", -21.2 },
        // Ambience.
        { "currentAmbience", -16.1 },
        { "seaAmbience", -21.6 },
        { "shallowsAmbience", -14.6 },
        { "trenchAmbience", -14.8 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(peakDbfs(std::string("resources\\sounds\\") + c.name + ".wav"), c.peak, 0.5) << c.name;
}

class GeneratedMusic : public SoundFixture { };

// The clip of a layer that a row names: one of its rotation, or the clip it
// holds for a role alone, which plays at the handle's own volume.
enum class Role { first, second, final, bridge };

SoundHandle* clipFor(const MusicLayer& layer, Role role)
{
    switch (role) {
    case Role::first:
        return layer.clips().empty() ? nullptr : layer.clips()[0];
    case Role::second:
        return layer.clips().size() < 2 ? nullptr : layer.clips()[1];
    case Role::final:
        return layer.finalClip();
    case Role::bridge:
        return layer.bridgeClip();
    }
    return nullptr;
}

// Each clip of the game stages' music plays at its level: the clip's peak as
// it is written, less its handle's attenuation through the volume law (the
// layer's volume, or none for a clip held for a role alone), to half a
// decibel. A layer's volume above 1 would be heard at 1.
TEST_F(GeneratedMusic, EachLayerPlaysItsClipsAtItsLevel)
{
    const struct {
        const char* file;
        const char* layer;
        Role role;
        const char* clip;
        double heard; // dBFS
    } cases[] = {
        { "config\\Stages\\NurseryStage\\music.xml", "bells", Role::first, "nurseryBells", -9.7 },
        { "config\\Stages\\NurseryStage\\music.xml", "bells", Role::final, "stageFinal", -9.6 },
        { "config\\Stages\\NurseryStage\\music.xml", "bass", Role::first, "stageBass", -21.6 },
        { "config\\stageMusic.xml", "drums", Role::first, "stageDrums", -14.9 },
        { "config\\stageMusic.xml", "drums", Role::final, "stageFinal", -9.6 },
        { "config\\stageMusic.xml", "tunes", Role::first, "stageBass", -25.2 },
        { "config\\stageMusic.xml", "tunes", Role::second, "stageMelody", -24.5 },
        { "config\\stageMusic.xml", "tunes", Role::bridge, "stageBridge", -12.9 },
        { "config\\kelpMusic.xml", "bass", Role::first, "stageBass", -15.8 },
        { "config\\kelpMusic.xml", "bass", Role::final, "stageFinal", -9.6 },
        { "config\\kelpMusic.xml", "drums", Role::first, "stageDrums", -14.9 },
        { "config\\kelpMusic.xml", "tunes", Role::first, "stageMelody", -20.8 },
        { "config\\kelpMusic.xml", "tunes", Role::bridge, "stageBridge", -12.9 },
        { "config\\bonusMusic.xml", "drums", Role::first, "stageDrums", -7.9 },
        { "config\\bonusMusic.xml", "tunes", Role::first, "stageMelody", -17.8 },
        { "config\\bonusMusic.xml", "tunes", Role::second, "stageBass", -18.5 },
        { "config\\timedMusic.xml", "clock", Role::first, "timedPulse", -12.5 },
        { "config\\timedMusic.xml", "drums", Role::first, "stageDrums", -11.8 },
        { "config\\timedMusic.xml", "drums", Role::final, "stageFinal", -9.6 },
        { "config\\timedMusic.xml", "tunes", Role::first, "stageMelody", -20.8 },
        { "config\\timedMusic.xml", "tunes", Role::second, "stageBass", -21.6 },
        { "config\\Stages\\TrenchStage\\music.xml", "drone", Role::first, "trenchDrone", -9.6 },
        { "config\\Stages\\TrenchStage\\music.xml", "drone", Role::final, "stageFinal", -9.6 },
        { "config\\Stages\\TrenchStage\\music.xml", "drums", Role::first, "stageDrums", -14.9 },
        { "config\\Stages\\TrenchStage\\music.xml", "bass", Role::first, "stageBass", -25.2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.layer + " " + c.clip);
        engine::RefPtr<MusicSystem> music = new MusicSystem;
        ASSERT_TRUE(music->load(c.file));
        const auto& layers = music->layers();
        const auto layer = std::find_if(layers.begin(), layers.end(),
            [&](const engine::RefPtr<MusicLayer>& l) { return l->name == c.layer; });
        ASSERT_NE(layer, layers.end());
        EXPECT_LE((*layer)->volume, 1.0f);
        SoundHandle* clip = clipFor(**layer, c.role);
        ASSERT_NE(clip, nullptr);
        const double attenuation = SoundHandleDX::toDeviceVolume(clip->getVolume()) / 100.0;
        EXPECT_NEAR(
            peakDbfs(std::string("resources\\music\\") + c.clip + ".wav") + attenuation, c.heard, 0.5);
    }
}

} // namespace
