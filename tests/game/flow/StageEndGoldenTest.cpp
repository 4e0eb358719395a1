// Golden frames of a stage's last seconds and its end, drawn by the real
// application on the headless host with the sample data's HUD, result words
// and complete screen: the HUD of a timed bonus stage with fixed values,
// "STAGE" and "CLEAR!" growing in over the clear bubbles, and the complete
// screen once its counting has ended. The generator is seeded, and the
// stage's own tallies, clock and player are the test's.
#include "InGameFolder.h"
#include "ScreenFixture.h"
#include "support/GoldenFrame.h"
#include "support/HeadlessApplication.h"
#include "support/SceneTexts.h"
#include "support/TempDir.h"

#include "engine/core/Window.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/SplatFactory.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/Hud.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "host/CRuntime.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The flow services of these frames: popups go straight into the window, as
// the game shows them once their fade is over.
class WindowFlow : public RecordingFlow {
public:
    void showPopup(ScreenLayout* popup, float) override
    {
        popup->setOpacity(1.0f);
        popup->setVisible(true);
        Engine::instance()->getWindow()->addChild(popup);
    }
};

// A player of fixed numbers: size 0.25, half way to its last level, a combo
// of 9 (a green 2X) and double points in their last two seconds.
class FixedPlayer : public SteeredPlayer {
public:
    float getSize() const override { return 0.25f; }
    float getGrowthPoints() const override { return 150.0f; }
    float getDoublePointsTime() const override { return 1.5f; }
    float getSpeedBonusTime() const override { return 0.0f; }
    int getComboCount() const override { return 9; }
    int updateComboLevel() override { return 2; }
};

// The fish of the stage: brine shrimp (size 0.1) and soldier fish (0.3), each
// one pooled fish that never spawns, so that only their icons show.
void addFishTypes(StageMgr& stage)
{
    for (const char* file : { "config\\fish\\BrineShrimp.xml", "config\\fish\\SoldierFish.xml" }) {
        auto type = std::make_unique<FishType>();
        ASSERT_TRUE(type->load(file, 1)) << file;
        type->setMode(FishTypeMode::uncounted);
        stage.addFishType(std::move(type));
    }
}

struct EndFrame {
    HeadlessHost host;
    WindowFlow flow;
    engine::RefPtr<ResultsStage> stage = new ResultsStage(flow);
    FakeGameServices game { stage.get() };
    engine::RefPtr<FixedPlayer> player = new FixedPlayer;

    TempDir dir;

    EndFrame() { host::services().audio = nullptr; }
    // The stage's scene is looked at after the run, and released here.
    ~EndFrame() { stage->teardown(); }

    // The stage built on the test's player with three size levels, at 0,
    // 100 and 300 growth points, before the reef picture, which covers the
    // window as a stage's background does, and put into the window; `each`
    // runs after
    // every frame's game update with the frame's number and dt, the last
    // frame's picture is the one the test compares.
    void run(StageType type, int frames, const std::function<void()>& before,
        const std::function<void(int, float)>& each)
    {
        engine::RefPtr<ScriptedGame> app = new ScriptedGame;
        app->onInit = [&] {
            host::srand(1);
            stage->setStageType(type);
            stage->setPlayerFish(player.get());
            player->addSizeLevel(0.2f, 0.6f, 0);
            player->addSizeLevel(0.35f, 0.8f, 100);
            player->addSizeLevel(0.5f, 1.0f, 300);
            addFishTypes(*stage);
            stage->loadLayouts(
                dir.write(
                    "bg.xml", "<l><image file=\"resources\\backgrounds\\reef.jpg\" alphaType=\"none\"/></l>"),
                "", "");
            if (before)
                before();
            stage->init();
            stage->showStartScreen();
            app->engine->getWindow()->addChild(stage.get());
        };
        app->onUpdate = [&](ScriptedGame& g) {
            const int frame = static_cast<int>(g.frames.size());
            each(frame, g.frames.back().dt);
            if (frame == frames)
                g.engine->quit(0);
        };
        setNextGame(app.get());
        const int result = runApplication(nullptr);
        setNextGame(nullptr);
        EXPECT_EQ(result, 0);
    }
};

