// The computer fish's behaviour machine: its choices and their draws, sight,
// reactions, chasing, leaving, and the states others impose on it (stun,
// freeze, lure) with the drag each saves and gives back.
#include "Pond.h"
#include "support/ScriptedDraws.h"

#include "engine/core/ImageSprite.h"
#include "game/fish/FishType.h"
#include "game/fish/School.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

const StripCounts plainStrips { 8, 0, 8, 0 };

// A fish of 40 x 26 on the pond with known speeds and timer ranges.
engine::RefPtr<StripFish> addFish(
    Pond& pond, float size, float x, float y, const StripCounts& counts = plainStrips)
{
    auto fish = pond.add(40, 26, counts, size, x, y);
    // In order: the top speeds across and down, the smallest speeds, a value that the wander test
    // sets to 0 to keep the fish still, and the drag rate, which the freeze and lure tests expect
    // back as 80.
    fish->setSpeeds(100, 80, 0, 0, 500, 80);
    // In both ranges the first is for the move timer, which sets when to steer again, and the
    // second for the state timer, which sets when to choose again.
    fish->setWanderFreqs(Vec2(1, 2), Vec2(3, 4));
    fish->setChaseFreqs(Vec2(0.5f, 1), Vec2(5, 6));
    fish->setRunFreqs(Vec2(7, 8), Vec2(9, 10));
    return fish;
}

} // namespace

// Draws run from 0 to 32767 and are scaled to 0 to 10; above 8 the fish crosses. The two middle
// rows are neighbouring draws on either side of the limit. As 8 would need a draw of 26213.6, no
// draw hits it exactly.
TEST(AIFishChoice, CrossOnlyForADrawOf8Or9OutOf10)
{
    struct Case {
        int r;
        AIFishState state;
        std::vector<int> later; // the starter's draws
    };
    const Case cases[] = {
        { 0, AIFishState::Wander, { 0, 0, 0, 0 } }, // velocity x and y, move and state timers
        { 26213, AIFishState::Wander, { 0, 0, 0, 0 } }, // 7.9998
        { 26214, AIFishState::Cross, { 0, 0, 0 } }, // 8.0001: vertical speed, move and state timers
        { 32767, AIFishState::Cross, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 100);
        // One list serves both steps, because chooseBehaviour draws the choice and then goes
        // straight into the starter, which draws its own values.
        std::vector<int> draws { c.r };
        draws.insert(draws.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(scriptedDraws("chooseBehaviour", draws, [&] { fish->chooseBehaviour(); }), "");
        EXPECT_EQ(fish->state(), c.state) << c.r;
    }
}

TEST(AIFishChoice, PickVelocityTurnsBackFromFixedEdgesAndRaisesToTheSmallestSpeeds)
{
    struct Case {
        const char* what;
        float x, y; // position; the head is at (x, y + 13)
        float minX, minY;
        int rx, ry;
        Vec2 expected;
    };
    // A draw maps to a speed from minus to plus the top speed: 0 gives -100 across, 32767 gives
    // 100, and 16384 about 0.003, which the smallest speed lifts to 50. Down, 18411 gives 18411 /
    // 32767 x 160 - 80 = 9.9. The head counts for the height, so y 397 puts it at 410, past 400,
    // and y 0 puts it at 13, above 40.
    const Case cases[] = {
        { "right of 620 never heads right", 625, 200, 0, 0, 32767, 0, { -100, -80 } },
        { "heading left there stays", 625, 200, 0, 0, 0, 0, { -100, -80 } },
        { "left of 30 never heads left", 20, 200, 0, 0, 0, 32767, { 100, 80 } },
        { "below 400 never heads down", 300, 397, 0, 0, 0, 32767, { -100, -80 } },
        { "above 40 never heads up", 300, 0, 0, 0, 0, 0, { -100, 80 } },
        { "a small speed becomes the smallest", 300, 200, 50, 0, 16384, 0, { 50, -80 } },
        { "9.9 vertical becomes 0", 300, 200, 0, 0, 0, 18411, { -100, 0 } },
        { "9.9 vertical raised to 20 first", 300, 200, 0, 20, 0, 18411, { -100, 20 } },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, c.x, c.y);
        // Sets the speeds again for the row's smallest ones; the others are those of addFish.
        fish->setSpeeds(100, 80, c.minX, c.minY, 500, 80);
        EXPECT_EQ(scriptedDraws("pickVelocity", { c.rx, c.ry }, [&] { fish->pickVelocity(); }), "");
        EXPECT_EQ(fish->desiredVelocity().x, c.expected.x) << c.what;
        EXPECT_EQ(fish->desiredVelocity().y, c.expected.y) << c.what;
    }
}

TEST(AIFishSight, FromItsHeadToTheOthersPositionWithinTheDistanceAheadOrBehind)
{
    // The angle is taken from the fish's course, or from the way it faces when at rest, and the
    // cone opens both ahead and behind. Straight above is 50 pixels away but 90 degrees off a fish
    // facing left; swimming up turns the cone onto it. The distance limit itself still counts as
    // seen: 100 - 35 = 65.
    struct Case {
        const char* what;
        float x, y; // the other fish's position
        bool otherFacesRight;
        Vec2 velocity; // of the looking fish
        float sightDist;
        bool sees;
    };
    // The looking fish: head (100, 63), at rest facing left; 60 degrees.
    const Case cases[] = {
        { "ahead", 50, 63, false, {}, 65, true },
        { "behind", 150, 63, false, {}, 65, true },
        { "at exactly the distance", 35, 63, false, {}, 65, true },
        { "beyond it", 30, 63, false, {}, 65, false },
        { "straight above", 100, 13, false, {}, 65, false },
        { "above, seen when swimming up", 100, 13, false, { 0, -50 }, 65, true },
        { "its position counts, not its head", 40, 63, true, {}, 65, true },
        { "no sight at all", 50, 63, false, {}, 0, false },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 50);
        auto other = pond.add(140, 84, plainStrips, 0.4f, c.x, c.y);
        // Facing right, the head of this 140 pixel wide fish is at x 180, beyond the sight
        // distance, while its position at x 40 is 60 away.
        if (c.otherFacesRight)
            other->setScale(-1, 1);
        fish->setSight(c.sightDist, 60);
        fish->setVelocity(c.velocity);
        EXPECT_EQ(fish->canSee(other.get()), c.sees) << c.what;
    }
}

