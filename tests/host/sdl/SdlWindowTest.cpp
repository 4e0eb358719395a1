// The SDL window in a real X display: the class's icon resource read from
// its picture, and full screen on a server without a window manager, where
// the game moves the window itself.
#include "GameProcess.h"
#include "XDisplay.h"

#include "host/PngWriter.h"
#include "host/sdl/SdlWindow.h"
#include "host/sdl/X11Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

long quietProc(host::WindowHandle, const host::Message&) { return 0; }

TEST(SdlWindowIcon, ResourceFiveShowsItsPictureAndAnythingElseTheSystemsIcon)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir.file("resources/ui"));
    host::BackBuffer picture(32, 32, 32 * 4);
    ASSERT_TRUE(host::writePng(dir.file("resources/ui/windowIcon.png"), picture));
    // The icon's path is read from the working directory.
    struct InDir {
        fs::path previous = fs::current_path();
        explicit InDir(const std::string& dir) { fs::current_path(dir); }
        ~InDir() { fs::current_path(previous); }
    } in(dir.path());

    enum class File { picture, broken, missing };
    struct Case {
        const char* name;
        int iconId;
        File file; // the cases change the file in this order
        bool icon;
    };
    const Case cases[] = {
        { "the picture", 5, File::picture, true },
        { "no icon", 0, File::picture, false },
        { "an unknown resource", 7, File::picture, false },
        { "a broken picture", 5, File::broken, false },
        { "a missing picture", 5, File::missing, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == File::broken)
            std::ofstream(dir.file("resources/ui/windowIcon.png"), std::ios::binary) << "not a picture";
        else if (c.file == File::missing)
            fs::remove(dir.file("resources/ui/windowIcon.png"));
        host::SdlWindow windows;
        ASSERT_TRUE(windows.registerClass("Icon", quietProc, c.iconId));
        const host::WindowHandle window = windows.create("Icon", "Icon", 64, 48, nullptr);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(windows.hasIcon(window), c.icon);
        windows.destroy(window);
    }
}

// The window's place as the X server has it, once the server has caught up
// with the moves asked of it (or what it has after a while).
host::Rect settledRect(SDL_Window* window, const host::Rect& expected)
{
    std::optional<host::Rect> rect;
    for (int tries = 0; tries < 100; ++tries) {
        SDL_PumpEvents();
        rect = host::x11::windowRect(window);
        if (rect == expected)
            break;
        SDL_Delay(10);
    }
    return rect.value_or(host::Rect {});
}

TEST(SdlWindowFullScreen, WithoutAManagerLeavingFullScreenPutsTheWindowBackWhereItWas)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    host::SdlWindow windows;
    ASSERT_TRUE(windows.registerClass("Place", quietProc, 0));
    const host::WindowHandle window = windows.create("Place", "Place", 640, 480, nullptr);
    ASSERT_NE(window, 0u);
    SDL_Window* sdl = windows.sdlWindow(window);
    windows.show(window);
    SDL_SetWindowPosition(sdl, 200, 100);
    const host::Rect placed { 200, 100, 840, 580 };
    ASSERT_EQ(settledRect(sdl, placed), placed);
    SDL_Rect screen {};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const host::Rect covered { screen.x, screen.y, screen.x + screen.w, screen.y + screen.h };

    // Each time back where it was, also once the display has set the
    // window's size again, as it does on leaving full screen.
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        ASSERT_TRUE(windows.setFullScreenStyle(window, true));
        EXPECT_EQ(windows.screenRect(window), covered);
        EXPECT_EQ(settledRect(sdl, covered), covered);
        ASSERT_TRUE(windows.setFullScreenStyle(window, false));
        windows.setClientSize(window, 640, 480);
        EXPECT_EQ(settledRect(sdl, placed), placed);
        EXPECT_EQ(windows.screenRect(window), placed);
    }
    windows.destroy(window);
}

// A manager names a window of its own on the root window and again on that
// window, and lists full screen among what it supports. What a manager that
// went away, or another program, leaves behind is no manager: a check window
// that names another window, or one that is gone. The bare server is bare
// again afterwards.
TEST(SdlWindowManagerCheck, OnlyACheckWindowThatNamesItselfAndSupportsFullScreenIsAManager)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    struct Bare {
        ~Bare()
        {
            output("xprop -root -remove _NET_SUPPORTING_WM_CHECK");
            output("xprop -root -remove _NET_SUPPORTED");
        }
    } bare;
    host::SdlWindow windows;
    ASSERT_TRUE(windows.registerClass("Check", quietProc, 0));
    const host::WindowHandle game = windows.create("Check", "Game", 64, 48, nullptr);
    const host::WindowHandle check = windows.create("Check", "Check window", 64, 48, nullptr);
    const host::WindowHandle other = windows.create("Check", "Other window", 64, 48, nullptr);
    ASSERT_TRUE(game && check && other);
    SDL_Window* gameWindow = windows.sdlWindow(game);
    SDL_Window* checkWindow = windows.sdlWindow(check);
    EXPECT_FALSE(host::x11::managerDoesFullScreen(gameWindow)) << "a bare server";

    host::x11::setWindowProperty(checkWindow, true, "_NET_SUPPORTING_WM_CHECK", checkWindow);
    const struct {
        const char* name;
        SDL_Window* named; // by the check window
        const char* supported;
        bool manager;
    } cases[] = {
        { "the check window names itself", checkWindow, "_NET_WM_STATE_FULLSCREEN", true },
        { "it names another window", windows.sdlWindow(other), "_NET_WM_STATE_FULLSCREEN", false },
        { "full screen is not supported", checkWindow, "_NET_WM_STATE", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::x11::setWindowProperty(checkWindow, false, "_NET_SUPPORTING_WM_CHECK", c.named);
        output(std::string("xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED ") + c.supported);
        EXPECT_EQ(host::x11::managerDoesFullScreen(gameWindow), c.manager);
    }
    host::x11::setWindowProperty(checkWindow, false, "_NET_SUPPORTING_WM_CHECK", checkWindow);
    output("xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(host::x11::managerDoesFullScreen(gameWindow));
    windows.destroy(check);
    EXPECT_FALSE(host::x11::managerDoesFullScreen(gameWindow)) << "the check window is gone";
    windows.destroy(other);
    windows.destroy(game);
}

} // namespace
