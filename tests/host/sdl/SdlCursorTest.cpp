// The SDL cursor in a real X window (scripts/test runs the tests under
// Xvfb): warps, reads, confinement and the display count on the real
// pointer, and the virtual pointer that QZ_VIRTUAL_CURSOR=1 forces. Pending
// events are drained before each warp, so that the move messages counted are
// the warp's own.
#include "XDisplay.h"

#include "host/Services.h"
#include "host/sdl/SdlServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using host::Message;
using host::MessageType;
using host::Point;

long ignore(host::WindowHandle, const Message&) { return 0; }

class SdlCursorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (xDisplayMissing())
            GTEST_SKIP() << "needs an X display (scripts/test provides one)";
        // The cursor reads the setting when it is made.
        if (forcesVirtualPointer())
            setenv("QZ_VIRTUAL_CURSOR", "1", 1);
        else
            unsetenv("QZ_VIRTUAL_CURSOR");
        sdl = std::make_unique<host::SdlServices>();
        sdl->window().registerClass("CursorTest", ignore, 0);
        window = sdl->window().create("CursorTest", "Cursor", 640, 480, nullptr);
        ASSERT_NE(window, 0u);
        sdl->window().show(window);
        sdl->window().raise(window);
        drain();
    }
    void TearDown() override
    {
        if (sdl)
            sdl->window().destroy(window);
        sdl.reset();
        unsetenv("QZ_VIRTUAL_CURSOR");
    }

    virtual bool forcesVirtualPointer() const { return false; }

    host::SdlCursor& cursor() { return sdl->cursor(); }
    SDL_Window* sdlWindow() { return sdl->window().sdlWindow(window); }

    // Every message waiting, mouse messages as "move x,y", "down x,y" and
    // "up x,y" (left button); the rest are left out.
    std::vector<std::string> drain()
    {
        std::vector<std::string> lines;
        Message m;
        while (sdl->events().peek(m)) {
            sdl->events().get(m);
            std::string at = " " + std::to_string(m.x) + "," + std::to_string(m.y);
            if (m.type == MessageType::MouseMove)
                lines.push_back("move" + at);
            else if (m.type == MessageType::LeftButtonDown)
                lines.push_back("down" + at);
            else if (m.type == MessageType::LeftButtonUp)
                lines.push_back("up" + at);
        }
        return lines;
    }

    void pushMotion(int dx, int dy)
    {
        SDL_Event e {};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = static_cast<Uint32>(window);
        // Relative mode keeps the real pointer still; only the step counts.
        e.motion.x = 320;
        e.motion.y = 240;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    void pushButton(Uint32 type)
    {
        SDL_Event e {};
        e.type = type;
        e.button.windowID = static_cast<Uint32>(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 400;
        e.button.y = 400;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // The hand moves the pointer by (dx, dy) window pixels.
    void moveHand(int dx, int dy)
    {
        if (cursor().isVirtual()) {
            pushMotion(dx, dy);
            return;
        }
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_WarpMouseGlobal(x + dx, y + dy);
    }

    // On the 1280 x 1024 full screen the picture shows at 2 between bars of
    // 32. Hidden, as in play, the pointer steps as many client pixels as the
    // hand moves window pixels; shown, a click lands on the client pixel
    // under it.
    void goScaledFullScreen()
    {
        host::SdlDisplayDevice& display = sdl->display();
        ASSERT_TRUE(display.load() && display.create());
        ASSERT_TRUE(display.setCooperativeLevel(window, host::CooperativeLevel::exclusiveFullScreen));
        ASSERT_TRUE(display.createBackBuffer(640, 480));
        ASSERT_TRUE(sdl->window().setFullScreenStyle(window, true));
        const host::ClientScale scale = display.clientScale();
        ASSERT_EQ(scale.scale, 2.0);
        ASSERT_EQ(scale.offsetY, 32);
    }

    void leaveScaledFullScreen()
    {
        sdl->window().setFullScreenStyle(window, false);
        sdl->display().destroy();
    }

    void stepsAndClicksOnTheScaledFullScreen()
    {
        goScaledFullScreen();
        if (HasFatalFailure())
            return;
        cursor().confine(window, { 0, 0, 640, 480 });
        cursor().show(false);
        cursor().warp(window, { 325, 265 });
        drain();
        moveHand(20, -10);
        std::vector<std::string> moves = drain();
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back(), "move 345,255");
        EXPECT_EQ(cursor().position(window), (Point { 345, 255 }));

        cursor().show(true);
        cursor().release();
        SDL_WarpMouseInWindow(sdlWindow(), 201, 133);
        EXPECT_EQ(cursor().position(window), (Point { 100, 50 }));
        drain();
        // The button at window pixel (400, 400): floor(400.5 / 2), floor(368.5 / 2).
        pushButton(SDL_MOUSEBUTTONDOWN);
        EXPECT_EQ(drain(), (std::vector<std::string> { "down 200,184" }));
        leaveScaledFullScreen();
    }

    // The pointer goes into hiding where it is, with no warp after: the real
    // pointer where it stands, the virtual one where it starts, the real
    // pointer's place kept inside the confinement. Here that is the bar above
    // the picture, at window pixel (1270, 10): really there, the client point
    // (635, -11) reads as (635, 0) inside the confinement; the virtual pointer
    // starts at (1270, 32), the confinement's first row, which is (635, 0) too.
    // A step of 20 window pixels to the left is 20 client pixels from there.
    void hidesWhereThePointerIsOnTheScaledFullScreen()
    {
        goScaledFullScreen();
        if (HasFatalFailure())
            return;
        // Before the confinement, which keeps SDL from warping.
        SDL_WarpMouseInWindow(sdlWindow(), 1270, 10);
        cursor().confine(window, { 0, 0, 640, 480 });
        cursor().show(false);
        EXPECT_EQ(cursor().position(window), (Point { 635, 0 }));
        drain();
        moveHand(-20, 0);
        drain();
        EXPECT_EQ(cursor().position(window), (Point { 615, 0 }));
        cursor().show(true);
        cursor().release();
        leaveScaledFullScreen();
    }

    std::unique_ptr<host::SdlServices> sdl;
    host::WindowHandle window = 0;
};

TEST_F(SdlCursorTest, WarpReadsBackItsPointAndGivesOneMoveMessage)
{
    struct Case {
        const char* name;
        Point target;
        bool confined;
    };
    // In this order: the second and the fourth warp onto the pointer's place.
    const Case cases[] = {
        { "fresh", { 325, 265 }, false },
        { "ontoThePointer", { 325, 265 }, false },
        { "whileConfined", { 100, 100 }, true },
        { "ontoThePointerWhileConfined", { 100, 100 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.confined)
            cursor().confine(window, { 10, 20, 600, 400 });
        drain();
        cursor().warp(window, c.target);
        EXPECT_EQ(cursor().position(window), c.target);
        EXPECT_EQ(drain(),
            (std::vector<std::string> {
                "move " + std::to_string(c.target.x) + "," + std::to_string(c.target.y) }));
        // The rectangle is back after the warp.
        EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow()) != nullptr, c.confined);
    }
}

