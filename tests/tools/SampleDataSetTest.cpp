// The sample sounds in the working directory (the build folder) keep to the
// two ways the sound system plays them: an effect is held whole in a buffer
// of at most two seconds, while the ambient loops and the music clips are
// streamed, so each of those lasts longer. And the stages' sounds together
// leave the mix headroom.
#include "support/StubEngine.h"

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/WaveBufferSource.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"
#include "game/fish/GameFiles.h"
#include "game/flow/StageList.h"
#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The values of one attribute of one element, in a file's order; empty
// values are left out.
class AttributeValues : public XmlHandler {
public:
    AttributeValues(std::string element, std::string attribute)
        : m_element(std::move(element))
        , m_attribute(std::move(attribute))
    {
    }
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        const std::string value = getString(attributes, m_attribute, "");
        if (name == m_element && !value.empty())
            values.push_back(value);
    }

    std::vector<std::string> values;

private:
    std::string m_element, m_attribute;
};

std::vector<std::string> valuesIn(const std::string& file, const char* element, const char* attribute)
{
    AttributeValues reader(element, attribute);
    EXPECT_TRUE(parseXmlFile(reader, file)) << file;
    return reader.values;
}

float secondsOf(const std::string& file)
{
    WaveBufferSource source;
    EXPECT_TRUE(source.open(file)) << file;
    return source.getDuration();
}

// The stage file of every stage the manifests list, and the menu stage's.
std::set<std::string> everyStageFile()
{
    std::set<std::string> files { "config\\Stages\\MenuStage\\stage.xml" };
    for (const char* manifest : { "config\\stages\\stageManifest.xml", "config\\stages\\ssManifest.xml" }) {
        StageList list;
        list.loadManifest(manifest);
        for (int i = 0; i < list.stageCount(); ++i)
            files.insert(list.stageAt(i).path + "\\stage.xml");
    }
    return files;
}

TEST(SampleSounds, EffectsLastTwoSecondsOrLess)
{
    // The bank's sounds, and those the player forms and the oyster load
    // into handles of their own.
    std::vector<std::string> effects = { "resources\\sounds\\anglerLureLoop.wav",
        "resources\\sounds\\jdSuckSound.wav", "resources\\sounds\\oysterPearl.wav" };
    for (const char* bank : { "config\\globalSounds.xml", "config\\gameplaySounds.xml" }) {
        for (const std::string& file : valuesIn(bank, "sound", "file"))
            effects.push_back(file);
    }
    ASSERT_GT(effects.size(), 3u);
    for (const std::string& file : effects)
        EXPECT_LE(secondsOf(file), 2.0f) << file;
}

TEST(SampleSounds, AmbientLoopsAndMusicClipsLastLongerThanTwoSeconds)
{
    std::set<std::string> streamed { "resources\\music\\menuMusic.wav" };
    std::set<std::string> musicFiles;
    for (const std::string& stage : everyStageFile()) {
        SCOPED_TRACE(stage);
        for (const std::string& file : valuesIn(stage, "music", "ambientSound"))
            streamed.insert(file);
        for (const std::string& file : valuesIn(stage, "music", "gameMusic"))
            musicFiles.insert(file);
    }
    ASSERT_FALSE(musicFiles.empty());
    for (const std::string& music : musicFiles) {
        const std::vector<std::string> clips = valuesIn(music, "clip", "path");
        EXPECT_FALSE(clips.empty()) << music;
        streamed.insert(clips.begin(), clips.end());
    }
    for (const std::string& file : streamed)
        EXPECT_GT(secondsOf(file), 2.0f) << file;
}

// The layers of a music file: each one's volume and clips.
class MusicLayers : public XmlHandler {
public:
    struct Layer {
        float volume;
        std::vector<std::string> clips;
    };
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        if (name == "musicLayer")
            layers.push_back({ getFloat(attributes, "volume", 1.0f), {} });
        else if (name == "clip" && !layers.empty())
            layers.back().clips.push_back(getString(attributes, "path", ""));
    }

    std::vector<Layer> layers;
};

// The sound system on the fake device, through which each sound is played
// alone to learn the highest sample it gives in the mix.
class Mix {
public:
    Mix()
    {
        host::services().audio = &m_device;
        m_system = createSoundSystem();
        m_engine.setSoundSystem(m_system);
    }
    ~Mix()
    {
        m_engine.setSoundSystem(nullptr);
        delete m_system;
        host::services().audio = nullptr;
    }
    bool ready() const { return m_system != nullptr; }

