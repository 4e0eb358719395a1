// Spawning by bands, static points and schools; where spawned fish start and
// which way they face; when a template is done; and the school a template
// makes: its queries, its targets, and its end with its last member.
#include "TemplateFixture.h"
#include "support/ScriptedDraws.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/School.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

UpdateContext frameOf(float dt)
{
    UpdateContext context;
    context.dt = dt;
    return context;
}

// With the default respawn range of 0 to 0 the drawn wait is 0, so a test can spawn on the update
// after the one that starts the timer.
SpawnBand band(float playerSize, int maxCount, float respawnMin = 0.0f, float respawnMax = 0.0f)
{
    return SpawnBand { playerSize, maxCount, respawnMin, respawnMax };
}

// A computer fish at given points with a given velocity.
class PointFish : public AIFish {
public:
    PointFish(Vec2 head_, Vec2 tail_, Vec2 velocity_ = Vec2())
        : head(head_)
        , tail(tail_)
        , velocity(velocity_)
    {
    }
    Vec2 getHeadPoint() const override { return head; }
    Vec2 getTailPoint() const override { return tail; }
    Vec2 getVelocity() const override { return velocity; }

    // Public and not const, so that a test can change a fish between two queries of its school.
    Vec2 head, tail, velocity;
};

// Builds a script of zeros + 1 draws: the one under test, then zeros for the draws that follow it.
// The count matters as much as the values, since scriptedDraws reports a script that is too long
// or too short.
std::vector<int> drawsOf(int first, std::size_t zeros)
{
    std::vector<int> draws(zeros + 1, 0);
    draws[0] = first;
    return draws;
}

} // namespace

TEST(Spawning, ABandFillsOneFishAtATimeAndItsTimerWaitsForRoom)
{
    TemplateFixture f;
    // The waits here come from the real generator, so the seed makes the run repeatable.
    host::srand(7);
    FishType& type = f.pooled(5);
    type.addSpawnInfo(band(0.0f, 3, 0.0f, 5.0f));
    type.spawnInitial(f.stage);
    int frames = 0;
    // The frame limit ends the loop if the band never fills; 1000 frames of 0.25 s are far longer
    // than three waits of at most 5 s.
    while (type.inPlayCount() < 3 && frames < 1000) {
        const int before = type.inPlayCount();
        type.update(frameOf(0.25f), f.stage);
        EXPECT_LE(type.inPlayCount(), before + 1) << "one fish at a time";
        ++frames;
    }
    ASSERT_EQ(type.inPlayCount(), 3);
    // 40 updates of 0.25 s make 10 s, twice the longest wait, so a timer still running would have
    // fired. A negative timer means stopped.
    for (int i = 0; i < 40; ++i) {
        type.update(frameOf(0.25f), f.stage);
        EXPECT_EQ(type.inPlayCount(), 3);
        EXPECT_LT(type.spawnTimer(), 0.0f) << "the timer stops while the band is full";
    }
    FishBase* leaving = f.stage.fishList().back();
    leaving->TakeOutOfPlay();
    // The fish was taken out directly, so the template has to count again before the update can
    // see room in the band. That update only starts the timer, at a time drawn from 0 to 5; a
    // spawn would come in a later one.
    type.countFish();
    type.update(frameOf(0.25f), f.stage);
    EXPECT_GE(type.spawnTimer(), 0.0f);
    EXPECT_LE(type.spawnTimer(), 5.0f);
    EXPECT_EQ(f.stage.fishList().size(), 4u) << "the player and the three spawned";
}

