#include "SceneDoubles.h"

#include "engine/core/Exception.h"
#include "engine/core/ImageSprite.h"
#include "host/Services.h"
#include "host/headless/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EngineImages, CacheLoadsEachPathOnceAndHoldsOneReference)
{
    TestEngine engine;
    Surface* a = engine.getImage("resources\\a.png");
    EXPECT_EQ(engine.getImage("resources\\a.png"), a);
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_NE(engine.getImage("resources\\A.png"), a) << "keys are exact byte strings";
    EXPECT_EQ(engine.loads, (std::vector<std::string> { "resources\\a.png", "resources\\A.png" }));

    EXPECT_EQ(engine.findImage("resources\\never.png"), nullptr);
    EXPECT_EQ(engine.loads.size(), 2u) << "finding never loads";

    EXPECT_THROW(engine.getImage("missing.png"), engine::Exception);
    EXPECT_THROW(engine.getImage("missing.png"), engine::Exception);
    EXPECT_EQ(engine.loads.size(), 4u) << "a failed load caches nothing";
}

TEST(EngineImages, AddImageKeepsTheFirstUnderAName)
{
    TestEngine engine;
    engine::RefPtr<FakeSurface> first = new FakeSurface(1, 1);
    engine::RefPtr<FakeSurface> second = new FakeSurface(2, 2);
    EXPECT_TRUE(engine.addImage(first.get(), "fish_H_180_S_100_V_100"));
    EXPECT_FALSE(engine.addImage(second.get(), "fish_H_180_S_100_V_100"));
    EXPECT_EQ(engine.findImage("fish_H_180_S_100_V_100"), first.get());
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(second->getRefCount(), 1);
}

TEST(EngineImages, PurgeDropsOnlyImagesNothingElseHolds)
{
    const int liveBefore = engine::Object::liveCount();
    {
        TestEngine engine;
        engine::RefPtr<ImageSprite> shown = new ImageSprite(engine.getImage("shown.png"));
        engine.getImage("unused.png");
        engine.purgeUnusedImages();
        EXPECT_NE(engine.findImage("shown.png"), nullptr);
        EXPECT_EQ(engine.findImage("unused.png"), nullptr);
        engine.getImage("unused.png");
        EXPECT_EQ(engine.loads.size(), 3u) << "loaded again after the purge";
    }
    EXPECT_EQ(engine::Object::liveCount(), liveBefore) << "the engine released its caches";
}

TEST(EngineBase, ImageLoaderThrowsUntilThePlatformProvidesIt)
{
    TestEngine engine;
    EXPECT_THROW(engine.Engine::loadImage("a.png"), engine::Exception);
}

TEST(EngineBase, FirstEngineIsTheInstanceUntilItGoes)
{
    ASSERT_EQ(Engine::instance(), nullptr);
    {
        TestEngine first;
        TestEngine second;
        EXPECT_EQ(Engine::instance(), &first);
    }
    EXPECT_EQ(Engine::instance(), nullptr);
}

TEST(EngineBase, TicksComeFromTheHostClock)
{
    host::FakeClock clock(4294967290u);
    host::Clock* installed = host::services().clock;
    host::services().clock = &clock;
    TestEngine engine;
    EXPECT_EQ(engine.getTicks(), 4294967290u);
    clock.advance(10);
    EXPECT_EQ(engine.getTicks(), 4u);
    EXPECT_EQ(engine.ticksPerSecond(), 1000u);
    host::services().clock = installed;
}

TEST(EngineNames, ObjectsAreRegisteredWhileTheirNameIsNotEmpty)
{
    TestEngine engine;
    engine::RefPtr<Probe> first = new Probe("first");
    engine::RefPtr<Probe> second = new Probe("second");
    first->setName("Window");
    second->setName("Window");
    EXPECT_EQ(engine.findObjectByName("Window"), first.get());

    first = nullptr;
    EXPECT_EQ(engine.findObjectByName("Window"), second.get()) << "destruction unregisters";

    second->setName("Renamed");
    EXPECT_EQ(engine.findObjectByName("Window"), nullptr);
    EXPECT_EQ(engine.findObjectByName("Renamed"), second.get());

    second->setName("");
    EXPECT_EQ(engine.findObjectByName("Renamed"), nullptr);
    EXPECT_EQ(engine.findObjectByName(""), nullptr);
}

TEST(EngineNames, EarliestRegisteredAmongEqualNamesWins)
{
    TestEngine engine;
    engine::RefPtr<Probe> a = new Probe("a");
    engine::RefPtr<Probe> b = new Probe("b");
    engine::RefPtr<Probe> c = new Probe("c");
    engine::RefPtr<Probe> other = new Probe("other");
    a->setName("same");
    other->setName("a");
    b->setName("same");
    c->setName("same");
    other->setName("zzz");
    b->setName("");
    b->setName("same");
    EXPECT_EQ(engine.findObjectByName("same"), a.get());
    a->setName("");
    EXPECT_EQ(engine.findObjectByName("same"), c.get()) << "b registered again after c";
}

} // namespace
