/*
 * Checks what an engine keeps for the length of a run: cached images, the single instance, folder
 * listings, the clock and the registry of object names. The test engines note each path they are
 * asked to load in loads, which tells a cached answer from a fresh load. The instance, the live
 * object count and the host services are shared by the whole process. The tests therefore end
 * their engines by scope and put back a service they replace.
 */
#include "SceneDoubles.h"

#include "engine/core/Exception.h"
#include "engine/core/ImageSprite.h"
#include "host/Files.h"
#include "host/Services.h"
#include "host/headless/FakeClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(EngineImages, CacheLoadsEachPathOnceAndHoldsOneReference)
{
    TestEngine engine;
    Surface* a = engine.getImage("resources\\a.png");
    EXPECT_EQ(engine.getImage("resources\\a.png"), a);
    // The one reference is the cache's: getImage returns a plain pointer, and a caller who wants
    // to keep the image must take a reference.
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_NE(engine.getImage("resources\\A.png"), a) << "keys are exact byte strings";
    EXPECT_EQ(engine.loads, (std::vector<std::string> { "resources\\a.png", "resources\\A.png" }));

    EXPECT_EQ(engine.findImage("resources\\never.png"), nullptr);
    EXPECT_EQ(engine.loads.size(), 2u) << "finding never loads";

    EXPECT_THROW(engine.getImage("missing.png"), engine::Exception);
    // The second try asks the loader again, which takes the count of loads from 2 to 4.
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
    // The test and the cache hold the first image. The refused one gains no reference.
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(second->getRefCount(), 1);
}

TEST(EngineImages, PurgeKeepsUnusedImagesAsTheyWereCachedAndDropsNoneInUse)
{
    // Counted before the engine exists, so an image or sprite left behind by the caches shows up
    // at the end.
    const int liveBefore = engine::Object::liveCount();
    {
        TestEngine engine;
        Surface* shownImage = engine.getImage("shown.png");
        // The sprite's reference is what makes this image count as in use during the purge.
        engine::RefPtr<ImageSprite> shown = new ImageSprite(shownImage);
        shownImage->setPivotMode(1);
        Surface* unused = engine.getImage("unused.png");
        unused->setPivotMode(1);
        unused->setAlphaType(Surface::AlphaTest, 9);
        // The alpha type is set before the image is added and the pivot is moved afterwards, so
        // the purge must keep the first and undo the second.
        engine::RefPtr<FakeSurface> made = new FakeSurface(2, 2, 1, 1);
        made->setAlphaType(Surface::AlphaBlend, 0);
        engine.addImage(made.get(), "made_H_180_S_100_V_100");
        made->setPivot(0, 0);
        // Leaves the cache as the only holder, so the image counts as unused.
        made = nullptr;

        engine.purgeUnusedImages();
        EXPECT_EQ(engine.findImage("shown.png"), shownImage);
        EXPECT_EQ(shownImage->getPivot().x, 4) << "an image in use keeps what its users set";
        ASSERT_EQ(engine.findImage("unused.png"), unused);
        EXPECT_EQ(unused->getPivot().x, 0);
        EXPECT_EQ(unused->getAlphaType(), Surface::AlphaNone);
        EXPECT_EQ(unused->getAlphaThreshold(), 0);
        Surface* kept = engine.findImage("made_H_180_S_100_V_100");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getPivot().x, 1) << "as it was added";
        EXPECT_EQ(kept->getAlphaType(), Surface::AlphaBlend);
        EXPECT_EQ(engine.getImage("unused.png"), unused);
        EXPECT_EQ(engine.loads.size(), 2u) << "nothing decoded again";
        // Two images of 8 x 4 and one of 2 x 2 at 4 bytes a pixel: 256 + 16 = 272 bytes.
        EXPECT_EQ(engine.imageBytes(), std::size_t(8 * 4 * 4 * 2 + 2 * 2 * 4));
    }
    EXPECT_EQ(engine::Object::liveCount(), liveBefore) << "the engine released its caches";
}

