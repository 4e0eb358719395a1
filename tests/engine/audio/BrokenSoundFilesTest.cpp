// Damaged sound definition, music and WAV files: each gives the reader's
// outcome (false and what came before the damage, or a quiet default), and
// what did load still plays.
#include "SoundFixture.h"
#include "support/DeepXml.h"

#include "engine/audio/MusicSystem.h"
#include "engine/audio/PooledSound.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/UpdateContext.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class BrokenSoundFiles : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        writeSound("bite", 4410);
        writeSound("click", 441);
    }
    // The file's text with "$/" standing for the test's folder.
    std::string file(const std::string& name, std::string text)
    {
        for (size_t at = text.find("$/"); at != std::string::npos; at = text.find("$/"))
            text.replace(at, 2, dir.path() + "/");
        return dir.write(name, text);
    }
    void playFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            frame();
    }
};

// The bank's sounds as "name:voices" in name order.
std::string describe(SoundBank& bank, std::initializer_list<const char*> names)
{
    std::string text;
    for (const char* name : names) {
        if (PooledSound* sound = bank.find(name))
            text
                += std::string(text.empty() ? "" : " ") + name + ":" + std::to_string(sound->voices().size());
    }
    return text;
}

TEST_F(BrokenSoundFiles, DefinitionFiles)
{
    const std::string whole = "<sounds><sound name=\"a\" file=\"$/bite.wav\" count=\"2\"/>"
                              "<group><sound name=\"b\" file=\"$/click.wav\" count=\"3\"/></group>"
                              "<sound name=\"c\" file=\"$/bite.wav\"/></sounds>";
    const size_t afterA = whole.find("<group>");
    const size_t inB = whole.find("count=\"3\"");
    struct Case {
        std::string text;
        bool loads;
        std::string sounds;
        int tooDeepAt = 0; // the line a nesting too deep is said at; 0: nothing is said
    };
    const std::string justA = whole.substr(0, afterA) + "\n";
    const Case cases[] = {
        { whole, true, "a:2 b:3 c:1" },
        // Cut: what was read before the cut stays, and the load says false.
        { whole.substr(0, 5), false, "" },
        { whole.substr(0, afterA), false, "a:2" },
        { whole.substr(0, inB), false, "a:2" },
        { whole.substr(0, whole.size() - 3), false, "a:2 b:3 c:1" },
        { "<sounds><sound name=\"a\" file=\"$/bite.wav\"/>", false, "a:1" }, // no end tag
        { "<sounds><sound name=\"a\" file=\"$/bite.wav\" count=\"1\"></sounds>", false, "a:1" }, // mismatched
        // Unknown elements and attributes are passed over.
        { "<sounds><voice name=\"x\" file=\"$/bite.wav\"/><sound name=\"a\" file=\"$/bite.wav\" "
          "loud=\"9\"/></sounds>",
            true, "a:1" },
        // Attribute texts that are no numbers read as 0: no voices.
        { "<sounds><sound name=\"a\" file=\"$/bite.wav\" count=\"two\" vol=\"loud\"/></sounds>", true,
            "a:0" },
        // Absurd counts: none for a negative one, at most 256 voices.
        { "<sounds><sound name=\"a\" file=\"$/bite.wav\" count=\"-5\"/>"
          "<sound name=\"b\" file=\"$/click.wav\" count=\"2000000000\"/></sounds>",
            true, "a:0 b:256" },
        // A missing or broken sound file (the first case's definitions): the
        // sound is absent.
        { "<sounds><sound name=\"a\" file=\"$/none.wav\"/><sound name=\"b\" file=\"$/defs0.xml\"/>"
          "<sound name=\"c\" file=\"$/click.wav\"/></sounds>",
            true, "c:1" },
        // Below the root and 255 groups the second sound lies 257 deep.
        { justA + repeated("<group>", 254) + whole.substr(afterA, whole.size() - 9 - afterA)
                + repeated("</group>", 254) + "</sounds>",
            false, "a:2", 2 },
        { justA + repeated("<group>", 80000), false, "a:2", 2 },
    };
    // Each case reads a file of its own: a file's depth refusal is told once
    // in a run.
    for (const Case& c : cases) {
        auto bank = std::make_unique<SoundBank>();
        const std::string path = file("defs" + std::to_string(&c - cases) + ".xml", c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(bank->load(path), c.loads) << c.text.substr(0, 200);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), tooDeepNotice(path, c.tooDeepAt))
            << c.text.substr(0, 200);
        EXPECT_EQ(describe(*bank, { "a", "b", "c", "x" }), c.sounds) << c.text.substr(0, 200);
        for (const char* name : { "a", "b", "c" })
            bank->play(name, 1.0f, 1.0f);
        playFrames(2);
        bank.reset();
        system->unloadUnused(); // the next case loads its names anew
    }
}

TEST_F(BrokenSoundFiles, APoolGrowsToNoMoreThan256Voices)
{
    SoundBank bank;
    ASSERT_TRUE(bank.add("bite", dir.path() + "/bite.wav", 255, 1.0f, 1.0f, 0));
    PooledSound* sound = bank.find("bite");
    // Every voice busy (plays of the bank in one go would share a voice).
    for (SoundHandle* voice : sound->voices())
        voice->play();
    SoundHandle* grown = sound->getFreeVoice(true);
    ASSERT_NE(grown, nullptr);
    grown->play();
    EXPECT_EQ(sound->getFreeVoice(true), nullptr);
    EXPECT_EQ(sound->voices().size(), 256u);
}

