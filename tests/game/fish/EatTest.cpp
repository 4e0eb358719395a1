// How one fish eats another: who may bite, the lunge and the eat strip, the
// unsafe frames of a turn, the victim's slide into the mouth, and what is
// swallowed when.
#include "Pond.h"

#include "game/fish/School.h"

#include <gtest/gtest.h>

namespace {

// Checks a bite from the question of who may be eaten to the moment the victim leaves play.
// eatFish puts the victim on the eater's list, starts its swallow and switches the eater to its
// eat strip; the eater's later animation updates take the victim out of play, while the victim's
// own updates move and shrink it. The two sides run apart, so a test can drive one and leave the
// other still. Many updates use a step of 0 seconds, which lets a test set a strip frame by hand
// and have exactly that frame judged.
const StripCounts eaterStrips { 8, 7, 8, 0 };
// The third count is the length of the eat strip. At 0 there is no strip to wait for, and eatFish
// finishes the bite within the call.
const StripCounts noEatStrip { 8, 0, 0, 0 };

} // namespace

TEST(FishEat, OnlyAStrictlySmallerFishInPlayAndNotBeingEatenIsEdible)
{
    struct Case {
        const char* what;
        float victimSize;
        bool outOfPlay, beingEaten;
        bool edible;
    };
    // The eater has size 0.5 throughout. A victim of 0.5 is refused in both directions, so two
    // equal fish cannot eat each other.
    const Case cases[] = {
        { "smaller", 0.4f, false, false, true },
        { "the same size", 0.5f, false, false, false },
        { "bigger", 0.6f, false, false, false },
        { "out of play", 0.4f, true, false, false },
        { "already being eaten", 0.4f, false, true, false },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
        auto victim = pond.add(40, 26, eaterStrips, c.victimSize, 100, 50);
        if (c.outOfPlay)
            victim->TakeOutOfPlay();
        if (c.beingEaten)
            victim->startEaten(eater.get(), 0.2f);
        EXPECT_EQ(victim->isEdibleBy(eater.get()), c.edible) << c.what;
        // The reverse question is asked only where both fish are in play and free, so that size
        // alone decides it.
        if (!c.outOfPlay && !c.beingEaten) {
            EXPECT_EQ(eater->isEdibleBy(victim.get()), c.victimSize > 0.5f) << c.what << ", the other way";
        }
    }
}

TEST(FishEat, AComputerFishBitesOnlyInPlayVisibleNotTurningAndNotStunnedOrLured)
{
    struct Case {
        const char* what;
        // Brings the fish into the state of the case just before canEat is asked. The lambdas
        // capture nothing, so they convert to plain function pointers.
        void (*set)(StripFish& fish, FishBase& other);
        bool canEat;
    };
    const Case cases[] = {
        { "swimming", [](StripFish&, FishBase&) {}, true },
        { "out of play", [](StripFish& f, FishBase&) { f.TakeOutOfPlay(); }, false },
        { "hidden", [](StripFish& f, FishBase&) { f.setVisible(false); }, false },
        { "turning",
            [](StripFish& f, FishBase&) {
                // A new fish faces left, so a velocity to the right makes the next animation
                // update start a turn. The step of 0 leaves it at its beginning.
                f.setVelocity(Vec2(20, 0));
                UpdateContext context = frameOf(0.0f);
                f.updateAnimState(context);
            },
            false },
        { "stunned", [](StripFish& f, FishBase&) { f.stun(1.0f, nullptr, false); }, false },
        { "lured", [](StripFish& f, FishBase& o) { f.lure(&o, Vec2()); }, false },
        { "recovering from a lure",
            [](StripFish& f, FishBase& o) {
                f.lure(&o, Vec2());
                // Letting go of the lure is not enough to bite again: the fish first goes through
                // a recovery, in which it still refuses.
                f.releaseLure();
            },
            false },
        { "frozen", [](StripFish& f, FishBase&) { f.freeze(); }, true },
        // Quirk: a fish being eaten still bites
        { "being eaten", [](StripFish& f, FishBase& o) { f.startEaten(&o, 0.2f); }, true },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto fish = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
        auto other = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
        c.set(*fish, *other);
        EXPECT_EQ(fish->canEat(other.get()), c.canEat) << c.what;
    }
}

TEST(FishEat, WithoutAnEatStripTheVictimIsSwallowedAtOnce)
{
    Pond pond;
    auto eater = pond.add(140, 84, noEatStrip, 0.5f, 300, 200);
    auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    eater->eatFish(victim.get());
    EXPECT_FALSE(victim->isInPlay());
    EXPECT_FALSE(victim->isBeingEaten());
    // The swallow is already over when eatFish returns: the victim has left BeingEaten and stands
    // in Enter again, and the eater never left its swim strip.
    EXPECT_EQ(victim->state(), AIFishState::Enter);
    EXPECT_EQ(eater->animState(), FishAnimState::swim);
    EXPECT_TRUE(eater->victims().empty());
}