// A band is reached when the player's size is at least its playerSize: 0.49 stays with the first
// band and 0.5 takes the second. Among the bands reached, the later entry wins even if its size is
// smaller, so at 0.9 the order 0.5, 0.0 gives the second band, with maxCount 2. If none is
// reached, currentBand() is null.
TEST(Spawning, TheLastBandInFileOrderThatThePlayersSizeReachesApplies)
{
    const struct {
        std::vector<SpawnBand> bands;
        float playerSize;
        int maxCount; // of the band chosen; -1 for none
    } cases[] = {
        { { band(0.0f, 2), band(0.5f, 6) }, 0.49f, 2 },
        { { band(0.0f, 2), band(0.5f, 6) }, 0.5f, 6 },
        { { band(0.5f, 6), band(0.0f, 2) }, 0.9f, 2 },
        { { band(0.5f, 6) }, 0.4f, -1 },
        { {}, 1.0f, -1 },
    };
    for (const auto& c : cases) {
        TemplateFixture f;
        FishType& type = f.pooled(1);
        for (const SpawnBand& b : c.bands)
            type.addSpawnInfo(b);
        f.stage.player().setSize(c.playerSize);
        type.selectSpawnBand();
        EXPECT_EQ(type.currentBand() ? type.currentBand()->maxCount : -1, c.maxCount) << c.playerSize;
    }
    TemplateFixture f;
    FishType& type = f.pooled(1);
    // A band from size 0 would suit a player of any size, so the null below comes from the missing
    // player alone.
    type.addSpawnInfo(band(0.0f, 2));
    f.stage.removePlayer();
    type.selectSpawnBand();
    EXPECT_EQ(type.currentBand(), nullptr) << "no player, no band";
}

