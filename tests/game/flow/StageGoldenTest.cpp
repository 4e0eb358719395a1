// A golden frame of a scrolled stage of 1280 x 960: the reef picture at
// twice its size behind, a mid-ground layout with a big bubble at (1100,
// 600), the view moved to (500, 400), and an oyster lying in the mid-ground
// at (1000, 750) with its shell open and its pearl out.
// The mid-ground layout moves 0.4 of the camera more than the play layer,
// so the oyster shows 200 pixels left of where it collides.
#include "StageFixture.h"
#include "support/GoldenFrame.h"
#include "support/HeadlessApplication.h"
#include "support/TempDir.h"

#include "engine/core/Window.h"
#include "engine/ui/ScreenLayout.h"
#include "game/fish/kinds/Oyster.h"
#include "game/flow/NoGameFlow.h"
#include "host/CRuntime.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <memory>

TEST(StageGolden, AScrolledStageDrawsItsMidGroundOysterWhereItsLayoutIs)
{
    TempDir dir;
    const std::string bg = dir.write("bg.xml",
        "<l><image file=\"resources\\backgrounds\\reef.jpg\" alphaType=\"none\" scaleX=\"2\" "
        "scaleY=\"2\"/></l>");
    const std::string mg = dir.write("mg.xml",
        "<l><image file=\"resources\\particles\\bubble3.png\" x=\"1100\" y=\"600\" scaleX=\"3\" "
        "scaleY=\"3\"/></l>");
    HeadlessHost host;
    host::services().audio = nullptr;
    NoGameFlow flow;
    engine::RefPtr<StageMgr> stage = new StageMgr(flow);
    FakeGameServices game(stage.get());
    engine::RefPtr<SteeredPlayer> player = new SteeredPlayer;
    engine::RefPtr<ScriptedGame> app = new ScriptedGame;
    Oyster* oyster = nullptr;
    int openFrames = 0;
    app->onInit = [&] {
        // The pearl's kind is drawn: the generator's first state.
        host::srand(1);
        stage->setStageSize(1280, 960);
        stage->loadLayouts(bg, "", mg);
        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\Oyster.xml", 1);
        type->setMode(FishTypeMode::uncounted);
        type->addStaticSpawn(1000.0f, 750.0f, false);
        type->createPool();
        oyster = dynamic_cast<Oyster*>(type->pool().front().get());
        stage->addFishType(std::move(type));
        stage->setPlayerFish(player.get());
        player->addSizeLevel(0.5f, 1.0f, 100);
        stage->init();
        stage->showStartScreen();
        app->engine->getWindow()->addChild(stage.get());
        // The head in the middle of the view: the margins leave the camera.
        player->head = Vec2(820.0f, 620.0f);
        stage->setCamera(500.0f, 400.0f);
        stage->updateCamera(0.0f);
        oyster->startSpecial();
    };
    app->onUpdate = [&](ScriptedGame& g) {
        if (oyster->openPhase() == OysterPhase::open)
            ++openFrames;
        if (openFrames == 2 || g.frames.size() == 300)
            g.engine->quit(0);
    };
    setNextGame(app.get());
    const int result = runApplication(nullptr);
    setNextGame(nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(openFrames, 2);
    ASSERT_TRUE(oyster->hasPearl());
    EXPECT_FLOAT_EQ(stage->mgLayout()->getX(), -200.0f);
    EXPECT_FLOAT_EQ(stage->playGroup()->getX(), -500.0f);
    EXPECT_FLOAT_EQ(stage->playGroup()->getY(), -400.0f);
    EXPECT_TRUE(matchesGolden(host.display.screen(), "game/flow/golden/scrolledOyster.png"));
}
