// The application on the SDL back end in a real X window (scripts/test runs
// the tests under Xvfb): input pushed into SDL's queue reaches the scene and
// a close request ends the run.
#include "engine/core/Exception.h"
#include "engine/core/Window.h"
#include "platform/Game.h"
#include "platform/Win32Application.h"
#include "platform/host/Host.h"
#include "platform/host/SystemClock.h"
#include "platform/host/sdl/SdlDisplayDevice.h"
#include "platform/host/sdl/SdlEvents.h"
#include "platform/host/sdl/SdlMessageBox.h"
#include "platform/host/sdl/SdlWindow.h"
#include "platform/host/sdl/SdlWindowAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Cuts the coordinates to whole pixels so that log lines compare exactly.
std::string at(const Float2& p)
{
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A square that takes the mouse and notes what reaches it.
class Square : public SceneObject {
public:
    explicit Square(Log& log) : m_log(log)
    {
        setOwnFlags(TakesMouse);
        setPosition(100, 100);
    }
    void draw(Canvas&) override {}
    void computeBounds() override
    {
        // With the position at 100, 100 the square covers 100 to 200 both ways: the pushed point
        // 150, 160 hits it and the client edge at x 639 does not.
        setBounds(Rect{getX(), getY(), getX() + 100, getY() + 100});
        recomputeAggregateFlags(BoundsDirty);
    }
    void mouseEnter(const Float2& p) override { m_log.push_back("enter " + at(p)); }
    void mouseLeave(const Float2& p) override { m_log.push_back("leave " + at(p)); }
    void leftDown(const Float2& p) override { m_log.push_back("leftDown " + at(p)); }
    void leftUp(const Float2& p) override { m_log.push_back("leftUp " + at(p)); }

private:
    Log& m_log;
};

class Keys : public engine::Object, public KeyListener {
public:
    explicit Keys(Log& log) : m_log(log) {}
    bool keyDown(int key) override
    {
        m_log.push_back("keyDown " + std::to_string(key));
        return true;
    }
    bool keyUp(int key) override
    {
        m_log.push_back("keyUp " + std::to_string(key));
        return true;
    }

private:
    Log& m_log;
};

void push(SDL_Event event)
{
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error. A failure here leaves push alone, and the caller carries on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Pushes input at frame 10 and a close request at frame 60, two seconds in.
class WindowedGame : public Game {
public:
    void configure(AppConfig& config) override { config = AppConfig{"Host test", 5, 30, 640, 480, false}; }
    void init(Engine* e) override
    {
        engine = e;
        // The square and the key listener keep references to this game's log, so the game has to
        // outlive them; the test holds it across the run.
        e->getWindow()->addChild(new Square(log));
        e->getWindow()->addKeyListener(new Keys(log));
    }
    void shutdown() override { ++shutdowns; }
    void update(UpdateContext&) override
    {
        ++frames;
        // The handle's value is also SDL's window id, which the pushed events need to be matched
        // to this window.
        auto id = static_cast<Uint32>(engine->getHwnd());
        if (frames == 10) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.x = 150;
            e.motion.y = 160;
            push(e);
            e = SDL_Event{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 150;
            e.button.y = 160;
            push(e);
            // The rest of the press event is reused, so button, window and y stay as they were.
            e.type = SDL_MOUSEBUTTONUP;
            e.button.x = 700; // released outside: at the client edge, off the square
            push(e);
            // The first press is genuine and the second is flagged as auto-repeat, so the log must
            // show a single keyDown.
            for (Uint8 repeat : {0, 1}) {
                e = SDL_Event{};
                e.type = SDL_KEYDOWN;
                e.key.windowID = id;
                e.key.keysym.scancode = SDL_SCANCODE_SPACE;
                e.key.keysym.sym = SDLK_SPACE;
                e.key.repeat = repeat;
                push(e);
            }
            e.type = SDL_KEYUP;
            // The event still carries the repeat flag from the last pass of the loop.
            e.key.repeat = 0;
            push(e);
        }
        if (frames == 60) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            push(e);
        }
    }
    void onFocusEvent(bool active) override { focus.push_back(active); }

    Engine* engine = nullptr;
    Log log;
    std::vector<bool> focus;
    int frames = 0;
    int shutdowns = 0;
};

// The game that createApplication returns. It does not own the object, so a test sets it before
// runApplication and clears it while its own RefPtr is still alive.
WindowedGame* g_game = nullptr;

class SdlHost : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (scripts/test provides one)";
        // The window and event back ends are made here rather than as plain members, so that
        // without a display the test is skipped before they exist.
        windows = std::make_unique<host::SdlWindow>();
        events = std::make_unique<host::SdlEvents>(*windows);
        // The whole set of services is saved, so TearDown can put back whatever was installed
        // before.
        previous = host::services();
        host::services().clock = &clock;
        host::services().events = events.get();
        host::services().window = windows.get();
        host::services().messageBox = &box;
        host::services().display = &display;
    }
    void TearDown() override
    {
        host::services() = previous;
        // The services go back first, so none of them points at these objects any more. The events
        // were built on a reference to the windows and therefore go before them.
        events.reset();
        windows.reset();
    }

    host::SystemClock clock;
    host::SdlMessageBox box;
    host::SdlDisplayDevice display;
    std::unique_ptr<host::SdlWindow> windows;
    std::unique_ptr<host::SdlEvents> events;
    host::Services previous;
};