TEST(AIFishReaction, TheTemplatesTableDecidesAfterOneDraw)
{
    struct Case {
        const char* what;
        ReactionKind kind;
        float reactFreq;
        float otherSize;
        std::vector<int> draws;
        bool reacts;
        AIFishState state;
    };
    // A reaction happens when the draw, scaled to 0 to 1, is not above the frequency, so 1.0
    // accepts even the largest draw and 0 accepts a draw of 0. That draw is made before the kind
    // and the sizes count: the rows for "none" and for the smaller fish use one up as well. A
    // second draw is the state timer of the state entered; the special state takes none.
    const Case cases[] = {
        { "always at 1.0", ReactionKind::chase, 1.0f, 0.4f, { 32767, 0 }, true, AIFishState::Chase },
        { "at 0 only for a draw of 0", ReactionKind::avoid, 0.0f, 0.4f, { 0, 0 }, true, AIFishState::Avoid },
        { "at 0 not otherwise", ReactionKind::avoid, 0.0f, 0.4f, { 1 }, false, AIFishState::Wander },
        { "run from its own size", ReactionKind::run, 1.0f, 0.4f, { 0, 0 }, true, AIFishState::Run },
        { "no run from a smaller fish", ReactionKind::run, 1.0f, 0.3f, { 0 }, false, AIFishState::Wander },
        { "special", ReactionKind::special, 1.0f, 0.4f, { 0 }, true, AIFishState::Special },
        { "none", ReactionKind::none, 1.0f, 0.4f, { 0 }, false, AIFishState::Wander },
    };
    for (const Case& c : cases) {
        Pond pond;
        FishType type;
        type.setReaction("Prey", Reaction { c.kind, c.reactFreq });
        auto fish = addFish(pond, 0.4f, 100, 50);
        fish->setFishType(&type);
        // Gives the rows without a reaction a known state to stay in.
        fish->startWander();
        auto other = addFish(pond, c.otherSize, 60, 50);
        other->setClassName("Prey");
        bool reacted = false;
        EXPECT_EQ(scriptedDraws(c.what, c.draws, [&] { reacted = fish->react(other.get()); }), "");
        EXPECT_EQ(reacted, c.reacts) << c.what;
        EXPECT_EQ(fish->state(), c.state) << c.what;
        // The target is set along with the reaction, so a refusal leaves it null.
        EXPECT_EQ(fish->target(), c.reacts ? other.get() : nullptr) << c.what;
    }

    // A class with no entry in the table is refused before the draw, so the script is empty.
    Pond pond;
    FishType type;
    auto fish = addFish(pond, 0.4f, 100, 50);
    fish->setFishType(&type);
    EXPECT_EQ(scriptedDraws("no entry", {}, [&] { EXPECT_FALSE(fish->react(&pond.stage.player())); }), "");
}

TEST(AIFishReaction, ThePlayerIsOfferedTwiceAndItsReactionComesLast)
{
    Pond pond;
    FishType type;
    type.setReaction("PlayerFish", Reaction { ReactionKind::avoid, 0.5f });
    type.setReaction("Prey", Reaction { ReactionKind::chase, 1.0f });
    auto fish = addFish(pond, 0.4f, 100, 50);
    fish->setFishType(&type);
    fish->startWander();
    pond.stage.player().setPosition(80, 63);
    auto prey = addFish(pond, 0.3f, 130, 50);
    prey->setClassName("Prey");
    // Already run out, so the check runs even in a frame of length 0. That frame length also
    // leaves the restarted timer at exactly 0.1.
    fish->setReactionTimer(-0.01f);

    // Quirk: the player is offered twice
    const std::vector<int> draws {
        32767, // the player, first in the list: 1.0 > 0.5, no reaction
        0, 0, // the prey: chase, and the chase's state timer
        0, 0, // the player again: avoid, and the avoid's state timer
    };
    UpdateContext context = frameOf(0.0f);
    EXPECT_EQ(scriptedDraws("checkReactions", draws, [&] { fish->checkReactions(context); }), "");
    // An accepted reaction does not end the round: the prey had already started a chase, and the
    // avoid that came later replaced both the state and the target.
    EXPECT_EQ(fish->state(), AIFishState::Avoid);
    EXPECT_EQ(fish->target(), &pond.stage.player());
    EXPECT_EQ(fish->reactionTimer(), 0.1f);
}

TEST(AIFishReaction, WithoutAPlayerNoneIsSeen)
{
    Pond pond;
    pond.stage.player().setPosition(80, 63);
    auto fish = addFish(pond, 0.4f, 100, 50);
    // The player is seen from here first, so the false below comes from its absence and not from
    // distance or angle.
    EXPECT_TRUE(fish->canSeePlayer());
    pond.stage.removePlayer();
    EXPECT_FALSE(fish->canSeePlayer());
}

