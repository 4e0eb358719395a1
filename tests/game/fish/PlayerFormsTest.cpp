/*
 * Checks the special moves of four player forms (a luring light, a leap, a suck, a puff) and where
 * the player's effects are placed. A test builds a FormStage, makes a form on it, calls
 * startSpecial and steps time by fixed frames, then compares states, meters, velocities and
 * collision flags with worked values. Stepping with run updates the player alone, so computer fish
 * keep their places and their own timers stand still; the suck-and-swallow test steps the whole
 * stage instead, because a swallow needs the fish to move and collide. Limits are probed from both
 * sides, so frame lengths and start offsets are part of each expectation. Two things outlive a
 * single stage, the random seed and the host's cursor service, and the test that swaps the cursor
 * puts it back.
 */
#include "PlayerForms.h"
#include "support/HandCursor.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/player/PlayerAngler.h"
#include "game/fish/player/PlayerJohnDory.h"
#include "game/fish/player/PlayerLion.h"
#include "game/fish/player/PlayerPuffer.h"
#include "host/CRuntime.h"
#include "host/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

TEST(PlayerForms, EachHasASpecialAndTheThreeLikeThePlainPlayerAnswerItsName)
{
    FormStage s;
    EXPECT_EQ(s.make<AnglerPlayer>()->className(), "PlayerFish");
    EXPECT_EQ(s.make<LionPlayer>()->className(), "PlayerFish");
    EXPECT_EQ(s.make<JohnDoryPlayer>()->className(), "PlayerFish");
    auto puffer = s.make<PlayerPuffer>();
    // The puffer answers a different name, so code that compares the class name with "PlayerFish"
    // accepts the first three forms and passes this one by.
    EXPECT_EQ(puffer->className(), "NO CLASS");
    EXPECT_TRUE(puffer->hasSpecial());
}

// ---- Angler -------------------------------------------------------------

TEST(Angler, LuresEveryFishWhileTheLightPulsesAndReleasesThemAfter4Seconds)
{
    // The times add up over the runs: 0.1 s is still inside the 0.25 s the light takes to appear,
    // 0.3 s is past it, and the lure takes hold one frame later, at 0.35 s. The last long run
    // brings the total to 4.05 s, just past the 4 s limit.
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    auto near = s.fish(0.2f, 200.0f, 200.0f);
    // At size 2 and far across the stage, this fish shows that neither size nor distance keeps a
    // fish from the lure.
    auto far = s.fish(2.0f, 600.0f, 400.0f);
    EXPECT_EQ(angler->getSpecialMeter(), 1.0f);
    angler->startSpecial();
    EXPECT_EQ(angler->getState(), PlayerFishState::Special);
    EXPECT_TRUE(angler->collides());
    EXPECT_EQ(angler->glowState(), GlowState::appearing);
    EXPECT_EQ(angler->getSpecialMeter(), 0.0f);
    EXPECT_EQ(angler->glowImage()->getParent(), s.stage.playGroup());

    run(*angler, 0.1f);
    EXPECT_FALSE(near->isLured()) << "the light is still appearing";
    run(*angler, 0.2f);
    EXPECT_EQ(angler->glowState(), GlowState::pulsing);
    run(*angler, 0.05f);
    EXPECT_TRUE(near->isLured());
    EXPECT_TRUE(far->isLured());
    EXPECT_TRUE(angler->glowImage()->isVisible());

    run(*angler, 3.7f);
    EXPECT_EQ(angler->getState(), PlayerFishState::Swim);
    EXPECT_FALSE(near->isLured());
    // A released fish passes through a recovery state instead of going straight back to swimming.
    // It stays there for the check because run does not update the computer fish.
    EXPECT_EQ(near->state(), AIFishState::LureRecover);
    EXPECT_FALSE(angler->collides());
    // When the time runs out the light fades over 0.2 s, while the touch is switched off at once.
    // The 0.25 s run below therefore outlasts the fade.
    EXPECT_EQ(angler->glowState(), GlowState::vanishing);
    EXPECT_NEAR(angler->getSpecialMeter(), 0.5f, 0.06f);
    run(*angler, 0.25f);
    EXPECT_EQ(angler->glowState(), GlowState::out);
    EXPECT_FALSE(angler->glowImage()->isVisible());
}

TEST(Angler, TheLightGrowsPulsesAndFadesAndTheLureHoldsTheSteering)
{
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    ImageSprite* light = angler->glowImage();
    angler->startSpecial();
    // Two frames of 0.05 s leave 0.15 s of the 0.25 s growth, and opacity and scale share the
    // value 1 - 4 x 0.15 = 0.4.
    run(*angler, 0.1f);
    // Growing: 1 - 4 x 0.15 s left.
    EXPECT_NEAR(light->getOpacity(), 0.4f, 1e-4f);
    EXPECT_NEAR(light->getScale().x, 0.4f, 1e-4f);
    // Stepping until the phase changes, not for a fixed time, puts the next frame exactly one step
    // into the pulse. The pulse timer starts at a full 2 s, with no overshoot of the growth taken
    // off, so that frame is t = 1.95.
    while (angler->glowState() == GlowState::appearing)
        run(*angler, 0.05f);
    // The slow pulse, 1 + 0.15 sin(3 pi t / 2) from t = 2 down: t = 1.95, then 1.9.
    for (float expected : { 1.0350f, 1.0681f }) {
        // At t = 1.95 the sine of 3 pi t / 2 is about 0.233, which gives 1 + 0.15 x 0.233 = 1.035.
        // At t = 1.9 it is about 0.454, which gives 1.068.
        run(*angler, 0.05f);
        EXPECT_NEAR(light->getScale().x, expected, 1e-3f);
    }
    // The mouse does not steer the luring fish.
    angler->setVelocity(Vec2());
    // The velocity is zeroed first and the offset set by hand, so speed gained in the next frame
    // could come from steering.
    angler->setSteerOffset(Vec2(3.0f, 0.0f));
    run(*angler, 0.05f);
    EXPECT_EQ(angler->getVelocity().x, 0.0f);

    // Fading: 5 x 0.15 s left.
    angler->endSpecial();
    // One frame leaves 0.15 s of the 0.2 s fade, and 5 x 0.15 = 0.75 for both opacity and scale.
    run(*angler, 0.05f);
    EXPECT_NEAR(light->getOpacity(), 0.75f, 1e-4f);
    EXPECT_NEAR(light->getScale().x, 0.75f, 1e-4f);
}

