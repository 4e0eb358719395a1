// The sample stages load, build and play with the real player fish: every
// fish type with a band above 0 brings fish into play and the camera stays
// within the stage.
#include "SpawnBands.h"
#include "StageFixture.h"
#include "support/SceneTexts.h"

#include "engine/ui/ScreenLayout.h"
#include "game/fish/FishBase.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/FishType.h"
#include "game/fish/player/PlayerAngler.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerJohnDory.h"
#include "game/fish/player/PlayerLion.h"
#include "game/fish/player/PlayerPuffer.h"
#include "game/flow/StageList.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageTooltipList.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

TEST(SampleStages, EachLoadsBuildsAndBringsItsFishIntoPlay)
{
    struct Case {
        const char* folder;
        StageType type;
        bool screens;
        std::size_t toolTips; // every tool-tip the stage file names reads
    };
    // Both cases of the folder's name are the one folder on disk.
    const Case cases[] = {
        { "config\\Stages\\MenuStage", StageType::menu, false, 0 },
        { "config\\stages\\ReefStage", StageType::normal, true, 0 },
        { "config\\stages\\KelpStage", StageType::normal, true, 3 },
        { "config\\stages\\BonusStage", StageType::bonus, true, 1 },
        { "config\\stages\\TimedStage", StageType::timedBonus, true, 2 },
        { "config\\stages\\NurseryStage", StageType::normal, true, 1 },
        { "config\\stages\\TrenchStage", StageType::survival, true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        StageFixture f;
        host::srand(7);
        f.load(c.folder);
        EXPECT_EQ(f.stage->stageType(), c.type);
        EXPECT_EQ(f.stage->startScreen() != nullptr, c.screens);
        EXPECT_EQ(f.stage->toolTips()->toolTips().size(), c.toolTips);
        // Every stage names its ambient sound, a WAV or none; a game stage
        // has the stage sounds and grows its player through three levels.
        EXPECT_NE(f.stage->ambientSoundFile(), "config\\sound\\ambience1.xml");
        if (c.screens) {
            EXPECT_EQ(f.stage->introSound(), "stageIntro");
            EXPECT_EQ(f.stage->outroSound(), "stageOutro");
            EXPECT_GE(f.stage->playerFish()->getSizeLevelCount(), 3);
            for (const char* name : { "title", "TimeObjective", "NoTimeObjective", "timeObjectiveLine1Time",
                     "timeObjectiveLine2Header", "timeObjectiveLine2Time", "stageStart" })
                EXPECT_NE(f.stage->startScreen()->findChild(name), nullptr) << name;
            for (const char* name : { "FunFactGroup", "TimeModeGroup", "TimeBonusGroup", "nextStage" })
                EXPECT_NE(f.stage->completeScreen()->findChild(name), nullptr) << name;
            EXPECT_NE(f.stage->gameOverScreen(true)->findChild("continueCountText"), nullptr);
            EXPECT_NE(f.stage->gameOverScreen(false)->findChild("quitGame"), nullptr);
        }
        f.stage->init();
        f.stage->showStartScreen();
        if (c.type != StageType::menu)
            f.stage->startPlay();
        ASSERT_EQ(f.stage->state(), StageState::playing);

        std::map<const FishType*, int> mostInPlay;
        UpdateContext frame = frameOf(1.0f / 30.0f);
        for (int i = 0; i < 30 * 30; ++i) {
            f.engine.cursor.at = host::Point { 320 + (i % 200) - 100, 240 + (i % 120) - 60 };
            f.stage->update(frame);
            for (const auto& type : f.stage->fishTypes())
                mostInPlay[type.get()] = std::max(mostInPlay[type.get()], type->inPlayCount());
            // A mine's shake may leave its offsets on the camera beyond the
            // stage's edge: at most 4 pixels a frame for half a second.
            const float shake = 4.0f * 15.0f;
            ASSERT_GE(f.stage->cameraX(), -shake);
            ASSERT_GE(f.stage->cameraY(), -shake);
            ASSERT_LE(
                f.stage->cameraX(), static_cast<float>(f.stage->stageWidth() - f.stage->viewWidth()) + shake);
            ASSERT_LE(f.stage->cameraY(),
                static_cast<float>(f.stage->stageHeight() - f.stage->viewHeight()) + shake);
            for (FishBase* fish : f.stage->fishList())
                ASSERT_TRUE(fish->isInPlay() || fish == f.stage->playerFish());
        }
        for (const auto& type : f.stage->fishTypes()) {
            EXPECT_TRUE(!hasBandAboveZero(*type) || mostInPlay[type.get()] > 0) << type->getName();
        }
        f.stage->teardown();
    }
}

// The classes of the stage's fish that would swallow the player, or harm
// it at a touch, at its first size level: one fish of each template is
// brought into play on the player once it swims.
std::set<std::string> dangersToThePlayerOf(const std::string& folder)
{
    StageFixture f;
    host::srand(7);
    f.load(folder);
    f.stage->init();
    f.stage->showStartScreen();
    f.stage->startPlay();
    PlayerFish* player = f.stage->playerFish();
    UpdateContext frame = frameOf(1.0f / 30.0f);
    for (int i = 0; i < 30 * 10 && player->getState() != PlayerFishState::Swim; ++i)
        f.stage->update(frame);
    EXPECT_EQ(player->getState(), PlayerFishState::Swim);
    std::set<std::string> dangers;
    for (const auto& type : f.stage->fishTypes()) {
        FishBase* fish = type->spawnAt(*f.stage, false, player->getX(), player->getY(), 0.0f, 0.0f);
        if (!fish)
            continue;
        const std::string name = fish->className();
        if (fish->canEat(player) && player->isEdibleBy(fish))
            dangers.insert(name);
        if (fish->canCollide()) {
            fish->collide(player);
            for (int i = 0; i < 15; ++i)
                f.stage->update(frame);
            if (player->getState() == PlayerFishState::BeingEaten
                || player->getState() == PlayerFishState::Dead)
                dangers.insert(name);
        }
    }
    f.stage->teardown();
    return dangers;
}

// The game's first stage can be cleared without a death: nothing on it
// can swallow or kill the player, even at its smallest. The survival stage
// shows that the check finds its hunters.
TEST(SampleStages, FirstStageOfTheGameHasNothingThatKillsThePlayer)
{
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    ASSERT_GT(list.stageCount(), 0);
    EXPECT_EQ(dangersToThePlayerOf(list.stageAt(0).path), std::set<std::string> {});
    EXPECT_FALSE(dangersToThePlayerOf("config\\stages\\TrenchStage").empty());
}

// What the sample game shows of itself, stage by stage of the manifest.
struct ManifestStage {
    StageType type;
    std::string playerClass;
    int sizeLevels;
    std::string music;
};

// The class a player file names: the forms but the puffer answer to the
// plain player's class name, so the object's kind tells them apart.
std::string playerClassOf(PlayerFish* player)
{
    if (dynamic_cast<PlayerPuffer*>(player))
        return "PlayerPuffer";
    if (dynamic_cast<JohnDoryPlayer*>(player))
        return "JohnDoryPlayer";
    if (dynamic_cast<AnglerPlayer*>(player))
        return "AnglerPlayer";
    if (dynamic_cast<LionPlayer*>(player))
        return "LionPlayer";
    return "PlayerFish";
}

ManifestStage readManifestStage(const std::string& folder)
{
    StageFixture f;
    f.load(folder);
    return { f.stage->stageType(), playerClassOf(f.stage->playerFish()),
        f.stage->playerFish()->getSizeLevelCount(), f.stage->musicFile() };
}

// The game plays every kind of stage, and every player class leads some
// stage, named on the map by the fish change before its first stage; each
// stage has music of its own, and one grows its player through four levels
// (so the fourth bite sound and the largest chomp play).
TEST(SampleStages, TheGameShowsEveryStageTypeAndEveryPlayerClass)
{
    // The map's character of each player class.
    const std::map<std::string, std::string> characterOf
        = { { "PlayerFish", "Sephi" }, { "LionPlayer", "Talba" }, { "PlayerPuffer", "Gundo" },
              { "JohnDoryPlayer", "JD" }, { "AnglerPlayer", "Mirk" } };
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    ASSERT_GT(list.stageCount(), 0);
    std::set<StageType> types;
    std::set<std::string> classes, music;
    int mostLevels = 0;
    std::string previousClass;
    for (int i = 0; i < list.stageCount(); ++i) {
        SCOPED_TRACE(list.stageAt(i).path);
        const ManifestStage stage = readManifestStage(list.stageAt(i).path);
        if (i == 0) {
            EXPECT_EQ(stage.type, StageType::normal);
        }
        types.insert(stage.type);
        classes.insert(stage.playerClass);
        EXPECT_TRUE(music.insert(stage.music).second) << stage.music << " is another stage's music";
        mostLevels = std::max(mostLevels, stage.sizeLevels);

        const auto change = std::find_if(list.fishChanges().begin(), list.fishChanges().end(),
            [&](const FishChange& c) { return c.firstStage == i; });
        if (stage.playerClass != previousClass) {
            ASSERT_NE(change, list.fishChanges().end()) << "no fish change before " << stage.playerClass;
            EXPECT_EQ(change->name, characterOf.at(stage.playerClass));
        } else {
            EXPECT_EQ(change, list.fishChanges().end()) << "a fish change to the same class";
        }
        previousClass = stage.playerClass;
    }
    EXPECT_EQ(types,
        (std::set<StageType> {
            StageType::normal, StageType::timedBonus, StageType::bonus, StageType::survival }));
    EXPECT_EQ(classes.size(), characterOf.size());
    EXPECT_EQ(mostLevels, 4);
}

// Only a timed bonus or a survival stage has a clock in a normal game; a
// normal stage has one in time attack, the bubble bonus one that it never
// shows. So the words of any other game stage, the start screen's objective
// (shown in a normal game) and its tips (in either game), speak of no clock.
TEST(SampleStages, AStageWithoutAClockInANormalGameSpeaksOfNone)
{
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    int unclocked = 0;
    for (int i = 0; i < list.stageCount(); ++i) {
        SCOPED_TRACE(list.stageAt(i).path);
        StageFixture f;
        f.load(list.stageAt(i).path);
        const StageType type = f.stage->stageType();
        if (type == StageType::timedBonus || type == StageType::survival)
            continue;
        ++unclocked;
        std::vector<std::string> words = { textOf(f.stage->startScreen(), "objectiveLine1"),
            textOf(f.stage->startScreen(), "objectiveLine2") };
        for (const auto& tip : f.stage->toolTips()->toolTips())
            words.push_back(textOf(tip->layout(), "tipText"));
        for (std::string text : words) {
            std::transform(
                text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_EQ(text.find("clock"), std::string::npos) << text;
            EXPECT_EQ(text.find("time"), std::string::npos) << text;
        }
        f.stage->teardown();
    }
    EXPECT_GT(unclocked, 0);
}

// Every stage folder of both manifests and the menu stage's.
std::set<std::string> sampleStageFolders()
{
    std::set<std::string> folders { "config\\Stages\\MenuStage" };
    for (const char* manifest : { "config\\stages\\stageManifest.xml", "config\\stages\\ssManifest.xml" }) {
        StageList list;
        list.loadManifest(manifest);
        for (int i = 0; i < list.stageCount(); ++i)
            folders.insert(list.stageAt(i).path);
    }
    return folders;
}

// Visits the fish templates of every sample stage, each folder loaded once.
void forEverySampleFishType(const std::function<void(const FishType&)>& visit)
{
    for (const std::string& folder : sampleStageFolders()) {
        StageFixture f;
        f.load(folder);
        for (const auto& type : f.stage->fishTypes())
            visit(*type);
        f.stage->teardown();
    }
}

// Every fish class swims on some stage but the Mermaid, whom the game sends
// across each stage it clears; the golden minnow is somewhere spawned only
// until eaten.
TEST(SampleStages, EveryFishClassSwimsOnSomeStage)
{
    std::set<std::string> classes;
    bool goldenOnlyUneaten = false;
    forEverySampleFishType([&](const FishType& type) {
        classes.insert(type.getName());
        if (type.getName() == "GoldenMinnow" && type.mode() == FishTypeMode::onlyUneaten)
            goldenOnlyUneaten = true;
    });
    std::set<std::string> expected(fishClassNames.begin(), fishClassNames.end());
    expected.erase("Mermaid");
    EXPECT_EQ(classes, expected);
    EXPECT_TRUE(goldenOnlyUneaten);
}

// A stage loaded again after its teardown finds every image it shows still
// decoded; and while every sample stage loads in turn, each twice, and all of
// it twice over, the images the engine holds after each teardown stay within
// the cache's bound.
TEST(SampleStages, LoadedAgainAStageDecodesNothingAndTheImagesHeldStayBounded)
{
    StageFixture f;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& folder : sampleStageFolders()) {
            SCOPED_TRACE(folder);
            for (int load = 0; load < 2; ++load) {
                f.stage = new CountingStage(f.flow);
                f.game.stage = f.stage.get();
                const std::size_t decoded = f.engine.loads.size();
                f.load(folder);
                f.stage->init();
                if (load == 1) {
                    EXPECT_EQ(f.engine.loads.size(), decoded) << "images decoded again";
                }
                f.stage->teardown();
                EXPECT_LE(f.engine.imageBytes(), ImageCache::keptBytes);
            }
        }
    }
}

} // namespace