TEST(AIFishChase, ATargetOfItsOwnSizeIsChasedOneThatGrewEndsIt)
{
    struct Case {
        float targetSize;
        bool targetInPlay;
        bool chasing;
    };
    // The limit is strict: 0.4 against 0.4 goes on, 0.41 ends the chase, and so does a target that
    // is out of play, whatever its size.
    for (const Case& c : { Case { 0.4f, true, true }, Case { 0.3f, true, true }, Case { 0.41f, true, false },
             Case { 0.4f, false, false } }) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 50);
        auto target = addFish(pond, c.targetSize, 100, 113);
        if (!c.targetInPlay)
            target->TakeOutOfPlay();
        // Set before the start, because startChase takes no target of its own and doChase aims at
        // the one stored.
        fish->setTarget(target.get());
        EXPECT_EQ(scriptedDraws("startChase", { 0 }, [&] { fish->startChase(); }), "");
        UpdateContext context = frameOf(0.01f);
        // Aiming draws the next move time; giving up draws a new behaviour.
        const std::vector<int> draws
            = c.chasing ? std::vector<int> { 0 } : std::vector<int> { 0, 0, 0, 0, 0 };
        EXPECT_EQ(scriptedDraws("doChase", draws, [&] { fish->doChase(context); }), "");
        EXPECT_EQ(fish->state() == AIFishState::Chase, c.chasing) << c.targetSize;
        if (c.chasing) {
            // From the head (100, 63) down to the target's position.
            EXPECT_EQ(fish->desiredVelocity().x, 0.0f);
            // The aim is a unit direction times the top speed across, so a chase straight down
            // goes at 100 although the top speed down is 80.
            EXPECT_EQ(fish->desiredVelocity().y, 100.0f);
        }
    }
}

// A new behaviour chosen with every draw 0: wander, its velocity and its two
// times.
const std::vector<int> chooseWander { 0, 0, 0, 0, 0 };

TEST(AIFishEnter, ItSwimsInUntilItsHeadIs80PixelsInsideTheStage)
{
    struct Case {
        float headX;
        float desiredX; // 0: a behaviour is chosen
    };
    // Facing left, the fish has its head at its x. On a stage 640 wide the inner part runs from 80
    // to 560, both ends included, so the rows stand on the limits and one pixel outside them.
    // Outside, the fish steers toward the middle and draws nothing.
    for (const Case& c : { Case { 79, 100 }, Case { 80, 0 }, Case { 560, 0 }, Case { 561, -100 } }) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, c.headX, 100);
        UpdateContext context = frameOf(0.01f);
        const std::vector<int> draws = c.desiredX != 0.0f ? std::vector<int> {} : chooseWander;
        EXPECT_EQ(scriptedDraws("doEnter", draws, [&] { fish->doEnter(context); }), "") << c.headX;
        EXPECT_EQ(fish->state(), c.desiredX != 0.0f ? AIFishState::Enter : AIFishState::Wander) << c.headX;
        if (c.desiredX != 0.0f) {
            EXPECT_EQ(fish->desiredVelocity().x, c.desiredX) << c.headX;
        }
    }
}

TEST(AIFishRun, ItFleesAtTwiceItsTopSpeedsAwayFromTheTargetUntilTheTargetIsSmaller)
{
    for (float targetSize : { 0.4f, 0.3f }) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 100);
        auto target = pond.add(140, 84, plainStrips, targetSize, 300, 200);
        fish->setTarget(target.get());
        // Started outside the script, so the lists below hold just what doRun draws: nothing while
        // fleeing, five draws for a new choice.
        fish->startRun();
        UpdateContext context = frameOf(0.01f);
        const bool runs = targetSize >= 0.4f;
        EXPECT_EQ(
            scriptedDraws("doRun", runs ? std::vector<int> {} : chooseWander, [&] { fish->doRun(context); }),
            "")
            << targetSize;
        EXPECT_EQ(fish->state(), runs ? AIFishState::Run : AIFishState::Wander) << targetSize;
        if (runs) {
            // From the head (100, 113) to the target's position (300, 200):
            // d = (200, 87) / 218.103, away at 2 x 100 and 2 x 80.
            EXPECT_NEAR(fish->desiredVelocity().x, -183.399f, 0.001f);
            // The two axes have different limits, 200 and 160, so the course is not exactly
            // opposite to the target.
            EXPECT_NEAR(fish->desiredVelocity().y, -63.823f, 0.001f);
            EXPECT_EQ(fish->moveTimer(), 2.0f);
        }
    }
}