TEST(Angler, ASpecialAskedForInATurnOrWhileDeadStartsOnceItSwimsAgain)
{
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    // A turn strip blocks the start: the request is kept as a flag, and the first update that
    // finds the swim strip again carries it out.
    angler->setAnimState(FishAnimState::turnLeft);
    angler->startSpecial();
    EXPECT_EQ(angler->getState(), PlayerFishState::Swim);
    EXPECT_TRUE(angler->isSpecialPending());
    angler->setAnimState(FishAnimState::swim);
    run(*angler, 0.05f);
    EXPECT_EQ(angler->getState(), PlayerFishState::Special);
    angler->endSpecial();
    EXPECT_FALSE(angler->isSpecialPending()) << "the end clears it";
    // The cooldown is cleared so that it cannot be what holds back the second special; from here
    // the dead state alone stands in the way.
    angler->setCooldown(-1.0f);
    angler->pose(PlayerFishState::Dead);
    angler->startSpecial();
    EXPECT_TRUE(angler->isSpecialPending()) << "kept through the respawn";
    angler->respawn();
    // Swim is posed by hand after the respawn, so one frame is enough to show that the flag
    // survived both the death and the respawn.
    angler->pose(PlayerFishState::Swim);
    run(*angler, 0.05f);
    EXPECT_EQ(angler->getState(), PlayerFishState::Special);
}

TEST(Angler, HoldsTheIdleStripOrWithoutOneTheStripItShows)
{
    for (bool idle : { true, false }) {
        SCOPED_TRACE(idle);
        FormStage s;
        // The third flag of StripSet is the idle strip; the puff strip keeps its default of true.
        auto angler = s.make<AnglerPlayer>({ true, true, idle });
        const int shown = angler->animSelector()->selectedIndex();
        angler->startSpecial();
        // The idle strip is the last entry of the selector, hence count() - 1. Without it the
        // index must stay as it was before the special.
        const int expected = idle ? angler->animSelector()->count() - 1 : shown;
        EXPECT_EQ(angler->animSelector()->selectedIndex(), expected);
        auto* strip = static_cast<AnimImage*>(angler->animSelector()->selected());
        ASSERT_NE(strip, nullptr);
        // A rate of zero freezes the strip on its frame, whichever of the two strips is held.
        EXPECT_EQ(strip->frameRate(), 0.0f);
    }
}

// A bite or a death without a swallow ends the lure: the lured fish go, the
// light is out and the angler touches nothing; the pending flag stays.
TEST(Angler, LeavingTheSpecialByABiteOrADeathCleansUp)
{
    for (bool bitten : { true, false }) {
        SCOPED_TRACE(bitten);
        FormStage s;
        auto angler = s.make<AnglerPlayer>();
        auto prey = s.fish(0.2f, 200.0f, 200.0f);
        auto shark = s.fish(5.0f, 400.0f, 200.0f);
        angler->startSpecial();
        // Half a second is well past the 0.25 s appearance, so the light is pulsing and both fish
        // are lured before the special is cut short.
        run(*angler, 0.5f);
        ASSERT_TRUE(prey->isLured());
        // Asking again during a running special does not restart it but sets the pending flag,
        // which the checks below need to be set beforehand.
        angler->startSpecial();
        ASSERT_TRUE(angler->isSpecialPending());
        if (bitten)
            angler->startEaten(shark.get(), 0.2f);
        else
            angler->die();
        EXPECT_FALSE(prey->isLured());
        EXPECT_FALSE(shark->isLured());
        // An interrupted lure puts the light out at once, without the vanishing phase that a
        // normal end goes through.
        EXPECT_EQ(angler->glowState(), GlowState::out);
        EXPECT_FALSE(angler->glowImage()->isVisible());
        EXPECT_FALSE(angler->collides());
        EXPECT_TRUE(angler->isSpecialPending());
        EXPECT_EQ(angler->getState(), bitten ? PlayerFishState::BeingEaten : PlayerFishState::Dead);
    }
}

TEST(Angler, TheLightHangsInFrontOfTheHeadByTheFacing)
{
    for (bool right : { false, true }) {
        SCOPED_TRACE(right);
        FormStage s;
        auto angler = s.make<AnglerPlayer>();
        if (right)
            angler->setScale(-1.0f, 1.0f);
        angler->startSpecial();
        run(*angler, 0.05f);
        // The x offset from the head point is 9 pixels and changes sign with the facing. The
        // height is measured from the fish's own y, not from its head.
        const float reach = right ? -9.0f : 9.0f;
        EXPECT_EQ(angler->glowImage()->getX(), angler->getHeadPoint().x + reach);
        EXPECT_EQ(angler->glowImage()->getY(), angler->getY() + 66.0f);
        // After one frame 0.2 s of the growth is left, so the opacity is 1 - 0.8 = 0.2.
        EXPECT_NEAR(angler->glowImage()->getOpacity(), 1.0f - 4.0f * 0.2f, 1e-5f) << "appearing over 0.25 s";
    }
}

