// The error box of the real game in a real X display: the executable, run as
// a child process, stopped by an error with its box up.
#include "GameProcess.h"
#include "XDisplay.h"

#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// A terminal's interrupt, a kill or the end of the session ends the box and
// its processes, which lie in a group of their own, at once, and the process
// then ends as after the box's OK, with -1; one the game was started with
// ignored stays ignored by the game and the box. The saver's list of stages
// that does not parse stops it before its window opens.
TEST(SdlMessageBox, AnEndingSignalClosesTheErrorBoxAndEndsTheProcess)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    // As a player starts it: the box is shown.
    EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
    // Far longer than the box takes to go, far shorter than a wait for ever.
    constexpr auto bound = std::chrono::seconds(3);
    for (const SignalRow& c : signalRows()) {
        SCOPED_TRACE(c.name());
        GameFolder folder;
        folder.dir.write("xdg/QuillopZorvin/registry.txt", "InstallPath=" + folder.dir.path() + "\n");
        folder.dir.write("config/Stages/ssManifest.xml", "<manifest><stage");
        const pid_t child = startGame(
            { "/s" }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"), c.ignored.signal);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(signalEndsTheBox(child, "Exception", c.sent.signal, 255, bound, c.ignored.signal))
            << "the game's standard error:\n"
            << folder.dir.read("errors.txt");
    }
}

// The box's one button takes Return and Escape alike: either closes it as
// the OK does, and the process ends with -1.
TEST(SdlMessageBox, ReturnAndEscapeCloseTheErrorBoxAsItsOk)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
    // Far longer than the box takes to go, far shorter than a wait for ever.
    constexpr auto bound = std::chrono::seconds(3);
    for (const char* key : { "Return", "Escape" }) {
        SCOPED_TRACE(key);
        GameFolder folder;
        folder.dir.write("xdg/QuillopZorvin/registry.txt", "InstallPath=" + folder.dir.path() + "\n");
        folder.dir.write("config/Stages/ssManifest.xml", "<manifest><stage");
        const pid_t child = startGame({ "/s" }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
        ASSERT_GT(child, 0);
        const long id = field(waitForTheBox("Exception"), "Window id:");
        const std::vector<pid_t> box = descendants(child);
        if (id > 0) {
            const std::string window = std::to_string(id);
            output("xdotool windowfocus " + window + " key --window " + window + " " + key);
        }
        const std::optional<int> ended = waitExitWithin(child, bound);
        for (pid_t pid : box)
            kill(pid, SIGKILL);
        EXPECT_GT(id, 0) << "no box appeared";
        EXPECT_EQ(ended, 255) << "the game's standard error:\n" << folder.dir.read("errors.txt");
    }
}

} // namespace