TEST(AIFishAvoid, ATargetNearlyDeadAheadTurnsTheCourse30DegreesAwayFromIt)
{
    // The fish faces left, its head at (100, 113), desiring (-50, 0); the
    // target is a 140 x 84 fish whose head is at (x, y + 42).
    struct Case {
        const char* what;
        float x, y, size;
        Vec2 desired; // (0, 0): a new behaviour is chosen
    };
    // The turn keeps the speed: 50 x cos 30 = 43.30127 and 50 x sin 30 = 25. As y grows downward,
    // a target below gives -25, which is up. The turn measures to the target's head, but sight to
    // its position: the last target, at (0, 400), is about 304 from the head at (100, 113), past
    // the sight distance of 300.
    const Case cases[] = {
        // d = (-100, 10) / 100.5: ahead (0.995 > 0.7), below: turned up.
        { "ahead and below", 0, 81, 1.0f, { -43.30127f, -25 } },
        { "ahead and above", 0, 61, 1.0f, { -43.30127f, 25 } },
        // d = (-70, 70) / 98.99: 0.7071 from the course, turned; d = (-70,
        // 73) / 101.14: 0.6921, kept.
        { "just inside the turn", 30, 141, 1.0f, { -43.30127f, -25 } },
        { "just outside the turn", 30, 144, 1.0f, { -50, 0 } },
        // d = (-40, -69) / 79.76: at 0.50 from the course, kept.
        { "well off the course", 60, 2, 1.0f, { -50, 0 } },
        { "a smaller target", 0, 81, 0.3f, {} },
        { "a target out of sight", 0, 400, 1.0f, {} },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 100);
        fish->setSight(300, 80);
        auto target = pond.add(140, 84, plainStrips, c.size, c.x, c.y);
        fish->setTarget(target.get());
        fish->startAvoid();
        // Comes after startAvoid, so that the row begins from this course whatever the start set.
        fish->setDesiredVelocity(Vec2(-50, 0));
        const bool avoids = c.desired.x != 0.0f;
        UpdateContext context = frameOf(0.01f);
        // Avoiding draws the next move time.
        EXPECT_EQ(scriptedDraws("doAvoid", avoids ? std::vector<int> { 0 } : chooseWander,
                      [&] { fish->doAvoid(context); }),
            "")
            << c.what;
        EXPECT_EQ(fish->state(), avoids ? AIFishState::Avoid : AIFishState::Wander) << c.what;
        if (avoids) {
            EXPECT_NEAR(fish->desiredVelocity().x, c.desired.x, 0.001f) << c.what;
            EXPECT_NEAR(fish->desiredVelocity().y, c.desired.y, 0.001f) << c.what;
            EXPECT_EQ(fish->moveTimer(), 1.0f) << c.what;
        }
    }

    // Avoiding lasts random(1, 5) seconds.
    for (int draw : { 0, 32767 }) {
        // The draw spans 1 + 0 x 4 = 1 to 1 + 1 x 4 = 5 seconds. The move timer starts below 0, so
        // the first doAvoid steers at once, as the rows above show with a frame of 0.01.
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 100);
        EXPECT_EQ(scriptedDraws("startAvoid", { draw }, [&] { fish->startAvoid(); }), "");
        EXPECT_EQ(fish->stateTimer(), draw ? 5.0f : 1.0f);
        EXPECT_EQ(fish->moveTimer(), -1.0f);
    }
}

TEST(AIFishLeaving, OutsideThePlayAreaOrOffScreenAHandlerTakesItsFishOutOfPlayUnmoved)
{
    struct Case {
        // The handlers are called directly and not through update, so a failure points at the
        // handler named. The starters get both fish because running, avoiding and being lured need
        // a second one.
        const char* what;
        std::function<void(StripFish& fish, StripFish& other)> start;
        void (StripFish::*handler)(UpdateContext&);
    };
    const Case cases[] = {
        { "wander", [](StripFish& f, StripFish&) { f.startWander(); }, &StripFish::doWander },
        { "cross", [](StripFish& f, StripFish&) { f.startCross(); }, &StripFish::doCross },
        { "run",
            [](StripFish& f, StripFish& o) {
                f.setTarget(&o);
                f.startRun();
            },
            &StripFish::doRun },
        { "avoid",
            [](StripFish& f, StripFish& o) {
                f.setTarget(&o);
                f.startAvoid();
            },
            &StripFish::doAvoid },
        { "school", [](StripFish& f, StripFish&) { f.startSchool(); }, &StripFish::doSchool },
        { "lured", [](StripFish& f, StripFish& o) { f.lure(&o, Vec2()); }, &StripFish::doLured },
        { "leaving", [](StripFish& f, StripFish&) { f.leave(); }, &StripFish::doExit },
    };
    for (const Case& c : cases) {
        Pond pond;
        // Left of the stage, moving: an update would move it.
        auto fish = addFish(pond, 0.4f, -100, 100);
        auto other = pond.add(140, 84, plainStrips, 1.0f, 300, 200);
        c.start(*fish, *other);
        // At this speed a frame of 0.1 would carry the fish 5 pixels to -95, so an unchanged x
        // shows that the handler ended before moving it.
        fish->setVelocity(Vec2(50, 0));
        UpdateContext context = frameOf(0.1f);
        (fish.get()->*c.handler)(context);
        EXPECT_FALSE(fish->isInPlay()) << c.what;
        EXPECT_EQ(fish->getX(), -100.0f) << c.what;
    }

    // A leaving fish goes at the view's edge, still on the stage.
    Pond pond;
    // The stage is twice as wide as the view and the camera shows its right half from 640 on. The
    // fish at 100 is well inside the stage but out of view, so only the view's edge can end it
    // here.
    pond.stage.setStageSize(1280, 480);
    pond.stage.setCamera(640, 0);
    auto fish = addFish(pond, 0.4f, 100, 100);
    fish->leave();
    UpdateContext context = frameOf(0.1f);
    fish->doExit(context);
    EXPECT_FALSE(fish->isInPlay());
}

TEST(AIFishEating, AnEatingFishDecidesNothingUntilItsStripEnds)
{
    Pond pond;
    auto fish = addFish(pond, 0.5f, 100, 50);
    auto victim = addFish(pond, 0.3f, 90, 50);
    fish->startWander();
    // Both timers are past their time, so without the meal this update would choose a behaviour
    // and check reactions, with draws for a choice.
    fish->setStateTimer(-1.0f);
    fish->setReactionTimer(-1.0f);
    fish->eatFish(victim.get());
    UpdateContext context = frameOf(0.01f);
    EXPECT_EQ(scriptedDraws("update while eating", {}, [&] { fish->update(context); }), "");
    EXPECT_EQ(fish->state(), AIFishState::Wander);
    // Still exactly -1: the frame's 0.01 was not even taken off.
    EXPECT_EQ(fish->reactionTimer(), -1.0f);
}

