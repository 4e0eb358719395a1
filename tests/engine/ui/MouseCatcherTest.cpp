/*
 * Feeds mouse events straight into a MouseCatcher and checks which callbacks fire, with what point
 * and button, and which bounds it reports inside a Group. The fixture registers press, release and
 * move callbacks that append to one shared log, so a single comparison checks both the arguments
 * and the order of calls. The drag callback is left unset, since setting it changes how moves
 * during a press are reported.
 */
#include "engine/core/SceneDoubles.h"

#include "engine/core/Group.h"
#include "engine/core/Trackable.h"
#include "engine/ui/MouseCatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Calls {
    std::vector<std::string> log;
};

// Each Kind gives a separate plain function, so the tag needs no room in the callback's arguments:
// note<'p'>(12, -3, 1, &calls) appends "p 12,-3 1". The user pointer must be a Calls, as the cast
// is unchecked.
template <char Kind> void note(int x, int y, int button, void* user)
{
    static_cast<Calls*>(user)->log.push_back(std::string(1, Kind) + " " + std::to_string(x) + ","
        + std::to_string(y) + " " + std::to_string(button));
}

struct Catcher : ::testing::Test {
    Catcher()
    {
        catcher->setPressCallback(note<'p'>, &calls);
        catcher->setReleaseCallback(note<'r'>, &calls);
        catcher->setMoveCallback(note<'m'>, &calls);
    }
    Calls calls;
    engine::RefPtr<MouseCatcher> catcher = new MouseCatcher(640.0f, 480.0f);
};

TEST_F(Catcher, CallbacksGetTheLastMovePointTruncated)
{
    catcher->leftDown(Float2(5.0f, 5.0f));
    catcher->leftUp(Float2(5.0f, 5.0f));
    // Truncation goes toward zero, so -3.9 is logged as -3, where rounding down would give -4.
    catcher->mouseMove(Float2(12.7f, -3.9f));
    catcher->rightDown(Float2(100.0f, 100.0f));
    catcher->rightUp(Float2(100.0f, 100.0f));
    EXPECT_EQ(
        calls.log, (std::vector<std::string> { "p 0,0 0", "r 0,0 0", "m 12,-3 0", "p 12,-3 1", "r 12,-3 1" }))
        << "before any move the point is (0, 0)";
}

TEST_F(Catcher, MovesWhilePressedDragOnlyWhenADragCallbackIsSet)
{
    catcher->leftDown(Float2(0.0f, 0.0f));
    catcher->mouseMove(Float2(1.0f, 2.0f));
    // Set in the middle of a press: the move before it was logged as "m", the next one as "d"
    // only.
    catcher->setDragCallback(note<'d'>, &calls);
    catcher->mouseMove(Float2(3.0f, 4.0f));
    catcher->leftUp(Float2(0.0f, 0.0f));
    catcher->mouseMove(Float2(5.0f, 6.0f));
    EXPECT_EQ(
        calls.log, (std::vector<std::string> { "p 0,0 0", "m 1,2 0", "d 3,4 0", "r 3,4 0", "m 5,6 0" }));
}

TEST_F(Catcher, LosingTheCursorWhilePressedReleasesWithTheLeftButton)
{
    // Nothing is pressed yet, so this leave logs nothing; the same holds for the second of the two
    // leaves below.
    catcher->mouseLeave(Float2(0.0f, 0.0f));
    catcher->mouseMove(Float2(7.0f, 8.0f));
    catcher->rightDown(Float2(0.0f, 0.0f));
    // The press was logged with button 1, but the release it forces carries 0.
    catcher->mouseLeave(Float2(0.0f, 0.0f));
    catcher->mouseLeave(Float2(0.0f, 0.0f));
    EXPECT_EQ(calls.log, (std::vector<std::string> { "m 7,8 0", "p 7,8 1", "r 7,8 0" }));
}

TEST_F(Catcher, MovesEmitNoSignal)
{
    struct Listener : Trackable {
        void moved(const Float2&) { ++count; }
        int count = 0;
    } listener;
    catcher->mouseMoveSignal.connect(&listener, &Listener::moved);
    catcher->mouseMove(Float2(1.0f, 1.0f));
    EXPECT_EQ(listener.count, 0);
}

TEST(MouseCatcher, CoversTheStageThroughEveryBoundsPass)
{
    engine::RefPtr<Group> stage = new Group;
    auto* catcher = new MouseCatcher(640.0f, 480.0f);
    EXPECT_TRUE(catcher->hasOwnFlag(SceneObject::TakesMouse));
    stage->addChild(catcher);
    stage->addChild(new Probe("fish"));
    auto edges = [](const Rect& r) { return std::vector<float> { r.left, r.top, r.right, r.bottom }; };
    EXPECT_EQ(edges(catcher->getBounds()), (std::vector<float> { 0, 0, 640, 480 })) << "set at construction";

    stage->computeBounds();
    EXPECT_EQ(edges(catcher->getBounds()), (std::vector<float> { 0, 0, 640, 480 }));
    // The size stays and the edges shift: 10 + 640 = 650 and 20 + 480 = 500.
    catcher->setPosition(10.0f, 20.0f);
    stage->computeBounds();
    EXPECT_EQ(edges(catcher->getBounds()), (std::vector<float> { 10, 20, 650, 500 }));
    Float2 point(600.0f, 450.0f);
    EXPECT_EQ(stage->pick(SceneObject::TakesMouse, point), catcher);
}

} // namespace
