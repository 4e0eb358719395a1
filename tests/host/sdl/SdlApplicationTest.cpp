// The application on the SDL back end in a real X window (scripts/test runs
// the tests under Xvfb): input pushed into SDL's queue reaches the scene and
// a close request ends the run.
#include "XDisplay.h"

#include "engine/core/Exception.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Window.h"
#include "host/PngWriter.h"
#include "host/Services.h"
#include "host/sdl/SdlServices.h"
#include "host/sdl/SdlWindowAccess.h"
#include "platform/Game.h"
#include "platform/Win32Application.h"

#include "support/HeadlessApplication.h"
#include "support/TempDir.h"
#include "support/TestOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string at(const Float2& p)
{
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A square that takes the mouse and notes what reaches it.
class Square : public SceneObject {
public:
    explicit Square(Log& log)
        : m_log(log)
    {
        setOwnFlags(TakesMouse);
        setPosition(100, 100);
    }
    void draw(Canvas&) override { }
    void computeBounds() override
    {
        setBounds(Rect { getX(), getY(), getX() + 100, getY() + 100 });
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
    explicit Keys(Log& log)
        : m_log(log)
    {
    }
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

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Pushes input at frame 10 and a close request at frame 60, two seconds in.
class WindowedGame : public Game {
public:
    void configure(AppConfig& config) override { config = AppConfig { "Host test", 5, 30, 640, 480, false }; }
    void init(Engine* e) override
    {
        engine = e;
        e->getWindow()->addChild(new Square(log));
        e->getWindow()->addKeyListener(new Keys(log));
    }
    void shutdown() override { ++shutdowns; }
    void update(UpdateContext&) override
    {
        ++frames;
        auto id = static_cast<Uint32>(engine->getHwnd());
        if (frames == 10) {
            SDL_Event e {};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.x = 150;
            e.motion.y = 160;
            push(e);
            e = SDL_Event {};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 150;
            e.button.y = 160;
            push(e);
            e.type = SDL_MOUSEBUTTONUP;
            e.button.x = 700; // released outside: at the client edge, off the square
            push(e);
            for (Uint8 repeat : { 0, 1 }) {
                e = SDL_Event {};
                e.type = SDL_KEYDOWN;
                e.key.windowID = id;
                e.key.keysym.scancode = SDL_SCANCODE_SPACE;
                e.key.keysym.sym = SDLK_SPACE;
                e.key.repeat = repeat;
                push(e);
            }
            e.type = SDL_KEYUP;
            e.key.repeat = 0;
            push(e);
        }
        if (frames == 60) {
            SDL_Event e {};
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

Game* g_game = nullptr;

class SdlHost : public testing::Test {
protected:
    void SetUp() override
    {
        if (xDisplayMissing())
            GTEST_SKIP() << "needs an X display (scripts/test provides one)";
        sdl = std::make_unique<host::SdlServices>();
        windows = &sdl->window();
        events = &sdl->events();
    }
    void TearDown() override { sdl.reset(); }

    std::unique_ptr<host::SdlServices> sdl;
    host::SdlWindow* windows = nullptr;
    host::SdlEvents* events = nullptr;
};

TEST_F(SdlHost, LoopRunsInARealWindowTakesInputAndClosesOnRequest)
{
    engine::RefPtr<WindowedGame> game = new WindowedGame;
    g_game = game.get();

    EXPECT_EQ(runApplication(nullptr), 0);

    // The close pushed at frame 60 is read at the next pass; a loop that is
    // catching up may run a frame or more before it.
    EXPECT_GE(game->frames, 60);
    EXPECT_EQ(game->shutdowns, 1);
    EXPECT_EQ(
        game->log, (Log { "enter 150,160", "leftDown 150,160", "leave 639,160", "keyDown 32", "keyUp 32" }));
    // The window took the focus itself: there is no window manager to give it.
    ASSERT_FALSE(game->focus.empty());
    EXPECT_TRUE(game->focus.front());
    g_game = nullptr;
}

// Two pictures written as files: a gradient and a smaller chequer.
std::vector<std::string> writePictures(const std::string& folder)
{
    host::BackBuffer gradient(200, 150, 200), chequer(64, 48, 70);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            gradient.row(y)[x] = static_cast<std::uint32_t>(x + (y << 8) + ((x ^ y) << 16));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            chequer.row(y)[x] = ((x / 8 + y / 8) % 2) ? 0x00f0d020u : 0x00203080u;
    std::vector<std::string> paths { folder + "/gradient.png", folder + "/chequer.png" };
    EXPECT_TRUE(host::writePng(paths[0], gradient));
    EXPECT_TRUE(host::writePng(paths[1], chequer));
    return paths;
}

// Draws a scene of images for a second and, the frame after, compares what
// the window shows with the back buffer the renderer drew it from.
class PictureGame : public Game {
public:
    PictureGame(host::SdlDisplayDevice& display, std::vector<std::string> paths)
        : m_display(display)
        , m_paths(std::move(paths))
    {
    }
    void configure(AppConfig& config) override
    {
        config = AppConfig { "Picture test", 5, 30, 640, 480, false };
    }
    void init(Engine* e) override
    {
        m_engine = e;
        const float places[][2] = { { 20, 30 }, { 300, 200 }, { 500, 40 } };
        for (int i = 0; i < 3; ++i) {
            auto* sprite = new ImageSprite(e->getImage(m_paths[i % 2]));
            sprite->setPosition(places[i][0], places[i][1]);
            if (i == 2)
                sprite->setScale(-1.5f, 1.5f);
            e->getWindow()->addChild(sprite);
        }
        m_display.setReadBack(true);
    }
    void shutdown() override { }
    void update(UpdateContext&) override
    {
        if (++m_frames == 31) {
            host::LockedBuffer locked;
            ASSERT_TRUE(m_display.lock(host::Rect { 0, 0, 640, 480 }, locked));
            host::BackBuffer back(640, 480, 640);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    back.row(y)[x] = locked.pixels[y * locked.pitch + x];
            m_display.unlock();
            const host::BackBuffer& shown = m_display.windowPixels();
            ASSERT_EQ(shown.width(), 640);
            ASSERT_EQ(shown.height(), 480);
            differing = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    differing += (back.row(y)[x] & 0xffffff) != (shown.row(y)[x] & 0xffffff);
                    drawn += (back.row(y)[x] & 0xffffff) != 0;
                }
            host::writePng(testOutFile("sdl-picture-backbuffer.png"), back);
            host::writePng(testOutFile("sdl-picture-window.png"), shown);
            m_engine->quit(0);
        }
    }
    void onFocusEvent(bool) override { }

    long differing = -1;
    long drawn = 0;

private:
    host::SdlDisplayDevice& m_display;
    std::vector<std::string> m_paths;
    Engine* m_engine = nullptr;
    int m_frames = 0;
};

TEST_F(SdlHost, WindowShowsTheBackBufferPixelForPixel)
{
    TempDir folder;
    engine::RefPtr<PictureGame> game = new PictureGame(sdl->display(), writePictures(folder.path()));
    g_game = game.get();
    EXPECT_EQ(runApplication(nullptr), 0);
    g_game = nullptr;
    EXPECT_EQ(game->differing, 0);
    EXPECT_GT(game->drawn, 200 * 150); // the images really reached the back buffer
}

TEST_F(SdlHost, WindowHasTheClientSizeAndIsReachableForTheDisplay)
{
    static long created = 0;
    ASSERT_TRUE(windows->registerClass(
        "probe",
        [](host::WindowHandle, const host::Message& m) -> long {
            if (m.type == host::MessageType::Create)
                ++created;
            return 0;
        },
        0));
    host::WindowHandle handle = windows->create("probe", "Size", 640, 480, nullptr);
    ASSERT_NE(handle, 0u);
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
    ASSERT_TRUE(windows->registerClass(
        "probe", [](host::WindowHandle, const host::Message&) -> long { return 0; }, 0));
    host::WindowHandle handle = windows->create("probe", "States", 64, 64, nullptr);
    ASSERT_NE(handle, 0u);
    auto report = [&](SDL_WindowEventID id) {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = static_cast<Uint32>(handle);
        e.window.event = id;
        events->translate(e);
    };
    auto commands = [&] {
        std::vector<int> codes;
        host::Message m;
        events->postQuit(0);
        while (events->get(m))
            if (m.type == host::MessageType::SysCommand)
                codes.push_back(m.code);
        return codes;
    };
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    report(SDL_WINDOWEVENT_MINIMIZED);
    report(SDL_WINDOWEVENT_RESTORED);
    report(SDL_WINDOWEVENT_MAXIMIZED);
    report(SDL_WINDOWEVENT_RESTORED); // the undone maximize settling
    EXPECT_EQ(commands(), (std::vector<int> { host::Minimize, host::Restore, host::Maximize }));

    windows->minimize(handle);
    report(SDL_WINDOWEVENT_MINIMIZED);
    windows->show(handle);
    report(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(commands().empty());
    windows->destroy(handle);
}

TEST_F(SdlHost, BoxesGoToStandardErrorWhenTheEnvironmentSaysSo)
{
    ASSERT_TRUE(host::boxesGoToStderr()) << "QZ_MESSAGEBOX=stderr is set for the tests";
    // The whole text, its lines and tabs kept and any other byte that is no
    // text spelled out.
    const struct {
        std::string text;
        const char* said;
    } cases[] = {
        { "Invalid configuration.", "Exception: Invalid configuration.\n" },
        { std::string("menu\0Panel.png\xFF: cannot\tbe\nopened\x1B", 34),
            "Exception: menu\\x00Panel.png\\xFF: cannot\tbe\nopened\\x1B\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        testing::internal::CaptureStderr();
        host::services().messageBox->showError("Exception", c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
}

} // namespace

// X11 and its drivers keep allocations to the end of the process; the leak
// checker of sanitizer builds would report them (the build has no way to
// hand a test two environment settings at once).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// The saver tests hand over the real game through the headless support's
// next game.
Game* createApplication() { return nextGame() ? nextGame() : g_game; }