TEST(PlayerForms, TheAnglerAndTheLionTouchWithTheirScaledAreaAtTheBoundsTopLeft)
{
    FormStage s;
    engine::RefPtr<PlayerFish> forms[] = { s.make<AnglerPlayer>(), s.make<LionPlayer>() };
    for (const auto& form : forms) {
        // At scale 2 the expected area runs from 10 to 334 across and from 0 to 116 down. Halved,
        // that is 5 to 167 and 0 to 58, much wider than the 80 x 52 frames, so it does not come
        // from the strip's size.
        form->setFishScale(2.0f);
        // Called directly so that no frame passes: an update could move the fish between setting
        // the scale and comparing the two rectangles.
        form->updateCollisionRect();
        const Rect& bounds = form->getBounds();
        const Rect& touch = form->getTouchRect().getRect();
        EXPECT_EQ(touch.left, bounds.left + 10.0f);
        EXPECT_EQ(touch.top, bounds.top);
        EXPECT_EQ(touch.right, bounds.left + 334.0f);
        EXPECT_EQ(touch.bottom, bounds.top + 116.0f);
    }
}

TEST(Angler, CannotEatWhileItLures)
{
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    auto prey = s.fish(0.2f, 200.0f, 200.0f);
    // Checked before the special too, so that the refusal below is due to the lure and not to the
    // sizes, 0.2 against the player's 0.5.
    EXPECT_TRUE(angler->canEat(prey.get()));
    angler->startSpecial();
    EXPECT_FALSE(angler->canEat(prey.get()));
}

} // namespace

