/*
 * Feeds a Window mouse and key events and checks, through a log of strings, who is told, in what
 * order and with which point. In the mouse tests, probes join the scene and bounds are computed
 * before events are sent; button events update the hovered object just as moves do. In the key
 * tests, listeners form a stack that is offered keys from the newest down. Both fixtures declare
 * the log first, so it is destroyed last and objects released with the window can still write to
 * it.
 */
#include "engine/core/Window.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Cuts coordinates to whole numbers, so the tests use integral points; 10.9 would read as 10.
std::string at(const Float2& p)
{
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A leaf that notes every mouse operation it receives, with the point, into
// a log that outlives it.
class MouseProbe : public Probe {
public:
    MouseProbe(std::string name, Log& log, Rect box, unsigned flags = TakesMouse)
        : Probe(name, nullptr, flags)
        , m_name(std::move(name))
        , m_log(log)
    {
        local = box;
        setPosition(0, 0); // flags its bounds for the next bounds pass
    }
    // Puts the moment of release into the log, which lets a test tell removal from the scene apart
    // from actual destruction.
    ~MouseProbe() override { m_log.push_back(m_name + " destroyed"); }

    void leftDown(const Float2& p) override { note("leftDown", p); }
    void leftUp(const Float2& p) override { note("leftUp", p); }
    void rightDown(const Float2& p) override { note("rightDown", p); }
    void rightUp(const Float2& p) override { note("rightUp", p); }
    void mouseMove(const Float2& p) override { note("move", p); }
    void mouseEnter(const Float2& p) override { note("enter", p); }
    void mouseLeave(const Float2& p) override
    {
        note("leave", p);
        // Runs after the leave has been logged, so whatever the callback changes shows up later in
        // the log.
        if (onLeave)
            onLeave();
    }

    std::function<void()> onLeave;

private:
    void note(const char* what, const Float2& p) { m_log.push_back(m_name + " " + what + " " + at(p)); }

    std::string m_name;
    Log& m_log;
};

class WindowInput : public testing::Test {
protected:
    void SetUp() override { root = new Window; }

    // A probe added to the root, its bounds computed.
    MouseProbe* add(const char* name, Rect box, unsigned flags = SceneObject::TakesMouse)
    {
        auto* probe = new MouseProbe(name, log, box, flags);
        root->addChild(probe);
        root->computeBounds();
        return probe;
    }

    Log log; // outlives the probes
    TestEngine engine;
    engine::RefPtr<Window> root;
};

TEST_F(WindowInput, MovingBetweenObjectsSendsLeaveThenEnterWithThePoint)
{
    add("A", Rect { 0, 0, 100, 100 });
    add("B", Rect { 200, 0, 300, 100 });

    root->onMouseMove(Float2(10, 10));
    root->onMouseMove(Float2(20, 30));
    root->onMouseMove(Float2(250, 50));
    // Nothing lies at this point, so B gets its leave and no enter follows, yet the window still
    // records the point.
    root->onMouseMove(Float2(500, 400));

    EXPECT_EQ(log,
        (Log { "A enter 10,10", "A move 10,10", "A move 20,30", "A leave 250,50", "B enter 250,50",
            "B move 250,50", "B leave 500,400" }));
    EXPECT_EQ(root->getHovered(), nullptr);
    EXPECT_EQ(at(root->getLastMousePoint()), "500,400");
}

TEST_F(WindowInput, ButtonsGoToTheObjectUnderTheCursorOnly)
{
    add("A", Rect { 0, 0, 100, 100 });
    root->onLeftButtonDown(Float2(5, 5));
    root->onRightButtonDown(Float2(6, 6));
    root->onRightButtonUp(Float2(7, 7));
    root->onLeftButtonUp(Float2(150, 5)); // released off the object: nobody gets it

    EXPECT_EQ(
        log, (Log { "A enter 5,5", "A leftDown 5,5", "A rightDown 6,6", "A rightUp 7,7", "A leave 150,5" }));
}

TEST_F(WindowInput, ObjectsWithoutMouseInputNeitherShieldNorReceive)
{
    add("button", Rect { 0, 0, 100, 100 });
    // Added later with the same box, so it covers the button; without TakesMouse it has to be
    // passed over when the target is searched for.
    add("image", Rect { 0, 0, 100, 100 }, SceneObject::Drawable);

    root->onLeftButtonDown(Float2(50, 50));

    EXPECT_EQ(log, (Log { "button enter 50,50", "button leftDown 50,50" }));
}

TEST_F(WindowInput, BareBackgroundReachesNobodyAndTheRootIsNeverPicked)
{
    root->onLeftButtonDown(Float2(50, 50));
    EXPECT_EQ(root->getHovered(), nullptr);
    EXPECT_FALSE(root->isEnabled());
    EXPECT_EQ(root->getName(), "Window");
}

TEST_F(WindowInput, HoveredObjectThatLeftTheSceneIsDroppedWithoutALeave)
{
    MouseProbe* a = add("A", Rect { 0, 0, 100, 100 });
    root->onMouseMove(Float2(10, 10));
    root->removeChild(a); // only the window's hold keeps it now
    // Clearing after the removal matters: had the probe died at removeChild, its "destroyed" entry
    // would be wiped here and the expectation below would fail.
    log.clear();

    root->onMouseMove(Float2(20, 20));

    EXPECT_EQ(log, (Log { "A destroyed" }));
    EXPECT_EQ(root->getHovered(), nullptr);
}

TEST_F(WindowInput, TargetRemovedByTheOldObjectsLeaveStillGetsItsEvent)
{
    MouseProbe* a = add("A", Rect { 0, 0, 100, 100 });
    MouseProbe* b = add("B", Rect { 200, 0, 300, 100 });
    root->onMouseMove(Float2(10, 10));
    // B has already been picked as the target when A's leave runs, so it is out of the scene
    // before its own enter and leftDown arrive.
    a->onLeave = [&] { root->removeChild(b); };
    log.clear();

    root->onLeftButtonDown(Float2(250, 50));

    EXPECT_EQ(log, (Log { "A leave 250,50", "B enter 250,50", "B leftDown 250,50" }));
    // Only the window holds it now; the next event drops it.
    root->onMouseMove(Float2(500, 400));
    EXPECT_EQ(log.back(), "B destroyed");
}

TEST_F(WindowInput, PointIsInTheCoordinatesTheTargetWasFoundIn)
{
    auto* group = new Group;
    group->setPosition(100, 50);
    root->addChild(group);
    group->addChild(new MouseProbe("inner", log, Rect { 0, 0, 20, 20 }));
    root->computeBounds();

    // The group sits at (100, 50), so the window point (110, 60) reaches the inner probe as (10,
    // 10).
    root->onLeftButtonDown(Float2(110, 60));

    EXPECT_EQ(log, (Log { "inner enter 10,10", "inner leftDown 10,10" }));
}

// A key listener that notes the keys it is offered and answers as told;
// `during` runs inside its call.
class Listener : public engine::Object, public KeyListener {
public:
    Listener(std::string name, Log& log, bool handles)
        : m_name(std::move(name))
        , m_log(log)
        , m_handles(handles)
    {
    }

    bool keyDown(int key) override { return offer("down", key); }
    bool keyUp(int key) override { return offer("up", key); }

    std::function<void()> during;

private:
    bool offer(const char* what, int key)
    {
        m_log.push_back(m_name + " " + what + " " + std::to_string(key));
        // The offer is logged first and m_handles is read after `during` returns, so the listener
        // has to stay alive through the call even when `during` takes it off the window.
        if (during)
            during();
        return m_handles;
    }

    std::string m_name;
    Log& m_log;
    bool m_handles;
};

// Members are public because the change functions in StackChangedDuringDispatch reach them through
// a WindowKeys reference, which protected access would not allow from the derived test class.
class WindowKeys : public testing::Test {
public:
    // The result is a second reference beside the window's own, so a listener kept by the test
    // survives its removal. A caller that ignores the result leaves the window as sole owner.
    engine::RefPtr<Listener> listener(const char* name, bool handles)
    {
        engine::RefPtr<Listener> l = new Listener(name, log, handles);
        root->addKeyListener(l.get());
        return l;
    }

    Log log;
    TestEngine engine;
    // Members are initialised in declaration order and destroyed in reverse, so the window is
    // created after the engine and released before it.
    engine::RefPtr<Window> root = new Window;
};

TEST_F(WindowKeys, OfferedFromTheLastAddedUntilOneHandlesIt)
{
    auto a = listener("A", true);
    auto b = listener("B", false);
    auto c = listener("C", true);

    root->onKeyDown(65);
    // C removes itself while handling 66 and its answer still counts, so B and A are not offered
    // that key. Key 67 then starts at B, which refuses, and ends at A.
    c->during = [&] { root->removeKeyListener(c.get()); };
    root->onKeyUp(66);
    root->onKeyUp(67);

    EXPECT_EQ(log, (Log { "C down 65", "C up 66", "B up 67", "A up 67" }));
}

TEST_F(WindowKeys, RefusedKeysAreDroppedAndAnEmptyStackIsFine)
{
    root->onKeyDown(13);
    auto a = listener("A", false);
    root->onKeyDown(13);
    EXPECT_EQ(log, (Log { "A down 13" }));
}

TEST_F(WindowKeys, AddingTwiceKeepsOneEntryAndOneReference)
{
    auto a = listener("A", false);
    root->addKeyListener(a.get());
    // One reference is the test's and one the window's; a second add that took another would make
    // it 3.
    EXPECT_EQ(a->getRefCount(), 2);
    root->onKeyDown(1);
    EXPECT_EQ(log, (Log { "A down 1" }));
    root->removeKeyListener(a.get());
    EXPECT_EQ(a->getRefCount(), 1);
    root->onKeyDown(2);
    EXPECT_EQ(log.size(), 1u);
}

// Listeners that change the stack while they are being called: each one
// still on the stack below is offered the key once, one removed before its
// turn is not offered, and nothing touches a listener after it handled the
// key (ASan sees the last case).
TEST_F(WindowKeys, StackChangedDuringDispatch)
{
    struct Case {
        const char* name;
        std::function<void(WindowKeys&, Listener& a, Listener& b, Listener& c)> change;
        Log expected;
    };
    const Case cases[] = {
        { "topRemovesItself",
            [](WindowKeys& t, Listener&, Listener&, Listener& c) {
                c.during = [&t, &c] { t.root->removeKeyListener(&c); };
            },
            { "C down 9", "B down 9", "A down 9" } },
        { "topRemovesTheOneBelow",
            [](WindowKeys& t, Listener&, Listener& b, Listener& c) {
                c.during = [&t, &b] { t.root->removeKeyListener(&b); };
            },
            { "C down 9", "A down 9" } },
        { "middleRemovesTheTop",
            [](WindowKeys& t, Listener&, Listener& b, Listener& c) {
                b.during = [&t, &c] { t.root->removeKeyListener(&c); };
            },
            { "C down 9", "B down 9", "A down 9" } },
        { "topAddsANewTop",
            [](WindowKeys& t, Listener&, Listener&, Listener& c) {
                // D joins above the listener being called, so the key already on its way down does
                // not reach it.
                c.during = [&t] { t.listener("D", false); };
            },
            { "C down 9", "B down 9", "A down 9" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so that listeners left on the previous stack are not
        // offered this case's key.
        root = new Window;
        log.clear();
        auto a = listener("A", false);
        auto b = listener("B", false);
        // Named top because c is already the loop variable; it is passed as the case's c.
        auto top = listener("C", false);
        c.change(*this, *a, *b, *top);
        root->onKeyDown(9);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(WindowKeys, ListenerThatHandlesAndGoesAwayIsNotTouchedAgain)
{
    // Unlike listener(), this keeps no reference of its own, so the removal inside the call gives
    // up the only lasting one.
    Listener* raw = new Listener("A", log, true);
    root->addKeyListener(raw);
    raw->during = [&] { root->removeKeyListener(raw); };
    root->onKeyDown(5);
    // The stack is empty by now, so this key adds nothing to the log.
    root->onKeyDown(6);
    EXPECT_EQ(log, (Log { "A down 5" }));
}

} // namespace