TEST_F(BrokenSoundFiles, MusicFiles)
{
    writeConstant("long", 3.0, 4000);
    const std::string whole
        = "<musicSystem category=\"2\"><musicLayer name=\"one\" sequence=\"loop\">"
          "<clip path=\"$/bite.wav\" special=\"start\"/></musicLayer>"
          "<musicLayer name=\"two\"><clip path=\"$/long.wav\"/><clip path=\"$/click.wav\"/>"
          "</musicLayer></musicSystem>";
    const size_t inTwo = whole.find("<clip path=\"$/click");
    struct Case {
        std::string text;
        bool loads;
        std::string layers; // name:clips of each layer read
        int tooDeepAt = 0; // the line a nesting too deep is said at; 0: nothing is said
    };
    const std::size_t second = whole.find("<musicLayer name=\"two\"");
    const std::string justOne = whole.substr(0, second) + "\n";
    const Case cases[] = {
        { whole, true, "one:1 two:2" },
        { whole.substr(0, 12), false, "" },
        { whole.substr(0, inTwo), false, "one:1" }, // a layer counts once its end tag is read
        { whole.substr(0, whole.size() - 2), false, "one:1 two:2" },
        { "<musicSystem><musicLayer name=\"one\"><clip path=\"$/bite.wav\"/></musicSystem>", false, "" },
        { "<musicSystem><tune/><musicLayer name=\"one\"><clip path=\"$/bite.wav\" loud=\"1\"/><beat/>"
          "</musicLayer></musicSystem>",
            true, "one:1" },
        { "<musicSystem category=\"many\"><musicLayer name=\"one\" volume=\"half\" delay=\"(a,b)\">"
          "<clip path=\"$/bite.wav\"/></musicLayer></musicSystem>",
            true, "one:1" },
        { "<musicSystem category=\"99999\"><musicLayer name=\"one\" initialDelay=\"(1e30,1e38)\">"
          "<clip path=\"$/bite.wav\"/></musicLayer></musicSystem>",
            true, "one:1" },
        { "<musicSystem><musicLayer name=\"one\"><clip path=\"$/none.wav\"/><clip path=\"$/bite.wav\"/>"
          "</musicLayer></musicSystem>",
            true, "one:1" },
        // Below the root and 255 groups the second layer lies 257 deep.
        { justOne + repeated("<g>", 255) + whole.substr(second, whole.size() - 14 - second)
                + repeated("</g>", 255) + "</musicSystem>",
            false, "one:1", 2 },
        { justOne + repeated("<g>", 80000), false, "one:1", 2 },
    };
    // Each case reads a file of its own, as above.
    for (const Case& c : cases) {
        engine::RefPtr<MusicSystem> music = new MusicSystem;
        const std::string path = file("music" + std::to_string(&c - cases) + ".xml", c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(music->load(path), c.loads) << c.text.substr(0, 200);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), tooDeepNotice(path, c.tooDeepAt))
            << c.text.substr(0, 200);
        std::string layers;
        for (const auto& layer : music->layers())
            layers += (layers.empty() ? "" : " ") + layer->name + ":" + std::to_string(layer->clips().size());
        EXPECT_EQ(layers, c.layers) << c.text.substr(0, 200);
        music->start();
        for (int i = 0; i < 3; ++i) {
            UpdateContext context;
            context.dt = 1470 / 44100.0f;
            music->update(context);
            frame();
        }
        music->stop();
        music->clear();
        system->unloadUnused();
    }
}

TEST_F(BrokenSoundFiles, WavFilesOfEachCodecCutAnywhere)
{
    // A file cut before its "data" chunk's header gives no sound; one that
    // keeps half its bytes (whole blocks of every codec) holds what is left
    // and plays it, whole or streamed. Cuts in between (less than a block)
    // only must not read outside the file.
    for (const char* codec : { "Pcm", "Ima", "Ms", "Mp3" }) {
        std::ifstream in(std::string("testdata/audio/seed") + codec + ".wav", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(bytes.size(), 200u) << codec;
        const size_t data = bytes.find("data");
        ASSERT_NE(data, std::string::npos);
        for (size_t keep : { size_t { 0 }, size_t { 11 }, size_t { 30 }, data, data + 8, data + 9, data + 100,
                 bytes.size() / 2, bytes.size() - 1 }) {
            const std::string path = dir.write("cut.wav", bytes.substr(0, keep));
            const std::string label = std::string(codec) + " cut at " + std::to_string(keep);
            const bool whole = system->loadSound("whole", path);
            const bool streamed = system->loadStreamingSound("streamed", path);
            if (keep < data + 8) {
                EXPECT_FALSE(whole || streamed) << label;
            } else if (keep >= bytes.size() / 2) {
                EXPECT_TRUE(whole && streamed) << label;
            }
            for (const char* name : { "whole", "streamed" }) {
                HandleGuard handle { system->createHandle(name, true, 0) };
                if (keep >= bytes.size() / 2) {
                    EXPECT_NE(handle.handle, nullptr) << label;
                }
                if (!handle.handle)
                    continue;
                handle.handle->setLooping(true);
                handle.handle->play();
                playFrames(3);
            }
            system->unloadSound("whole");
            system->unloadSound("streamed");
        }
    }
}

} // namespace