namespace {

// ---- Lion --------------------------------------------------------------

TEST(Lion, LeapsUpForHalfASecondWithAKickOfItsVerticalSpeed)
{
    FormStage s;
    auto lion = s.make<LionPlayer>();
    lion->startSpecial();
    EXPECT_EQ(lion->getState(), PlayerFishState::Special);
    // Up is negative y. The kick is an impulse of the form's full vertical speed, so the
    // expectation follows the tuned speeds instead of a fixed number.
    EXPECT_EQ(lion->impulse().y, -lion->maxSpeedY());
    EXPECT_TRUE(lion->collides());
    EXPECT_EQ(lion->getSpecialMeter(), 0.0f);
    run(*lion, 0.05f);
    EXPECT_NEAR(lion->getVelocity().y, -lion->maxSpeedY(), 6.1f) << "less one frame's drag";
    // The second frame leaves 0.4 s of the 0.5 s leap, under the 0.45 s limit, so the impulse is
    // gone although the leap goes on.
    run(*lion, 0.05f);
    EXPECT_EQ(lion->impulse().y, 0.0f) << "cleared below 0.45 s left";
    // The runs now total 0.55 s, one frame more than the leap lasts.
    run(*lion, 0.45f);
    EXPECT_EQ(lion->getState(), PlayerFishState::Swim);
    EXPECT_FALSE(lion->collides());
    EXPECT_NEAR(lion->getSpecialMeter(), 0.5f, 0.06f);

    // The kick lasts while more than 0.45 s of the leap is left.
    FormStage t;
    auto quick = t.make<LionPlayer>();
    quick->startSpecial();
    // Frames of 0.02 s come close to the limit from both sides, which 0.05 s frames cannot: two of
    // them leave 0.46 s and a third leaves 0.44 s.
    run(*quick, 0.04f, 0.02f);
    EXPECT_LT(quick->impulse().y, 0.0f) << "0.46 s left";
    run(*quick, 0.02f, 0.02f);
    EXPECT_EQ(quick->impulse().y, 0.0f) << "0.44 s left";
}

// A computer fish that records the stuns and touches it gets.
class TouchedFish : public StripFish {
public:
    // The stun is recorded and then passed on to the real one, so the fish still changes state and
    // the form under test sees normal behaviour.
    void stun(float seconds, FishBase* stunner, bool showEffect) override
    {
        stuns.push_back(seconds);
        StripFish::stun(seconds, stunner, showEffect);
    }
    // Touches are counted and not passed on, so a touch handed over by the player has no further
    // effect on either fish.
    void collide(FishBase*) override { ++touches; }
    void setCanBeStunned(bool on) { m_canBeStunned = on; }
    const Vec2& impulse() const { return m_impulse; }
    std::vector<float> stuns;
    int touches = 0;
};

TEST(Lion, ItsHitPushesAndStunsFor3Point3SecondsOrPassesTheTouchOn)
{
    FormStage s;
    auto lion = s.make<LionPlayer>();
    auto stunnable = s.fish<TouchedFish>(0.2f, 300.0f, 150.0f);
    auto hardy = s.fish<TouchedFish>(0.2f, 340.0f, 150.0f);
    hardy->setCanBeStunned(false);
    // Collision is switched on by hand for this fish, since it is the one that has to receive the
    // touch itself.
    hardy->setCanCollide(true);
    lion->startSpecial();
    // By 0.4 s the kick has been cleared and 0.1 s of the leap is left, so the velocity set next
    // is the one the hit works with.
    run(*lion, 0.4f);
    lion->setVelocity(Vec2(-100.0f, -100.0f));
    lion->collide(stunnable.get());
    EXPECT_EQ(stunnable->stuns, std::vector<float> { 3.3f });
    // The push is uneven: 0.09 of the lion's speed across and 0.3 of it upward, so (-100, -100)
    // becomes (-9, -30).
    EXPECT_FLOAT_EQ(stunnable->getVelocity().x, -9.0f) << "0.09 of the lion's speed across";
    EXPECT_FLOAT_EQ(stunnable->getVelocity().y, -30.0f);
    EXPECT_EQ(stunnable->touches, 0);

    lion->endSpecial();
    lion->setCooldown(-1.0f);
    run(*lion, 0.05f);
    lion->startSpecial();
    // Together with the frame above, 0.45 s have passed since the first hit. That is more than the
    // 0.4 s between stuns, so it is the fish's own flag that prevents this one.
    run(*lion, 0.4f);
    lion->setVelocity(Vec2(0.0f, -100.0f));
    lion->collide(hardy.get());
    EXPECT_TRUE(hardy->stuns.empty());
    EXPECT_EQ(hardy->touches, 1) << "the touch goes on to a fish that cannot be stunned";
    // Still a single entry from the first fish: a touch that is merely passed on earns no score.
    EXPECT_EQ(s.stage.scoreSplats, std::vector<float> { 5.0f });
}

TEST(Lion, StunsOneFishPer0Point4SecondsAndOnlyWhileNotFalling)
{
    FormStage s;
    auto lion = s.make<LionPlayer>();
    auto first = s.fish(0.2f, 300.0f, 150.0f);
    auto second = s.fish(0.2f, 340.0f, 150.0f);
    lion->startSpecial();
    lion->setVelocity(Vec2(0.0f, -100.0f));
    lion->collide(first.get());
    EXPECT_EQ(first->state(), AIFishState::Stunned);
    EXPECT_EQ(s.stage.scoreSplats, std::vector<float> { 5.0f });
    // The bounce leaves at maxSpeedX even when it is vertical. The lion hit while moving straight
    // up, so the whole speed turns into downward y.
    EXPECT_NEAR(lion->getVelocity().y, lion->maxSpeedX(), 1e-3f) << "bounced straight back down";
    // The push is 0.3 x -100 = -30, taken from the lion's velocity before the bounce reversed it.
    EXPECT_FLOAT_EQ(first->getVelocity().y, -30.0f) << "pushed by 0.3 of the lion's speed";
    lion->setVelocity(Vec2(0.0f, -100.0f));
    lion->collide(second.get());
    EXPECT_NE(second->state(), AIFishState::Stunned) << "within 0.4 s";

    // Waiting 0.4 s reopens the stun while 0.1 s of the 0.5 s leap is still left. The two touches
    // that follow then differ in the sign of the vertical speed alone: 50 is falling, -50 is
    // rising.
    run(*lion, 0.4f);
    lion->startSpecial();
    lion->setVelocity(Vec2(0.0f, 50.0f));
    lion->collide(second.get());
    EXPECT_NE(second->state(), AIFishState::Stunned) << "falling onto it";
    lion->setVelocity(Vec2(0.0f, -50.0f));
    lion->collide(second.get());
    EXPECT_EQ(second->state(), AIFishState::Stunned);
}

TEST(Lion, LeavingTheLeapByABiteOrADeathDropsTheKickAndTheTouch)
{
    for (bool bitten : { true, false }) {
        SCOPED_TRACE(bitten);
        FormStage s;
        auto lion = s.make<LionPlayer>();
        auto shark = s.fish(5.0f, 400.0f, 200.0f);
        // No frame runs before the bite or the death, so the kick is still at full strength and
        // must be dropped by leaving the state, not by the timer.
        lion->startSpecial();
        if (bitten)
            lion->startEaten(shark.get(), 0.2f);
        else
            lion->die();
        EXPECT_FALSE(lion->collides());
        EXPECT_EQ(lion->impulse().y, 0.0f);
    }
}

// ---- John dory ---------------------------------------------------------

TEST(JohnDory, NeedsAThirdOfACharge0Point3ToSuckAndSucksUntilItRunsOut)
{
    FormStage s;
    auto dory = s.make<JohnDoryPlayer>();
    EXPECT_EQ(dory->getSpecialMeter(), 1.0f);
    // Just under the limit the request is dropped altogether, without the pending flag a blocked
    // angler would keep. Otherwise the suck would start by itself once the charge had refilled.
    dory->setSuckCharge(0.29f);
    dory->startSpecial();
    EXPECT_EQ(dory->getState(), PlayerFishState::Swim);
    EXPECT_FALSE(dory->isSpecialPending());

    dory->setSuckCharge(0.3f);
    dory->startSpecial();
    EXPECT_EQ(dory->getState(), PlayerFishState::Special);
    EXPECT_TRUE(dory->suckFxRL()->isRunning()) << "facing left";
    EXPECT_FALSE(dory->suckFxLR()->isRunning());
    EXPECT_EQ(dory->suckPhase(), SuckPhase::opening);
    run(*dory, 0.25f);
    EXPECT_EQ(dory->suckPhase(), SuckPhase::sucking) << "after the opening frames";
    // The runs total 0.6 s, enough for both the opening and the 0.3 of charge. With the charge
    // gone the mouth starts to close by itself, and the effect stops then and not at the end of
    // the special.
    run(*dory, 0.35f);
    EXPECT_EQ(dory->suckPhase(), SuckPhase::closing) << "0.3 of charge used up";
    EXPECT_FALSE(dory->suckFxRL()->isRunning());
    run(*dory, 0.5f);
    EXPECT_EQ(dory->getState(), PlayerFishState::Swim);
    EXPECT_EQ(dory->suckPhase(), SuckPhase::done);
}

TEST(JohnDory, SwallowsTheSmallFishInTheZoneAndOnlyPullsTheBigOnes)
{
    // The fish wander by random draws: seeded here, so that the draws
    // earlier tests left do not decide how the big one moves.
    host::srand(1);
    FormStage s;
    auto dory = s.make<JohnDoryPlayer>();
    const Vec2 head = dory->getHeadPoint();
    auto small = s.fish(0.2f, head.x - 60.0f, head.y);
    auto big = s.fish(3.0f, head.x - 100.0f, head.y);
    auto behind = s.fish(0.2f, head.x + 200.0f, head.y);
    dory->startSpecial();
    // The whole stage is stepped here, since the small fish has to be drawn to the mouth and meet
    // it in the collision loop. A run of the player alone would leave it where it is.
    s.frames(0.3f);
    ASSERT_EQ(dory->suckPhase(), SuckPhase::sucking);
    EXPECT_TRUE(small->isBeingEaten());
    EXPECT_EQ(dory->getComboCount(), 1);
    // A fish that is being swallowed is not on the sucked list; what remains there is the one too
    // big to eat.
    ASSERT_EQ(dory->suckedFish().size(), 1u);
    EXPECT_EQ(dory->suckedFish()[0], big.get());
    EXPECT_GT(big->getVelocity().x, 0.0f) << "pulled toward the mouth";
    EXPECT_FALSE(behind->isBeingSucked());

    // Ending the special starts the closing of the mouth. The small fish leaves play during the
    // second that follows, while the big one is let go unharmed.
    dory->endSpecial();
    s.frames(1.0f);
    EXPECT_FALSE(small->isInPlay()) << "swallowed when the mouth closed";
    EXPECT_TRUE(big->isInPlay());
    EXPECT_FALSE(big->isBeingSucked());
    EXPECT_TRUE(dory->suckedFish().empty());
}

TEST(JohnDory, TheZoneReaches150PixelsAheadOfTheHeadAnd60AboveAndBelowIt)
{
    struct Case {
        bool right; // facing
        float left, top; // of the big fish's 40 x 26 rectangle, from the head point
        bool pulled;
    };
    // The pull depends on the fish's rectangle overlapping the zone, not on its centre. Facing
    // left the zone spans x from -150 to 0: a left edge at -185 puts the right edge at -145,
    // inside, while -191 puts it at -151, one pixel out. Vertically, a top at -85 puts the bottom
    // at -59, just inside the 60 pixels.
    const Case cases[] = {
        { false, -185.0f, -13.0f, true },
        { false, -191.0f, -13.0f, false },
        { false, -20.0f, 55.0f, true },
        { false, -20.0f, 61.0f, false },
        { false, -20.0f, -85.0f, true },
        { false, 5.0f, -13.0f, false },
        { true, 5.0f, -13.0f, true },
        { true, 145.0f, -13.0f, true },
        { true, 151.0f, -13.0f, false },
        { true, -45.0f, -13.0f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right " : "left ") << c.left << ", " << c.top);
        FormStage s;
        auto dory = s.make<JohnDoryPlayer>();
        if (c.right) {
            dory->setScale(-1.0f, 1.0f);
            dory->setPosition(dory->getPosition());
        }
        const Vec2 head = dory->getHeadPoint();
        auto big = s.fish<TouchedFish>(3.0f, 0.0f, 0.0f);
        const Rect& r = big->getCollisionRect().getRect();
        // A fish's position is not the corner of its rectangle, so the fish is shifted by the gap
        // between where that corner lies and where the case wants it.
        big->setPosition(big->getX() + head.x + c.left - r.left, big->getY() + head.y + c.top - r.top);
        dory->startSpecial();
        EXPECT_EQ(dory->suckFxLR()->isRunning(), c.right);
        EXPECT_EQ(dory->suckFxRL()->isRunning(), !c.right);
        // Calling the suck step directly skips the opening phase and lets no time pass, so the
        // fish cannot drift across an edge that is one pixel away.
        dory->updateSuck();
        EXPECT_EQ(big->isBeingSucked(), c.pulled);
        if (!c.pulled)
            continue;
        // 25 px/s toward the head.
        Vec2 toward(head.x - big->getHeadPoint().x, head.y - big->getHeadPoint().y);
        toward.normalize();
        // The pull is an impulse of fixed length 25 along the line between the two head points. It
        // does not grow or weaken with distance.
        EXPECT_NEAR(big->impulse().x, 25.0f * toward.x, 1e-3f);
        EXPECT_NEAR(big->impulse().y, 25.0f * toward.y, 1e-3f);
        // Out of the zone it goes free.
        big->setPosition(big->getX() + (c.right ? 400.0f : -400.0f), big->getY());
        dory->updateSuck();
        EXPECT_FALSE(big->isBeingSucked());
        EXPECT_EQ(big->impulse().x, 0.0f);
    }
}

TEST(JohnDory, WithoutAnEatStripItHasNoSuck)
{
    FormStage s;
    // The second flag leaves out the eat strip. The request is refused outright and not kept, as
    // no later frame could fulfil it.
    auto dory = s.make<JohnDoryPlayer>({ true, false, true });
    dory->startSpecial();
    EXPECT_EQ(dory->getState(), PlayerFishState::Swim);
    EXPECT_FALSE(dory->isSpecialPending());
}

TEST(JohnDory, ABiteOrADeathMidSuckLetsThePulledFishGo)
{
    for (bool bitten : { true, false }) {
        SCOPED_TRACE(bitten);
        FormStage s;
        auto dory = s.make<JohnDoryPlayer>();
        const Vec2 head = dory->getHeadPoint();
        auto big = s.fish(3.0f, head.x - 100.0f, head.y);
        auto shark = s.fish(5.0f, head.x + 100.0f, head.y);
        dory->startSpecial();
        run(*dory, 0.3f);
        ASSERT_TRUE(big->isBeingSucked());
        if (bitten)
            dory->startEaten(shark.get(), 0.2f);
        else
            dory->die();
        EXPECT_FALSE(big->isBeingSucked());
        EXPECT_TRUE(dory->suckedFish().empty());
        // An interrupted suck goes straight to done, skipping the closing phase that endSpecial
        // and an empty charge lead to.
        EXPECT_EQ(dory->suckPhase(), SuckPhase::done);
        EXPECT_FALSE(dory->suckFxRL()->isRunning());
    }
}

TEST(JohnDory, TheRightButtonSucksAndTheChargeRefillsIn4Point8Seconds)
{
    FormStage s;
    auto dory = s.make<JohnDoryPlayer>();
    dory->onRightButtonDown();
    EXPECT_EQ(dory->getState(), PlayerFishState::Special);
    dory->onLeftButtonUp();
    EXPECT_EQ(dory->suckPhase(), SuckPhase::closing) << "the release closes the mouth";
    // The mouth is given time to close before the charge is set, so that the 2.4 s measured below
    // are pure refilling: 2.4 / 4.8 = 0.5.
    run(*dory, 0.6f);
    dory->setSuckCharge(0.0f);
    EXPECT_EQ(dory->getSpecialMeter(), 0.0f);
    run(*dory, 2.4f);
    EXPECT_NEAR(dory->getSpecialMeter(), 0.5f, 0.02f);
}

// ---- Puffer ------------------------------------------------------------

TEST(Puffer, PuffsHoldsFor1Point5SecondsAndDeflatesIntoACooldownThatRunsTwiceAsFast)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    CollisionRect body;
    // A body 32 high (10 to 42) set by hand gives the growth below a known base.
    body.set(10.0f, 10.0f, 70.0f, 42.0f);
    puffer->setCollisionRect(body);
    puffer->startSpecial();
    EXPECT_EQ(puffer->getState(), PlayerFishState::Special);
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::inflating);
    EXPECT_EQ(puffer->getSpecialMeter(), 1.0f);
    EXPECT_EQ(puffer->animSelector()->selected(), puffer->puffAnim());
    // Eight frames at 22 a second take about 0.36 s, so 0.4 s reaches the hold with little of its
    // 1.5 s spent.
    run(*puffer, 0.4f);
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::holding) << "8 frames at 22 a second";
    EXPECT_NEAR(puffer->getSpecialMeter(), 1.0f, 0.05f);
    // The growth uses the frame index over the frame count. The last of 8 frames has index 7, so
    // the factor is 1 + 0.75 x 7 / 8 = 1.65625 and the height is 53, not the full 1.75 times.
    EXPECT_NEAR(puffer->getCollisionRect().getRect().height(), 32.0f * (1.0f + 0.75f * 7.0f / 8.0f), 1e-3f)
        << "grown in height with the frame";
    run(*puffer, 1.55f);
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::deflating);
    run(*puffer, 0.4f);
    EXPECT_EQ(puffer->getState(), PlayerFishState::Swim);
    // The rectangle must return to its base height; a remainder would add up from puff to puff.
    EXPECT_NEAR(puffer->getCollisionRect().getRect().height(), 32.0f, 1e-3f);
    const float meter = puffer->getSpecialMeter();
    EXPECT_LT(meter, 0.1f);
    run(*puffer, 0.75f);
    // The cooldown is 3 s long and counts down at double speed, so 0.75 s takes off 1.5 s, half of
    // the meter.
    EXPECT_NEAR(puffer->getSpecialMeter(), meter + 0.5f, 1e-4f) << "half of 3 s in 0.75 s";
}

