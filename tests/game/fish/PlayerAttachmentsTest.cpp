/*
 * Tests what accompanies the player's fish: a shield glow that circles it, a ring that bursts from
 * a point, and a bubble that shows which kinds it can eat next. Time moves only by the frames a
 * test hands over, so positions, scales and changes of picture can be worked out beforehand. The
 * shield is moved by its own orbit step, apart from the update of the tree it hangs in, and
 * changes between the groups in front of and behind the fish. The ring and the bubble run on their
 * ordinary update.
 */
#include "Pond.h"
#include "TemplateFixture.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/player/PlayerBubble.h"
#include "game/fish/player/PlayerShield.h"
#include "game/fish/player/StunBurst.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

// Compares addresses among the direct children only; an object deeper in the tree is not found.
bool holds(const Group& group, const SceneObject* object)
{
    for (std::size_t i = 0; i < group.childCount(); ++i)
        if (group.childAt(i) == object)
            return true;
    return false;
}

// Counts its drawings.
class DrawCounter : public SceneObject {
public:
    DrawCounter() { setOwnFlags(Drawable); }
    void draw(Canvas&) override { ++draws; }
    void computeBounds() override { recomputeAggregateFlags(BoundsDirty); }
    int draws = 0;
};

// A shield around a fish of 80 x 52 frames at (200, 100) on the pond.
struct Shield : ::testing::Test {
    Shield()
    {
        shield->init();
        shield->attach(fish.get());
    }

    Pond pond;
    // Made after the pond, which add needs, and before the constructor's body attaches the shield
    // to it.
    engine::RefPtr<StripFish> fish = pond.add(80, 52, {}, 0.5f, 200.0f, 100.0f);
    engine::RefPtr<PlayerShield> shield = new PlayerShield;
};

TEST_F(Shield, AttachAndShowPutTheHiddenGlowInFrontAtRadiusOfTheBody)
{
    EXPECT_EQ(shield->getName(), "shieldGlowP");
    EXPECT_FALSE(shield->glow()->isVisible());
    // The radius is 1.1 times the body's width only until the first orbit step, which sets it to
    // 0.9 times.
    EXPECT_FLOAT_EQ(shield->radius(), 1.1f * fish->getCollisionRect().getRect().width());
    shield->show();
    EXPECT_TRUE(shield->glow()->isVisible());
    EXPECT_TRUE(shield->glow()->isRunning());
    EXPECT_TRUE(holds(pond.stage.inFrontGroup(), shield.get()));
    shield->hide();
    EXPECT_FALSE(shield->glow()->isVisible());
    EXPECT_FALSE(shield->glow()->isRunning());
    EXPECT_FALSE(holds(pond.stage.inFrontGroup(), shield.get()));
    EXPECT_FALSE(holds(pond.stage.behindGroup(), shield.get()));
}

TEST_F(Shield, TheOrbPassesBehindTheFishWhileTheSineOfSixTimesTheAngleIsNegative)
{
    // One step of dt turns the orbit by a = 6 dt.
    struct Case {
        float a;
        bool inFront;
        float scale; // (0.5 sin a + 1) x 0.75
    };
    const Case cases[] = {
        { pi / 2.0f, true, 1.125f },
        { 3.0f * pi / 2.0f, false, 0.375f },
        { pi / 6.0f, true, 0.9375f },
        { 7.0f * pi / 6.0f, false, 0.5625f },
    };
    const Rect body = fish->getCollisionRect().getRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        // A new orb for each case starts from angle 0, so a single step lands exactly on the angle
        // wanted.
        engine::RefPtr<PlayerShield> orb = new PlayerShield;
        orb->init();
        orb->attach(fish.get());
        orb->show();
        // The step that gives a is a / 6. For a = pi / 2 the sine is 1, so the orb is in front at
        // scale (0.5 + 1) x 0.75 = 1.125.
        UpdateContext context = frameOf(c.a / 6.0f);
        orb->updateOrbit(context);
        EXPECT_EQ(orb->isInFront(), c.inFront);
        EXPECT_EQ(holds(pond.stage.inFrontGroup(), orb.get()), c.inFront);
        EXPECT_EQ(holds(pond.stage.behindGroup(), orb.get()), !c.inFront);
        EXPECT_NEAR(orb->glow()->getScale().x, c.scale, 1e-5f);
        EXPECT_EQ(orb->getX(), fish->getX());
        EXPECT_EQ(orb->getY(), fish->getHeadPoint().y);
        EXPECT_FLOAT_EQ(orb->radius(), 0.9f * body.width());
        EXPECT_NEAR(orb->glow()->getY(), std::cos(c.a) * 0.9f * body.width(), 1e-3f);
        // The glow's x is relative to the orb, which sits at the fish's x. It swings around the
        // middle of the body at half the speed of a: for a = pi / 2 it is 15 x 0.707 - 7, about
        // 3.6 to the right.
        EXPECT_NEAR(orb->glow()->getX(),
            body.left - fish->getX() + body.width() / 2.0f + 15.0f * std::sin(c.a / 2.0f) - 7.0f, 1e-3f);
        // Takes the orb off the stage before the next case adds its own.
        orb->hide();
    }
}