// Quirk: school size reaches its maximum
// Mended: float counts held to the int range
TEST(Spawning, SchoolSizes)
{
    // The size is the lower bound plus the draw's share of the span, cut to a whole number. For
    // (3,5), 32767 gives 3 + 2 = 5, while 32766 gives just under 5 and is cut to 4, so the maximum
    // needs the very top draw. A count of 1e30 asks for more fish than the pool has and spawns
    // none.
    const struct {
        const char* range;
        int draw; // the size's draw
        std::size_t members; // 0: no school
    } cases[] = {
        { "(3,5)", 32767, 5 },
        { "(3,5)", 32766, 4 },
        { "(3,5)", 0, 3 },
        { "(1,1)", 32767, 0 }, // one fish, no school
        { "(1e30,1e30)", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        TemplateFixture f;
        // A pool of 6 and a band of 10 leave room for the largest school of 5, so neither limits
        // the sizes in the table.
        FishType& type = f.pooled(6, std::string("schoolSize=\"") + c.range + "\"");
        type.addSpawnInfo(band(0.0f, 10));
        type.update(frameOf(0.1f), f.stage); // starts the timer at 0
        // The size, the leader's two placing draws, two for each follower,
        // the next time.
        const std::size_t spawned = c.members ? c.members : std::string(c.range) == "(1,1)" ? 1 : 0;
        // For 5 members this is 2 + 2 * 4 = 10 draws, which with the size and the next time makes
        // a script of 12. When nothing spawns, the size and the next time are still drawn, so the
        // script has 2.
        const std::size_t placing = spawned ? 2 + 2 * (spawned - 1) : 0;
        EXPECT_EQ(scriptedDraws(
                      "update", drawsOf(c.draw, placing + 1), [&] { type.update(frameOf(0.1f), f.stage); }),
            "");
        ASSERT_EQ(f.stage.schools().size(), c.members ? 1u : 0u);
        if (c.members) {
            EXPECT_EQ(f.stage.schools()[0]->members().size(), c.members);
        }
        EXPECT_EQ(type.inPlayCount(), static_cast<int>(spawned));
    }
}

// With too few free fish the school is not cut down to fit: asking for 4 from a pool of 2 spawns
// none, not 2. This differs from the limits set by a template's mode, which do shorten a school.
TEST(Spawning, ASchoolLargerThanTheFreeFishSpawnsNothing)
{
    TemplateFixture f;
    FishType& type = f.pooled(2);
    type.spawnSchool(f.stage, 4);
    EXPECT_EQ(type.inPlayCount(), 0);
    EXPECT_TRUE(f.stage.schools().empty());

    // The free fish count, not the pool: of 6, with 3 in play, 3 are free.
    FishType& busy = f.pooled(6);
    for (int i = 0; i < 3; ++i)
        busy.spawnAt(f.stage, false, 100, 100, 0, 0);
    busy.spawnSchool(f.stage, 4);
    EXPECT_EQ(busy.inPlayCount(), 3);
    EXPECT_TRUE(f.stage.schools().empty());
    // Takes out one of the three in play, since fish are handed out in pool order. After the
    // recount 4 of 6 are free, exactly the school's size, and 2 + 4 gives the 6 expected.
    busy.pool()[0]->TakeOutOfPlay();
    busy.countFish();
    busy.spawnSchool(f.stage, 4);
    EXPECT_EQ(busy.inPlayCount(), 6) << "with 4 free the school spawns";
    ASSERT_EQ(f.stage.schools().size(), 1u);
    EXPECT_EQ(f.stage.schools()[0]->members().size(), 4u);
}

TEST(Spawning, FollowersLieWithinTwoAndAHalfSchoolDistancesRightOfAndBelowTheLeaderUnmirrored)
{
    TemplateFixture f;
    // With the view at the stage's left edge, the leader starts at a negative x and is mirrored,
    // which lets the test show that followers do not copy the mirroring.
    f.stage.setCamera(0.0f, 0.0f);
    FishType& type = f.pooled(3, R"(schoolDist="10")");
    // The leader on the left at y = 0, mirrored; followers at (+25, +0) and
    // (+0, +25).
    EXPECT_EQ(
        scriptedDraws("spawnSchool", { 0, 0, 32767, 0, 0, 32767 }, [&] { type.spawnSchool(f.stage, 3); }),
        "");
    ASSERT_EQ(type.inPlayCount(), 3);
    const auto& fish = f.stage.fishList();
    // The player is entry 0, the leader entry 1 and the followers 2 and 3. A top draw gives the
    // full offset of 2.5 * 10 = 25, so the first follower lies at x = -40 + 25 = -15 and the
    // second at y = 0 + 25.
    ASSERT_EQ(fish.size(), 4u);
    EXPECT_EQ(fish[1]->getX(), -40.0f);
    EXPECT_LT(fish[1]->getScale().x, 0.0f);
    EXPECT_EQ(fish[2]->getX(), -15.0f);
    EXPECT_EQ(fish[2]->getY(), 0.0f);
    EXPECT_EQ(fish[3]->getX(), -40.0f);
    EXPECT_EQ(fish[3]->getY(), 25.0f);
    for (int i : { 2, 3 })
        EXPECT_GT(fish[i]->getScale().x, 0.0f) << "followers are not mirrored";
}

// Quirk: offscreen spawns ignore vertical scroll
TEST(Spawning, PlacementBySpawnType)
{
    // The side draw splits at the middle: 16383 is left, 16384 right. Offscreen places are
    // measured from the view, 300 - 40 = 260 on the left and 300 + 640 = 940 on the right, but y
    // runs from 0 to 480 even when cameraY is 100. Offstage places use the stage's own edges. Top
    // and bottom also take two draws, the second giving x. In these rows the fish is mirrored just
    // where its x is negative.
    const struct {
        const char* spawnType;
        float cameraX, cameraY;
        std::vector<int> draws; // side, then the free coordinate
        float x, y;
        bool mirrored;
    } cases[] = {
        { "offscreenLR", 300, 0, { 0, 0 }, 260, 0, false }, // scrolled: left of the view, not mirrored
        { "offscreenLR", 300, 100, { 16384, 32767 }, 940, 480, false },
        { "offscreenLR", 0, 0, { 16383, 0 }, -40, 0, true },
        { "offstageLR", 300, 100, { 0, 32767 }, -40, 960, true },
        { "offstageLR", 300, 100, { 32767, 0 }, 1280, 0, false },
        { "offstageBottom", 300, 100, { 0, 32767 }, 1280, 960, false },
        { "offstageTop", 300, 100, { 32767, 0 }, 0, -26, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spawnType) + " " + std::to_string(c.x));
        TemplateFixture f;
        // The stage is larger than the 640 x 480 view, so that offscreen and offstage places
        // differ.
        f.stage.setStageSize(1280, 960);
        f.stage.setCamera(c.cameraX, c.cameraY);
        FishType& type = f.pooled(1, std::string("spawnType=\"") + c.spawnType + "\"");
        // Placing a pool fish directly keeps the spawner's own draws, such as the next time, out
        // of the two-draw script.
        FishBase& fish = *type.pool()[0];
        fish.AddToPlay();
        EXPECT_EQ(
            scriptedDraws("placeBySpawnType", c.draws, [&] { type.placeBySpawnType(fish, f.stage); }), "");
        EXPECT_EQ(fish.getX(), c.x);
        EXPECT_EQ(fish.getY(), c.y);
        EXPECT_EQ(fish.getScale().x < 0.0f, c.mirrored);
    }
}