bool shown(const ScreenLayout& layout, const std::string& name)
{
    const SceneObject* child = layout.findChild(name);
    return child && child->isVisible();
}

// The growth meter's colour, (0.9, 0.9, 0.1), at a pixel.
bool meterYellow(const host::BackBuffer& frame, int x, int y)
{
    const std::uint32_t pixel = frame.row(y)[x];
    const int b = static_cast<int>(pixel & 0xff);
    const int g = static_cast<int>(pixel >> 8 & 0xff);
    const int r = static_cast<int>(pixel >> 16 & 0xff);
    return r >= 228 && r <= 231 && g >= 228 && g <= 231 && b >= 24 && b <= 27;
}

std::size_t liveSplats(const Hud& hud)
{
    for (std::size_t i = 0; i < hud.layout()->childCount(); ++i) {
        if (const auto* splats = dynamic_cast<const SplatFactory*>(hud.layout()->childAt(i)))
            return splats->childCount();
    }
    return 0;
}

// 9.5 s on the clock, 3 of 5 bonus fish eaten: the clock's first warning
// sounds with the first update; twelve frames on its burst is under way and
// the 2X bubble, blinking every 0.15 s, is on again.
TEST(StageEndGolden, TimedBonusHudWithAWarningBlinkingDoublePointsAndAComboOfNine)
{
    EndFrame f;
    f.stage->clockLeft = 9.5f;
    f.stage->bonusEaten = 3;
    f.stage->bonusTotal = 5;
    f.flow.session.addScore(4321);
    Hud* hud = nullptr;
    f.run(StageType::timedBonus, 12, nullptr, [&](int, float dt) {
        hud = f.stage->hud();
        UpdateContext context;
        context.dt = dt;
        hud->update(context);
    });
    ASSERT_NE(hud, nullptr);
    const ScreenLayout& layout = *hud->layout();
    EXPECT_EQ(textOf(&layout, "timerText"), "00:09");
    EXPECT_EQ(textOf(&layout, "counterText"), "03                 05");
    EXPECT_EQ(textOf(&layout, "scoreText"), "4,321");
    EXPECT_EQ(textOf(&layout, "zorvinText"), "ZORVIN!");
    EXPECT_EQ(textOf(&layout, "zorvinText2x"), "ZO");
    EXPECT_EQ(textOf(&layout, "zorvinMultText"), "2X");
    EXPECT_EQ(liveSplats(*hud), 1u);
    const std::vector<std::string> sounds = f.game.soundNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "timerWarning"), 1);
    EXPECT_TRUE(shown(layout, "bonusGroup"));
    EXPECT_TRUE(shown(layout, "bonusBubble2X"));
    EXPECT_FALSE(shown(layout, "bonusBubbleSpeed"));
    EXPECT_FLOAT_EQ(hud->growMeter()->fraction(), 0.5f);
    // The meter's 239 x 8 pixels at (79, 58), half filled: columns 79 to
    // 197 of rows 58 to 65 are its colour, column 200 and the rows around
    // it are not.
    const host::BackBuffer& frame = f.host.display.screen();
    for (const auto& [x, y, filled] : { std::tuple { 79, 58, true }, { 197, 58, true }, { 79, 65, true },
             { 197, 65, true }, { 140, 61, true }, { 200, 61, false }, { 300, 61, false }, { 140, 57, false },
             { 140, 66, false }, { 78, 61, false } }) {
        SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_EQ(meterYellow(frame, x, y), filled);
    }
    // The shrimp is smaller than the player, the soldier fish is not.
    EXPECT_FALSE(shown(layout, "menuBubble0"));
    EXPECT_TRUE(shown(layout, "menuBubble1"));
    EXPECT_FALSE(shown(layout, "menuBubble2"));
    EXPECT_TRUE(matchesGolden(f.host.display.screen(), "game/flow/golden/timedBonusHud.png"));
}