TEST_F(Shield, ItsAngleStartsOverPastAFullTurn)
{
    UpdateContext context = frameOf(2.0f * pi + 0.01f);
    shield->updateOrbit(context);
    // The comparison is exact on purpose. Past a full turn the angle goes back to 0 and the excess
    // is dropped; keeping the 0.01 would give cos 0.06, about 0.998 of the radius.
    EXPECT_EQ(shield->glow()->getY(), shield->radius()) << "angle 0: cos 1";
}

TEST_F(Shield, IsDrawnOnceAfterEachOrbitStepHoweverOftenTheTreeDrawsIt)
{
    engine::RefPtr<DrawCounter> counter = new DrawCounter;
    // As a child of the shield, the counter shows whether the shield passes a draw on. One step
    // allows one drawing, and the next step allows another.
    shield->addChild(counter.get());
    RecordingCanvas canvas;
    UpdateContext context = frameOf(0.01f);
    shield->updateOrbit(context);
    shield->draw(canvas);
    shield->draw(canvas);
    EXPECT_EQ(counter->draws, 1);
    shield->updateOrbit(context);
    shield->draw(canvas);
    EXPECT_EQ(counter->draws, 2);
}

TEST_F(Shield, ItsGlowRunsInTheOrbitStepAndAgainInTheTreesUpdate)
{
    std::vector<std::string> log;
    engine::RefPtr<Probe> probe = new Probe("glow", &log);
    shield->addChild(probe.get());
    // Puts the shield into the front group, so that the group's update below reaches it. The step
    // of 0.01 keeps the sine positive, so the shield is still in that group.
    shield->show();
    UpdateContext context = frameOf(0.01f);
    shield->updateOrbit(context);
    pond.stage.inFrontGroup().update(context);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Shield, WithoutAPlayerTheOrbitStandsStill)
{
    // Never attached to a fish, so the step returns with position and scale untouched; with a
    // fish, 0.1 s would already change the scale.
    engine::RefPtr<PlayerShield> loose = new PlayerShield;
    loose->init();
    UpdateContext context = frameOf(0.1f);
    loose->updateOrbit(context);
    EXPECT_EQ(loose->glow()->getX(), 0.0f);
    EXPECT_EQ(loose->glow()->getScale().x, 1.0f);
}

TEST(StunBurst, TheRingGrowsTo2Point3TimesItsSizeIn0Point21SecondsAndVanishes)
{
    Pond pond;
    engine::RefPtr<StunBurst> burst = new StunBurst;
    burst->init();
    EXPECT_TRUE(holds(*pond.stage.playGroup(), burst.get()));
    EXPECT_TRUE(holds(*pond.stage.playGroup(), burst->effect()));
    // The effect's place is set by init, while the ring's place comes with each call of fire.
    EXPECT_EQ(burst->effect()->getX(), 400.0f) << "wherever the player is";
    EXPECT_EQ(burst->effect()->getY(), 240.0f);
    EXPECT_FALSE(burst->image()->isVisible());

    burst->fire(Vec2(120.0f, 80.0f));
    EXPECT_EQ(burst->getX(), 120.0f);
    EXPECT_EQ(burst->getY(), 80.0f);
    EXPECT_TRUE(burst->image()->isVisible());
    EXPECT_TRUE(burst->effect()->isRunning());
    EXPECT_EQ(pond.game.soundNames(), std::vector<std::string> { "stunBubble" });
    EXPECT_TRUE(burst->hasOwnFlag(SceneObject::NeedsUpdate));

    // Half of the 0.21 s. Two such steps would end right at the limit, so a third takes the ring
    // clearly past it.
    UpdateContext tenth = frameOf(0.105f);
    burst->update(tenth);
    EXPECT_NEAR(burst->image()->getScale().x, 1.15f, 1e-5f) << "half the time, half of 2.3";
    burst->update(tenth);
    burst->update(tenth);
    EXPECT_FALSE(burst->image()->isVisible());
    // The ring asks for updates only while it runs: fire sets the flag, and running out or stop
    // clears it.
    EXPECT_FALSE(burst->hasOwnFlag(SceneObject::NeedsUpdate));

    burst->fire(Vec2(0.0f, 0.0f));
    burst->stop();
    EXPECT_FALSE(burst->image()->isVisible());
    EXPECT_FALSE(burst->hasOwnFlag(SceneObject::NeedsUpdate));
}

