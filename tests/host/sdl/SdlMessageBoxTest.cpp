// The error box of the real game in a real X display: the executable, run as
// a child process, stopped by an error with its box up.
#include "GameProcess.h"
#include "XDisplay.h"

#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// A terminal's interrupt, a kill or the end of the session ends the box and
// its processes at once, and the process then ends as after the box's OK,
// with -1. The saver's list of stages that does not parse stops it before
// its window opens.
TEST(SdlMessageBox, AnEndingSignalClosesTheErrorBoxAndEndsTheProcess)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    // As a player starts it: the box is shown.
    EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
    // Far longer than the box takes to go, far shorter than a wait for ever.
    constexpr auto bound = std::chrono::seconds(3);
    for (const NamedSignal& c : endingSignals) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.dir.write("xdg/QuillopZorvin/registry.txt", "InstallPath=" + folder.dir.path() + "\n");
        folder.dir.write("config/Stages/ssManifest.xml", "<manifest><stage");
        const pid_t child = startGame({ "/s" }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
        ASSERT_GT(child, 0);
        EXPECT_TRUE(signalEndsTheBox(child, "Exception", c.signal, 255, bound))
            << "the game's standard error:\n"
            << folder.dir.read("errors.txt");
    }
}

} // namespace