TEST_F(SdlHost, LoopRunsInARealWindowTakesInputAndClosesOnRequest)
{
    engine::RefPtr<WindowedGame> game = new WindowedGame;
    g_game = game.get();

    EXPECT_EQ(runApplication(nullptr), 0);

    EXPECT_EQ(game->frames, 60);
    EXPECT_EQ(game->shutdowns, 1);
    // The release at x 700 is clamped to 639, which is off the square: it gives a leave and no
    // leftUp. The auto-repeat is missing as intended, and 32 is SDL's key code for space.
    EXPECT_EQ(game->log, (Log{"enter 150,160", "leftDown 150,160", "leave 639,160", "keyDown 32", "keyUp 32"}));
    // The window took the focus itself: there is no window manager to give it.
    ASSERT_FALSE(game->focus.empty());
    EXPECT_TRUE(game->focus.front());
    g_game = nullptr;
}

TEST_F(SdlHost, WindowHasTheClientSizeAndIsReachableForTheDisplay)
{
    // Static so that the lambda can count in it without a capture.
    static long created = 0;
    ASSERT_TRUE(windows->registerClass("probe", [](host::WindowHandle, const host::Message& m) -> long {
        if (m.type == host::MessageType::Create) ++created;
        return 0;
    }, 0));
    host::WindowHandle handle = windows->create("probe", "Size", 640, 480, nullptr);
    ASSERT_NE(handle, 0u);
    // Create reaches the procedure before create returns. The procedure answers 0 to it, and the
    // window comes into being even though no object was passed along.
    EXPECT_EQ(created, 1);
    SDL_Window* sdl = host::sdlWindowOf(handle);
    ASSERT_NE(sdl, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    windows->setClientSize(handle, 320, 240);
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_TRUE(windows->destroy(handle));
    EXPECT_EQ(host::sdlWindowOf(handle), nullptr);
}

// The manager's minimize, maximize and restore reach the window as
// commands; those our own calls caused do not.
TEST_F(SdlHost, WindowStateReportsBecomeCommandsUnlessWeCausedThem)
{
    ASSERT_TRUE(windows->registerClass("probe", [](host::WindowHandle, const host::Message&) -> long { return 0; }, 0));
    host::WindowHandle handle = windows->create("probe", "States", 64, 64, nullptr);
    ASSERT_NE(handle, 0u);
    // Reports go straight to translate instead of through SDL's queue, so their order and number
    // are exactly what the test says.
    auto report = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = static_cast<Uint32>(handle);
        e.window.event = id;
        events->translate(e);
    };
    auto commands = [&] {
        std::vector<int> codes;
        host::Message m;
        // The posted quit makes get return false once the waiting messages are used up, so the
        // loop drains the queue and ends instead of waiting for more.
        events->postQuit(0);
        while (events->get(m))
            if (m.type == host::MessageType::SysCommand) codes.push_back(m.code);
        return codes;
    };
    // Creating the window may have queued events of its own, which would mix with the reports made
    // below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    report(SDL_WINDOWEVENT_MINIMIZED);
    report(SDL_WINDOWEVENT_RESTORED);
    report(SDL_WINDOWEVENT_MAXIMIZED);
    report(SDL_WINDOWEVENT_RESTORED); // the undone maximize settling
    EXPECT_EQ(commands(), (std::vector<int>{host::Minimize, host::Restore, host::Maximize}));

    // The window is minimised and shown again through our own calls, so the reports that follow
    // must not come back as commands.
    windows->minimize(handle);
    report(SDL_WINDOWEVENT_MINIMIZED);
    windows->show(handle);
    report(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(commands().empty());
    windows->destroy(handle);
}

TEST_F(SdlHost, BoxesGoToStandardErrorWhenTheEnvironmentSaysSo)
{
    // Checked first, because without the setting showError would not write to standard error and
    // the capture below would have nothing to compare.
    ASSERT_TRUE(host::boxesGoToStderr()) << "QZ_MESSAGEBOX=stderr is set for the tests";
    testing::internal::CaptureStderr();
    box.showError("Exception", "Invalid configuration.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception: Invalid configuration.\n");
}

} // namespace

// X11 and its drivers keep allocations to the end of the process; the leak
// checker of sanitizer builds would report them (the build has no way to
// hand a test two environment settings at once).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

// Called by runApplication to get its game; outside a run prepared by a test it returns null.
Game* createApplication()
{
    return g_game;
}
