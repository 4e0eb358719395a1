// The mermaid on the generated strips, spawned through her sample template
// on the left of the fake stage and run for 3 s of frames: she has crossed
// into the stage and thrown her first falling bonuses behind her, the
// newest still growing in, the older ones tossed up and back and sinking,
// her sparkles trailing. Drawn by the application on the headless host.
#include "GoldenScene.h"
#include "support/GoldenFrame.h"

#include "game/fish/FishType.h"
#include "game/fish/kinds/Mermaid.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MermaidGolden, SheThrowsHerBonusesBehindHerAsSheCrosses)
{
    GoldenScene scene;
    FakeStage& stage = scene.stage;
    Mermaid* mermaid = nullptr;
    const int result = scene.run(2, [&] {
        host::srand(1);
        stage.removePlayer();

        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\Mermaid.xml", 1);
        type->createPool();
        FishType& mermaids = stage.addFishType(std::move(type));
        mermaid = dynamic_cast<Mermaid*>(mermaids.spawnAt(stage, false, -120.0f, 160.0f, 0.0f, 0.0f));
        ASSERT_NE(mermaid, nullptr);
        for (int i = 0; i < 60; ++i)
            stage.frame(0.05f);
    });
    ASSERT_EQ(result, 0);
    ASSERT_NE(mermaid, nullptr);

    // The water away from her.
    const host::BackBuffer& frame = scene.screen();
    EXPECT_EQ(bgr(frame, 630, 470), goldenWater);
    mermaid->fallingType()->countFish();
    EXPECT_GE(mermaid->fallingType()->inPlayCount(), 3);
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/mermaidThrowing.png"));
}