TEST(AIFishExit, ItLeavesTowardTheNearerSideOfTheIntegerHalfView)
{
    struct Case {
        int viewWidth;
        float cameraX;
        float headX;
        float expected;
    };
    // An integer half of 641 is 320, and only a head beyond it goes right: 320.5 does, 320 does
    // not. The camera is taken off first, so 420.5 with the camera at 100 counts as 320.5. The
    // rows would come out otherwise with a half of 320.5 or with stage positions.
    const Case cases[] = {
        { 641, 0, 320.5f, 250 }, // half view 320, not 320.5
        { 641, 0, 320, -250 },
        { 641, 100, 420.5f, 250 }, // on the screen at 320.5
        { 641, 100, 320.5f, -250 },
    };
    for (const Case& c : cases) {
        Pond pond;
        pond.stage.setViewSize(c.viewWidth, 480);
        pond.stage.setCamera(c.cameraX, 0);
        auto fish = addFish(pond, 0.4f, c.headX, 50);
        // The exit replaces the 10 across with its own speed of 250 but keeps the 7 down, so both
        // parts are given values that can be told apart.
        fish->setDesiredVelocity(Vec2(10, 7));
        fish->leave();
        EXPECT_EQ(fish->state(), AIFishState::Exit);
        EXPECT_FALSE(fish->canBeStunned());
        EXPECT_EQ(fish->desiredVelocity().x, c.expected) << c.headX << " with the camera at " << c.cameraX;
        EXPECT_EQ(fish->desiredVelocity().y, 7.0f);
    }
}

TEST(AIFishFreeze, AFrozenFishSwallowsFirstAndReturnsToItsStateAndVelocity)
{
    Pond pond;
    auto fish = addFish(pond, 0.5f, 100, 50);
    auto victim = addFish(pond, 0.3f, 90, 50);
    fish->startAvoid();
    // Leaves a meal half done, so that the freeze has something to finish.
    fish->eatFish(victim.get());
    fish->setVelocity(Vec2(40, -20));
    fish->freeze();
    EXPECT_FALSE(victim->isInPlay()) << "swallowed before the freeze";
    EXPECT_EQ(fish->state(), AIFishState::Frozen);
    EXPECT_EQ(fish->dragRate(), 280.0f);

    UpdateContext context = frameOf(0.01f);
    fish->doFrozen(context);
    EXPECT_EQ(fish->getVelocity().x, 0.0f);
    // A second freeze must save nothing: by now the state is Frozen and the velocity 0, and saving
    // those would lose the Avoid and the 40 that unfreeze gives back.
    fish->freeze();
    fish->unfreeze();
    EXPECT_EQ(fish->state(), AIFishState::Avoid);
    EXPECT_EQ(fish->getVelocity().x, 40.0f);
    // The saved velocity also becomes the desired one, so the thawed fish goes on in its old
    // direction.
    EXPECT_EQ(fish->desiredVelocity().y, -20.0f);
    EXPECT_EQ(fish->dragRate(), 80.0f);
    fish->unfreeze();
    EXPECT_EQ(fish->state(), AIFishState::Avoid) << "unfreeze acts only on a frozen fish";
}

TEST(AIFishLure, ALuredFishSwimsToTheLurerAndRecoversIntoANewChoice)
{
    struct Case {
        const char* what;
        float x, y; // the lured fish's position; the lurer spans x 200 to 340, head y 242
        float dx, dy;
    };
    // lo = 200 - 30 = 170, hi = 340 + 30 = 370.
    const Case cases[] = {
        { "tail inside: forward", 150, 229, -100, 0 }, // tail 190
        { "far right: back left", 396, 229, -50, 0 }, // head 396 > 395
        { "far left: right", 100, 229, 50, 0 }, // head 100 < 145, tail 140
        { "between: stays", 390, 229, 0, 0 }, // head 390, tail 430
        { "high: down at half the top x speed", 150, 150, -100, 50 }, // head y 163
        { "low: up", 150, 300, -100, -50 },
        { "50 above: no pull", 150, 179, -100, 0 }, // head y 192
        { "51 above: pulled", 150, 178, -100, 50 },
        { "50 below: no pull", 150, 279, -100, 0 },
        { "51 below: pulled", 150, 280, -100, -50 },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto lurer = pond.add(140, 84, plainStrips, 1.0f, 200, 200);
        auto fish = addFish(pond, 0.4f, c.x, c.y);
        // The 999s of the second argument appear in no expected speed; the pull is worked out from
        // where the lurer's body is.
        fish->lure(lurer.get(), Vec2(999, 999));
        ASSERT_EQ(fish->state(), AIFishState::Lured) << c.what;
        UpdateContext context = frameOf(0.01f);
        fish->doLured(context);
        EXPECT_EQ(fish->desiredVelocity().x, c.dx) << c.what;
        EXPECT_EQ(fish->desiredVelocity().y, c.dy) << c.what;
    }

    Pond pond;
    auto lurer = pond.add(140, 84, plainStrips, 1.0f, 200, 200);
    auto other = pond.add(140, 84, plainStrips, 1.0f, 400, 200);
    auto fish = addFish(pond, 0.4f, 150, 229);
    // Gives the fish a state to be saved that is not the one expected at the end.
    fish->startAvoid();
    fish->lure(lurer.get(), Vec2());
    fish->lure(other.get(), Vec2());
    EXPECT_EQ(fish->lurer(), lurer.get()) << "a lured fish takes no second lurer";
    fish->releaseLure();
    EXPECT_EQ(fish->state(), AIFishState::LureRecover);
    // Two frames of half a second: recovery outlasts the first and ends with the second, where the
    // draw of 32767 picks a cross.
    UpdateContext context = frameOf(0.5f);
    fish->doLureRecover(context);
    EXPECT_EQ(fish->state(), AIFishState::LureRecover);
    // Quirk: lure recovery chooses anew
    EXPECT_EQ(scriptedDraws("doLureRecover", { 32767, 0, 0, 0 }, [&] { fish->doLureRecover(context); }), "");
    EXPECT_EQ(fish->state(), AIFishState::Cross) << "the saved Avoid is left at once";
    EXPECT_EQ(fish->lurer(), nullptr);
    EXPECT_EQ(fish->moveTimer(), 0.0f);
    EXPECT_EQ(fish->dragRate(), 80.0f);
}