TEST(FishEat, ABiteStartsTheLungeAndTheVictimsSwallow)
{
    Pond pond;
    auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
    auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    eater->setDesiredVelocity(Vec2(-30, 10));
    eater->eatFish(victim.get());

    EXPECT_EQ(victim->state(), AIFishState::BeingEaten);
    EXPECT_TRUE(victim->isBeingEaten());
    EXPECT_EQ(victim->eater(), eater.get());
    EXPECT_EQ(victim->stateTimer(), 99999.0f);
    EXPECT_EQ(victim->moveTimer(), 99999.0f);
    EXPECT_EQ(eater->victims(), (std::vector<FishBase*> { victim.get() }));
    EXPECT_EQ(eater->animState(), FishAnimState::eat);
    EXPECT_EQ(eater->animSelector()->selectedIndex(), 2);
    EXPECT_EQ(eater->eatStrip()->frameRate(), 15.0f);
    // The strip must run out rather than loop, because its stop is what ends the eat state and
    // swallows the victims of a strip too short to reach the eat frame.
    EXPECT_FALSE(eater->eatStrip()->isLooping());
    // The bite itself takes the desired x from -30 to -60. The full lunge speed of -200 comes only
    // with the eater's next update.
    EXPECT_EQ(eater->desiredVelocity().x, -60.0f);

    // The lunge: full eat speed toward the facing, whatever was desired.
    UpdateContext context = frameOf(0.01f);
    eater->update(context);
    EXPECT_EQ(eater->desiredVelocity().x, -200.0f);
    EXPECT_EQ(eater->reactionTimer(), 0.1f) << "no reaction timer while eating";
}

TEST(FishEat, VictimsAreSwallowedAtTheEatFrameOrWhenAShorterStripEnds)
{
    struct Case {
        int frames;
        int frameBefore;
        bool stopBefore;
        int frameAt;
        bool stopAt;
    };
    // The eat frame is 5. A strip of 8 frames swallows there and plays on, so the eater is still
    // in its eat state. A strip of 4 has only frames 0 to 3 and never gets to 5, so the victim
    // stays in play on frame 3 until the strip has stopped, and the eater then returns to
    // swimming.
    const Case cases[] = {
        { 8, 4, false, 5, false }, // frame 5 of 8
        { 4, 3, false, 3, true }, // 4 frames, eat frame 5: at the strip's end
    };
    for (const Case& c : cases) {
        Pond pond;
        auto eater = pond.add(140, 84, { 8, 0, c.frames, 0 }, 0.5f, 300, 200);
        auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
        eater->eatFish(victim.get());
        // With no time passing, the update does not move the strip on, and the frame set by hand
        // is the one it judges.
        UpdateContext context = frameOf(0.0f);

        eater->eatStrip()->setFrame(c.frameBefore);
        if (c.stopBefore)
            eater->eatStrip()->stop();
        eater->updateAnimState(context);
        EXPECT_TRUE(victim->isInPlay()) << c.frames << " frames";

        eater->eatStrip()->setFrame(c.frameAt);
        if (c.stopAt)
            eater->eatStrip()->stop();
        eater->updateAnimState(context);
        EXPECT_FALSE(victim->isInPlay()) << c.frames << " frames";
        EXPECT_EQ(eater->animState(), c.stopAt ? FishAnimState::swim : FishAnimState::eat);
    }
}

TEST(FishEat, ABiteDuringATurnFollowsTheUnsafeFrames)
{
    struct Case {
        int first, last, frame;
        bool atOnce; // swallowed at once, the turn going on
        bool newFacing; // else the eat strip plays with the old facing
    };
    // Both ends of the range count as unsafe: with 2..4, frames 2 and 4 swallow at once, and frame
    // 1 plays the eat strip with the old facing, frame 5 with the new. If the range is reversed,
    // no frame lies inside it and the last value alone picks the facing: with 4..2, frames 2 and 3
    // give the new one and frame 1 the old.
    const Case cases[] = {
        { 2, 4, 2, true, false }, { 2, 4, 4, true, false }, { 2, 4, 5, false, true },
        { 2, 4, 1, false, false }, { 4, 2, 3, false, true }, // at or past last while before first
        { 4, 2, 2, false, true }, { 4, 2, 1, false, false },
        { 0, 100, 0, true, false }, // the defaults: every turn frame
    };
    for (const Case& c : cases) {
        Pond pond;
        auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
        auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
        eater->setEatUnsafeFrames(c.first, c.last);
        eater->setVelocity(Vec2(20, 0));
        UpdateContext context = frameOf(0.0f);
        eater->updateAnimState(context);
        // The turn must really have begun, or the frame set next would have no bearing on the
        // bite.
        ASSERT_EQ(eater->animState(), FishAnimState::turnRight);
        eater->turnStrip()->setFrame(c.frame);

        eater->eatFish(victim.get());
        const std::string where
            = std::to_string(c.first) + ".." + std::to_string(c.last) + " at " + std::to_string(c.frame);
        EXPECT_EQ(victim->isInPlay(), !c.atOnce) << where;
        EXPECT_EQ(eater->animState(), c.atOnce ? FishAnimState::turnRight : FishAnimState::eat) << where;
        // A bite swallowed at once leaves the facing as it was, since the turn is still going on.
        EXPECT_EQ(eater->isFacingRight(), c.newFacing) << where;
    }
}