TEST_F(SdlCursorTest, ReadsThePointerAsItIsNowAlsoLeftOfTheWindow)
{
    SDL_SetWindowPosition(sdlWindow(), 200, 100);
    // The X server may take a while to report the move.
    int x = 0;
    int y = 0;
    for (int tries = 0; tries < 200 && (x != 200 || y != 100); ++tries) {
        SDL_PumpEvents();
        SDL_GetWindowPosition(sdlWindow(), &x, &y);
        if (x != 200 || y != 100)
            SDL_Delay(10);
    }
    ASSERT_EQ(x, 200);
    ASSERT_EQ(y, 100);
    // No events are read between the moves and the reads.
    struct Case {
        Point global;
        Point client;
    };
    for (const Case& c : { Case { { 50, 150 }, { -150, 50 } }, Case { { 230, 140 }, { 30, 40 } },
             Case { { 900, 50 }, { 700, -50 } } }) {
        SDL_WarpMouseGlobal(c.global.x, c.global.y);
        EXPECT_EQ(cursor().position(window), c.client) << c.global.x << "," << c.global.y;
    }
}

TEST_F(SdlCursorTest, ConfineSetsTheWindowMouseRectangleAndReleaseClearsIt)
{
    cursor().confine(window, { 10, 20, 600, 400 });
    const SDL_Rect* rect = SDL_GetWindowMouseRect(sdlWindow());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->x, 10);
    EXPECT_EQ(rect->y, 20);
    EXPECT_EQ(rect->w, 590);
    EXPECT_EQ(rect->h, 380);
    cursor().release();
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow()), nullptr);
}