TEST(AIFishLure, TheEyeShowsOnlyWhenTheFishHasOne)
{
    Pond pond;
    auto lurer = pond.add(140, 84, plainStrips, 1.0f, 200, 200);
    auto plain = addFish(pond, 0.4f, 150, 229);
    plain->createEffects();
    // Mended: no eye image to hide
    plain->lure(lurer.get(), Vec2());
    EXPECT_EQ(plain->hypnoImage(), nullptr);
    EXPECT_TRUE(plain->isLured());

    auto eyed = addFish(pond, 0.4f, 150, 229);
    eyed->setHypnoFx(HypnoFx { 0.5f, "16x16eye.png", Float2(6, 4) });
    eyed->createEffects();
    ASSERT_NE(eyed->hypnoImage(), nullptr);
    // A scale other than 0, so that the 0 below has to come from the lure itself.
    eyed->hypnoImage()->setScale(0.3f, 0.3f);
    eyed->lure(lurer.get(), Vec2());
    EXPECT_EQ(eyed->hypnoImage()->getScale().y, 0.0f);
    eyed->setDesiredVelocity(Vec2());
    eyed->updateHypnoFx(0.1f);
    EXPECT_TRUE(eyed->hypnoImage()->isVisible());
    // The eye grows by 2 per second, so 0.1 s gives 0.2. Its x scale is the negative of its y
    // scale for this fish facing left.
    EXPECT_EQ(eyed->hypnoImage()->getScale().x, -0.2f);
    EXPECT_EQ(eyed->hypnoImage()->getScale().y, 0.2f);
    // Growing on for a second would reach 2.2; the effect's own scale of 0.5 stops it.
    eyed->updateHypnoFx(1.0f);
    EXPECT_EQ(eyed->hypnoImage()->getScale().y, 0.5f) << "grows up to the eye scale";
    EXPECT_EQ(eyed->hypnoImage()->getX(), 6.0f);
    eyed->endLure();
    EXPECT_FALSE(eyed->hypnoImage()->isVisible());
}

TEST(AIFishLure, TheEyeSitsAtItsPlaceOrMirroredAcrossTheFishFacingRight)
{
    // 40 px wide: facing right the eye at (6, 4) moves to 40 - 6.
    for (const auto& [facingRight, x] : { std::pair { false, 6.0f }, std::pair { true, 34.0f } }) {
        Pond pond;
        auto lurer = pond.add(140, 84, plainStrips, 1.0f, 200, 200);
        auto eyed = addFish(pond, 0.4f, 150, 229);
        eyed->setHypnoFx(HypnoFx { 0.5f, "16x16eye.png", Float2(6, 4) });
        eyed->createEffects();
        if (facingRight)
            eyed->setScale(-1, 1);
        eyed->setPosition(150, 229);
        // Makes sure the mirrored scale really turned the fish, since the expected x depends on
        // it.
        ASSERT_EQ(eyed->isFacingRight(), facingRight);
        eyed->lure(lurer.get(), Vec2());
        eyed->setDesiredVelocity(Vec2());
        eyed->updateHypnoFx(0.1f);
        EXPECT_EQ(eyed->hypnoImage()->getX(), x) << (facingRight ? "facing right" : "facing left");
        EXPECT_EQ(eyed->hypnoImage()->getY(), 4.0f);
    }
}

// While a state is imposed, the fish has a borrowed drag rate and its own is kept aside. If a
// second state, entered before the first has ended, saved the rate again, it would keep the
// borrowed one, such as the stun's 200, for good. The rows overlap states and end them in
// different ways, including by leaving play or being eaten.
TEST(AIFishDrag, EveryImposedStateEndsAtTheFishsOwnDrag)
{
    struct Case {
        const char* what;
        std::function<void(Pond&, StripFish&, StripFish& other)> run;
    };
    auto endStun = [](StripFish& fish) {
        // Ten seconds, well past the one second of the stuns, so a single call ends them.
        UpdateContext context = frameOf(10.0f);
        fish.doStunned(context);
    };
    // Mended: imposed states save the drag once
    const Case cases[] = {
        { "two stuns",
            [&](Pond&, StripFish& f, StripFish&) {
                f.stun(1.0f, nullptr, false);
                f.stun(1.0f, nullptr, false);
                EXPECT_EQ(f.dragRate(), 200.0f);
                endStun(f);
            } },
        { "a stun inside a freeze",
            [&](Pond&, StripFish& f, StripFish&) {
                f.freeze();
                f.stun(1.0f, nullptr, false);
                endStun(f);
            } },
        { "freeze and unfreeze",
            [&](Pond&, StripFish& f, StripFish&) {
                f.freeze();
                f.unfreeze();
            } },
        { "lured, special, stunned, out of play",
            [&](Pond&, StripFish& f, StripFish& o) {
                f.lure(&o, Vec2());
                f.startSpecial();
                f.stun(1.0f, nullptr, false);
                f.TakeOutOfPlay();
            } },
        { "lured, released, recovered",
            [&](Pond&, StripFish& f, StripFish& o) {
                f.lure(&o, Vec2());
                f.releaseLure();
                UpdateContext context = frameOf(2.0f);
                f.doLureRecover(context);
            } },
        { "stunned while recovering from a lure",
            [&](Pond&, StripFish& f, StripFish& o) {
                f.lure(&o, Vec2());
                f.releaseLure();
                f.stun(1.0f, nullptr, false);
                endStun(f);
            } },
        { "eaten while stunned",
            [&](Pond&, StripFish& f, StripFish& o) {
                f.stun(1.0f, nullptr, false);
                f.eaten(&o);
            } },
        { "eaten while frozen",
            [&](Pond& p, StripFish& f, StripFish&) {
                f.freeze();
                f.eaten(&p.stage.player());
            } },
    };
    for (const Case& c : cases) {
        Pond pond;
        auto fish = addFish(pond, 0.4f, 100, 100);
        // Not the 80 that addFish sets, so the rate given back must be the one the fish had when
        // the state began.
        fish->setDragRate(60.0f);
        auto other = pond.add(140, 84, plainStrips, 1.0f, 300, 200);
        c.run(pond, *fish, *other);
        EXPECT_EQ(fish->dragRate(), 60.0f) << c.what;
        // Runs one more stun after a return to play. A leftover mark that the drag is already
        // saved would show here, because this stun would then keep or give back a wrong rate.
        fish->AddToPlay();
        fish->stun(1.0f, nullptr, false);
        endStun(*fish);
        EXPECT_EQ(fish->dragRate(), 60.0f) << c.what << ", at its next spawn";
    }
}

