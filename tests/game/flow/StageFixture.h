// The setting of the stage tests: an engine with a root window, a cursor the
// test places and a quit it records; the game services naming the stage
// current; flow services that record what the stage asks of the game, given
// to the stage; and a temporary folder for stage files. A stage either loads from a file of its
// own or takes a test player straight away and is built at once.
#pragma once

#include "engine/core/Window.h"
#include "game/flow/FlowServices.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/GameSession.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/stage/StageMgr.h"
#include "platform/MemorySurface.h"
#include "support/FakeGameServices.h"
#include "support/HandCursor.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"
#include "support/TestPlayerFish.h"

#include <span>
#include <string>
#include <vector>

class WindowEngine : public StubEngine {
public:
    WindowEngine()
        : StubEngine(MemorySurface::fromFile)
    {
    }
    Window* getWindow() override { return window.get(); }
    host::Cursor* getCursor() override { return &cursor; }
    void quit(int code) override { quits.push_back(code); }

    engine::RefPtr<Window> window = new Window;
    HandCursor cursor;
    std::vector<int> quits;
};

class RecordingFlow : public FlowServices {
public:
    void addToRootGroup(SceneObject*) override { calls.push_back("addToRootGroup"); }
    void showPopup(ScreenLayout*, float) override { calls.push_back("showPopup"); }
    void hidePopup(ScreenLayout*, float) override { calls.push_back("hidePopup"); }
    void pauseGame() override { calls.push_back("pauseGame"); }
    void nextStage() override { calls.push_back("nextStage"); }
    void endGame() override { calls.push_back("endGame"); }
    void slideLogoIn() override { }
    void slideLogoOut() override { }
    bool isSaverMode() const override { return saver; }
    void onAction(std::string action) override { calls.push_back(action); }
    void showToolTip(ScreenLayout*) override { calls.push_back("showToolTip"); }
    GameSession& gameSession() override { return session; }
    FoodBank& foodBank() override { return bank; }
    FunFacts& funFacts() override { return facts; }

    bool saver = false;
    GameSession session;
    FoodBank bank;
    FunFacts facts;
    std::vector<std::string> calls;
};

// A test player whose head point and steering target are the test's.
class SteeredPlayer : public TestPlayerFish {
public:
    Vec2 getHeadPoint() const override { return head; }
    bool isDead() const override { return state == PlayerFishState::Dead; }
    void setTargetPoint(float x, float y, bool valid) override
    {
        target = Vec2(x, y);
        targetValid = valid;
    }

    Vec2 head { 320.0f, 240.0f };
    Vec2 target { -1.0f, -1.0f };
    bool targetValid = false;
};

// Counts the calls of the result phase, which the play loop reaches.
class CountingStage : public StageMgr {
public:
    using StageMgr::StageMgr;

    void onGoalReached() override { ++goals; }
    void onTimeExpired() override
    {
        ++expiries;
        if (gameOverOnExpiry)
            showGameOver();
    }
    void timeUp() override { ++timeUps; }

    int goals = 0;
    int expiries = 0;
    int timeUps = 0;
    bool gameOverOnExpiry = false;
};

// Text buttons sending the actions, which a stage's screens cannot do
// without.
inline std::string buttonsFor(std::span<const char* const> actions)
{
    std::string buttons;
    for (const char* action : actions)
        buttons += std::string("<textButton action=\"") + action + "\" string=\"" + action
            + "\" font=\"resources\\fonts\\sans12.xml\" overFont=\"resources\\fonts\\sans12.xml\"/>";
    return buttons;
}

struct StageFixture {
    // A stage file in its own folder of the temporary folder, with its
    // screens; returns the folder.
    std::string writeStage(const std::string& body, const std::string& name = "stage")
    {
        dir.write(name + "/stage.xml", "<?xml version=\"1.0\"?>\n<root>" + body + "</root>");
        writeScreens(name);
        return dir.file(name);
    }
    // Start and complete screens of nothing but their buttons in the folder.
    void writeScreens(const std::string& name = "stage")
    {
        dir.write(name + "/startScreen.xml", "<s>" + buttonsFor(screenactions::stageStart) + "</s>");
        dir.write(name + "/completeScreen.xml", "<s>" + buttonsFor(screenactions::stageComplete) + "</s>");
    }
    void load(const std::string& folder)
    {
        stage->beginLoad(folder);
        while (!stage->isLoaded())
            stage->loadStep();
    }
    // The test player (one size level) on a stage of the type, built.
    void build(StageType type)
    {
        stage->setStageType(type);
        stage->setPlayerFish(player.get());
        player->addSizeLevel(0.1f, 1.0f, 100);
        stage->init();
    }

    WindowEngine engine;
    RecordingFlow flow;
    TempDir dir;
    engine::RefPtr<CountingStage> stage = new CountingStage(flow);
    FakeGameServices game { stage.get() };
    engine::RefPtr<SteeredPlayer> player = new SteeredPlayer;
};

inline UpdateContext frameOf(float dt)
{
    UpdateContext context;
    context.dt = dt;
    return context;
}