// Images of a quarter of the bound each: a purge drops the unused ones, those
// unused the longest first and in name order among equals, until what is
// held fits; images in use stay whatever they come to.
TEST(EngineImages, PurgeDropsTheLongestUnusedWhileMoreThanTheBoundIsHeld)
{
    // A quarter of the bound, divided by 4 bytes a pixel and a width of 1024, gives the height.
    // The division must leave no remainder, or four images would not come to exactly the bound as
    // checked below.
    const int quarterHeight = static_cast<int>(ImageCache::keptBytes / 4 / 4 / 1024);
    StubEngine engine([&](const std::string&) -> Surface* { return new FakeSurface(1024, quarterHeight); });
    // Each sprite keeps its image in use. Declared after the engine, the sprites are destroyed
    // before it.
    std::map<std::string, engine::RefPtr<ImageSprite>> shown;
    auto show = [&](const char* name) { shown[name] = new ImageSprite(engine.getImage(name)); };
    // Asks through findImage, which never loads, so checking cannot bring a dropped image back.
    // The names come out in alphabetical order, not by age.
    auto held = [&] {
        std::string names;
        for (const char* name : { "a", "b", "c", "d", "e", "f", "g", "h" })
            names += engine.findImage(name) ? name : "";
        return names;
    };

    // Loaded before "a", so that dropping "a" first can only come from the name order and not from
    // the order of loading.
    engine.getImage("b");
    engine.getImage("a");
    show("c");
    engine.purgeUnusedImages();
    EXPECT_EQ(held(), "abc") << "three quarters fit";

    show("d");
    show("e");
    engine.purgeUnusedImages();
    EXPECT_EQ(held(), "bcde") << "a and b unused as long, a first by name";

    // Now c, d and e become unused too, but b was already unused at the earlier purges. Dropping
    // it leaves four quarters, and a total equal to the bound is allowed.
    shown.clear();
    show("f");
    engine.purgeUnusedImages();
    EXPECT_EQ(held(), "cdef") << "b unused the longest";
    EXPECT_EQ(engine.imageBytes(), ImageCache::keptBytes);

    // Loads a and b again, as both were dropped. With f still shown, five images are in use, so
    // the purge drops c, d and e and still ends above the bound.
    for (const char* name : { "a", "b", "g", "h" })
        show(name);
    engine.purgeUnusedImages();
    EXPECT_EQ(held(), "abfgh") << "those in use stay";
    EXPECT_GT(engine.imageBytes(), ImageCache::keptBytes);
    // All five are now unused for equally long, so the name decides and a single drop is enough.
    shown.clear();
    engine.purgeUnusedImages();
    EXPECT_EQ(held(), "bfgh");
    // Six first loads for a to f, two repeats for a and b, then g and h.
    EXPECT_EQ(engine.loads.size(), 10u);
}

TEST(EngineBase, ImageLoaderThrowsUntilThePlatformProvidesIt)
{
    TestEngine engine;
    // The qualified name calls the base class's own loader, past the one the test engine supplies.
    EXPECT_THROW(engine.Engine::loadImage("a.png"), engine::Exception);
}

TEST(EngineBase, FirstEngineIsTheInstanceUntilItGoes)
{
    // Holds only if no earlier test has left an engine alive.
    ASSERT_EQ(Engine::instance(), nullptr);
    {
        TestEngine first;
        // Made while the first one lives, so it does not take over. It is also destroyed first, in
        // reverse order of declaration.
        TestEngine second;
        EXPECT_EQ(Engine::instance(), &first);
    }
    EXPECT_EQ(Engine::instance(), nullptr);
}

// An engine's life is the application's run, for which the host keeps what
// it learns of the folders: a file made behind the file service's back stays
// unseen until the run ends, and the next run lists the folders anew.
TEST(EngineBase, FolderListingsAreKeptForARunAndDroppedWhenItStartsOrEnds)
{
    TempDir dir;
    dir.write("kept.txt", "there");
    const std::string late = dir.file("late.txt");
    {
        TestEngine run;
        // These two lookups make the run list the folder while the late file does not exist yet.
        EXPECT_TRUE(host::fileExists(dir.file("kept.txt")));
        EXPECT_FALSE(host::fileExists(late));
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // the next lookup.
        std::ofstream(late) << "made behind its back";
        EXPECT_FALSE(host::fileExists(late)) << "a run answers from its listings";
    }
    EXPECT_TRUE(host::fileExists(late)) << "between runs the disk is asked";
    {
        TestEngine run;
        EXPECT_TRUE(host::fileExists(late)) << "a new run lists the folders anew";
    }
}

// The clock starts 6 ticks below 2^32, so advancing by 10 wraps round to 4.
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
    // The fake clock is a local variable while the services outlive the test, so the former clock
    // must go back.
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

    // Drops the last reference. The second object, registered under the same name all along, is
    // now the one found.
    first = nullptr;
    EXPECT_EQ(engine.findObjectByName("Window"), second.get()) << "destruction unregisters";

    second->setName("Renamed");
    EXPECT_EQ(engine.findObjectByName("Window"), nullptr);
    EXPECT_EQ(engine.findObjectByName("Renamed"), second.get());

    second->setName("");
    EXPECT_EQ(engine.findObjectByName("Renamed"), nullptr);
    // Objects with an empty name are not in the registry, so searching for one finds nothing
    // although the second object has it.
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
    // Naming and renaming an unrelated object in between must not disturb the order of the others.
    other->setName("a");
    b->setName("same");
    c->setName("same");
    other->setName("zzz");
    // Clearing the name gives up its place, and setting it again joins at the end: the order is
    // now a, c, b.
    b->setName("");
    b->setName("same");
    EXPECT_EQ(engine.findObjectByName("same"), a.get());
    a->setName("");
    EXPECT_EQ(engine.findObjectByName("same"), c.get()) << "b registered again after c";
}

} // namespace