TEST(FishEat, TheEatenSoundPlaysAtPitch1LouderForThePlayer)
{
    struct Case {
        bool byPlayer;
        std::string name;
        float volume;
    };
    const Case cases[] = {
        { false, "gulp", 0.6f },
        { true, "gulp", 1.0f },
        { false, "", 0.0f },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
        auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
        // The stored pitch of 1.5 differs from the expected 1, so a sound played at the stored
        // pitch would be noticed.
        victim->setSound(c.name, 1.5f);
        FishBase* by = c.byPlayer ? static_cast<FishBase*>(&pond.stage.player()) : eater.get();
        // Quirk: eaten sound at pitch 1
        victim->startEaten(by, 0.2f);
        if (c.name.empty()) {
            EXPECT_TRUE(pond.game.sounds.empty());
            continue;
        }
        ASSERT_EQ(pond.game.sounds.size(), 1u);
        EXPECT_EQ(pond.game.sounds[0].name, c.name);
        EXPECT_EQ(pond.game.sounds[0].volume, c.volume);
        EXPECT_EQ(pond.game.sounds[0].pitch, 1.0f) << "not the stored 1.5";
    }
}

TEST(FishEat, TheVictimSlidesIntoTheMouthShrinkingAndVanishesInTheLastFifth)
{
    for (bool facingRight : { false, true }) {
        Pond pond;
        auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
        // The hot spot is measured from the left edge and the vertical middle of the fish: the
        // mouth's top is 200 + 84 / 2 - 5 = 237.
        eater->setHotSpot(0, -5, 10, 5); // mouth (300, 237) to (310, 247), centre (305, 242)
        eater->setPosition(300, 200);
        auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50); // centre offset (20, 13)
        // A negative x scale mirrors the fish. The shrinking must keep that sign, or the victim
        // would flip over on its way into the mouth.
        if (facingRight)
            victim->setScale(-1, 1);
        victim->startEaten(eater.get(), 0.2f);

        // Half way: from (100, 50) half the way to the mouth centre plus
        // half the centre offset, (315, 248.5).
        UpdateContext context = frameOf(0.1f);
        victim->update(context);
        // The target is 215 to the right and 198.5 below the start, so half the way gives 100 +
        // 107.5 = 207.5 and 50 + 99.25 = 149.25.
        EXPECT_EQ(victim->getX(), 207.5f);
        EXPECT_EQ(victim->getY(), 149.25f);
        EXPECT_EQ(victim->getScale().x, facingRight ? -0.5f : 0.5f);
        EXPECT_EQ(victim->getScale().y, 0.5f);

        // Now 0.17 of the 0.2 s have passed. The 0.03 left are 15 percent, less than a fifth, so
        // the scale drops to 0 instead of 0.15.
        context = frameOf(0.07f);
        victim->update(context);
        EXPECT_EQ(victim->getScale().y, 0.0f);
        EXPECT_TRUE(victim->isInPlay()) << "until the eater swallows it";
    }

    // With exactly a fifth of the time left it still shows, at a fifth of
    // its scale.
    Pond pond;
    auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
    auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    // Times of 5 and 4 s are exact as floats, so the time left is exactly a fifth. With 0.2 s,
    // rounding could put it on either side of the limit.
    victim->startEaten(eater.get(), 5.0f);
    UpdateContext context = frameOf(4.0f);
    victim->update(context);
    EXPECT_EQ(victim->getScale().y, 0.2f);
}

TEST(FishEat, AFishAmongItsOwnVictimsIsOnlyDropped)
{
    Pond pond;
    auto eater = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
    auto victim = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    eater->eatFish(victim.get());
    // The eater goes onto its own list behind the real victim. Finishing the bite must swallow the
    // one and only strike the other off, or the fish would take itself out of play.
    eater->eatFish(eater.get());
    ASSERT_EQ(eater->victims().size(), 2u);
    eater->eatFishFinish();
    EXPECT_TRUE(eater->victims().empty());
    EXPECT_FALSE(victim->isInPlay());
    EXPECT_TRUE(eater->isInPlay());
}