TEST(Puffer, WithAnEmptyPuffStripItHoldsAtOnceAndKeepsItsRectangle)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>({ true, true, true, false });
    ASSERT_EQ(puffer->puffAnim(), nullptr);
    const float height = puffer->getCollisionRect().getRect().height();
    puffer->startSpecial();
    // The strip is created by the first puff, even when it finds no images. Before that the
    // pointer is null, so callers must not read it earlier.
    ASSERT_NE(puffer->puffAnim(), nullptr);
    EXPECT_EQ(puffer->puffAnim()->frameCount(), 0);
    run(*puffer, 0.05f);
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::holding) << "an empty strip is at its last frame";
    EXPECT_EQ(puffer->getCollisionRect().getRect().height(), height);
    run(*puffer, 1.55f);
    // The first run ends the hold, and one more frame finishes the deflation, which has no frames
    // to play back.
    run(*puffer, 0.05f);
    EXPECT_EQ(puffer->getState(), PlayerFishState::Swim);
}

TEST(Puffer, WithoutAFileRectangleThePuffGrowsFromTheStripsOne)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    // No rectangle is set here, so the base height is whatever the strip supplied. It is read
    // before the puff because the puff changes it.
    const float height = puffer->getCollisionRect().getRect().height();
    ASSERT_GT(height, 0.0f);
    puffer->startSpecial();
    run(*puffer, 0.4f);
    EXPECT_NEAR(puffer->getCollisionRect().getRect().height(), height * (1.0f + 0.75f * 7.0f / 8.0f), 1e-3f);
}

