// Seeded, scripted headless runs of the stage runner on the sample stages
// with the real player: a minute of mouse steering each, checked at every
// frame, and the same run twice frame by frame. Each runs in a fresh game
// folder, since a stage that ends banks its food.
#include "InGameFolder.h"
#include "SpawnBands.h"
#include "runner/StageRunner.h"
#include "support/HeadlessApplication.h"
#include "support/TempDir.h"
#include "support/TestOut.h"

#include "engine/core/Engine.h"
#include "engine/core/Window.h"
#include "game/fish/FishBase.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageStartScreen.h"
#include "host/PngWriter.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct FishState {
    std::string name;
    float x, y;
    bool operator==(const FishState&) const = default;
};

struct StageRecord {
    std::vector<std::vector<FishState>> frames; // the fish list at every frame
    std::map<std::string, int> mostInPlay; // by template class
    std::set<std::string> classesInPlay; // of the fish other than the player
    std::vector<std::string> bandTypes; // the templates with a band above 0
    std::vector<std::string> problems;
    int playerStates = 0; // bit per player state seen
    int eaten = 0; // fish of the templates the player ate
    int eatenByFish = 0; // fish swallowed by a fish other than the player
    int lives = 0;
};

constexpr int seconds = 60;

// The fish groups' fish all stand in the list, and the list's fish other
// than the player are in one of the groups and, while the stage plays its
// round and so drops the fish that leave play, in play. Under the complete
// screen the fish swim on and those that leave stay listed.
void checkLists(StageMgr& stage, int frame, std::vector<std::string>& problems)
{
    const StageState state = stage.state();
    const bool purging
        = state == StageState::playing || state == StageState::goalReached || state == StageState::results;
    const auto& list = stage.fishList();
    for (FishBase* fish : list) {
        if (fish == stage.playerFish())
            continue;
        if (purging && !fish->isInPlay())
            problems.push_back("frame " + std::to_string(frame) + ": a fish out of play in the list");
        const Group* parent = fish->getParent();
        if (parent != stage.fishGroup(FishLayer::fg) && parent != stage.fishGroup(FishLayer::mg)
            && parent != stage.fishGroup(FishLayer::bg))
            problems.push_back(
                "frame " + std::to_string(frame) + ": a fish in the list outside the fish groups");
    }
    for (FishLayer layer : { FishLayer::fg, FishLayer::mg, FishLayer::bg }) {
        const Group* group = stage.fishGroup(layer);
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            auto* fish = dynamic_cast<FishBase*>(group->childAt(i));
            if (fish && std::find(list.begin(), list.end(), fish) == list.end())
                problems.push_back(
                    "frame " + std::to_string(frame) + ": a fish in a group but not in the list");
        }
    }
}

StageRecord runStage(const std::string& folder, const std::string& pngName)
{
    InGameFolder game;
    const std::string png = pngName.empty() ? "" : testOutFile(pngName);
    HeadlessHost host;
    StageRecord run;
    std::set<const FishBase*> eatenLastFrame; // being swallowed by a fish
    engine::RefPtr<StageRunner> runner = new StageRunner(folder, "");
    runner->onFrame = [&](StageRunner& r) {
        StageMgr& stage = r.stage();
        const int frame = r.frame();
        if (frame == 10 * 30 + 1 && !png.empty())
            host::writePng(png, host.display.screen());
        // The player's steering puts the pointer back at (325, 265) every
        // frame: a move is a step of the steering. A slow figure of eight.
        const double t = frame * 0.02;
        host.cursor.scheduleMoveTo(host.clock.ticks() + 1, HeadlessHost::windowId,
            host::Point { 325 + static_cast<int>(std::lround(10.0 * std::cos(t))),
                265 + static_cast<int>(std::lround(8.0 * std::sin(2.0 * t))) });

        std::vector<FishState> fish;
        std::set<const FishBase*> beingEaten;
        for (FishBase* f : stage.fishList()) {
            fish.push_back({ f->className(), f->getX(), f->getY() });
            if (f == stage.playerFish())
                continue;
            run.classesInPlay.insert(f->className());
            if (f->isBeingEaten() && f->eater() != stage.playerFish()) {
                beingEaten.insert(f);
                if (!eatenLastFrame.count(f))
                    ++run.eatenByFish;
            }
        }
        eatenLastFrame = beingEaten;
        run.frames.push_back(fish);
        for (const auto& type : stage.fishTypes())
            run.mostInPlay[type->getName()] = std::max(run.mostInPlay[type->getName()], type->inPlayCount());
        run.playerStates |= 1 << static_cast<int>(stage.playerFish()->getState());
        checkLists(stage, frame, run.problems);
        if (stage.cameraX() < 0.0f || stage.cameraY() < 0.0f
            || stage.cameraX() > static_cast<float>(stage.stageWidth() - stage.viewWidth())
            || stage.cameraY() > static_cast<float>(stage.stageHeight() - stage.viewHeight()))
            run.problems.push_back("frame " + std::to_string(frame) + ": the camera outside the stage");
        if (run.frames.size() == static_cast<std::size_t>(seconds * 30)) {
            for (const auto& type : stage.fishTypes()) {
                if (hasBandAboveZero(*type))
                    run.bandTypes.push_back(type->getName());
                run.eaten += type->eatenTotal();
            }
            run.lives = r.gameSession().lives();
            Engine::instance()->quit(0);
        }
    };
    setNextGame(runner.get());
    const int result = runApplication(nullptr);
    setNextGame(nullptr);
    EXPECT_EQ(result, 0);
    return run;
}

