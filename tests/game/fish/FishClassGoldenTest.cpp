// The prey, predators and hazards from their sample fish files on the generated
// strips, drawn by the application on the headless host over plain water
// and compared with stored pictures: a barracuda's danger sign at the view's
// edge, a mine exploding beside a bobbing one, a puffer puffed up, and the
// two minnows beside a plain fish of their strips. Collision rectangles are
// drawn over the mines and the puffer in translucent white.
#include "GoldenScene.h"
#include "support/GoldenFrame.h"

#include "engine/core/Canvas.h"
#include "engine/core/CollisionRect.h"
#include "game/fish/AIFish.h"
#include "game/fish/FishType.h"
#include "game/fish/kinds/Barracuda.h"
#include "game/fish/kinds/Mine.h"
#include "game/fish/kinds/PufferFish.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws the fishes' collision rectangles over everything.
class CollisionRects : public SceneObject {
public:
    explicit CollisionRects(std::vector<FishBase*> fish)
        : m_fish(std::move(fish))
    {
        setOwnFlags(Drawable);
    }
    void draw(Canvas& canvas) override
    {
        for (FishBase* fish : m_fish)
            fish->getCollisionRect().debugDraw(canvas, 1.0f, 1.0f, 1.0f);
    }
    void computeBounds() override { recomputeAggregateFlags(BoundsDirty); }

private:
    std::vector<FishBase*> m_fish;
};

// Water under white at opacity 0.4 (alpha 102): k = 102 x 255 >> 4 = 1625,
// each channel gains floor((255 - c) x 16 x 1625 / 65536): B 102 + 60,
// G 51 + 80, R 25 + 91.
constexpr std::uint32_t waterUnderRect = 0x007483A2u;

// The stage and its templates for one picture: the scene is set up on the
// fake stage by the test's function, then the application draws two frames
// of it over the water.
class FishClassPicture : public GoldenScene {
public:
    // A template read from the sample fish file of the class, its pool made.
    FishType& type(const std::string& className, int poolSize)
    {
        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\" + className + ".xml", poolSize);
        type->createPool();
        return stage.addFishType(std::move(type));
    }

    const host::BackBuffer& draw(const std::function<void()>& scene)
    {
        const int result = run(2, [&] {
            host::srand(1);
            scene();
        });
        EXPECT_EQ(result, 0);
        return screen();
    }
};

} // namespace

TEST(FishClassGolden, DangerSignsAtTheEdgesOfAScrolledView)
{
    FishClassPicture picture;
    picture.draw([&] {
        picture.stage.setStageSize(1600, 480);
        picture.stage.setCamera(300.0f, 0.0f);
        FishType& barracudas = picture.type("Barracuda", 2);
        // Entering left of x 10, its sign stands at the view's left edge, x
        // 300 on the stage; any other at the right edge, 300 + 640 - 40 - 10
        // = 890; each at its fish's height.
        ASSERT_NE(barracudas.spawnAt(picture.stage, false, -150.0f, 120.0f, 0.0f, 0.0f), nullptr);
        ASSERT_NE(barracudas.spawnAt(picture.stage, false, 1200.0f, 300.0f, 0.0f, 0.0f), nullptr);
    });
    const host::BackBuffer& frame = picture.host.display.screen();
    // The sign's yellow at (12, 28) of its 40 x 36 image: 255, 220, 40.
    EXPECT_EQ(bgr(frame, 12, 148), 0x00FFDC28u);
    EXPECT_EQ(bgr(frame, 590 + 12, 328), 0x00FFDC28u);
    EXPECT_EQ(bgr(frame, 45, 148), goldenWater) << "right of the left sign";
    EXPECT_EQ(bgr(frame, 585, 328), goldenWater) << "left of the right sign";
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/dangerSigns.png"));
}

TEST(FishClassGolden, AnExplodingMineBesideABobbingOne)
{
    FishClassPicture picture;
    std::vector<FishBase*> mines;
    picture.draw([&] {
        FishType& type = picture.type("Mine", 2);
        for (float x : { 200.0f, 440.0f }) {
            FishBase* mine = type.spawnAt(picture.stage, true, x, 300.0f, 0.0f, 0.0f);
            ASSERT_NE(mine, nullptr);
            // Off its centre, to show the mirroring: (-24, -6, 8, 6) lies
            // from x - 8 to x + 24.
            CollisionRect offCentre;
            offCentre.setFromRect(Rect(-24.0f, -6.0f, 8.0f, 6.0f));
            mine->setCollisionRect(offCentre);
            mines.push_back(mine);
        }
        picture.stage.frame(0.1f);
        static_cast<Mine*>(mines[1])->explode();
        picture.stage.frame(0.1f);
        picture.stage.root().addChild(new CollisionRects(mines));
    });
    const host::BackBuffer& frame = picture.host.display.screen();
    const float y = mines[0]->getY();
    const int row = static_cast<int>(y);
    // The bobbing mine's rectangle reaches 24 px right of it, past its 40 px
    // picture; nothing lies where the unmirrored rectangle would, 22 px left.
    EXPECT_EQ(bgr(frame, 222, row), waterUnderRect);
    EXPECT_EQ(bgr(frame, 178, row), goldenWater);
    // The explosion stands 80 px up and left of its mine (twice the 40 px
    // bounds): its middle is bright, the mine's own place is water again.
    EXPECT_GT(bgr(frame, 360, row - 80) >> 16 & 0xFFu, 150u) << "red of the fireball";
    EXPECT_EQ(bgr(frame, 440, row + 18), goldenWater) << "below the rectangle, where the mine was drawn";
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/mineExploding.png"));
}

