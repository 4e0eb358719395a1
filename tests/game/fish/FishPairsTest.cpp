// The collision loop over the stage's fish: each pair once, the earlier fish
// first; an eat either way ends that fish's partners; tail bites and touches
// do not; a fish brought into play meanwhile takes part at once.
#include "Pond.h"

#include "game/fish/FishPairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const StripCounts plainStrips { 8, 0, 8, 0 };

// A fish that notes its touches in a shared log, and can run something when
// it touches.
class TouchFish : public StripFish {
public:
    void collide(FishBase* other) override
    {
        log->push_back(className() + " touches " + other->className());
        if (onTouch)
            onTouch();
    }
    std::vector<std::string>* log = nullptr;
    std::function<void()> onTouch;
};

// Facing left, its mouth the 10 x 10 in front of its head.
engine::RefPtr<StripFish> biter(Pond& pond, const std::string& name, float size, float x, float y)
{
    auto fish = pond.add(40, 26, plainStrips, size, x, y);
    fish->setClassName(name);
    fish->setHotSpot(-10, -5, 0, 5);
    fish->setPosition(x, y);
    return fish;
}

void resolve(Pond& pond) { resolveFishPairs(pond.stage, nullptr); }

} // namespace

TEST(FishPairs, AnEatEitherWayEndsTheEarlierFishsPartners)
{
    Pond pond;
    // a's mouth (90, 108) to (100, 118) reaches b and c; d's reaches a.
    auto a = biter(pond, "a", 0.5f, 100, 100);
    auto b = biter(pond, "b", 0.4f, 65, 100);
    auto c = biter(pond, "c", 0.4f, 60, 95);
    resolve(pond);
    EXPECT_EQ(a->victims(), (std::vector<FishBase*> { b.get() })) << "c is not tested after b";
    EXPECT_TRUE(b->victims().empty()) << "b, being eaten, cannot eat c of its size anyway";

    Pond other;
    auto small = biter(other, "small", 0.3f, 100, 100);
    auto big = biter(other, "big", 0.6f, 140, 100); // its mouth (130, 108) to (140, 118) on small
    auto next = biter(other, "next", 0.2f, 60, 110); // in small's mouth, but small's turn has ended
    resolve(other);
    EXPECT_EQ(big->victims(), (std::vector<FishBase*> { small.get() }));
    EXPECT_TRUE(small->victims().empty());
}

TEST(FishPairs, AFishBeingEatenIsStillOfferedAndRefused)
{
    Pond pond;
    auto a = biter(pond, "a", 0.5f, 100, 100);
    auto b = biter(pond, "b", 0.3f, 65, 100);
    auto c = biter(pond, "c", 0.4f, 105, 100); // its mouth reaches b too
    resolve(pond);
    EXPECT_EQ(a->victims(), (std::vector<FishBase*> { b.get() }));
    EXPECT_TRUE(c->victims().empty());
}

// The fake stage with its player moved behind every other fish of the list,
// so that the player is the later fish of each pair.
class PlayerLastStage : public FakeStage {
public:
    const std::vector<FishBase*>& fishList() const override
    {
        m_order = FakeStage::fishList();
        std::rotate(m_order.begin(), m_order.begin() + 1, m_order.end());
        return m_order;
    }

private:
    mutable std::vector<FishBase*> m_order;
};

TEST(FishPairs, OnlyThePlayerBitesTailsAndNotOnAMenuStage)
{
    struct Case {
        const char* what;
        StageType type;
        bool biteable;
        float x; // of the fish whose tail lies at x + 40
        bool bitten;
    };
    const Case cases[] = {
        { "a tail in the mouth", StageType::normal, true, 50, true },
        { "on a menu stage", StageType::menu, true, 50, false },
        { "a tail not offered", StageType::normal, false, 50, false },
        { "out of reach", StageType::normal, true, 20, false },
    };
    // The player bites as the earlier fish of the pair and as the later one.
    auto bites = [](FakeStage& stage, Strips& strips, const Case& c) {
        TestPlayerFish& player = stage.player();
        player.loadAnims(strips.stem(40, 26, "swim", 8), "", "", "");
        player.setHotSpot(-10, -5, 0, 5);
        player.setPosition(100, 100); // mouth (90, 108) to (100, 118)
        stage.setStageType(c.type);
        engine::RefPtr<StripFish> fish = strips.fish(40, 26, plainStrips);
        fish->setSize(0.9f);
        fish->AddToPlay();
        CollisionRect tail;
        tail.set(0, -3, 6, 3);
        fish->setTailSpot(tail);
        fish->setTailBiteable(c.biteable);
        fish->setPosition(c.x, 100);
        stage.addFish(fish.get(), FishLayer::fg);
        resolveFishPairs(stage, nullptr);
        EXPECT_TRUE(fish->isInPlay()) << c.what;
        return player.eats.size();
    };
    for (const Case& c : cases) {
        Pond pond;
        EXPECT_EQ(bites(pond.stage, pond.strips, c), c.bitten ? 1u : 0u) << c.what;
        Strips strips;
        PlayerLastStage stage;
        FakeGameServices game { &stage };
        ASSERT_EQ(stage.fishList().back(), &stage.player());
        EXPECT_EQ(bites(stage, strips, c), c.bitten ? 1u : 0u) << c.what << ", the player later in the list";
    }
}

