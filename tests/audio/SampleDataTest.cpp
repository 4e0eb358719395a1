/*
 * Loads the sample sound definitions through SoundBank and the music files through MusicSystem,
 * then checks that the expected sounds, layers and clips came out. The load result alone is not
 * enough, because a definition whose sound file is missing is left out while the load still
 * succeeds.
 */
#include "SoundFixture.h"

#include "audio/MusicSystem.h"
#include "audio/PooledSound.h"
#include "audio/SoundBank.h"

namespace {

using SampleData = SoundFixture;

// The sound definition and music files of the sample data name sounds the
// generator writes; every one of them loads (run in the build folder).
TEST_F(SampleData, EverySoundOfTheDefinitionFilesLoads)
{
    struct File {
        const char* path;
        std::vector<std::string> names;
    };
    const File files[] = {
        { "config\\globalSounds.xml", { "mouseOver", "mouseDown", "click", "stageClear", "playerSpawn" } },
        { "config\\gameplaySounds.xml",
            { "bite1", "bite2", "bite3", "bubble1", "bubble2", "bubble3", "starPickup" } },
    };
    SoundBank bank;
    for (const File& f : files) {
        ASSERT_TRUE(bank.load(f.path)) << f.path;
        for (const std::string& name : f.names) {
            PooledSound* sound = bank.find(name);
            ASSERT_NE(sound, nullptr) << name;
            // A sound can be present with no voices, for instance when its count reads as 0, and
            // would then have nothing to play.
            EXPECT_FALSE(sound->voices().empty()) << name;
        }
    }
}

TEST_F(SampleData, EveryClipOfTheMusicFilesRegisters)
{
    engine::RefPtr<MusicSystem> stage = new MusicSystem;
    ASSERT_TRUE(stage->load("config\\stageMusic.xml"));
    // The counts are asserted before layers and clips are indexed, so a short list ends the test
    // instead of being read past its end.
    ASSERT_EQ(stage->layers().size(), 2u);
    const MusicLayer& drums = *stage->layers()[0];
    ASSERT_EQ(drums.clips().size(), 1u);
    // The start clip must be the very handle in the list, not a second one for the same sound.
    EXPECT_EQ(drums.startClip(), drums.clips()[0]);
    EXPECT_NE(drums.finalClip(), nullptr);
    const MusicLayer& tunes = *stage->layers()[1];
    EXPECT_EQ(tunes.clips().size(), 2u);
    EXPECT_NE(tunes.bridgeClip(), nullptr);
    for (const MusicLayer* layer : { &drums, &tunes })
        for (SoundHandle* clip : layer->clips())
            EXPECT_EQ(clip->getCategory(), 1);

    engine::RefPtr<MusicSystem> menu = new MusicSystem;
    ASSERT_TRUE(menu->load("config\\menuMusic.xml"));
    ASSERT_EQ(menu->layers().size(), 1u);
    EXPECT_EQ(menu->layers()[0]->clips().size(), 1u);
}

} // namespace