TEST(FishClassGolden, APufferPuffedUpWithItsGrownRectangle)
{
    FishClassPicture picture;
    PufferFish* puffer = nullptr;
    picture.draw([&] {
        picture.stage.removePlayer();
        FishType& type = picture.type("PufferFish", 1);
        puffer = static_cast<PufferFish*>(type.spawnAt(picture.stage, false, 320.0f, 240.0f, 0.0f, 0.0f));
        ASSERT_NE(puffer, nullptr);
        puffer->startWander();
        puffer->setSpeeds(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 20; ++i)
            picture.stage.frame(0.1f);
        puffer->startSpecial();
        for (int i = 0; i < 6; ++i)
            picture.stage.frame(0.1f);
        picture.stage.root().addChild(new CollisionRects({ puffer }));
    });
    ASSERT_NE(puffer, nullptr);
    EXPECT_EQ(puffer->puffPhase(), PufferPhase::puffed);
    const host::BackBuffer& frame = picture.host.display.screen();
    // The file's (6, 6, 54, 36) from the bounds' top-left, 30 px high, grown
    // at frame 7 of 8 by 30 x (7 / 8 x 0.75) / 2 = 9.84 px up and down.
    const Rect& rect = puffer->getCollisionRect().getRect();
    EXPECT_FLOAT_EQ(rect.height(), 30.0f + 2.0f * 9.84375f);
    EXPECT_FLOAT_EQ(rect.width(), 48.0f);
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/pufferPuffed.png"));
}

TEST(FishClassGolden, TheMinnowsColoursInTheRenderersByteOrderAndTheirTrails)
{
    FishClassPicture picture;
    std::vector<FishBase*> minnows;
    engine::RefPtr<AIFish> plain = new AIFish;
    picture.draw([&] {
        picture.stage.removePlayer();
        const float xs[] = { 200.0f, 300.0f };
        const char* classes[] = { "GoldenMinnow", "PoisonMinnow" };
        for (int i = 0; i < 2; ++i) {
            FishType& type = picture.type(classes[i], 1);
            FishBase* f = type.spawnAt(picture.stage, false, xs[i], 240.0f, 0.0f, 0.0f);
            ASSERT_NE(f, nullptr);
            f->setSpeeds(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
            minnows.push_back(f);
        }
        // The poison minnow's strip with no colour of its own, at rest on frame 0.
        plain->setFishScale(0.6f);
        plain->setAnimPath("resources\\fish\\poisonminnow\\");
        plain->setPosition(400.0f, 240.0f);
        picture.stage.fishGroup(FishLayer::fg).addChild(plain.get());
        for (int i = 0; i < 10; ++i)
            picture.stage.frame(0.1f);
    });
    ASSERT_EQ(minnows.size(), 2u);
    const host::BackBuffer& frame = picture.host.display.screen();
    // Inside the body, 12 px from the nose and 9 down: the golden minnow's
    // add of -1 reaches the blue byte and leaves none.
    EXPECT_EQ(bgr(frame, 212, 249) & 0xFFu, 0u);
    EXPECT_NE(bgr(frame, 212, 249) >> 8, 0u);
    // The poison minnow's (-0.5, 0.1, -0.5) adds -127 to blue, 25 to green
    // and -127 to red (each times 255, truncated) of the plain strip's pixel.
    for (const auto& [dx, dy] : { std::pair { 6, 9 }, std::pair { 16, 8 } }) {
        const std::uint32_t p = bgr(frame, 400 + dx, 240 + dy);
        const int b = static_cast<int>(p & 0xFFu), g = static_cast<int>(p >> 8 & 0xFFu),
                  r = static_cast<int>(p >> 16 & 0xFFu);
        const std::uint32_t expected = static_cast<std::uint32_t>(
            std::max(0, b - 127) | std::min(255, g + 25) << 8 | std::max(0, r - 127) << 16);
        EXPECT_EQ(bgr(frame, 300 + dx, 240 + dy), expected) << dx << ", " << dy;
    }
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/minnows.png"));
}
