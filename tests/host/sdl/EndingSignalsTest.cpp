// The ending signals in the real game in a real X display: the executable,
// run as a child process, asked to end as a terminal, a kill or the end of
// a session asks it.
#include "GameProcess.h"
#include "XDisplay.h"

#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each ending signal closes the game as its window's close button does: the
// options of the run are saved and the game ends with 0. One the game was
// started with ignored it ignores: the next one sent ends it.
TEST(EndingSignals, EachSavesTheOptionsAndEndsTheGameButOneStartedIgnored)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    // Far longer than a start and a close take, far shorter than for ever.
    constexpr auto bound = std::chrono::seconds(20);
    // What the run saves holds every option, not only the one written here.
    const std::string written = "<gameOptions>\n\t<options fullScreenEnabled=\"false\" />\n</gameOptions>";
    for (const SignalRow& c : signalRows()) {
        SCOPED_TRACE(c.name());
        GameFolder folder;
        folder.dir.write("config/gameOptions.xml", written);
        // Started in the game folder, as from a launcher.
        const fs::path build = fs::current_path();
        fs::current_path(folder.dir.path());
        fs::create_symlink(build / "QuillopZorvin", "QuillopZorvin");
        EnvSetting sound("SDL_AUDIODRIVER", "dummy");
        const pid_t game
            = startGame({}, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"), c.ignored.signal);
        fs::current_path(build);
        ASSERT_GT(game, 0);
        // The menus are loaded once the food bank is written.
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!fs::exists(folder.dir.file("config/foodBank.dat")) && processState(game).running
            && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(endingDispositions(game), expectedDispositions(c.ignored.signal, " caught"));
        if (c.ignored.signal)
            kill(game, c.ignored.signal);
        kill(game, c.sent.signal);
        const std::optional<int> ended = waitExitWithin(game, bound);
        const std::string errors = folder.dir.read("errors.txt");
        EXPECT_EQ(ended, 0) << "-1 for a signal that ended it; the game's standard error:\n" << errors;
        const std::string options = folder.dir.read("config/gameOptions.xml");
        EXPECT_NE(options.find("fullScreenEnabled=\"false\""), std::string::npos) << options;
        EXPECT_NE(options.find("soundEnabled=\"true\""), std::string::npos) << "not saved: " << options;
    }
}

} // namespace