// Kinds on the fake stage, in this order: 0.8 (bigger than the player),
// 0.3, 0.1 not shown in menus, 0.25 eaten before, 0.2; the player is 0.6.
struct FoodBubble : ::testing::Test {
    FoodBubble()
    {
        const float sizes[] = { 0.8f, 0.3f, 0.1f, 0.25f, 0.2f };
        for (int i = 0; i < 5; ++i) {
            FishType& type = f.pooled(1);
            type.setScaleAndSize(1.0f, sizes[i]);
            type.setMenuImage("menu" + std::to_string(i) + ".png");
            type.loadMenuPicture(); // as the stage's init does
            kinds.push_back(&type);
        }
        kinds[2]->setDisplayMenuImage(false);
        // The count is set on the fish first, because countFish then carries it over to the kind.
        f.fish(*kinds[3], 0).setEatenCount(1);
        kinds[3]->countFish();
        f.stage.player().setSize(0.6f);
        bubble->create(&f.stage.player());
        f.stage.addToTop(bubble.get());
    }

    // The kinds shown over frames of 0.25 s, one name a frame ("-" for none).
    std::string shownOver(int frames)
    {
        std::string shown;
        for (int i = 0; i < frames; ++i) {
            UpdateContext context = frameOf(0.25f);
            bubble->update(context);
            FishType* type = bubble->shownType();
            // The digit after "menu" in the image's name is the kind's index: "menu3.png" gives
            // "3".
            shown += type ? type->getMenuImage().substr(4, 1) : "-";
        }
        return shown;
    }

    TemplateFixture f;
    std::vector<FishType*> kinds;
    engine::RefPtr<PlayerBubble> bubble = new PlayerBubble;
};

// The walk starts at the biggest kind below the player's 0.6, which is 0.3. The kind of 0.8 is too
// big, 0.25 has been eaten and 0.1 is kept out of menus, which leaves 0.2 as the second and last.
TEST_F(FoodBubble, WalksDownToSmallerKindsTheyHaveNotEatenFor2Point2SecondsEach)
{
    EXPECT_FALSE(bubble->isVisible());
    bubble->setActive(true, false);
    EXPECT_TRUE(bubble->isVisible()) << "as the player";
    // The first frame shows kind 1; 2.2 s later, in the ninth frame after it,
    // kind 4 (0.2), smaller than 0.3; then none is smaller.
    EXPECT_EQ(shownOver(20), "111111111444444444--");
    EXPECT_TRUE(bubble->isDone());
    EXPECT_FALSE(bubble->isActive());
    ASSERT_NE(bubble->icon(), nullptr) << "the last icon stays while the bubble fades out";
    EXPECT_LT(bubble->getOpacity(), 1.0f);
}

TEST_F(FoodBubble, WithEatenKindsIncludedTheEatenOneComesInItsTurn)
{
    bubble->setActive(true, true);
    // The eaten kind of 0.25 falls between 0.3 and 0.2. Each kind takes nine frames, as 2.2 s /
    // 0.25 s is 8.8, so the nineteenth is the first of kind 4.
    EXPECT_EQ(shownOver(19), "1111111113333333334");
}

TEST_F(FoodBubble, ShowsNothingWhenEveryKindIsAtLeastAsBigAsThePlayer)
{
    // Kind 4 is also 0.2, and equal is not small enough. Kind 2 is smaller at 0.1 but is not shown
    // in menus.
    f.stage.player().setSize(0.2f);
    bubble->setActive(true, false);
    EXPECT_EQ(shownOver(2), "--");
    EXPECT_EQ(bubble->icon(), nullptr);
    EXPECT_FALSE(bubble->bubbleImage()->isVisible());
}

TEST_F(FoodBubble, TheIconSitsAtTheMiddleAndTakesTheRecolouredImageWhenCached)
{
    kinds[1]->setHsvOffset(30.0f, 0.0f, 0.0f);
    Surface* tinted = new FakeSurface(10, 6);
    // The cached name carries the hue offset of 30 as 210 and the two offsets of 0 as 100. The
    // image must be there before the bubble picks its icon.
    f.engine.addImage(tinted, "menu1.png_H_210_S_100_V_100");
    bubble->setActive(true, false);
    shownOver(1);
    ASSERT_NE(bubble->icon(), nullptr);
    EXPECT_EQ(bubble->icon()->image(), tinted);
    EXPECT_EQ(bubble->icon()->getX(), 50.0f);
    EXPECT_EQ(bubble->icon()->getY(), 45.0f);
    EXPECT_TRUE(bubble->bubbleImage()->isVisible());

    // The tenth frame in all, the first one to show kind 4.
    shownOver(9);
    EXPECT_EQ(bubble->icon()->image(), f.engine.findImage("menu4.png")) << "no filter: the plain image";
}

TEST_F(FoodBubble, StoppingFadesAShownBubbleOutAndAResetStartsTheWalkOver)
{
    bubble->setActive(true, false);
    shownOver(1);
    bubble->setActive(false, false);
    EXPECT_FALSE(bubble->isActive());
    EXPECT_EQ(shownOver(1), "1") << "no walk while inactive";
    bubble->setActive(true, false);
    // Starting again drops the old icon at once; the next frame begins the walk at kind 1, without
    // the time already spent on it.
    EXPECT_EQ(bubble->icon(), nullptr);
    EXPECT_EQ(shownOver(1), "1");
}

} // namespace