TEST(AIFishSchool, OneRebuildOfTheSteering)
{
    Pond pond;
    School* school = new School();
    pond.stage.addSchool(school);
    school->setSchoolDist(20);
    school->setNeighborDist(80);
    // The others in turn weigh alignment, divide cohesion, and weigh the goal, the prey and the
    // predator. The 9 is unlike any factor in the sum below, so using it would show.
    school->setWeights(9, 0.5f, 5, 0.5f, 1, 2.5f); // the separation weight is not used
    const StripCounts counts { 8, 0, 0, 0 };
    auto fish = addFish(pond, 0.4f, 200, 100, counts); // head (200, 113)
    fish->setSight(100, 60);
    auto mate = addFish(pond, 0.4f, 190, 120, counts); // head (190, 133), tail (230, 133)
    mate->setVelocity(Vec2(30, 40));
    school->addMember(fish.get());
    school->addMember(mate.get());
    school->updateCentroid(); // (195, 123); the target stays (0, 0)
    // Size 0.9 against the fish's 0.4 makes this one a threat and 0.2 makes the next one food.
    // Both are within the sight distance of 100, at 60 and about 50 pixels.
    pond.add(140, 84, counts, 0.9f, 260, 71); // a predator, head (260, 113)
    pond.add(40, 26, counts, 0.2f, 200, 150); // prey, head (200, 163)

    EXPECT_EQ(scriptedDraws("startSchool", { 0 }, [&] { fish->startSchool(); }), "");
    UpdateContext context = frameOf(0.01f);
    EXPECT_EQ(scriptedDraws("doSchool", { 0 }, [&] { fish->doSchool(context); }), "");

    // Separation: the mate lies 10 left and 20 down, within 20 across only:
    // (+1.4 x 100, 0). Alignment: its velocity x 0.5 = (15, 20). Cohesion:
    // unit(-5, 10) x 100 / 5 = (-8.94427, 17.88854). Goal: unit(-200, -113) x
    // 0.5 x 100 = (-43.53220, -24.59569). The predator 60 to the right:
    // (-2.5 x 100, 0), and the fish flees, so the limits are 260 and 208. The
    // prey 50 below: (0, 100).
    const double x = 140 + 15 - 8.94427 - 43.53220 - 250;
    // The sum is about -147.48 across and 113.29 down, inside the limits of 260 and 208, so these
    // values are not cut and show each term in full.
    EXPECT_NEAR(fish->desiredVelocity().x, x, 1e-3);
    EXPECT_NEAR(fish->desiredVelocity().y, 20 + 17.88854 - 24.59569 + 100, 1e-3);
    EXPECT_EQ(fish->moveTimer(), 0.1f);

    // A second predator beside the first: x - 250 is held at -2.6 x 100.
    pond.add(140, 84, counts, 0.9f, 260, 71);
    // Starting again makes the next doSchool rebuild at once; otherwise the move timer of 0.1
    // would outlast this frame of 0.01.
    EXPECT_EQ(scriptedDraws("startSchool", { 0 }, [&] { fish->startSchool(); }), "");
    EXPECT_EQ(scriptedDraws("doSchool", { 0 }, [&] { fish->doSchool(context); }), "");
    // Checks the example itself: about -397 is beyond the limit, so the result below can only be
    // the held value.
    ASSERT_LT(x - 250, -260);
    EXPECT_FLOAT_EQ(fish->desiredVelocity().x, -260.0f);
}

TEST(AIFishSchool, WithoutASchoolItWanders)
{
    Pond pond;
    auto fish = addFish(pond, 0.4f, 200, 100);
    // Entering the school state does not need a school; it is the handler that finds none and
    // changes to wandering.
    fish->startSchool();
    UpdateContext context = frameOf(0.01f);
    fish->doSchool(context);
    EXPECT_EQ(fish->state(), AIFishState::Wander);
}

