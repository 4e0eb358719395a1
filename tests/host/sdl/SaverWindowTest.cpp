// The screen-saver modes of the real game in a real X display: "/s" runs a
// saver full screen until the real pointer moves, and "/c" shows the
// selection box, which the executable, run as a child process, answers
// into the registry file.
#include "XDisplay.h"

#include "engine/core/Engine.h"
#include "game/flow/GameApp.h"
#include "host/PngWriter.h"
#include "host/Services.h"
#include "host/sdl/SdlServices.h"
#include "platform/Win32Application.h"

#include "support/GameFolder.h"
#include "support/HeadlessApplication.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The registry file of the game folder's configuration home, naming the
// folder as the installation.
void install(const GameFolder& folder)
{
    folder.dir.write("xdg/QuillopZorvin/registry.txt", "InstallPath=" + folder.dir.path() + "\n");
}

// Runs the command, waits for it; its standard output.
std::string output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> buffer {};
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

// The number after the label on a line of xwininfo's report; -1 for none.
long field(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find(label);
    if (at == std::string::npos)
        return -1;
    return std::strtol(report.c_str() + at + label.size(), nullptr, 0);
}

// What a desktop's window manager does for a window asking for the full
// screen: it moves the X window onto the whole screen. Xvfb has no manager,
// so there SDL reports the full screen while the X window keeps its place
// and size, and a warp to a point of the full screen lands outside it.
void coverTheScreen(const std::string& caption)
{
    const long id = field(output("xwininfo -name '" + caption + "' 2>/dev/null"), "Window id:");
    ASSERT_GT(id, 0) << "no X window captioned " << caption;
    SDL_Rect screen {};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const std::string window = std::to_string(id);
    output("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " "
        + std::to_string(screen.w) + " " + std::to_string(screen.h));
}

// The real game with a watch on its frames: once its window is full screen
// it plays the window manager; 1.5 s after the saver runs it clicks and
// presses Alt, at 3 s it reads the window back and moves the real pointer 20
// pixels; 300 frames later it gives up.
class WatchedSaver : public GameApp {
public:
    void update(UpdateContext& context) override
    {
        GameApp::update(context);
        if (!managed && Engine::instance()->isFullScreen()) {
            coverTheScreen("Quillop Zorvin");
            managed = true;
        }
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
    bool managed = false;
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
    EXPECT_TRUE(host::writePng((build / "saver-window.png").string(), game->picture));
}

// Starts the game executable of the build folder with the arguments, in
// this environment with XDG_CONFIG_HOME set to xdg, less DISPLAY when
// withDisplay is false; its standard error goes to the file errors names.
pid_t startGame(const std::vector<std::string>& arguments, const std::string& xdg, bool withDisplay,
    const std::string& errors)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || (!withDisplay && entry.rfind("DISPLAY=", 0) == 0)
            || (!withDisplay && entry.rfind("WAYLAND_DISPLAY=", 0) == 0))
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + xdg);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args { "./QuillopZorvin" };
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

int waitExit(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaverWindow, TheSelectionBoxTakesReturnAndWritesTheFirstSaver)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    GameFolder folder;
    install(folder);
    const pid_t child = startGame({ "/c:1234" }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
    ASSERT_GT(child, 0);
    // bookworm's xdotool does not find the box by its title; xwininfo does.
    std::string report;
    for (int tries = 0; tries < 100; ++tries) {
        report = output("xwininfo -name 'Quillop Zorvin Screen Saver' 2>/dev/null");
        if (field(report, "Window id:") > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const long id = field(report, "Window id:");
    if (id <= 0) {
        kill(child, SIGKILL);
        waitExit(child);
        FAIL() << "no box captioned \"Quillop Zorvin Screen Saver\" appeared";
    }
    const long x = field(report, "Absolute upper-left X:");
    const long y = field(report, "Absolute upper-left Y:");
    const std::string window = std::to_string(id);
    output("xdotool mousemove " + std::to_string(x + 10) + " " + std::to_string(y + 10));
    output("xdotool windowfocus " + window);
    output("xdotool key --window " + window + " Return");
    EXPECT_EQ(waitExit(child), 0);
    EXPECT_NE(folder.dir.read("xdg/QuillopZorvin/registry.txt").find("SaverSelect=0\n"), std::string::npos);
}

TEST(SaverWindow, WithoutADisplayTheSelectionBoxFailsQuietly)
{
    GameFolder folder;
    install(folder);
    const std::string before = folder.dir.read("xdg/QuillopZorvin/registry.txt");
    const pid_t child = startGame({ "/c" }, folder.dir.file("xdg"), false, folder.dir.file("errors.txt"));
    ASSERT_GT(child, 0);
    EXPECT_EQ(waitExit(child), 0);
    // One line of ours among whatever the sound library says without a card.
    const std::string errors = folder.dir.read("errors.txt");
    const std::size_t line = errors.find("choice box: ");
    ASSERT_NE(line, std::string::npos) << errors;
    EXPECT_EQ(errors.find("choice box: ", line + 1), std::string::npos) << errors;
    EXPECT_EQ(folder.dir.read("xdg/QuillopZorvin/registry.txt"), before);
    // Kept: the configuration's food-bank load writes a missing bank.
    EXPECT_TRUE(fs::exists(folder.dir.file("config/foodBank.dat")));
}

} // namespace