// One case a stage, so that the runs spread over the test processes.
struct SampleStage {
    const char* folder;
    bool playerEats; // in this seeded minute
    bool playerIsEaten;
    bool fishEatFish;
    std::vector<std::string> classes; // every class the stage names
};

class EachSampleStage : public testing::TestWithParam<SampleStage> { };

TEST_P(EachSampleStage, PlaysAMinuteTheSameWayTwice)
{
    const SampleStage& sample = GetParam();
    const std::string folder = std::string("config\\stages\\") + sample.folder;
    const StageRecord first = runStage(folder, std::string("stage_run_") + sample.folder + ".png");
    EXPECT_EQ(first.frames.size(), static_cast<std::size_t>(seconds * 30));
    EXPECT_TRUE(first.problems.empty()) << first.problems.front();
    ASSERT_FALSE(first.bandTypes.empty());
    for (const std::string& name : first.bandTypes)
        EXPECT_GT(first.mostInPlay.at(name), 0) << name;
    // Spawned, then swimming.
    EXPECT_TRUE(first.playerStates & (1 << static_cast<int>(PlayerFishState::Spawning)));
    EXPECT_TRUE(first.playerStates & (1 << static_cast<int>(PlayerFishState::Swim)));
    if (sample.playerEats) {
        EXPECT_GT(first.eaten, 0);
    }
    if (sample.playerIsEaten) {
        EXPECT_LT(first.lives, 3);
    }
    if (sample.fishEatFish) {
        EXPECT_GT(first.eatenByFish, 0);
    }
    for (const std::string& name : sample.classes)
        EXPECT_TRUE(first.classesInPlay.count(name)) << name << " never in play";

    const StageRecord second = runStage(folder, "");
    ASSERT_EQ(second.frames.size(), first.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i)
        ASSERT_EQ(second.frames[i], first.frames[i]) << "frame " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(StageRun, EachSampleStage,
    testing::Values(SampleStage { "MenuStage", false, false, true,
                        { "AngelFish", "SoldierFish", "BrineShrimp", "FlyByFish" } },
        SampleStage { "ReefStage", true, true, true,
            { "BrineShrimp", "GoldenMinnow", "SoldierFish", "AngelFish", "ChaserFish", "Barracuda" } },
        SampleStage { "KelpStage", true, true, true,
            { "SuicideFish", "PoisonMinnow", "PufferFish", "FlyByFish", "Shark", "BasicJellyFish", "Mine",
                "Oyster" } },
        // Its player, off at its cap after the first reading, is caught
        // before it has eaten, which takes no life on a bonus stage; a fish
        // catches another within the minute.
        SampleStage { "BonusStage", false, false, true,
            { "BrineShrimp", "GoldenMinnow", "SoldierFish", "AngelFish", "BonusBubbleStar", "BonusBubble2X",
                "BonusBubbleSpeed", "BonusBubbleShield", "BonusBubbleStun", "BonusBubbleQuillopFury",
                "BonusBubbleFreeLife" } },
        SampleStage { "TimedStage", true, false, false,
            { "GoldenMinnow", "BrineShrimp", "SoldierFish", "BonusBubbleStar", "ChaserFish" } },
        // Nothing on the first stage eats the player or another fish; the
        // shrimp run from the player, which stays near the middle.
        SampleStage {
            "NurseryStage", false, false, false, { "BrineShrimp", "PoisonMinnow", "BonusBubbleStar" } },
        SampleStage { "TrenchStage", true, true, true,
            { "BrineShrimp", "SoldierFish", "AngelFish", "SuicideFish", "ChaserFish", "BasicJellyFish",
                "Barracuda", "Shark" } }),
    [](const testing::TestParamInfo<SampleStage>& info) { return std::string(info.param.folder); });

} // namespace

