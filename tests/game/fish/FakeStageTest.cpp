// The fake stage the fish tests swim on answers as a stage does: its
// conversions and overlaps, its player, and its school list.
#include "support/FakeStage.h"

#include "game/fish/School.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An object whose bounds are given.
class Bounded : public Group {
public:
    explicit Bounded(const Rect& bounds) { setBounds(bounds); }
};

TEST(FakeStage, ConvertsWithItsCameraAndHudBar)
{
    FakeStage stage;
    stage.setCamera(100.0f, 40.0f);
    stage.setHudHeight(60.0f);
    // The camera is subtracted and the bar added: x is 150 - 100 = 50, y is 100 - 40 + 60 = 120.
    const Vec2 screen = stage.worldToScreen(150.0f, 100.0f);
    EXPECT_EQ(screen.x, 50.0f);
    EXPECT_EQ(screen.y, 120.0f);
    // The way back adds the camera alone, 60 + 40 = 100. Its y counts from below the bar while
    // worldToScreen's result includes the bar, so the two calls are not inverses in y.
    const Vec2 world = stage.screenToWorld(50.0f, 60.0f);
    EXPECT_EQ(world.x, 150.0f);
    EXPECT_EQ(world.y, 100.0f);
    for (const auto& [layer, x] :
        std::vector<std::pair<int, float>> { { 0, 300.0f }, { 1, 260.0f }, { 2, 230.0f } }) {
        // With the camera at x 100, layers 0, 1 and 2 shift left by 0, 40 and 70 px. The camera's
        // y of 40 shifts none of them.
        EXPECT_EQ(stage.parallaxPosition(300.0f, 20.0f, layer).x, x) << layer;
        EXPECT_EQ(stage.parallaxPosition(300.0f, 20.0f, layer).y, 20.0f) << layer;
    }
    EXPECT_EQ(stage.playGroup()->getPosition().x, -100.0f);
    EXPECT_EQ(stage.playGroup()->getParent()->getPosition().y, 60.0f);
}

TEST(FakeStage, OverlapsAreStrictAgainstTheViewAndTheStage)
{
    FakeStage stage;
    stage.setStageSize(1280, 960);
    stage.setViewSize(640, 420);
    stage.setCamera(100.0f, 40.0f);
    struct Case {
        Rect bounds;
        bool inView, inStage;
    };
    // The view spans (100, 40) to (740, 460) on the stage, so a corner at (739, 459) is 1 px
    // inside. Edges that merely coincide do not overlap.
    for (const Case& c : {
             Case { Rect(90.0f, 30.0f, 101.0f, 41.0f), true, true },
             Case { Rect(50.0f, 30.0f, 100.0f, 41.0f), false, true }, // touches the view's left edge
             Case { Rect(739.0f, 459.0f, 800.0f, 500.0f), true, true },
             Case { Rect(-10.0f, -10.0f, 0.0f, 0.0f), false, false }, // touches the stage's corner
             Case { Rect(1279.0f, 959.0f, 1300.0f, 1000.0f), false, true },
             Case { Rect(200.0f, 200.0f, 200.0f, 260.0f), false, false }, // empty
         }) {
        engine::RefPtr<Bounded> object = new Bounded(c.bounds);
        EXPECT_EQ(stage.inView(object.get()), c.inView) << c.bounds.left << "," << c.bounds.top;
        EXPECT_EQ(stage.inStageBounds(object.get()), c.inStage) << c.bounds.left << "," << c.bounds.top;
    }
}

TEST(FakeStage, PlayerIsInPlayAndFirstUntilTakenAway)
{
    FakeStage stage;
    ASSERT_EQ(stage.fishList().size(), 1u);
    EXPECT_EQ(stage.fishList()[0], stage.playerFish());
    EXPECT_TRUE(stage.player().isInPlay());
    EXPECT_EQ(stage.player().getParent(), stage.playGroup());

    // The player object outlives its removal: player() still returns it, without a parent, while
    // playerFish() turns null.
    stage.removePlayer();
    EXPECT_EQ(stage.playerFish(), nullptr);
    EXPECT_TRUE(stage.fishList().empty());
    EXPECT_EQ(stage.player().getParent(), nullptr);
}

TEST(FakeStage, RemovingASchoolDropsEveryEntryAndFreesItOnce)
{
    FakeStage stage;
    auto* twice = new School;
    auto* kept = new School;
    stage.addSchool(twice);
    stage.addSchool(kept);
    // The same school is listed twice on purpose. Removal has to drop both entries but free the
    // object once, and the pointer is dead afterwards.
    stage.addSchool(twice);
    stage.removeSchool(twice);
    EXPECT_EQ(stage.schools(), std::vector<School*> { kept });
    EXPECT_EQ(stage.schoolsFreed(), 1);
}

} // namespace