TEST(FishEat, AnEatenEaterSwallowsItsOwnVictimsFirst)
{
    Pond pond;
    auto middle = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
    auto small = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    middle->eatFish(small.get());
    ASSERT_TRUE(small->isInPlay());

    // Being eaten first finishes the fish's own bite, so the small one does not stay in play on
    // the list of an eater that is gone. Each counts for its own eater, and only the middle fish
    // was eaten by the player.
    EXPECT_TRUE(middle->eaten(&pond.stage.player()));
    EXPECT_FALSE(small->isInPlay());
    EXPECT_FALSE(middle->isInPlay());
    EXPECT_EQ(middle->getEatenCount(), 1);
    EXPECT_EQ(small->getEatenCount(), 0) << "the middle fish ate it, not the player";
}

TEST(FishEat, AFishBittenDuringItsOwnBiteLungesOnAtFullSizeUntilItsStripEnds)
{
    Pond pond;
    auto big = pond.add(140, 84, eaterStrips, 0.9f, 400, 200);
    auto middle = pond.add(140, 84, eaterStrips, 0.5f, 300, 200);
    auto small = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    middle->eatFish(small.get());
    // The middle fish is now in the BeingEaten state while its animation is still the eat strip.
    // Until that strip ends, its updates follow the lunge and not the slide into the big fish's
    // mouth.
    big->eatFish(middle.get());
    ASSERT_EQ(middle->state(), AIFishState::BeingEaten);

    // Quirk: a fish being eaten still bites
    // Each update reads its strip before advancing it, 15 frames a second:
    // after n steps of 0.07 s it stands at n x 1.05. Step 6 sees frame 5 and
    // swallows its own victim; step 9 finds the strip of 8 frames stopped.
    UpdateContext context = frameOf(0.07f);
    float x = middle->getX();
    int steps = 0;
    // The limit of 20 steps ends the loop if the strip should never stop. The count checked
    // afterwards then fails instead of the test hanging.
    while (middle->animState() == FishAnimState::eat && steps < 20) {
        middle->update(context);
        ++steps;
        EXPECT_EQ(middle->desiredVelocity().x, -200.0f) << "step " << steps;
        EXPECT_LT(middle->getX(), x) << "step " << steps << ": it swims on, away from the mouth";
        EXPECT_EQ(middle->getScale().y, 1.0f) << "step " << steps;
        EXPECT_EQ(small->isInPlay(), steps < 6) << "step " << steps;
        x = middle->getX();
    }
    EXPECT_EQ(steps, 9);
    EXPECT_TRUE(middle->isInPlay());

    // Then the swallow, its 0.2 s not begun during the lunge: half of them
    // shrink it to half its scale.
    context = frameOf(0.1f);
    middle->update(context);
    EXPECT_EQ(middle->getScale().y, 0.5f);
}

TEST(FishEat, ThePlayerEatingASchoolsLastLiveMemberGetsTheBonusOnce)
{
    Pond pond;
    // The stage gets the bare pointer and is the one to drop the school, which the count at the
    // end confirms. The fish are held by the vector, so they outlive it.
    School* school = new School();
    pond.stage.addSchool(school);
    std::vector<engine::RefPtr<StripFish>> members;
    for (float x : { 100.0f, 150.0f, 200.0f }) {
        members.push_back(pond.add(40, 26, eaterStrips, 0.4f, x, 50));
        school->addMember(members.back().get());
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Checked before each bite, so the bonus must still be 0 after the first and the second
        // fish and can come only with the third.
        EXPECT_EQ(pond.stage.player().schoolBonuses, 0) << i << " eaten";
        members[i]->eaten(&pond.stage.player());
    }
    EXPECT_EQ(pond.stage.player().schoolBonuses, 1);
    EXPECT_EQ(pond.stage.schoolsFreed(), 1) << "dropped with its last member";
}

TEST(FishEat, AMemberEatenByAComputerFishLeavesTheSchoolButNotItsLiveCount)
{
    Pond pond;
    auto member = pond.add(40, 26, eaterStrips, 0.4f, 100, 50);
    auto other = pond.add(40, 26, eaterStrips, 0.4f, 150, 50);
    // A predator without an eat strip finishes the bite within eatFish, so the school can be
    // checked straight away.
    auto predator = pond.add(140, 84, noEatStrip, 0.9f, 300, 200);
    School* school = new School();
    pond.stage.addSchool(school);
    school->addMember(member.get());
    school->addMember(other.get());
    predator->eatFish(member.get());
    EXPECT_EQ(school->members(), (std::vector<FishBase*> { other.get() }));
    // The member list and the live count part here: the list shrinks to one fish while the count
    // stays at 2. The eaten count stays at 0 as well, because the eater was not the player.
    EXPECT_EQ(school->liveCount(), 2);
    EXPECT_EQ(member->getEatenCount(), 0);
}