TEST(Spawning, OnlyUneatenFishSpawnAndTheTemplateIsDoneWhenEveryOneWasEaten)
{
    TemplateFixture f;
    FishType& type = f.pooled(5);
    type.setMode(FishTypeMode::onlyUneaten);
    for (std::size_t i = 0; i < 3; ++i)
        f.fish(type, i).setEatenCount(1);
    std::vector<FishBase*> spawned;
    while (FishBase* fish = type.nextFreeFish()) {
        // Putting the fish in play is what makes nextFreeFish() move on to the next one; without
        // it the loop would not end.
        fish->AddToPlay();
        spawned.push_back(fish);
    }
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], type.pool()[3].get());
    EXPECT_EQ(spawned[1], type.pool()[4].get());
    EXPECT_FALSE(type.isDone());
    // The template is done although these two were never taken out of play: in this mode what
    // counts is that every fish has been eaten. The total sums the bites, 3 * 1 + 2 * 2 = 7, not
    // the fish.
    for (std::size_t i = 3; i < 5; ++i)
        f.fish(type, i).setEatenCount(2);
    EXPECT_TRUE(type.isDone());
    EXPECT_EQ(type.eatenTotal(), 7);
    EXPECT_EQ(type.getFoodEatenCount(), 7);
}

TEST(Spawning, AComputerFishEatenOnTheStageLeavesItsListAndGroupAndItsCount)
{
    TemplateFixture f;
    // The eat frames are on disk before the fish are made, so that the predator has a strip to
    // play; the swallowing is timed by it.
    for (int i = 1; i <= 8; ++i)
        f.dir.write("strips/eat/eat_cycle." + std::to_string(i) + ".jpg", "");
    FishType& prey = f.pooled(1, R"(size="0.4")");
    FishType& predator = f.pooled(1, R"(size="2")");
    // The predator's mouth, 48 x 48 about its head point (100, 113), covers
    // the prey's 40 x 26 from (70, 100).
    FishBase* victim = prey.spawnAt(f.stage, false, 70, 100, 0, 0);
    FishBase* eater = predator.spawnAt(f.stage, false, 100, 100, 0, 0);
    ASSERT_TRUE(victim && eater);

    f.stage.frame(1.0f / 30.0f);
    ASSERT_TRUE(victim->isBeingEaten());
    EXPECT_EQ(eater->animState(), FishAnimState::eat);
    // Swallowed when the eat strip reaches frame 5, at 15 frames a second.
    int frames = 1;
    // While being swallowed the victim stays in play and in the list exactly once. Five strip
    // frames at 15 a second take about 10 stage frames, so the limit of 30 only stops a bite that
    // never ends.
    while (victim->isInPlay() && frames < 30) {
        EXPECT_EQ(std::count(f.stage.fishList().begin(), f.stage.fishList().end(), victim), 1);
        f.stage.frame(1.0f / 30.0f);
        ++frames;
    }
    EXPECT_FALSE(victim->isInPlay());
    EXPECT_EQ(std::count(f.stage.fishList().begin(), f.stage.fishList().end(), victim), 0);
    EXPECT_EQ(victim->getParent(), nullptr);
    EXPECT_EQ(prey.inPlayCount(), 0);
    EXPECT_EQ(prey.uneatenCount(), 1) << "only the player's bites count as eaten";
    EXPECT_TRUE(eater->isInPlay());
    EXPECT_EQ(predator.inPlayCount(), 1);
    EXPECT_EQ(std::count(f.stage.fishList().begin(), f.stage.fishList().end(), eater), 1);
}

