// A first start, without an options file, goes full screen; the X display of
// the window tests has no window manager, so nobody but the game puts the
// window over the screen. The whole main menu must show, scaled between
// bars, and a click where "Quit" shows must end the game.
#include "GameProcess.h"
#include "XDisplay.h"

#include "game/flow/InGameFolder.h"

#include "engine/core/Engine.h"
#include "game/flow/app/GameApp.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "host/PngWriter.h"
#include "host/Services.h"
#include "host/sdl/SdlServices.h"
#include "host/sdl/SdlWindowAccess.h"
#include "host/sdl/X11Window.h"
#include "platform/Win32Application.h"

#include "support/GameDriver.h"
#include "support/HeadlessApplication.h"
#include "support/TestOut.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The main menu's "Quit" in client pixels: the middle of its button.
host::Point quitButtonMiddle(const GameApp& app)
{
    const SceneObject* quit = app.mainMenu()->findChild("quitBtn");
    const Rect& b = quit->getBounds();
    const Float2 origin = quit->getParent()->getWorldPosition();
    return { static_cast<int>(std::lround(origin.x + (b.left + b.right) / 2.0f)),
        static_cast<int>(std::lround(origin.y + (b.top + b.bottom) / 2.0f)) };
}

// Moves the real pointer to the screen point and clicks there, as a hand
// on the mouse would.
void clickOnScreen(host::Point p)
{
    output("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}

// The real game: once the main menu has shown for 12 frames it reads the
// window as the X server shows it, keeps the back buffer the picture was
// drawn from, and clicks where "Quit" shows; 300 frames later it gives up.
class WatchedMenu : public GameApp {
public:
    void update(UpdateContext& context) override
    {
        GameApp::update(context);
        if (clicked) {
            if (++framesAfterClick > 300)
                Engine::instance()->quit(99);
            return;
        }
        if (state() != GameAppState::mainMenu || logoSlideState() != LogoSlideState::in
            || !GameDriver::showing(mainMenu()) || ++menuFrames < 12)
            return;
        Engine* engine = Engine::instance();
        const host::WindowHandle window = engine->getHwnd();
        shown = host::x11::pixels(host::sdlWindowOf(window));
        host::LockedBuffer locked;
        if (display->lock(host::Rect { 0, 0, 640, 480 }, locked)) {
            back = host::BackBuffer(640, 480, 640);
            for (int y = 0; y < 480; ++y)
                std::copy(
                    locked.pixels + y * locked.pitch, locked.pixels + y * locked.pitch + 640, back.row(y));
            display->unlock();
        }
        scale = display->clientScale();
        const host::Point at = scale.toWindow(quitButtonMiddle(*this));
        const host::Rect on = host::screenRectOf(window);
        clickOnScreen({ on.left + at.x, on.top + at.y });
        clicked = true;
    }

    host::SdlDisplayDevice* display = nullptr;
    int menuFrames = 0;
    bool clicked = false;
    int framesAfterClick = 0;
    host::BackBuffer shown;
    host::BackBuffer back;
    host::ClientScale scale;
};

TEST(FullScreenWindow, WithoutAWindowManagerTheWholeMenuShowsAndAClickOnQuitEndsTheGame)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    InGameFolder in;
    fs::remove(in.folder.dir.file("config/gameOptions.xml"));
    SDL_Rect screen {};
    int code = -1;
    engine::RefPtr<WatchedMenu> game = new WatchedMenu;
    {
        host::SdlServices sdl;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
        game->display = &sdl.display();
        setNextGame(game.get());
        code = runApplication(nullptr);
        setNextGame(nullptr);
    }
    EXPECT_EQ(code, 0) << "the click where \"Quit\" shows did not end the game";
    EXPECT_TRUE(game->clicked) << "the main menu never showed";
    // The window covers the screen, and the picture fills it with its
    // aspect kept: 1280 x 1024 takes 640 x 480 at 2 between bars of 32.
    ASSERT_EQ(game->shown.width(), screen.w);
    ASSERT_EQ(game->shown.height(), screen.h);
    ASSERT_FALSE(game->back.empty());
    const host::ClientScale expected = host::ClientScale::fit(screen.w, screen.h, 640, 480);
    EXPECT_DOUBLE_EQ(game->scale.scale, expected.scale);
    EXPECT_EQ(game->scale.offsetX, expected.offsetX);
    EXPECT_EQ(game->scale.offsetY, expected.offsetY);
    // Every window pixel shows the back buffer's pixel under it, the bars
    // black.
    long differing = 0;
    for (int y = 0; y < game->shown.height(); ++y)
        for (int x = 0; x < game->shown.width(); ++x) {
            const host::Point g = expected.toClient({ x, y });
            const bool inside = g.x >= 0 && g.x < 640 && g.y >= 0 && g.y < 480;
            const std::uint32_t want = inside ? game->back.row(g.y)[g.x] & 0xffffff : 0;
            differing += (game->shown.row(y)[x] & 0xffffff) != want;
        }
    EXPECT_EQ(differing, 0) << "window pixels that do not show the back buffer";
    EXPECT_TRUE(host::writePng(testOutFile("full-screen-menu.png"), game->shown));
    EXPECT_NE(
        in.folder.dir.read("config/gameOptions.xml").find("fullScreenEnabled=\"true\""), std::string::npos);
}

// The same first start in the game executable itself: its window comes to
// cover the screen, and a click where the main menu shows "Quit" (the
// button's middle in its layout, (320, 370), at 2 between bars of 32) ends
// it with 0.
TEST(FullScreenWindow, TheExecutableStartedWithoutOptionsCoversTheScreenAndQuitsOnAClick)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    GameFolder folder;
    fs::remove(folder.dir.file("config/gameOptions.xml"));
    const fs::path build = fs::current_path();
    fs::current_path(folder.dir.path());
    fs::create_symlink(build / "QuillopZorvin", "QuillopZorvin");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const pid_t child = startGame({}, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
    unsetenv("SDL_AUDIODRIVER");
    fs::current_path(build);
    ASSERT_GT(child, 0);
    // The food bank is written once the intro has loaded the menus; the
    // splashes and the logo's slide take some seconds more, so the click
    // comes again each second until the game ends.
    for (int tries = 0; tries < 300 && !fs::exists(folder.dir.file("config/foodBank.dat")); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::string root = output("xwininfo -root");
    const int width = static_cast<int>(field(root, "Width:"));
    const int height = static_cast<int>(field(root, "Height:"));
    const std::string report = output("xwininfo -name 'Quillop Zorvin' 2>/dev/null");
    EXPECT_EQ(field(report, "Absolute upper-left X:"), 0) << report;
    EXPECT_EQ(field(report, "Absolute upper-left Y:"), 0) << report;
    EXPECT_EQ(field(report, "Width:"), width) << report;
    EXPECT_EQ(field(report, "Height:"), height) << report;
    const host::Point quit = host::ClientScale::fit(width, height, 640, 480).toWindow({ 320, 370 });
    int code = -1;
    for (int tries = 0; tries < 30 && code == -1; ++tries) {
        clickOnScreen(quit);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    if (code == -1) {
        kill(child, SIGKILL);
        waitExit(child);
    }
    EXPECT_EQ(code, 0) << folder.dir.read("errors.txt");
}

} // namespace
