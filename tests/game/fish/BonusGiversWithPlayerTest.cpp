// The bonus givers with the real player fish on the fake stage: its mouth
// on a bubble from the sample fish files, on a mermaid's thrown bonus and on
// an oyster's pearl, through the stage's pair loop.
#include "PlayerPond.h"

#include "game/fish/FishType.h"
#include "game/fish/kinds/BonusBubble2X.h"
#include "game/fish/kinds/Mermaid.h"
#include "game/fish/kinds/Oyster.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct GiverPond : PlayerPond {
    GiverPond() { swimAt(300.0f, 240.0f); }

    // The template of a sample fish file with a pool of 1, handed to the
    // stage, spawned only on request.
    FishType& sample(const std::string& file)
    {
        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\" + file + ".xml", 1);
        type->createPool();
        FishType& added = stage.addFishType(std::move(type));
        added.setMode(FishTypeMode::manual);
        return added;
    }
    // Where a fish placed at it has its collision rectangle's middle at the
    // middle of the player's mouth.
    Vec2 atMouth(const FishBase& fish) const
    {
        const Rect& mouth = player->getMouthRect();
        const Rect& body = fish.getCollisionRect().getRect();
        return Vec2(fish.getX() + (mouth.left + mouth.right - body.left - body.right) * 0.5f,
            fish.getY() + (mouth.top + mouth.bottom - body.top - body.bottom) * 0.5f);
    }
};

} // namespace

TEST(BonusGiversWithThePlayer, ThePlayerSwallowsEachBubbleOnce)
{
    const char* const classes[] = { "BonusBubble2X", "BonusBubbleSpeed", "BonusBubbleStar",
        "BonusBubbleFreeLife", "BonusBubbleQuillopFury", "BonusBubbleStun", "BonusBubbleShield" };
    for (const char* className : classes) {
        SCOPED_TRACE(className);
        GiverPond pond;
        FishType& bubbles = pond.sample(className);
        FishBase* bubble = bubbles.spawnAt(pond.stage, false, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(bubble, nullptr);
        const Vec2 at = pond.atMouth(*bubble);
        bubble->setPosition(at.x, at.y);
        pond.frames(30);
        EXPECT_FALSE(bubble->isInPlay());
        EXPECT_EQ(bubble->getEatenCount(), 1);
        bubbles.countFish();
        EXPECT_EQ(bubbles.getBonusEatenCount(), 1);
    }
}

TEST(BonusGiversWithThePlayer, TheMermaidCountsTheThrownBonusesThePlayerCatches)
{
    GiverPond pond;
    FishType& mermaids = pond.sample("Mermaid");
    auto* mermaid = dynamic_cast<Mermaid*>(mermaids.spawnAt(pond.stage, false, -120.0f, 200.0f, 0.0f, 0.0f));
    ASSERT_NE(mermaid, nullptr);
    FishBase* thrown = nullptr;
    for (int i = 0; i < 200 && !thrown; ++i) {
        pond.frames(1);
        for (const auto& fish : mermaid->fallingType()->pool())
            if (fish->isInPlay())
                thrown = fish.get();
    }
    ASSERT_NE(thrown, nullptr);
    pond.swimAt(300.0f, 240.0f);
    const Vec2 at = pond.atMouth(*thrown);
    thrown->setPosition(at.x, at.y);
    thrown->setVelocity(Vec2());
    pond.frames(30);
    EXPECT_EQ(thrown->getEatenCount(), 1);
    EXPECT_EQ(mermaid->getEatenCount(), 1);
}

TEST(BonusGiversWithThePlayer, ThePlayerTakesAnOpenOystersPearlAndTheOysterStays)
{
    GiverPond pond;
    FishType& oysters = pond.sample("Oyster");
    auto* oyster = dynamic_cast<Oyster*>(oysters.spawnAt(pond.stage, true, 0.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(oyster, nullptr);
    oyster->startSpecial();
    // Its own frames only, the player kept away until it is open.
    UpdateContext step = frameOf(0.05f);
    for (int i = 0; i < 60 && oyster->openPhase() != OysterPhase::open; ++i)
        oyster->update(step);
    ASSERT_EQ(oyster->openPhase(), OysterPhase::open);
    pond.swimAt(300.0f, 240.0f);
    const Vec2 at = pond.atMouth(*oyster);
    oyster->setPosition(at.x, at.y);
    pond.frames(20);
    EXPECT_EQ(oyster->getEatenCount(), 1);
    EXPECT_FALSE(oyster->hasPearl());
    EXPECT_TRUE(oyster->isInPlay());
}