TEST(Spawning, StaticSpawnsWithoutAFreeFishAreSkippedAndKeepTheirRespawnFlag)
{
    TemplateFixture f;
    FishType& type = f.pooled(1);
    type.addStaticSpawn(10.0f, 20.0f, true);
    // The two flags differ, so the check of getRespawn() shows that the one fish took its flag
    // from the first spawn. With a pool of 1 the second spawn finds no free fish.
    type.addStaticSpawn(30.0f, 40.0f, false);
    type.spawnInitial(f.stage);
    ASSERT_EQ(f.stage.fishList().size(), 2u);
    const FishBase& fish = *f.stage.fishList()[1];
    EXPECT_EQ(fish.getX(), 10.0f);
    EXPECT_EQ(fish.getY(), 20.0f);
    EXPECT_TRUE(fish.isStaticSpawn());
    EXPECT_TRUE(fish.getRespawn());
    EXPECT_EQ(type.inPlayCount(), 1);
}

TEST(Spawning, IsDoneAndQuotaByMode)
{
    // Stopped is done once no fish is in play, while uncounted is done even with fish out. Quota
    // needs both a quota of 0 and no fish in play: with all 3 out the quota is 3 - 3 = 0, yet the
    // template is not done until they leave. Normal without a band stays open.
    const struct {
        const char* what;
        FishTypeMode mode;
        bool withBand; // a band of maxCount 3 that the player has reached
        int inPlay;
        bool done;
    } cases[] = {
        { "normal without a band", FishTypeMode::normal, false, 0, false },
        { "normal with room left", FishTypeMode::normal, true, 0, false },
        { "uncounted", FishTypeMode::uncounted, false, 2, true },
        { "manual with a fish in play", FishTypeMode::manual, false, 1, false },
        { "stopped, all out", FishTypeMode::stopped, true, 0, true },
        { "stopped with a fish in play", FishTypeMode::stopped, true, 1, false },
        { "quota left", FishTypeMode::quota, true, 0, false },
        { "quota without a band is 0", FishTypeMode::quota, false, 0, true },
        { "quota, all out", FishTypeMode::quota, true, 3, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateFixture f;
        FishType& type = f.pooled(3);
        if (c.withBand)
            type.addSpawnInfo(band(0.0f, 3));
        // The fish go out before the mode is set, because entering quota mode works out the quota
        // from the band's maxCount less the fish already in play.
        for (int i = 0; i < c.inPlay; ++i)
            type.spawnAt(f.stage, false, 0.0f, 0.0f, 0.0f, 0.0f);
        type.setMode(c.mode);
        EXPECT_EQ(type.isDone(), c.done);
        if (c.mode == FishTypeMode::quota) {
            EXPECT_EQ(type.quota(), c.withBand ? 3 - c.inPlay : 0);
        }
    }
    // A band of maxCount 0 with every fish gone is done in mode normal.
    TemplateFixture f;
    FishType& type = f.pooled(1);
    type.addSpawnInfo(band(0.0f, 0));
    type.update(frameOf(0.1f), f.stage);
    EXPECT_TRUE(type.isDone());
    // An uncounted template stays uncounted and has no quota.
    type.setMode(FishTypeMode::uncounted);
    type.setMode(FishTypeMode::quota);
    EXPECT_EQ(type.mode(), FishTypeMode::uncounted);
    EXPECT_EQ(type.quota(), 0);
}

TEST(Spawning, TheModeCutsASchoolToTheUneatenFishOrTheQuota)
{
    // Each row asks for a school of 4. Normal gives all 4 although the band allows 3, so
    // spawnSchool() itself does not hold to the band. With 4 of 6 eaten, only uneaten fish leave a
    // school of 2; a quota of 3 cuts it to 3 and is then used up. Stopped gives no school at all.
    const struct {
        const char* what;
        FishTypeMode mode;
        int eaten; // of the pool of 6, by the player
        std::size_t members; // 0: no school
        int quotaAfter;
    } cases[] = {
        { "normal", FishTypeMode::normal, 0, 4, 0 },
        { "only uneaten, 2 left", FishTypeMode::onlyUneaten, 4, 2, 0 },
        { "only uneaten, none left", FishTypeMode::onlyUneaten, 6, 0, 0 },
        { "a quota of 3", FishTypeMode::quota, 0, 3, 0 },
        { "stopped", FishTypeMode::stopped, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateFixture f;
        FishType& type = f.pooled(6);
        type.addSpawnInfo(band(0.0f, 3));
        for (int i = 0; i < c.eaten; ++i)
            f.fish(type, static_cast<std::size_t>(i)).setEatenCount(1);
        // The eaten counts were set on the fish directly, so the template counts again before the
        // mode and the school rely on them.
        type.countFish();
        type.setMode(c.mode);
        type.spawnSchool(f.stage, 4);
        ASSERT_EQ(f.stage.schools().size(), c.members ? 1u : 0u);
        if (c.members) {
            EXPECT_EQ(f.stage.schools()[0]->members().size(), c.members);
            for (const FishBase* member : f.stage.schools()[0]->members())
                EXPECT_EQ(member->getEatenCount(), 0);
        }
        EXPECT_EQ(type.quota(), c.quotaAfter);
    }

    // Each fish taken lowers the quota; at 0 the spawner does nothing, and a
    // band already overfilled gives a quota of 0, not less.
    TemplateFixture f;
    FishType& type = f.pooled(6);
    type.addSpawnInfo(band(0.0f, 3, 1.0f, 1.0f));
    type.setMode(FishTypeMode::quota);
    ASSERT_EQ(type.quota(), 3);
    type.spawnOne(f.stage);
    EXPECT_EQ(type.quota(), 2);
    type.spawnOne(f.stage);
    type.spawnOne(f.stage);
    // Two fish remain in play against a band of 3, so there is room. The quota stays at 0 all the
    // same: a fish that leaves does not give its place in the quota back.
    type.pool()[0]->TakeOutOfPlay();
    type.countFish();
    type.update(frameOf(0.1f), f.stage);
    EXPECT_LT(type.spawnTimer(), 0.0f) << "the spawner stands still at quota 0, with room in the band";
    type.pool()[0]->AddToPlay();
    type.spawnAt(f.stage, false, 0, 0, 0, 0);
    // Leaving quota mode and entering it again works the quota out afresh: 3 - 4 would be -1 and
    // is held at 0.
    type.setMode(FishTypeMode::normal);
    type.setMode(FishTypeMode::quota);
    EXPECT_EQ(type.quota(), 0) << "4 in play against a band of 3";
}

// spawnInitial() places the static spawns first and then looks at the room left in the band. The
// timer starts only if that room is greater than the smallest school: 4 > 3 starts it, while 4 - 1
// = 3 and a plain 3 leave it stopped at -1.
TEST(Spawning, TheStartTimesTheFirstSpawnOnlyWithRoomForMoreThanTheSmallestSchool)
{
    const struct {
        int maxCount;
        int statics; // static spawns in play before the timer is looked at
        bool timed;
    } cases[] = {
        { 4, 0, true }, // room for 4, more than the school's 3
        { 4, 1, false }, // room for 3 only
        { 3, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxCount << " with " << c.statics << " static");
        TemplateFixture f;
        FishType& type = f.pooled(6, "schoolSize=\"(3,5)\"");
        // Equal respawn limits make the drawn time exactly 2 whatever the generator gives, so no
        // script is needed.
        type.addSpawnInfo(band(0.0f, c.maxCount, 2.0f, 2.0f));
        for (int i = 0; i < c.statics; ++i)
            type.addStaticSpawn(10.0f, 20.0f, false);
        type.spawnInitial(f.stage);
        EXPECT_EQ(type.spawnTimer(), c.timed ? 2.0f : -1.0f);
    }
}

TEST(School, NearestMemberAndNeighbourAverages)
{
    engine::RefPtr<PointFish> self = new PointFish({ 100, 100 }, { 140, 100 }, { 50, 0 });
    engine::RefPtr<PointFish> near = new PointFish({ 80, 100 }, { 110, 110 }, { 10, 0 });
    engine::RefPtr<PointFish> tie = new PointFish({ 0, 0 }, { 90, 90 }, { 30, 6 });
    engine::RefPtr<PointFish> far = new PointFish({ 0, 0 }, { 400, 100 }, { 999, 0 });
    School school;
    // Distances are compared with 20 * 20 = 400, so the two tails at 200 are neighbours and the
    // one at 90000 is not.
    school.setNeighborDist(20.0f);
    school.addMember(self.get());
    EXPECT_EQ(school.findNearestMember(self.get()), nullptr) << "alone";
    for (PointFish* fish : { near.get(), tie.get(), far.get() })
        school.addMember(fish);
    EXPECT_EQ(school.liveCount(), 4);
    EXPECT_EQ(self->school(), &school);
    // Tails at squared distances 200, 200 and 90000 from the head: the first wins.
    EXPECT_EQ(school.findNearestMember(self.get()), near.get());
    Vec2 heading, position;
    // Averages over the two neighbours, leaving out the fish itself and the far one: velocities
    // (10,0) and (30,6) give (20,3), and head points (80,100) and (0,0) give (40,50). Counting the
    // fish itself would make the heading's x 30.
    school.neighbourAverages(self.get(), heading, position);
    EXPECT_EQ(heading.x, 20.0f);
    EXPECT_EQ(heading.y, 3.0f);
    EXPECT_EQ(position.x, 40.0f);
    EXPECT_EQ(position.y, 50.0f);
    // A mean heading of squared length below 30 counts as none.
    struct Headings {
        float nearX, tieX, meanX;
    };
    const Headings headings[] = {
        { 3, 4, 0 }, // 3.5^2 = 12.25
        { 5, 5.8f, 0 }, // 5.4^2 = 29.16
        { 5, 6, 5.5f }, // 5.5^2 = 30.25
    };
    // Only the heading is dropped when it is too small; the mean position is still given.
    for (const Headings& h : headings) {
        SCOPED_TRACE(testing::Message() << h.nearX << " and " << h.tieX);
        near->velocity = Vec2(h.nearX, 0);
        tie->velocity = Vec2(h.tieX, 0);
        school.neighbourAverages(self.get(), heading, position);
        EXPECT_FLOAT_EQ(heading.x, h.meanX);
        EXPECT_EQ(position.x, 40.0f);
    }
    // Unlike the neighbour averages, the centroid takes in the heads of all four members, the
    // asking fish and the far one included: x = (100 + 80 + 0 + 0) / 4 = 45.
    school.updateCentroid();
    EXPECT_EQ(school.getCentroid().x, 45.0f);
    EXPECT_EQ(school.getCentroid().y, 50.0f);

    // Both measure from the fish's head to the other members' tails.
    engine::RefPtr<PointFish> headNear = new PointFish({ 101, 100 }, { 300, 100 });
    engine::RefPtr<PointFish> tailNear = new PointFish({ 300, 300 }, { 105, 100 });
    School pair;
    pair.setNeighborDist(20.0f);
    for (PointFish* fish : { self.get(), headNear.get(), tailNear.get() })
        pair.addMember(fish);
    EXPECT_EQ(pair.findNearestMember(self.get()), tailNear.get());
    pair.neighbourAverages(self.get(), heading, position);
    EXPECT_EQ(position.x, 300.0f);
    EXPECT_EQ(position.y, 300.0f);
}

TEST(School, EntryAndWanderTargets)
{
    TemplateFixture f;
    // An odd width shows the rounding of the half: 641 / 2 is 320 as an integer. A centroid at 320
    // therefore counts as the right half and aims at -150; against 320.5 it would aim right. At
    // 319 the target is 641 + 150 = 791, past the far edge.
    f.stage.setStageSize(641, 480);
    const struct {
        float centroidX;
        float targetX;
    } cases[] = { { 319.0f, 791.0f }, { 320.0f, -150.0f } };
    for (const auto& c : cases) {
        // With a single member the centroid is that fish's head point, so centroidX sets it
        // directly.
        engine::RefPtr<PointFish> fish = new PointFish({ c.centroidX, 0 }, { 0, 0 });
        School school;
        school.addMember(fish.get());
        EXPECT_EQ(scriptedDraws("pickEntryTarget", { 0 }, [&] { school.pickEntryTarget(); }), "");
        EXPECT_EQ(school.getTarget().x, c.targetX) << "the half width is the integer 320";
        EXPECT_EQ(school.getTarget().y, 40.0f);
        EXPECT_EQ(school.retargetTimer(), 9999.0f);
        school.removeMember(fish.get());
    }
    // Even a school without members picks a wander target. The top draw puts x at 621, which is 20
    // short of the width, and the new time of 1 is not yet reduced by this frame's 0.5.
    School school;
    const UpdateContext frame = frameOf(0.5f);
    EXPECT_EQ(
        scriptedDraws("updateWanderTarget", { 32767, 0, 0 }, [&] { school.updateWanderTarget(frame); }), "");
    EXPECT_EQ(school.getTarget().x, 621.0f);
    EXPECT_EQ(school.getTarget().y, 0.0f);
    EXPECT_EQ(school.retargetTimer(), 1.0f);
    // The empty script proves that no new target is drawn while time remains; the timer just falls
    // from 1 to 0.5.
    EXPECT_EQ(scriptedDraws("updateWanderTarget", {}, [&] { school.updateWanderTarget(frame); }), "");
    EXPECT_EQ(school.retargetTimer(), 0.5f);
}

TEST(School, IsDroppedAndFreedWithItsLastMember)
{
    TemplateFixture f;
    FishType& type = f.pooled(3);
    type.spawnSchool(f.stage, 3);
    ASSERT_EQ(f.stage.schools().size(), 1u);
    // The stage frees the school when its last member leaves, so after the loop this pointer must
    // not be followed. Inside the loop it is only compared, before each fish is taken out.
    School* school = f.stage.schools()[0];
    ASSERT_EQ(school->members().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.fish(type, i).school(), school);
        // Checked before each removal, the third included, so the school is seen to outlive its
        // first two members. A fish loses its link to the school as soon as it is taken out,
        // without a stage frame in between.
        EXPECT_EQ(f.stage.schoolsFreed(), 0);
        f.fish(type, i).TakeOutOfPlay();
        EXPECT_EQ(f.fish(type, i).school(), nullptr);
    }
    EXPECT_TRUE(f.stage.schools().empty());
    EXPECT_EQ(f.stage.schoolsFreed(), 1);
}
