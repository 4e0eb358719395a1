// The sample sounds in the working directory (the build folder) keep to the
// two ways the sound system plays them: an effect is held whole in a buffer
// of at most two seconds, while the ambient loops and the music clips are
// streamed, so each of those lasts longer.
#include "engine/audio/WaveBufferSource.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"
#include "game/flow/StageList.h"

#include <gtest/gtest.h>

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

} // namespace
