// Computer fish on the generated strips, drawn by the application on the
// headless host and compared with a stored picture: a small fish facing
// left and one facing right, a big one halfway through its turn, and a big
// one halfway through its bite with a small victim at half its scale in its
// mouth. Each fish's collision rectangle is drawn over it in white and its
// mouth rectangle in yellow.
#include "GoldenScene.h"
#include "support/GoldenFrame.h"

#include "engine/core/Canvas.h"
#include "engine/core/CollisionRect.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"
#include "game/fish/AIFish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A computer fish posed by the test: out of play, so that no frame moves it.
class PosedFish : public AIFish {
public:
    // Shows frame of the strip at child index, facing right or left at the
    // scale given.
    void pose(int index, int frame, bool right, float scale, float x, float y)
    {
        setFishScale(scale);
        selectStrip(index);
        // The strip shows its position at its next update; at rest it
        // stays there.
        strip(index)->setFrame(frame);
        UpdateContext still;
        strip(index)->update(still);
        face(right);
        updateBounds();
        setPosition(x, y);
    }
    int turn() const { return turnIndex(); }
    int eat() const { return eatIndex(); }
};

// Draws the fishes' collision rectangles, and their mouths, over them, and
// one more collision rectangle in white on its own.
class Rectangles : public SceneObject {
public:
    Rectangles(std::vector<PosedFish*> fish, const Rect& alone)
        : m_fish(std::move(fish))
    {
        m_alone.setFromRect(alone);
        setOwnFlags(Drawable);
    }
    void draw(Canvas& canvas) override
    {
        for (PosedFish* fish : m_fish) {
            fish->getCollisionRect().debugDraw(canvas, 1.0f, 1.0f, 1.0f);
            CollisionRect mouth;
            mouth.setFromRect(fish->getMouthRect());
            mouth.debugDraw(canvas, 1.0f, 1.0f, 0.0f);
        }
        m_alone.debugDraw(canvas, 1.0f, 1.0f, 1.0f);
    }
    void computeBounds() override { recomputeAggregateFlags(BoundsDirty); }

private:
    std::vector<PosedFish*> m_fish;
    CollisionRect m_alone;
};

TEST(FishGolden, FacingsTurnAndBiteWithTheirRectangles)
{
    GoldenScene scene;
    FakeStage& stage = scene.stage;
    const int result = scene.run(2, [&] {
        std::vector<PosedFish*> fish;
        auto add = [&](const char* path, float mouth) {
            auto* f = new PosedFish;
            stage.fishGroup(FishLayer::fg).addChild(f);
            f->setAnimPath(path);
            f->setHotSpot(-mouth, -mouth, mouth, mouth);
            fish.push_back(f);
            return f;
        };
        add("resources\\fish\\smallfry\\", 6.0f)->pose(0, 2, false, 1.0f, 100.0f, 80.0f);
        add("resources\\fish\\smallfry\\", 6.0f)->pose(0, 5, true, 1.0f, 260.0f, 80.0f);
        PosedFish* turning = add("resources\\fish\\bigjaw\\", 16.0f);
        turning->pose(turning->turn(), 3, false, 1.0f, 460.0f, 110.0f);
        PosedFish* eater = add("resources\\fish\\bigjaw\\", 16.0f);
        eater->pose(eater->eat(), 4, false, 1.0f, 260.0f, 300.0f);
        const Vec2 mouth = eater->getHeadPoint();
        add("resources\\fish\\smallfry\\", 6.0f)->pose(0, 0, true, 0.5f, mouth.x, mouth.y);
        stage.root().addChild(new Rectangles(fish, Rect(560.0f, 420.0f, 600.0f, 440.0f)));
    });
    ASSERT_EQ(result, 0);

    const host::BackBuffer& frame = scene.screen();
    EXPECT_EQ(bgr(frame, 630, 10), goldenWater);
    // The lone rectangle: white at opacity 0.4, alpha 102, blends with
    // k = 102 x 255 >> 4 = 1625, each channel gaining
    // floor((255 - c) x 16 x 1625 / 65536): B 102 + 60, G 51 + 80, R 25 + 91.
    EXPECT_EQ(bgr(frame, 560, 420), 0x007483A2u);
    EXPECT_EQ(bgr(frame, 599, 439), 0x007483A2u);
    EXPECT_EQ(bgr(frame, 600, 439), goldenWater) << "the right edge is left out";
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/fishPoses.png"));
}

} // namespace
