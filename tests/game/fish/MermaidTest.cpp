// The mermaid on the fake stage, made as a stage makes her once its goal is
// reached: a template of the sample "config\fish\Mermaid.xml" with a pool of
// 1. She crosses, throws her falling bonuses only inside the band, and waits
// off the stage until they are gone.
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/kinds/BonusBubble2X.h"
#include "game/fish/kinds/Mermaid.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MermaidStage {
    MermaidStage()
    {
        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\Mermaid.xml", 1);
        type->createPool();
        mermaidType = &stage.addFishType(std::move(type));
    }

    Mermaid& spawn(float x, float y)
    {
        FishBase* fish = mermaidType->spawnAt(stage, false, x, y, 0.0f, 0.0f);
        EXPECT_NE(fish, nullptr);
        return dynamic_cast<Mermaid&>(*fish);
    }

    // The thrown bonuses in play.
    static int thrown(Mermaid& mermaid)
    {
        mermaid.fallingType()->countFish();
        return mermaid.fallingType()->inPlayCount();
    }
    // Whether she has crossed and left the stage.
    static bool crossed(const Mermaid& mermaid)
    {
        return mermaid.state() == AIFishState::Special && !mermaid.isInPlayArea();
    }

    StubEngine engine { MemorySurface::fromFile };
    FakeStage stage;
    FakeGameServices game { &stage };
    FishType* mermaidType = nullptr;
};

} // namespace

TEST(Mermaid, HerTemplateMakesHerWithAManualTemplateOfTenFallingBonuses)
{
    MermaidStage s;
    ASSERT_EQ(s.mermaidType->pool().size(), 1u);
    auto& mermaid = dynamic_cast<Mermaid&>(*s.mermaidType->pool()[0]);
    EXPECT_EQ(mermaid.className(), "Mermaid");
    FishType* falling = mermaid.fallingType();
    ASSERT_NE(falling, nullptr);
    ASSERT_EQ(falling->pool().size(), 10u);
    EXPECT_EQ(falling->mode(), FishTypeMode::manual);
    EXPECT_FALSE(falling->displayMenuImage());
    EXPECT_NE(dynamic_cast<BonusBubble2X*>(falling->pool()[0].get()), nullptr) << "a bubble class";
    EXPECT_EQ(mermaid.getFishKind(), FishKind::bonus);
    EXPECT_FALSE(mermaid.canBeStunned() || mermaid.canBeSucked() || mermaid.canBePushed());
    // Her strip is wider than 80 px, so she turns by the side she came in on.
    EXPECT_GT(mermaid.getBounds().width(), 80.0f);
}

TEST(Mermaid, APoolOfTenMakesTenMermaidsAndAnUnknownClassNone)
{
    const struct {
        const char* className;
        std::size_t made;
    } cases[] = { { "Mermaid", 10u }, { "Mermaids", 0u } };
    for (const auto& c : cases) {
        MermaidStage s;
        FishType type;
        type.load("config\\fish\\Mermaid.xml", 10);
        type.setName(c.className);
        type.createPool();
        ASSERT_EQ(type.pool().size(), c.made) << c.className;
        for (const auto& fish : type.pool()) {
            EXPECT_EQ(fish->className(), c.className);
            EXPECT_EQ(fish->getName(), c.className);
        }
    }
}

TEST(Mermaid, SheCannotEatOrBeEatenAndIgnoresStunsAndBeingToldToLeave)
{
    MermaidStage s;
    Mermaid& mermaid = s.spawn(-120.0f, 200.0f);
    s.stage.player().setSize(100.0f);
    EXPECT_FALSE(mermaid.isEdibleBy(&s.stage.player()));
    EXPECT_FALSE(mermaid.canEat(&s.stage.player()));
    for (int i = 0; i < 30; ++i)
        s.stage.frame(0.05f);
    ASSERT_EQ(mermaid.state(), AIFishState::Special);
    mermaid.leave();
    EXPECT_EQ(mermaid.state(), AIFishState::Special);
}

TEST(Mermaid, SheCrossesAwayFromHerSideAndThrowsOnlyInsideTheBand)
{
    const struct {
        const char* what;
        float x; // where she spawns; she is 120 px wide
        bool right;
    } cases[] = { { "from the left", -120.0f, true }, { "from the right", 640.0f, false } };
    for (const auto& c : cases) {
        MermaidStage s;
        Mermaid& mermaid = s.spawn(c.x, 200.0f);
        std::vector<float> throws; // her head's x at each throw
        int before = 0;
        for (int i = 0; i < 400 && !s.crossed(mermaid); ++i) {
            s.stage.frame(0.05f);
            const int now = s.thrown(mermaid);
            if (now > before)
                throws.push_back(mermaid.getHeadPoint().x);
            before = now;
        }
        EXPECT_EQ(
            mermaid.desiredVelocity().x > 0.0f || (!c.right && mermaid.desiredVelocity().x == 0.0f), c.right)
            << c.what;
        ASSERT_GE(throws.size(), 5u) << c.what;
        for (float x : throws) {
            // The band, with the frame's step of at most 5 px beyond it.
            if (c.right) {
                EXPECT_GT(x, 100.0f) << c.what;
                EXPECT_LT(x, 645.0f) << c.what;
            } else {
                EXPECT_GT(x, -5.0f) << c.what;
                EXPECT_LT(x, 540.0f) << c.what;
            }
        }
    }
}