TEST_F(SdlCursorTest, PointerShowsWhileTheDisplayCountIsZeroOrMore)
{
    struct Step {
        bool show;
        int count;
        int shown;
    };
    const Step steps[] = { { false, -1, SDL_DISABLE }, { false, -2, SDL_DISABLE }, { true, -1, SDL_DISABLE },
        { true, 0, SDL_ENABLE }, { true, 1, SDL_ENABLE }, { false, 0, SDL_ENABLE },
        { false, -1, SDL_DISABLE } };
    for (const Step& step : steps) {
        EXPECT_EQ(cursor().show(step.show), step.count);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), step.shown) << step.count;
    }
    cursor().show(true);
}

TEST_F(SdlCursorTest, HiddenOnTheScaledFullScreenItStepsInClientPixelsAndShownItClicksThePixelUnderIt)
{
    stepsAndClicksOnTheScaledFullScreen();
}

TEST_F(SdlCursorTest, HidesWhereThePointerIsOnTheScaledFullScreen)
{
    hidesWhereThePointerIsOnTheScaledFullScreen();
}

// The fallback for systems that cannot set the pointer, forced here.
class SdlVirtualCursorTest : public SdlCursorTest {
protected:
    bool forcesVirtualPointer() const override { return true; }
};

TEST_F(SdlVirtualCursorTest, HiddenPointerSteersFromRelativeMotionInsideTheConfinement)
{
    ASSERT_TRUE(cursor().warpsVirtually());
    SDL_WarpMouseInWindow(sdlWindow(), 100, 100);
    drain();
    // Shown, the pointer cannot be warped: nothing changes.
    cursor().warp(window, { 325, 265 });
    EXPECT_EQ(cursor().position(window), (Point { 100, 100 }));
    EXPECT_EQ(drain(), std::vector<std::string> {});

    cursor().confine(window, { 10, 20, 600, 400 });
    cursor().show(false);
    EXPECT_TRUE(cursor().isVirtual());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    // It starts where the real pointer is.
    EXPECT_EQ(cursor().position(window), (Point { 100, 100 }));
    drain();

    pushMotion(30, -10);
    pushMotion(-500, 0);
    pushButton(SDL_MOUSEBUTTONDOWN);
    pushButton(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(drain(), (std::vector<std::string> { "move 130,90", "move 10,90", "down 10,90", "up 10,90" }));
    EXPECT_EQ(cursor().position(window), (Point { 10, 90 }));

    // A warp posts its own move; steps then measure from it.
    cursor().warp(window, { 325, 265 });
    EXPECT_EQ(cursor().position(window), (Point { 325, 265 }));
    pushMotion(5, 3);
    pushMotion(0, 1000);
    EXPECT_EQ(drain(), (std::vector<std::string> { "move 325,265", "move 330,268", "move 330,399" }));

    // Shown again, the real pointer is read and relative mode is off.
    cursor().show(true);
    EXPECT_FALSE(cursor().isVirtual());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    cursor().release();
    SDL_WarpMouseInWindow(sdlWindow(), 50, 60);
    EXPECT_EQ(cursor().position(window), (Point { 50, 60 }));
}

TEST_F(SdlVirtualCursorTest, HiddenOnTheScaledFullScreenItStepsInClientPixelsAndShownItClicksThePixelUnderIt)
{
    stepsAndClicksOnTheScaledFullScreen();
}

TEST_F(SdlVirtualCursorTest, HidesWhereThePointerIsOnTheScaledFullScreen)
{
    hidesWhereThePointerIsOnTheScaledFullScreen();
}

} // namespace
