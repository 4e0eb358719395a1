// The boxes' own processes in the real game in a real X display: the
// executable, run as a child process, waiting for its error box or its
// saver selection box.
#include "GameProcess.h"
#include "XDisplay.h"

#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// A box whose process is killed before it answers, while SDL's own process
// for the box still holds the answer's pipe, counts as a box that could not
// be shown: the wait ends, the rest of the box goes, and the game goes on as
// after such a box.
TEST(SdlBoxProcess, ABoxProcessKilledBeforeItAnswersEndsTheWaitAndTheBox)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    // As a player starts it: the box is shown.
    EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
    // Far longer than the box takes to go, far shorter than a wait for ever.
    constexpr auto bound = std::chrono::seconds(3);
    const struct {
        const char* what;
        const char* arguments;
        std::function<void(GameFolder&)> prepare;
        const char* caption;
        int code;
        std::string said; // in standard error
    } cases[] = {
        // The error is said on standard error instead; the saver's list of
        // stages that does not parse stops it before its window opens.
        { "the error box", "/s",
            [](GameFolder& folder) { folder.dir.write("config/Stages/ssManifest.xml", "<manifest><stage"); },
            "Exception", 255, "Exception: " },
        // The dialog is ignored: nothing is written.
        { "the selection box", "/c", [](GameFolder&) {}, "Quillop Zorvin Screen Saver", 0,
            "choice box: ended by Killed\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        const std::string registry = "InstallPath=" + folder.dir.path() + "\n";
        folder.dir.write("xdg/QuillopZorvin/registry.txt", registry);
        c.prepare(folder);
        const pid_t game
            = startGame({ c.arguments }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
        ASSERT_GT(game, 0);
        const bool shown = field(waitForTheBox(c.caption), "Window id:") > 0;
        const std::vector<pid_t> box = descendants(game);
        if (!shown || box.size() < 2) {
            kill(game, SIGKILL);
            waitExit(game);
            for (pid_t pid : box)
                kill(pid, SIGKILL);
            ADD_FAILURE() << "no box with processes of its own and of SDL's; the game's standard error:\n"
                          << folder.dir.read("errors.txt");
            continue;
        }
        kill(box.front(), SIGKILL);
        const std::optional<int> ended = waitExitWithin(game, bound);
        std::vector<pid_t> left = box;
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!left.empty() && std::chrono::steady_clock::now() < until) {
            std::erase_if(left, [](pid_t pid) { return !processState(pid).running; });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (pid_t pid : left)
            kill(pid, SIGKILL);
        const std::string errors = folder.dir.read("errors.txt");
        EXPECT_EQ(ended, c.code) << "the game waited on; its standard error:\n" << errors;
        EXPECT_EQ(left.size(), 0u) << "of the box's " << box.size() << " processes";
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        EXPECT_EQ(folder.dir.read("xdg/QuillopZorvin/registry.txt"), registry);
    }
}

} // namespace