TEST(FishPairs, TouchesRunBothWaysForFishThatCollideAndNewcomersTakePart)
{
    Pond pond;
    pond.stage.removePlayer();
    std::vector<std::string> log;
    auto a = pond.add<TouchFish>(40, 26, plainStrips, 0.4f, 100, 100);
    auto b = pond.add<TouchFish>(40, 26, plainStrips, 0.4f, 120, 110);
    auto c = pond.add<TouchFish>(40, 26, plainStrips, 0.4f, 300, 300);
    engine::RefPtr<TouchFish> late = pond.strips.fish<TouchFish>(40, 26, plainStrips);
    for (auto [fish, name] :
        { std::pair { a.get(), "a" }, { b.get(), "b" }, { c.get(), "c" }, { late.get(), "late" } }) {
        fish->log = &log;
        fish->setClassName(name);
    }
    a->setCanCollide(true);
    b->setCanCollide(true);
    late->setCanCollide(true);
    // Touching b brings a newcomer into play beside c.
    b->onTouch = [&] {
        if (late->isInPlay())
            return;
        late->setSize(0.4f);
        late->AddToPlay();
        late->setPosition(310, 300);
        pond.stage.addFish(late.get(), FishLayer::fg);
    };
    resolve(pond);
    EXPECT_EQ(log, (std::vector<std::string> { "b touches a", "a touches b", "late touches c" }));
}

TEST(FishPairs, TheEarlierFishKeepsTheRectangleItHadWhenItsTurnBegan)
{
    Pond pond;
    pond.stage.removePlayer();
    std::vector<std::string> log;
    auto a = pond.add<TouchFish>(40, 26, plainStrips, 0.4f, 100, 100);
    auto b = pond.add<TouchFish>(40, 26, plainStrips, 0.4f, 120, 110);
    auto c = pond.add<TouchFish>(40, 26, plainStrips, 0.4f, 90, 90);
    for (auto [fish, name] : { std::pair { a.get(), "a" }, { b.get(), "b" }, { c.get(), "c" } }) {
        fish->log = &log;
        fish->setClassName(name);
        fish->setCanCollide(fish != a.get());
    }
    // b's touch sends a far away; c still meets a where a's turn began.
    b->onTouch = [&] { a->setPosition(500, 400); };
    resolve(pond);
    ASSERT_EQ(a->getX(), 500.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c touches a"), 1);
}

TEST(FishPairs, TheCallbackFollowsEachFishStillInPlayThatCanBePushed)
{
    Pond pond;
    auto a = biter(pond, "a", 0.5f, 100, 100);
    auto eaten = biter(pond, "eaten", 0.3f, 200, 100);
    auto fixed = biter(pond, "fixed", 0.3f, 300, 100);
    auto gone = biter(pond, "gone", 0.3f, 400, 100);
    auto last = biter(pond, "last", 0.3f, 500, 100);
    fixed->setCanBePushed(false);
    gone->TakeOutOfPlay();
    auto eater = biter(pond, "eater", 0.9f, 240, 100);
    eater->setHotSpot(-100, -5, 0, 5);
    eater->setPosition(240, 100);
    eater->eatFish(eaten.get());
    eater->eatFishFinish();

    std::vector<FishBase*> pushed;
    resolveFishPairs(pond.stage, [&](FishBase* fish) { pushed.push_back(fish); });
    EXPECT_EQ(pushed, (std::vector<FishBase*> { &pond.stage.player(), a.get(), last.get(), eater.get() }));
}
