// Pools: how many fish a template makes, of which class, configured in which
// order with which speed draws, and that making them asks nothing of the
// stage.
#include "TemplateFixture.h"
#include "support/ScriptedDraws.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Counts how often fish code asks for the current stage.
class AskedServices : public FakeGameServices {
public:
    using FakeGameServices::FakeGameServices;
    StageServices* currentStage() const override
    {
        // The question is counted before it is passed on, so the code under test still gets the
        // fake stage it would get without the counter.
        ++asked;
        return FakeGameServices::currentStage();
    }
    // Mutable because currentStage() is const and still has to count.
    mutable int asked = 0;
};

} // namespace

TEST(FishPool, EachFishIsConfiguredInOrderWithItsOwnSpeedsDrawnMinYMinXMaxYMaxX)
{
    TemplateFixture f;
    FishType type;
    type.load(f.fishFile(R"x(minSpeedY="(0,10)" minSpeedX="(0,20)" maxSpeedY="(100,200)" )x"
                         R"x(maxSpeedX="(300,400)" collision="1,2,30,20" hsvOffset="0,0.5")x"),
        2);
    // r = 0 draws a range's minimum and r = 32767 its maximum.
    EXPECT_EQ(
        scriptedDraws("createPool", { 32767, 0, 0, 32767, 0, 32767, 32767, 0 }, [&] { type.createPool(); }),
        "");
    // The loop below indexes both fish, so a wrong count has to end the test here.
    ASSERT_EQ(type.pool().size(), 2u);
    // Four draws go to each fish, in the order minY, minX, maxY, maxX. The first takes 32767, 0,
    // 0, 32767: minY 10, minX 0, maxY 100, maxX 400. The second takes the opposite ends: 0, 20,
    // 200, 300. A swapped pair of draws would therefore show in one of the rows.
    const struct {
        float maxX, maxY, minX, minY;
    } speeds[] = { { 400, 100, 0, 10 }, { 300, 200, 20, 0 } };
    for (std::size_t i = 0; i < 2; ++i) {
        const NotingFish& fish = f.fish(type, i);
        EXPECT_EQ(fish.maxSpeedX(), speeds[i].maxX) << i;
        EXPECT_EQ(fish.maxSpeedY(), speeds[i].maxY) << i;
        EXPECT_EQ(fish.minSpeedX(), speeds[i].minX) << i;
        EXPECT_EQ(fish.minSpeedY(), speeds[i].minY) << i;
        EXPECT_EQ(fish.fishType(), &type);
        // Making the pool only configures the fish; none is spawned by it.
        EXPECT_FALSE(fish.isInPlay());
    }
    const std::vector<std::string> order
        = { "setFishScale", "setSize", "setSpeeds", "setFoodValue", "setSight", "setHsvFilter", "setAnimPath",
              "setCollisionRect", "setHotSpot", "setTailSpot", "setHypnoFx", "createEffects", "setSound",
              "setWanderFreqs", "setChaseFreqs", "setRunFreqs", "setSightCheckFreq", "setFishType" };
    std::vector<std::string> both = order;
    // Both fish write to the same notes, so two complete runs back to back show that the first
    // fish is fully configured before the second is begun.
    both.insert(both.end(), order.begin(), order.end());
    EXPECT_EQ(f.notes, both);
    // The collision rectangle was set after the strips: it survives them.
    EXPECT_EQ(f.fish(type, 0).getLocalCollisionRect().getRect().right, 30.0f);
}

TEST(FishPool, WithoutACollisionTextNoRectangleIsSet)
{
    TemplateFixture f;
    FishType& type = f.pooled(1);
    ASSERT_EQ(type.pool().size(), 1u);
    EXPECT_EQ(std::count(f.notes.begin(), f.notes.end(), "setCollisionRect"), 0);
    EXPECT_EQ(type.hsvFilter(), nullptr);
}

TEST(FishPool, EveryFishOfAPoolSharesTheTemplatesColourFilter)
{
    TemplateFixture f;
    FishType& type = f.pooled(3, R"(hsvOffset="0,0,0.1")");
    ASSERT_NE(type.hsvFilter(), nullptr);
    // With a single fish the eight loads below would prove nothing; it takes several to show that
    // they share their frames.
    ASSERT_EQ(type.pool().size(), 3u);
    // Recoloured frames are cached by the filter's name: one load per frame
    // for the whole pool.
    EXPECT_EQ(std::count_if(f.engine.loads.begin(), f.engine.loads.end(),
                  [](const std::string& path) { return path.find("swim_cycle") != std::string::npos; }),
        8);
}

TEST(FishPool, ClassNameAndSceneNameAreTheTemplatesClass)
{
    TemplateFixture f;
    FishType& type = f.pooled(10);
    ASSERT_EQ(type.pool().size(), 10u);
    for (const auto& fish : type.pool()) {
        EXPECT_EQ(fish->className(), testClass);
        EXPECT_EQ(fish->getName(), testClass);
    }
}

// Mended: pool size bound
TEST(FishPool, PoolSizes)
{
    const struct {
        const char* what;
        std::string fish; // attributes; the class is the test class unless given
        int poolSize;
        std::size_t made;
    } cases[] = {
        { "a class nothing registered makes none", R"(class="Nobody")", 10, 0 },
        { "no class", R"(class="")", 4, 0 },
        { "a negative size makes none", "", -5, 0 },
        { "at most 1000 fish", "", 5000, 1000 },
    };
    for (const auto& c : cases) {
        // A fresh fixture for each row, so no row sees the notes or loads of the one before.
        TemplateFixture f;
        EXPECT_EQ(f.pooled(c.poolSize, c.fish).pool().size(), c.made) << c.what;
    }
}

TEST(FishPool, MakingAPoolAsksNothingOfTheStage)
{
    TemplateFixture f;
    // In place before the pool is made, so that a question asked during the making is counted.
    AskedServices services(&f.stage);
    f.pooled(3, "", R"(<hypnoFx eyeImg="eye.png"/>)");
    EXPECT_EQ(services.asked, 0);
}

TEST(FishClassRegistry, ATestClassStandsInForAnExistingKeyUntilRemoved)
{
    TemplateFixture f;
    std::vector<std::string> other;
    // The creator holds a reference to `other`, so it has to be removed before that vector goes
    // out of scope.
    FishClassRegistry::addTestClass(testClass, [&] { return new NotingFish(&other); });
    engine::RefPtr<FishBase> second = FishClassRegistry::create(testClass);
    ASSERT_NE(second.get(), nullptr);
    // A set call leaves a note in the list the fish was made with, which tells which of the two
    // creators made it.
    static_cast<NotingFish&>(*second).setSize(1.0f);
    EXPECT_EQ(other.size(), 1u) << "made by the later creator";
    // Takes away only the later creator; the one registered before it under the same name answers
    // again.
    FishClassRegistry::removeTestClass(testClass);
    engine::RefPtr<FishBase> first = FishClassRegistry::create(testClass);
    static_cast<NotingFish&>(*first).setSize(1.0f);
    // Exactly one note: the second fish wrote nothing here, and creating a fish notes nothing by
    // itself.
    EXPECT_EQ(f.notes.size(), 1u) << "the first creator is back";
    EXPECT_EQ(first->className(), testClass);
    // An unknown name gives null, which a caller has to check before using the fish.
    EXPECT_EQ(FishClassRegistry::create("Nobody"), nullptr);
}