TEST(Puffer, ScoresOneBounceIn0Point5SecondsButStunsOnEveryTouch)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    auto fish = s.fish(0.2f, 360.0f, 200.0f);
    puffer->startSpecial();
    puffer->collide(fish.get());
    EXPECT_EQ(fish->state(), AIFishState::Stunned);
    // The fish is to the right, so the puffer is thrown left at 0.7 of its top speed and the fish
    // right at 0.42 of it, which is 0.6 of the puffer's own rebound.
    EXPECT_NEAR(puffer->getVelocity().x, -0.7f * puffer->maxSpeedX(), 1e-2f);
    EXPECT_NEAR(fish->getVelocity().x, 0.42f * puffer->maxSpeedX(), 1e-2f);
    run(*puffer, 0.4f);
    fish->stun(0.0f, nullptr, false);
    puffer->collide(fish.get());
    EXPECT_EQ(fish->state(), AIFishState::Stunned);
    // Two touches 0.4 s apart stun twice but leave one score entry, as the second falls inside the
    // 0.5 s limit.
    EXPECT_EQ(s.stage.scoreSplats, std::vector<float> { 5.0f });
    EXPECT_EQ(s.game.soundNames().back(), "pufferBounce");
}

TEST(Puffer, PuffsFacingItsWayAt22FramesASecondSteersAtATenthAndStunsFor3Seconds)
{
    struct Case {
        float vx;
        bool right;
    };
    const Case cases[] = { { -50.0f, false }, { 50.0f, true }, { 0.0f, true } }; // from rest it faces right
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        FormStage s;
        auto puffer = s.make<PlayerPuffer>();
        puffer->setVelocity(Vec2(c.vx, 0.0f));
        puffer->startSpecial();
        EXPECT_EQ(puffer->isFacingRight(), c.right);
    }

    HandCursor hand;
    host::Cursor* previous = host::services().cursor;
    host::services().cursor = &hand;
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    puffer->startSpecial();
    hand.at.x += 180;
    // One frame of 0.046 s is just longer than 1 / 22 s, about 0.0455, so the strip advances by
    // exactly one frame.
    run(*puffer, 0.046f, 0.046f);
    EXPECT_EQ(puffer->puffAnim()->currentFrame(), 1) << "22 frames a second";
    EXPECT_FLOAT_EQ(puffer->steerOffset().x, 1.0f) << "a tenth of 180 / 18";
    // The fake cursor is a local of this test, so the service must stop pointing at it before the
    // test returns.
    host::services().cursor = previous;

    auto touched = s.fish<TouchedFish>(0.2f, 360.0f, 200.0f);
    puffer->collide(touched.get());
    EXPECT_EQ(touched->stuns, std::vector<float> { 3.0f });
}