// A stage cleared after a death shows "STAGE" and "CLEAR!" at once; a
// little over a second later every letter of "STAGE" is in, "CLEAR!"'s first
// at full size and its second growing, the rest still waiting. The HUD is
// hidden: the words and bubbles are what this frame is about.
TEST(StageEndGolden, StageClearGrowsInOverTheClearBubbles)
{
    EndFrame f;
    // The words show in the first frame's game update, and the window's
    // update of each frame, the last one's too, moves them on.
    float shownFor = 0.0f;
    f.run(StageType::normal, 32, nullptr, [&](int frame, float dt) {
        if (frame == 1) {
            f.stage->hud()->layout()->setVisible(false);
            f.stage->showStageClear();
        }
        shownFor += dt;
    });
    const auto states = [](const BubbleText& word) {
        std::vector<int> out;
        for (const auto& letter : word.letters())
            out.push_back(letter->state());
        return out;
    };
    SCOPED_TRACE("shown for " + std::to_string(shownFor) + " s");
    ASSERT_NEAR(shownFor, 1.056f, 0.002f);
    using L = BubbleLetter;
    EXPECT_EQ(states(*f.stage->stageWord()),
        (std::vector<int> { L::Shown, L::Shown, L::Shown, L::Shown, L::Shown }));
    EXPECT_EQ(states(*f.stage->clearWord()),
        (std::vector<int> { L::Shown, L::Growing, L::Waiting, L::Waiting, L::Waiting, L::Waiting }));
    // Each word one spacing of 80 right of its point: "STAGE" at (90, 200),
    // "CLEAR!" at (60, 310).
    EXPECT_FLOAT_EQ(f.stage->stageWord()->letters()[0]->getX(), 80.0f);
    EXPECT_FLOAT_EQ(f.stage->stageWord()->getX(), 90.0f);
    EXPECT_FLOAT_EQ(f.stage->clearWord()->getX(), 60.0f);
    EXPECT_FLOAT_EQ(f.stage->clearWord()->getY(), 310.0f);
    EXPECT_TRUE(matchesGolden(f.host.display.screen(), "game/flow/golden/stageClearGrowing.png"));
}

// A normal stage in the normal game, the first of the list: 3 shrimp, 5
// soldier fish and 1 bonus fish eaten (9 in all) drain into a fresh food bank,
// then the rank and the first stage's fun fact show. Half a second after
// the counting's end.
TEST(StageEndGolden, CompleteScreenAtTheEndOfItsCounting)
{
    InGameFolder inFolder;
    EndFrame f;
    ASSERT_TRUE(f.flow.facts.load("config\\toolTips\\funFacts.xml"));
    f.stage->bySize = { { 0.1f, 3 }, { 0.3f, 5 } };
    f.stage->bonusRow = 1;
    f.stage->eaten = 9;
    int idleFrame = -1;
    std::vector<CompletePhase> phases;
    f.run(
        StageType::normal, 200, [&] { f.stage->loadEndScreens("config\\stageCompleteScreen.xml"); },
        [&](int frame, float) {
            if (frame == 1) {
                f.stage->hud()->layout()->setVisible(false);
                f.stage->showCompleteScreen();
            }
            const StageCompleteScreen* screen = f.stage->completeScreen();
            if (phases.empty() || phases.back() != screen->phase())
                phases.push_back(screen->phase());
            if (frame > 1 && screen->phase() == CompletePhase::idle && idleFrame < 0)
                idleFrame = frame;
            if (idleFrame > 0 && frame == idleFrame + 15)
                Engine::instance()->quit(0);
        });
    ASSERT_GT(idleFrame, 0);
    const StageCompleteScreen& screen = *f.stage->completeScreen();
    EXPECT_EQ(textOf(&screen, "menuText0"), "0");
    EXPECT_EQ(textOf(&screen, "menuText1"), "0");
    EXPECT_EQ(textOf(&screen, "menuText4"), "0");
    EXPECT_EQ(textOf(&screen, "upperFoodBankText"), "000,009");
    EXPECT_TRUE(shown(screen, "upperFoodBankCategoryText"));
    EXPECT_TRUE(shown(screen, "FunFactGroup"));
    EXPECT_TRUE(shown(screen, "MenuImages"));
    EXPECT_FALSE(shown(screen, "BonusCountGroup"));
    EXPECT_TRUE(matchesGolden(f.host.display.screen(), "game/flow/golden/completeScreenCounted.png"));
}

} // namespace
