// The boxes' own processes in the real game in a real X display: the
// executable, run as a child process, waiting for its error box or its
// saver selection box.
#include "GameProcess.h"
#include "XDisplay.h"

#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Far longer than the box takes to go, far shorter than a wait for ever.
constexpr auto bound = std::chrono::seconds(3);

// A game stopped at each of its boxes, with what it does once the box's
// process is killed.
struct BoxCase {
    const char* what;
    const char* arguments;
    std::function<void(GameFolder&)> prepare;
    const char* caption;
    int code;
    std::string said; // in standard error
};

const BoxCase boxCases[] = {
    // The error is said on standard error instead; the saver's list of
    // stages that does not parse stops it before its window opens.
    { "the error box", "/s",
        [](GameFolder& folder) { folder.dir.write("config/Stages/ssManifest.xml", "<manifest><stage"); },
        "Exception", 255, "Exception: " },
    // The dialog is ignored: nothing is written.
    { "the selection box", "/c", [](GameFolder&) {}, "Quillop Zorvin Screen Saver", 0,
        "choice box: ended by Killed\n" },
};

// The registry file of a game installed in the folder.
std::string registryOf(const GameFolder& folder) { return "InstallPath=" + folder.dir.path() + "\n"; }

// The game's processes and its box's, of its own and of SDL's.
struct GameAtItsBox {
    pid_t game = 0;
    std::vector<pid_t> box;
};

// The game started in the folder as a player starts it, up to its box; none,
// with a failure added and whatever was started killed, where it shows no
// box with processes of its own and of SDL's.
std::optional<GameAtItsBox> startAtTheBox(const BoxCase& c, GameFolder& folder)
{
    folder.dir.write("xdg/QuillopZorvin/registry.txt", registryOf(folder));
    c.prepare(folder);
    GameAtItsBox started;
    started.game = startGame({ c.arguments }, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
    if (started.game <= 0) {
        ADD_FAILURE() << "the game did not start";
        return std::nullopt;
    }
    const bool shown = field(waitForTheBox(c.caption), "Window id:") > 0;
    started.box = descendants(started.game);
    if (shown && started.box.size() >= 2)
        return started;
    kill(started.game, SIGKILL);
    waitExit(started.game);
    for (pid_t pid : started.box)
        kill(pid, SIGKILL);
    ADD_FAILURE() << "no box with processes of its own and of SDL's; the game's standard error:\n"
                  << folder.dir.read("errors.txt");
    return std::nullopt;
}

// Runs check on the game at each of its boxes; the box is shown, as a player
// starts the game.
void atEachBox(const std::function<void(const BoxCase&, GameFolder&, const GameAtItsBox&)>& check)
{
    EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
    for (const BoxCase& c : boxCases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        if (const std::optional<GameAtItsBox> started = startAtTheBox(c, folder))
            check(c, folder, *started);
    }
}

// A box whose process is killed before it answers, while SDL's own process
// for the box still holds the answer's pipe, counts as a box that could not
// be shown: the wait ends, the rest of the box goes, and the game goes on as
// after such a box.
TEST(SdlBoxProcess, ABoxProcessKilledBeforeItAnswersEndsTheWaitAndTheBox)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    atEachBox([](const BoxCase& c, GameFolder& folder, const GameAtItsBox& started) {
        kill(started.box.front(), SIGKILL);
        const std::optional<int> ended = waitExitWithin(started.game, bound);
        const std::vector<pid_t> left = stillRunningAfter(started.box, bound);
        const std::string errors = folder.dir.read("errors.txt");
        EXPECT_EQ(ended, c.code) << "the game waited on; its standard error:\n" << errors;
        EXPECT_EQ(left.size(), 0u) << "of the box's " << started.box.size() << " processes";
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        EXPECT_EQ(folder.dir.read("xdg/QuillopZorvin/registry.txt"), registryOf(folder));
    });
}

// A game killed outright while its box shows, by SIGKILL or the
// out-of-memory killer, runs no code of its own: the box's processes end
// themselves, and the box goes from the screen.
TEST(SdlBoxProcess, ABoxEndsWithAGameKilledWhileItShows)
{
    if (xDisplayMissing())
        GTEST_SKIP() << "needs an X display (scripts/test provides one)";
    atEachBox([](const BoxCase& c, GameFolder&, const GameAtItsBox& started) {
        kill(started.game, SIGKILL);
        waitExit(started.game);
        // The X server takes the box's window down once its process is gone.
        const std::string onScreen = "xwininfo -name '" + std::string(c.caption) + "' 2>/dev/null";
        const auto until = std::chrono::steady_clock::now() + bound;
        while (field(output(onScreen), "Window id:") > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_LT(field(output(onScreen), "Window id:"), 0) << "the box is still on the screen";
        const std::vector<pid_t> left = stillRunningAfter(started.box, bound);
        EXPECT_EQ(left.size(), 0u) << "of the box's " << started.box.size() << " processes";
    });
}

} // namespace