TEST(Puffer, PuffedItBouncesOffTheLeftAndTopEdgesAndCannotBeEaten)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    auto shark = s.fish(5.0f, 400.0f, 200.0f);
    puffer->startSpecial();
    EXPECT_FALSE(puffer->isEdibleBy(shark.get()));
    EXPECT_FALSE(puffer->canEat(shark.get()));
    // Subtracting the head point and adding 40 puts the head, not the fish's centre, 40 pixels
    // from the left edge.
    puffer->setPosition(puffer->getX() - puffer->getHeadPoint().x + 40.0f, puffer->getY());
    float lowest = 1000.0f;
    for (int frame = 0; frame < 20 && puffer->getVelocity().x <= 0.0f; ++frame) {
        // The speed is set anew each frame so that drag cannot slow the approach: 150 x 0.02 = 3
        // pixels a frame. The 35 pixels to the edge take about 12 frames, within the 20 allowed,
        // and the loop stops once the bounce has turned the speed around.
        puffer->setVelocity(Vec2(-150.0f, 0.0f));
        run(*puffer, 0.02f);
        lowest = std::min(lowest, puffer->getHeadPoint().x);
    }
    EXPECT_GT(puffer->getVelocity().x, 0.0f);
    EXPECT_LT(lowest, 5.0f);
    EXPECT_GT(lowest, -4.0f) << "turned in the frame after its head passed x = 5";

    // The top edge is 10 pixels in.
    puffer->setPosition(puffer->getX(), puffer->getY() - puffer->getHeadPoint().y + 40.0f);
    lowest = 1000.0f;
    for (int frame = 0; frame < 20 && puffer->getVelocity().y <= 0.0f; ++frame) {
        puffer->setVelocity(Vec2(0.0f, -150.0f));
        run(*puffer, 0.02f);
        lowest = std::min(lowest, puffer->getHeadPoint().y);
    }
    EXPECT_GT(puffer->getVelocity().y, 0.0f);
    EXPECT_LT(lowest, 10.0f);
    // The head may pass the line by little more than one 3 pixel step, hence 6.9 for an edge at
    // 10.
    EXPECT_GT(lowest, 6.9f) << "turned in the frame after its head passed y = 10";
}

// The swallow the puff starts with may take a fury bubble: the fury runs and
// ends as it would have, letting the fish it froze go, and no puff starts.
TEST(Puffer, AFuryItSwallowsAsItPuffsRunsInsteadAndFreesTheFishAtItsEnd)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    auto big = s.fish(5.0f, 400.0f, 200.0f);
    auto bubble = s.fish(0.1f, 100.0f, 100.0f);
    // An ordinary small fish is given the bubble's class name, and that name is what makes the
    // swallow start a fury.
    bubble->setClassName("BonusBubbleQuillopFury");
    const Float2 start = puffer->getPosition();
    // The victim is queued directly, so that startSpecial itself does the swallowing and the fury
    // comes up in the middle of starting the puff.
    puffer->queueVictim(bubble.get());
    puffer->startSpecial();
    EXPECT_EQ(puffer->getState(), PlayerFishState::Fury);
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::none);
    EXPECT_EQ(big->state(), AIFishState::Frozen);
    puffer->setPosition(start.x + 200.0f, start.y + 60.0f);
    run(*puffer, 0.05f);
    run(*puffer, 0.5f);
    EXPECT_EQ(puffer->getState(), PlayerFishState::Swim);
    EXPECT_NE(big->state(), AIFishState::Frozen) << "unfrozen at the fury's end";
}

