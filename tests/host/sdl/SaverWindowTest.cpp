// The screen-saver modes of the real game in a real X display: "/s" runs a
// saver full screen until the real pointer moves, and "/c" shows the
// selection box, which the executable, run as a child process, answers
// into the registry file. Without a display both end at once
// (NoDisplayTest.cpp).
#include "GameProcess.h"
#include "XDisplay.h"

#include "engine/core/Engine.h"
#include "game/flow/app/GameApp.h"
#include "host/PngWriter.h"
#include "host/Services.h"
#include "host/sdl/SdlServices.h"
#include "platform/Win32Application.h"

#include "support/GameFolder.h"
#include "support/HeadlessApplication.h"
#include "support/TestOut.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The registry file of the game folder's configuration home, naming the
// folder as the installation.
void install(const GameFolder& folder)
{
    folder.dir.write("xdg/QuillopZorvin/registry.txt", "InstallPath=" + folder.dir.path() + "\n");
}

constexpr const char* boxCaption = "Quillop Zorvin Screen Saver";

// The real game with a watch on its frames: 1.5 s after the saver runs it
// clicks and presses Alt, at 3 s it reads the window back and moves the real
// pointer 20 pixels; 300 frames later it gives up.
class WatchedSaver : public GameApp {
public:
    void update(UpdateContext& context) override
    {
        GameApp::update(context);
        if (state() != GameAppState::saverRunning)
            return;
        const std::uint32_t now = SDL_GetTicks();
        if (!runningSince)
            runningSince = now;
        // A click where the pointer is and Alt, which the key table drops:
        // neither ends the saver.
        if (!poked && now - runningSince >= 1500) {
            output("xdotool click 1 key alt");
            poked = true;
        }
        if (!moved && now - runningSince >= 3000) {
            if (display)
                picture = display->windowPixels();
            int x = 0;
            int y = 0;
            SDL_GetGlobalMouseState(&x, &y);
            SDL_WarpMouseGlobal(x + 20, y);
            moved = true;
        } else if (moved && ++framesAfterMove > 300) {
            Engine::instance()->quit(99);
        }
    }

    host::SdlDisplayDevice* display = nullptr;
    std::uint32_t runningSince = 0;
    bool poked = false;
    bool moved = false;
    int framesAfterMove = 0;
    host::BackBuffer picture;
};

TEST(SaverWindow, RunsFullScreenUntilTheRealPointerMoves)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    GameFolder folder;
    install(folder);
    const fs::path build = fs::current_path();
    host::SdlServices sdl;
    sdl.display().setReadBack(true);
    host::services().commandLine = "\"QuillopZorvin\" /s";
    // The pointer starts away from where the saver puts it.
    SDL_WarpMouseGlobal(3, 3);
    engine::RefPtr<WatchedSaver> game = new WatchedSaver;
    game->display = &sdl.display();
    setNextGame(game.get());
    const int code = runApplication(nullptr);
    setNextGame(nullptr);
    host::services().commandLine.clear();
    fs::current_path(build);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(game->moved) << "the saver ended before the pointer moved";
    EXPECT_LT(game->framesAfterMove, 300);
    ASSERT_EQ(game->picture.width(), 1280);
    EXPECT_TRUE(host::writePng(testOutFile("saver-window.png"), game->picture));
}

TEST(SaverWindow, TheSelectionBoxTakesReturnAndWritesTheFirstSaver)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    GameFolder folder;
    install(folder);
    const pid_t child = startGame({ "/c:1234" }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
    ASSERT_GT(child, 0);
    const std::string report = waitForTheBox(boxCaption);
    const long id = field(report, "Window id:");
    if (id <= 0) {
        kill(child, SIGKILL);
        waitExit(child);
        FAIL() << "no box captioned \"" << boxCaption << "\" appeared; the game's standard error:\n"
               << folder.dir.read("errors.txt");
    }
    const long x = field(report, "Absolute upper-left X:");
    const long y = field(report, "Absolute upper-left Y:");
    const std::string window = std::to_string(id);
    output("xdotool mousemove " + std::to_string(x + 10) + " " + std::to_string(y + 10));
    output("xdotool windowfocus " + window);
    output("xdotool key --window " + window + " Return");
    EXPECT_EQ(waitExit(child), 0);
    EXPECT_NE(folder.dir.read("xdg/QuillopZorvin/registry.txt").find("SaverSelect=0\n"), std::string::npos);
    // Kept: the configuration's food-bank load writes a missing bank.
    EXPECT_TRUE(fs::exists(folder.dir.file("config/foodBank.dat")));
}

// A terminal's interrupt, a kill or the end of the session ends the box and
// its processes, which lie in a group of their own, at once, and the process
// then ends as when the box is closed: the preselected first saver written,
// exit code 0. One the game was started with ignored stays ignored by the
// game and the box.
TEST(SaverWindow, AnEndingSignalClosesTheSelectionBoxAndEndsTheProcess)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    // Far longer than the box takes to go, far shorter than a wait for ever.
    constexpr auto bound = std::chrono::seconds(3);
    for (const SignalRow& c : signalRows()) {
        SCOPED_TRACE(c.name());
        GameFolder folder;
        install(folder);
        const pid_t child = startGame(
            { "/c" }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"), c.ignored.signal);
        ASSERT_GT(child, 0);
        const testing::AssertionResult ended
            = signalEndsTheBox(child, boxCaption, c.sent.signal, 0, bound, c.ignored.signal);
        EXPECT_TRUE(ended) << "the game's standard error:\n" << folder.dir.read("errors.txt");
        if (ended) {
            EXPECT_NE(
                folder.dir.read("xdg/QuillopZorvin/registry.txt").find("SaverSelect=0\n"), std::string::npos);
        }
    }
}

} // namespace