TEST(Mermaid, PutBackBeforeTheBandSheWaitsForItsEdgeToThrow)
{
    // Her head 60 px before the band's edge, which she needs 0.67 s at
    // 90 px a second to reach: her half-second throwing time runs out first.
    const struct {
        const char* what;
        float spawnX;
        float headX; // where her head is put back after her first throw
        float edge;
        bool right;
    } cases[] = { { "swimming right", -120.0f, 40.0f, 100.0f, true },
        { "swimming left", 640.0f, 600.0f, 540.0f, false } };
    for (const auto& c : cases) {
        MermaidStage s;
        Mermaid& mermaid = s.spawn(c.spawnX, 200.0f);
        for (int i = 0; i < 400 && s.thrown(mermaid) == 0; ++i)
            s.stage.frame(0.05f);
        ASSERT_EQ(s.thrown(mermaid), 1) << c.what;
        mermaid.setPosition(mermaid.getX() + c.headX - mermaid.getHeadPoint().x, mermaid.getY());
        for (int i = 0; i < 40 && s.thrown(mermaid) == 1; ++i)
            s.stage.frame(0.05f);
        ASSERT_EQ(s.thrown(mermaid), 2) << c.what;
        // Past the edge when she threw, and one more 4.5 px step since.
        const float beyond = std::fabs(mermaid.getHeadPoint().x - c.edge);
        EXPECT_TRUE(c.right ? mermaid.getHeadPoint().x > c.edge : mermaid.getHeadPoint().x < c.edge)
            << c.what;
        EXPECT_LE(beyond, 9.0f) << c.what;
    }
}

TEST(Mermaid, AThrownBonusIsPoppedInBehindHerHeadAndTossedUpAndBack)
{
    MermaidStage s;
    Mermaid& mermaid = s.spawn(-120.0f, 200.0f);
    // Her own frames only: the bonus stays as she throws it.
    UpdateContext context;
    context.dt = 0.05f;
    BonusBubble2X* bonus = nullptr;
    for (int i = 0; i < 400 && !bonus; ++i) {
        mermaid.update(context);
        for (const auto& fish : mermaid.fallingType()->pool())
            if (fish->isInPlay())
                bonus = dynamic_cast<BonusBubble2X*>(fish.get());
    }
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isPopping());
    EXPECT_FLOAT_EQ(bonus->getScale().x, 0.1f);
    EXPECT_FLOAT_EQ(bonus->getVelocity().y, -140.0f);
    // Back at 0.3 to 0.6 of her speed, which swings between 80 and 90 px/s
    // about her top speed of 90.
    EXPECT_GE(bonus->getVelocity().x, -0.6f * 90.0f);
    EXPECT_LE(bonus->getVelocity().x, -0.3f * 80.0f);
    // 30 px behind her head as it was before her step.
    const float step = 0.05f * mermaid.getVelocity().x;
    EXPECT_FLOAT_EQ(bonus->getX(), mermaid.getHeadPoint().x - step - 30.0f);
    EXPECT_FLOAT_EQ(bonus->getY(), mermaid.getHeadPoint().y);
    EXPECT_EQ(mermaid.getEatenCount(), 0);
    // Her count is the player's catch of her bonuses, another fish's aside,
    // as her bonuses' template last counted them: a catch shows from the
    // template's next count on.
    ASSERT_GE(mermaid.fallingType()->pool().size(), 2u);
    BonusBubble2X* other = dynamic_cast<BonusBubble2X*>(mermaid.fallingType()->pool()[1].get());
    bonus->eaten(&s.stage.player());
    other->eaten(&mermaid);
    EXPECT_EQ(mermaid.getEatenCount(), 0);
    mermaid.fallingType()->countFish();
    EXPECT_EQ(mermaid.getEatenCount(), 1);
}

TEST(Mermaid, OffTheStageSheWaitsUntilHerBonusesAreGone)
{
    MermaidStage s;
    Mermaid& mermaid = s.spawn(-120.0f, 200.0f);
    for (int i = 0; i < 400 && !s.crossed(mermaid); ++i)
        s.stage.frame(0.05f);
    ASSERT_TRUE(s.crossed(mermaid));
    ASSERT_GT(s.thrown(mermaid), 0) << "sinking bonuses still in play";
    const float x = mermaid.getX();
    s.stage.frame(0.05f);
    EXPECT_TRUE(mermaid.isInPlay());
    EXPECT_EQ(mermaid.desiredVelocity().x, 0.0f) << "stopped";
    EXPECT_TRUE(mermaid.sparkles()->isRunning());
    for (const auto& fish : mermaid.fallingType()->pool())
        if (fish->isInPlay())
            fish->TakeOutOfPlay();
    s.stage.frame(0.05f);
    EXPECT_FALSE(mermaid.isInPlay());
    EXPECT_FALSE(mermaid.sparkles()->isRunning());
    EXPECT_EQ(mermaid.getX(), x) << "no update while she waits";
}

TEST(Mermaid, SheThrowsAFishOfAnotherClassWithoutPoppingIt)
{
    TempDir dir;
    const std::string shrimp = dir.write("FallingBonus.xml",
        "<fishFile><fish class=\"BrineShrimp\" animPath=\"resources\\fish\\smallfry\\\" "
        "scale=\"0.5\"/></fishFile>");
    host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
        if (path == "config\\fish\\FallingBonus.xml")
            return shrimp;
        return std::nullopt;
    });
    MermaidStage s;
    host::setPathHook(nullptr);
    Mermaid& mermaid = s.spawn(-120.0f, 200.0f);
    UpdateContext context;
    context.dt = 0.05f;
    FishBase* thrown = nullptr;
    for (int i = 0; i < 400 && !thrown; ++i) {
        mermaid.update(context);
        for (const auto& fish : mermaid.fallingType()->pool())
            if (fish->isInPlay())
                thrown = fish.get();
    }
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->className(), "BrineShrimp");
    EXPECT_FLOAT_EQ(thrown->getScale().y, 0.5f) << "at its own scale";
    EXPECT_FLOAT_EQ(thrown->getVelocity().y, -140.0f);
}
