// The mermaid on the generated strips, spawned through her sample template
// on the left of the fake stage and run for 3 s of frames: she has crossed
// into the stage and thrown her first falling bonuses behind her, the
// newest still growing in, the older ones tossed up and back and sinking,
// her sparkles trailing. Drawn by the application on the headless host.
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/GoldenFrame.h"
#include "support/HeadlessApplication.h"

#include "engine/core/Window.h"
#include "engine/ui/MeterBar.h"
#include "game/fish/FishType.h"
#include "game/fish/Mermaid.h"
#include "host/CRuntime.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MermaidGolden, SheThrowsHerBonusesBehindHerAsSheCrosses)
{
    HeadlessHost host;
    FakeStage stage;
    FakeGameServices game(&stage);
    Mermaid* mermaid = nullptr;
    engine::RefPtr<ScriptedGame> app = new ScriptedGame;
    app->onInit = [&] {
        host::srand(1);
        Window& root = *app->engine->getWindow();
        auto* water = new MeterBar;
        root.addChild(water);
        water->setRect(Rect(0.0f, 0.0f, 640.0f, 480.0f));
        water->setColor(0.1f, 0.2f, 0.4f);
        water->setFraction(1.0f);
        root.addChild(&stage.root());
        stage.removePlayer();

        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\Mermaid.xml", 1);
        type->createPool();
        FishType& mermaids = stage.addFishType(std::move(type));
        mermaid = dynamic_cast<Mermaid*>(mermaids.spawnAt(stage, false, -120.0f, 160.0f, 0.0f, 0.0f));
        ASSERT_NE(mermaid, nullptr);
        for (int i = 0; i < 60; ++i)
            stage.frame(0.05f);
    };
    app->onUpdate = [](ScriptedGame& g) {
        if (g.frames.size() == 2)
            g.engine->quit(0);
    };
    setNextGame(app.get());
    const int result = runApplication(nullptr);
    setNextGame(nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_NE(mermaid, nullptr);

    // The water away from her: (0.1, 0.2, 0.4) x 255 truncated, B 102, G 51,
    // R 25.
    const host::BackBuffer& frame = host.display.screen();
    EXPECT_EQ(frame.row(470)[630] & 0x00FFFFFFu, 0x00193366u);
    mermaid->fallingType()->countFish();
    EXPECT_GE(mermaid->fallingType()->inPlayCount(), 3);
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/mermaidThrowing.png"));
}