// A swallow that completes a size level as the puff starts grows the puffer
// instead of puffing: it is drawn at the new level's scale once the growth
// ends, and its next puff is as large.
TEST(Puffer, AGrowthItSwallowsAsItPuffsRunsInsteadAndDrawsItAtTheNewScale)
{
    FormStage s;
    auto puffer = s.make<PlayerPuffer>();
    // The new level has display scale 1.5 and asks for 100 of food, which the prey below supplies
    // exactly in one swallow.
    puffer->addSizeLevel(1.0f, 1.5f, 100);
    auto prey = s.fish(0.1f, 100.0f, 100.0f);
    prey->setFoodValue(100.0f);
    puffer->queueVictim(prey.get());
    puffer->startSpecial();
    EXPECT_EQ(puffer->getState(), PlayerFishState::Grow);
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::none);
    run(*puffer, 0.3f);
    EXPECT_EQ(puffer->getState(), PlayerFishState::Swim);
    // The sign of the x scale holds the facing, so its size is compared without it.
    EXPECT_FLOAT_EQ(std::fabs(puffer->getScale().x), 1.5f);
    EXPECT_FLOAT_EQ(puffer->getScale().y, 1.5f);
    puffer->startSpecial();
    EXPECT_EQ(puffer->puffPhase(), PlayerPuffPhase::inflating);
    EXPECT_FLOAT_EQ(puffer->getScale().y, 1.5f);
}

// ---- Where the effects start --------------------------------------------

TEST(PlayerEffects, EachStartsWhereItBelongsOnTheFishOrTheStage)
{
    using Dory = Posed<JohnDoryPlayer>;
    // An effect attached to the fish is placed relative to it, one on the stage in stage
    // coordinates, so each case works out the point in the terms of its own parent.
    struct Placed {
        SceneObject* effect;
        Vec2 at; // in its parent's coordinates
        bool checkAt;
        float scale; // both axes; 0 for not checked
    };
    // The player at display scale 0.5 facing left: what keeps its own size
    // is scaled by 1 / 0.5.
    struct Case {
        const char* what;
        std::function<Placed(Dory&, FormStage&)> act;
    };
    // The positions are computed from the live fish after its effect has started, because the act
    // itself may move the fish or change its bounds.
    const Case cases[] = {
        { "the eat sparkle at the head",
            [](Dory& p, FormStage& s) {
                auto prey = s.fish(0.1f, 100.0f, 100.0f);
                p.queueVictim(prey.get());
                p.eatFishFinish();
                return Placed { p.eatFishEffect(), p.getHeadPoint(), true, 0.0f };
            } },
        { "the shield's burst at the orb",
            [](Dory& p, FormStage&) {
                p.addShield();
                run(p, 0.05f);
                // The orb sits at the fish's x but at the height of its head. The point is taken
                // before the shield is lost, since that is when the burst starts.
                const Vec2 orb(p.getX(), p.getHeadPoint().y);
                p.loseShield();
                return Placed { p.eatBonusEffect(), orb, true, 0.0f };
            } },
        { "the spawn trail",
            [](Dory& p, FormStage&) {
                p.respawn();
                return Placed { p.spawnEffect(), Vec2(), false, 2.0f };
            } },
        { "the dash trail at the tail",
            [](Dory& p, FormStage&) {
                p.dash();
                const Vec2 tail = p.getTailPoint();
                return Placed { p.dashEffect(),
                    Vec2(tail.x - p.getX(), tail.y - (p.getY() - p.getBounds().height() / 2.0f)), true,
                    0.0f };
            } },
        { "the stun effect at half the body",
            [](Dory& p, FormStage&) {
                p.stun(1.0f, nullptr, true);
                const float half = std::fabs(p.getTailPoint().x - p.getHeadPoint().x) / 2.0f;
                return Placed { p.stunEffect(), Vec2(half, 0.0f), true, 2.0f };
            } },
        { "the stun stars",
            [](Dory& p, FormStage&) {
                p.stun(1.0f, nullptr, true);
                return Placed { p.stunStars(), Vec2(-12.0f, 0.0f), true, 2.0f };
            } },
        { "the suck to the left beyond the head",
            [](Dory& p, FormStage&) {
                // No suck is started in this case or the next: one ordinary update is enough to
                // place the effects for both directions, with the 10 pixel offset mirrored between
                // them.
                run(p, 0.05f);
                const Vec2 head = p.getHeadPoint();
                return Placed { p.suckFxRL(), Vec2(head.x - p.getX() + 10.0f, head.y - p.getY()), true,
                    2.0f };
            } },
        { "the suck to the right beyond the head",
            [](Dory& p, FormStage&) {
                run(p, 0.05f);
                const Vec2 head = p.getHeadPoint();
                return Placed { p.suckFxLR(), Vec2(head.x - p.getX() - 10.0f, head.y - p.getY()), true,
                    2.0f };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormStage s;
        auto dory = s.make<JohnDoryPlayer>();
        dory->setLevelScale(0.5f);
        // A level's scale is taken up at a respawn, so the fish is respawned after the change and
        // then posed again as make left it, since the respawn undoes that pose.
        dory->respawn();
        dory->pose(PlayerFishState::Swim);
        dory->clearImpulse();
        dory->setPosition(300.0f, 200.0f);
        const Placed placed = c.act(*dory, s);
        ASSERT_NE(placed.effect, nullptr);
        if (placed.checkAt) {
            EXPECT_NEAR(placed.effect->getX(), placed.at.x, 1e-3f);
            EXPECT_NEAR(placed.effect->getY(), placed.at.y, 1e-3f);
        }
        if (placed.scale != 0.0f) {
            EXPECT_FLOAT_EQ(placed.effect->getScale().x, placed.scale);
            EXPECT_FLOAT_EQ(placed.effect->getScale().y, placed.scale);
        }
    }

    // A death stops the dash trail.
    FormStage s;
    auto player = s.make<PlayerFish>();
    player->dash();
    ASSERT_TRUE(player->dashEffect()->isRunning());
    player->die();
    EXPECT_FALSE(player->dashEffect()->isRunning());
}

} // namespace