    // The peak, left or right, of what plays for `seconds` after `start`.
    int peak(const std::function<void()>& start, double seconds)
    {
        start();
        int peak = 0;
        for (int frame = 0; frame < int(seconds * 30.0) + 2; ++frame) {
            for (int16_t sample : m_device.advance(1470))
                peak = std::max(peak, std::abs(int(sample)));
            m_system->updateAll(33);
        }
        return peak;
    }
    // A file played once on a handle of its own at a volume, as the stage
    // plays its ambience, its music clips and its loops.
    int peakOfFile(const std::string& file, float volume)
    {
        EXPECT_TRUE(m_system->loadSound(file, file)) << file;
        SoundHandle* handle = m_system->createHandle(file, false, 0);
        if (!handle)
            return 0;
        handle->setVolume(volume);
        const int p = peak([&] { handle->play(); }, secondsOf(file) + 0.2);
        handle->release();
        return p;
    }

private:
    host::FakeAudioDevice m_device;
    StubEngine m_engine;
    SoundManager* m_system = nullptr;
};

// The busiest moment of a stage: its ambience, every layer of its music at
// the layer's loudest clip, its bubble jets and the player fish's own loop
// all playing while the four loudest effects of the bank start at once (a
// bite, the combo's call, a growth and a predator's gulp can meet in one
// frame). Even with every peak meeting, the sum stays below full scale, so
// the mix never clips.
TEST(SampleSounds, BusiestMomentOfEachStageStaysBelowFullScale)
{
    Mix mix;
    ASSERT_TRUE(mix.ready());
    SoundBank bank;
    std::vector<std::pair<int, std::string>> effects;
    for (const char* file : { "config\\globalSounds.xml", "config\\gameplaySounds.xml" }) {
        ASSERT_TRUE(bank.load(file)) << file;
        for (const std::string& name : valuesIn(file, "sound", "name"))
            effects.emplace_back(mix.peak([&] { bank.play(name, 1.0f, 1.0f); }, 4.0), name);
    }
    std::sort(effects.rbegin(), effects.rend());
    ASSERT_GE(effects.size(), 4u);
    int loudest = 0;
    std::string loudestEffects;
    for (std::size_t i = 0; i < 4; ++i) {
        loudest += effects[i].first;
        loudestEffects += " " + effects[i].second + " " + std::to_string(effects[i].first);
    }
    const std::map<std::string, const char*> playerLoops { { "AnglerPlayer", gamefiles::anglerLureSound },
        { "JohnDoryPlayer", gamefiles::johnDorySuckSound } };
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    ASSERT_GT(list.stageCount(), 0);
    for (int i = 0; i < list.stageCount(); ++i) {
        const std::string stage = list.stageAt(i).path + "\\stage.xml";
        SCOPED_TRACE(stage);
        std::vector<std::pair<std::string, float>> steady;
        for (const std::string& file : valuesIn(stage, "music", "ambientSound"))
            steady.emplace_back(file, 1.0f);
        for (const std::string& file : valuesIn(stage, "bubbleJet", "sound"))
            steady.emplace_back(file, 1.0f);
        for (const std::string& player : valuesIn(stage, "playerFish", "config"))
            for (const std::string& kind : valuesIn(player, "playerFish", "class"))
                if (playerLoops.count(kind))
                    steady.emplace_back(playerLoops.at(kind), 1.0f);
        std::string sum = "effects" + loudestEffects;
        int total = loudest;
        for (const auto& [file, volume] : steady) {
            const int p = mix.peakOfFile(file, volume);
            total += p;
            sum += ", " + file + " " + std::to_string(p);
        }
        for (const std::string& music : valuesIn(stage, "music", "gameMusic")) {
            MusicLayers reader;
            ASSERT_TRUE(parseXmlFile(reader, music)) << music;
            ASSERT_FALSE(reader.layers.empty()) << music;
            for (const MusicLayers::Layer& layer : reader.layers) {
                int p = 0;
                for (const std::string& clip : layer.clips)
                    p = std::max(p, mix.peakOfFile(clip, layer.volume));
                total += p;
                sum += ", a layer of " + music + " " + std::to_string(p);
            }
        }
        EXPECT_LT(total, 32767) << sum;
    }
}

} // namespace
