/*
 * Pins the reference count built into engine objects: it starts at 0, and the release that leaves
 * no reference deletes the object. RefPtr does the same counting on its own, and the exception
 * type keeps its detail apart from its message.
 */
#include "engine/core/Object.h"
#include "engine/core/Exception.h"

#include <gtest/gtest.h>

namespace {

// Reports its destruction through a flag outside itself, which can still be read afterwards.
struct Probe : engine::Object {
    explicit Probe(bool* destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Probe() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST(Object, FreshObjectDiesOnFirstRelease)
{
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    EXPECT_EQ(p->getRefCount(), 0);
    // The count is already 0, so release must also delete when there was no reference to drop.
    p->release();
    EXPECT_TRUE(destroyed);
}

TEST(Object, CountsReferences)
{
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    p->addRef();
    p->addRef();
    p->release();
    EXPECT_EQ(p->getRefCount(), 1);
    EXPECT_FALSE(destroyed);
    p->release();
    EXPECT_TRUE(destroyed);
}

TEST(RefPtr, ReassigningTheHeldObjectKeepsItsCount)
{
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    engine::RefPtr<Probe> ptr(p);
    // Dropping the old reference before taking the new one would delete the object in the middle
    // of this assignment.
    ptr = p;
    EXPECT_EQ(p->getRefCount(), 1);
    ptr = nullptr;
    EXPECT_TRUE(destroyed);
    engine::RefPtr<Probe> empty;
}

TEST(RefPtr, LiveCountReturnsToStart)
{
    int before = engine::Object::liveCount();
    {
        bool destroyed = false;
        engine::RefPtr<Probe> a(new Probe(&destroyed));
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(engine::Object::liveCount(), before + 1);
    }
    EXPECT_EQ(engine::Object::liveCount(), before);
}

TEST(Exception, CarriesItsMessage)
{
    try {
        throw engine::Exception("Invalid configuration.");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid configuration.");
    }
    EXPECT_STREQ(engine::Exception().what(), "");
    auto quiet = engine::Exception::withDetail("resources\\missing.png");
    EXPECT_STREQ(quiet.what(), "");
    EXPECT_EQ(quiet.detail(), "resources\\missing.png");
}

} // namespace