TEST(AIFishChoice, CrossingHeadsAwayFromX320WhateverTheStageWidth)
{
    struct Case {
        float x;
        float expected;
    };
    // Quirk: fixed pixels whatever the stage size
    for (const Case& c : { Case { 319, 100 }, Case { 320, -100 }, Case { 1500, -100 } }) {
        Pond pond;
        // The row at 320 decides: by the middle of this stage, 1000, it would head right like the
        // one at 319, but it heads left.
        pond.stage.setStageSize(2000, 480);
        auto fish = addFish(pond, 0.4f, c.x, 100);
        EXPECT_EQ(scriptedDraws("startCross", { 0, 0, 0 }, [&] { fish->startCross(); }), "");
        EXPECT_EQ(fish->state(), AIFishState::Cross);
        EXPECT_EQ(fish->desiredVelocity().x, c.expected) << c.x;
    }
}

TEST(AIFishChoice, WanderingAndCrossingSteerAnewWhenTheMoveTimeRunsOut)
{
    Pond pond;
    auto fish = addFish(pond, 0.4f, 100, 100);
    // Keeps the top speeds for the draws below but sets the last two values to 0, so frames of
    // several seconds do not carry the fish off the stage, which would end the handlers early.
    fish->setSpeeds(100, 80, 0, 0, 0, 0); // it stays where it is over the long frames
    // Wandering: moving for 1 s, deciding after 3.
    EXPECT_EQ(scriptedDraws("startWander", { 16384, 16384, 0, 0 }, [&] { fish->startWander(); }), "");
    // Draws of 0 give the lower ends of the ranges set in addFish, 1 to 2 for moving and 3 to 4
    // for the state.
    ASSERT_EQ(fish->moveTimer(), 1.0f);
    ASSERT_EQ(fish->stateTimer(), 3.0f);
    // After 1.5 s the move timer is at -0.5 and the state timer at 1.5, so the fish steers again
    // without choosing again. The next frame of 2 s takes them to 0 and -0.5: a timer has run out
    // only below 0.
    UpdateContext context = frameOf(1.5f);
    // A new velocity at the top speeds (100, 80) and the next move time.
    EXPECT_EQ(scriptedDraws("doWander", { 32767, 32767, 32767 }, [&] { fish->doWander(context); }), "");
    EXPECT_EQ(fish->desiredVelocity().x, 100.0f);
    EXPECT_EQ(fish->desiredVelocity().y, 80.0f);
    EXPECT_EQ(fish->moveTimer(), 2.0f);
    EXPECT_EQ(fish->state(), AIFishState::Wander);
    // Past its state time it chooses again (its move time just at 0 draws
    // nothing): a draw of 9 crosses.
    context = frameOf(2.0f);
    EXPECT_EQ(scriptedDraws("doWander", { 32767, 0, 0, 32767 }, [&] { fish->doWander(context); }), "");
    EXPECT_EQ(fish->state(), AIFishState::Cross);
    EXPECT_EQ(fish->moveTimer(), 6.0f);
    EXPECT_EQ(fish->stateTimer(), 10.0f);

    // Crossing: after 7 s only the move time has run out; a new vertical
    // speed and 10 to 15 s until the next.
    fish->setDesiredVelocity(Vec2(100, 0));
    // Takes the move timer from 6 to -1 and the state timer from 10 to 3, so the crossing goes on.
    // Steering draws only the vertical speed, and the 100 across stays.
    context = frameOf(7.0f);
    EXPECT_EQ(scriptedDraws("doCross", { 32767, 0 }, [&] { fish->doCross(context); }), "");
    EXPECT_EQ(fish->desiredVelocity().x, 100.0f);
    EXPECT_EQ(fish->desiredVelocity().y, 80.0f);
    EXPECT_EQ(fish->moveTimer(), 10.0f);
    EXPECT_EQ(fish->state(), AIFishState::Cross);
}

TEST(AIFishReaction, TheCheckRunsAfterAHandlerThatTookTheFishOutOfPlay)
{
    Pond pond;
    FishType type;
    type.setReaction("PlayerFish", Reaction { ReactionKind::chase, 1.0f });
    // 40 pixels straight ahead of the head, so the fish can see the player although both are off
    // the stage.
    pond.stage.player().setPosition(-90, -27);
    auto fish = addFish(pond, 0.4f, -50, -40); // wholly outside the stage, its head at (-50, -27)
    fish->setFishType(&type);
    fish->startWander();
    // Less than the frame of 0.01, so the reaction check falls due in the same update in which the
    // wander handler takes the fish out of play.
    fish->setReactionTimer(0.001f);
    UpdateContext context = frameOf(0.01f);
    // Quirk: reactions after a handler's early end
    // The player is offered twice: each time a draw for the reaction and
    // one for the chase's state timer.
    EXPECT_EQ(scriptedDraws("update", { 0, 0, 0, 0 }, [&] { fish->update(context); }), "");
    EXPECT_FALSE(fish->isInPlay());
    EXPECT_EQ(fish->state(), AIFishState::Chase);
}

TEST(AIFishReaction, MenuFishSeeAndReactToTheHiddenPlayer)
{
    Pond pond;
    pond.stage.setStageType(StageType::menu);
    // Hides the player, which is still 20 pixels ahead of the fish's head, so position and angle
    // cannot be what decides.
    pond.stage.player().setVisible(false);
    pond.stage.player().setPosition(80, 63);
    FishType type;
    type.setReaction("PlayerFish", Reaction { ReactionKind::avoid, 1.0f });
    auto fish = addFish(pond, 0.4f, 100, 50);
    fish->setFishType(&type);
    // Quirk: menu fish see the player
    EXPECT_TRUE(fish->canSeePlayer());
    // Needs no scripted draw, because a frequency of 1.0 accepts any.
    EXPECT_TRUE(fish->react(&pond.stage.player()));
    EXPECT_EQ(fish->state(), AIFishState::Avoid);
}