namespace {

TEST(StageRun, AMenuStageWithoutFishPlaysAMinute)
{
    TempDir dir;
    dir.write("empty/stage.xml",
        "<stage type=\"menu\"><playerFish config=\"config\\player\\PlayerFish.xml\"/>"
        "<size/><environment bgLayout=\"config\\Stages\\MenuStage\\background.xml\"/></stage>");
    const StageRecord run = runStage(dir.file("empty"), "");
    EXPECT_EQ(run.frames.size(), static_cast<std::size_t>(seconds * 30));
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
    EXPECT_TRUE(run.bandTypes.empty());
    for (const auto& frame : run.frames)
        ASSERT_EQ(frame.size(), 1u); // the player alone
}

// In time attack a death costs no life, and on the survival stage it puts
// the clock back to its start: the player dies five times with the clock a
// second from its end and the stage plays on, lives and clock whole each
// time. Only a clock that runs out with the player alive ends it.
TEST(StageRun, InTimeAttackTheSurvivalStagePlaysOnWhileThePlayerKeepsDying)
{
    constexpr int deaths = 5;
    InGameFolder in;
    HeadlessHost host;
    engine::RefPtr<StageRunner> runner = new StageRunner("config\\stages\\TrenchStage", "");
    runner->gameSession().setMode(GameMode::timed);
    struct Death {
        float clockBefore, clockAfter;
        int lives;
        StageState state;
    };
    std::vector<Death> seen;
    int endFrame = -1;
    bool gameOverShown = false;
    runner->onFrame = [&](StageRunner& r) {
        StageMgr& stage = r.stage();
        PlayerFish* player = stage.playerFish();
        const int frame = r.frame();
        if (endFrame < 0 && stage.state() != StageState::playing)
            endFrame = frame;
        if (endFrame > 0) {
            // Asked while the stage stands: once it has gone, no screen is up.
            const ScreenLayout* popup = stage.currentPopup();
            gameOverShown |= popup && popup == stage.gameOverScreen(false);
            // The result words' 4 s, and the game-over screen after them.
            if (frame > endFrame + 6 * 30)
                Engine::instance()->quit(0);
            return;
        }
        if (frame > 120 * 30)
            Engine::instance()->quit(0);
        if (player->getState() != PlayerFishState::Swim)
            return;
        if (stage.clock() > 1.0f) {
            stage.setClock(1.0f);
        } else if (seen.size() < deaths) {
            const float before = stage.clock();
            player->die();
            seen.push_back({ before, stage.clock(), r.gameSession().lives(), stage.state() });
        }
    };
    setNextGame(runner.get());
    EXPECT_EQ(runApplication(nullptr), 0);
    setNextGame(nullptr);

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(deaths));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("death " + std::to_string(i + 1));
        EXPECT_GT(seen[i].clockBefore, 0.0f);
        EXPECT_LT(seen[i].clockBefore, 1.0f);
        EXPECT_FLOAT_EQ(seen[i].clockAfter, runner->stage().timeLimit());
        EXPECT_EQ(seen[i].lives, 3);
        EXPECT_EQ(seen[i].state, StageState::playing);
    }
    // After the last respawn the clock runs out with the player alive.
    EXPECT_GT(endFrame, 0);
    EXPECT_EQ(runner->stage().result(), StageResult::timeUp);
    EXPECT_TRUE(gameOverShown);
}

// In time attack the bubble bonus keeps a clock that its screen never
// shows, and its results end the game once that clock has run out: the
// player grows to full size with the clock at 0.5 s, the round is cleared
// when its fish have left, and the game is over; grown in time it goes on to
// the complete screen.
TEST(StageRun, InTimeAttackTheBubbleBonusClearedPastItsClockEndsTheGame)
{
    struct Case {
        float clockAtGrowth;
        bool gameOver;
    };
    const Case cases[] = { { 0.5f, true }, { 60.0f, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clockAtGrowth);
        InGameFolder in;
        HeadlessHost host;
        engine::RefPtr<StageRunner> runner = new StageRunner("config\\stages\\BonusStage", "");
        runner->gameSession().setMode(GameMode::timed);
        bool grown = false;
        int endFrame = -1;
        float clockAtEnd = 0.0f;
        std::string endScreen;
        runner->onFrame = [&](StageRunner& r) {
            StageMgr& stage = r.stage();
            PlayerFish* player = stage.playerFish();
            const int frame = r.frame();
            if (endFrame < 0 && stage.state() != StageState::playing) {
                endFrame = frame;
                clockAtEnd = stage.clock();
                EXPECT_EQ(stage.result(), StageResult::cleared);
            }
            const ScreenLayout* popup = stage.currentPopup();
            if (endScreen.empty() && popup == stage.gameOverScreen(false))
                endScreen = "game over";
            if (endScreen.empty() && popup == stage.completeScreen())
                endScreen = "complete";
            // The result words' 4 s, and the screen after them.
            if (frame > 120 * 30 || (endFrame > 0 && frame > endFrame + 6 * 30))
                Engine::instance()->quit(0);
            if (grown || player->getState() != PlayerFishState::Swim)
                return;
            stage.setClock(c.clockAtGrowth);
            player->bite(static_cast<int>(player->getLevelThreshold(player->getSizeLevelCount() - 1)));
            grown = true;
        };
        setNextGame(runner.get());
        EXPECT_EQ(runApplication(nullptr), 0);
        setNextGame(nullptr);

        ASSERT_TRUE(grown);
        ASSERT_GT(endFrame, 0) << "the round ended";
        EXPECT_EQ(clockAtEnd <= 0.0f, c.gameOver);
        EXPECT_EQ(endScreen, c.gameOver ? "game over" : "complete");
    }
}

} // namespace
