// Without a display that shows windows: the game executable, in each of its
// modes, with DISPLAY unset and with a DISPLAY no server answers, and the
// window service beneath it, which SDL's offscreen and dummy drivers serve
// only when SDL_VIDEODRIVER names them. None of this needs the test's X
// server.
#include "GameProcess.h"

#include "host/sdl/SdlChoices.h"
#include "host/sdl/SdlMessageBox.h"
#include "host/sdl/SdlWindow.h"

#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A local X display that no server holds: neither its socket nor its lock.
std::string unusedDisplay()
{
    for (int n = 99;; --n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

// The lines of the text that contain the words.
int linesWith(const std::string& text, const std::string& words)
{
    int count = 0;
    for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
        ++count;
    return count;
}

long quietProc(host::WindowHandle, const host::Message&) { return 0; }

// The game and the saver modes used to run on SDL's offscreen driver, unseen,
// until they were killed; "/c" ended with 0 as if the box had been answered.
// The preview draws nothing and still ends at once with 0.
TEST(NoDisplay, TheExecutableSaysItCannotOpenTheDisplayAndEnds)
{
    GameFolder folder;
    const std::string registry = "InstallPath=" + folder.dir.path() + "\nSaverSelect=2\n";
    folder.dir.write("xdg/QuillopZorvin/registry.txt", registry);
    const std::string dead = unusedDisplay();
    const struct {
        const char* arguments;
        bool refused;
    } modes[] = { { "", true }, { "/s", true }, { "/c", true }, { "/p", false } };
    const struct {
        const char* name;
        std::optional<std::string> display;
        std::string line;
    } displays[] = {
        { "DISPLAY unset", std::nullopt,
            "Exception: cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set (" },
        { "DISPLAY not answering", dead, "Exception: cannot open the display \"" + dead + "\" (DISPLAY): " },
    };
    // Far longer than a start that fails takes, far shorter than for ever.
    constexpr auto bound = std::chrono::seconds(20);
    for (const auto& d : displays) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(d.name) + ", arguments \"" + m.arguments + "\"");
            EnvSetting display("DISPLAY", d.display);
            EnvSetting wayland("WAYLAND_DISPLAY", std::nullopt);
            EnvSetting driver("SDL_VIDEODRIVER", std::nullopt);
            // As a player starts it: the box is tried, and no box can show.
            EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
            const std::vector<std::string> arguments
                = *m.arguments ? std::vector<std::string> { m.arguments } : std::vector<std::string> {};
            const pid_t child
                = startGame(arguments, folder.dir.file("xdg"), true, folder.dir.file("errors.txt"));
            ASSERT_GT(child, 0);
            const std::optional<int> code = waitExitWithin(child, bound);
            const std::string errors = folder.dir.read("errors.txt");
            if (!code) {
                ADD_FAILURE() << "still running after " << bound.count() << " s; standard error:\n" << errors;
                continue;
            }
            // One line of ours among whatever libwayland says without a session.
            if (m.refused) {
                EXPECT_EQ(*code, 255) << errors;
                EXPECT_EQ(linesWith(errors, "cannot open the display"), 1) << errors;
                const std::size_t line = errors.find(d.line);
                ASSERT_NE(line, std::string::npos) << errors;
                const std::size_t end = errors.find('\n', line);
                EXPECT_GT(end, line + d.line.size()) << "SDL's reason is missing: " << errors;
            } else {
                EXPECT_EQ(*code, 0) << errors;
                EXPECT_EQ(linesWith(errors, "cannot open the display"), 0) << errors;
            }
            EXPECT_EQ(folder.dir.read("xdg/QuillopZorvin/registry.txt"), registry);
        }
    }
}

// The window tests of a headless build ask for SDL's dummy driver by name;
// SDL falls back on its offscreen driver by itself where no display answers.
TEST(NoDisplay, ADriverThatShowsNothingServesOnlyWhenNamed)
{
    const std::string dead = unusedDisplay();
    const struct {
        const char* name;
        std::optional<std::string> display;
        std::optional<std::string> driver;
        std::string problem; // the start of the text; empty for none
    } cases[] = {
        { "no display", std::nullopt, std::nullopt,
            "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set (" },
        { "a display that does not answer", dead, std::nullopt,
            "cannot open the display \"" + dead + "\" (DISPLAY): " },
        { "x11 named, the display not answering", dead, "x11",
            "cannot open the display \"" + dead + "\" (DISPLAY): " },
        { "an empty driver name, no display", std::nullopt, "",
            "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set (" },
        { "an empty driver name, the display not answering", dead, "",
            "cannot open the display \"" + dead + "\" (DISPLAY): " },
        { "dummy named", std::nullopt, "dummy", "" },
        { "offscreen named", dead, "offscreen", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvSetting display("DISPLAY", c.display);
        EnvSetting wayland("WAYLAND_DISPLAY", std::nullopt);
        EnvSetting driver("SDL_VIDEODRIVER", c.driver);
        host::SdlWindow windows;
        const std::string& problem = windows.displayProblem();
        ASSERT_TRUE(windows.registerClass("NoDisplay", quietProc, 0));
        const host::WindowHandle window = windows.create("NoDisplay", "No display", 64, 48, nullptr);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
            EXPECT_NE(window, 0u);
        } else {
            EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem);
            EXPECT_GT(problem.size(), c.problem.size()) << "SDL's reason is missing";
            EXPECT_EQ(window, 0u);
        }
        if (window)
            windows.destroy(window);
    }
}

// Where a display is named but does not answer, each box is tried in its own
// process and cannot show: the error box counts as not shown, so its text
// goes to standard error, and the choice box gives no answer and says why.
// The game's handlers for the ending signals are as they were after either.
void noteSignal(int) { }

TEST(NoDisplay, ABoxThatCannotShowSaysSoAndLeavesTheHandlersAsTheyWere)
{
    EnvSetting display("DISPLAY", unusedDisplay());
    EnvSetting wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvSetting boxes("QZ_MESSAGEBOX", std::nullopt);
    const struct {
        const char* what;
        std::function<void()> show;
        std::string said; // standard error, or its start where a reason follows
        bool whole;
    } boxesTried[] = {
        { "the error box",
            [] {
                host::SdlMessageBox box;
                EXPECT_FALSE(box.showBox("Exception", "Invalid configuration."));
                box.showError("Exception", "Invalid configuration.");
            },
            "Exception: Invalid configuration.\n", true },
        { "the choice box",
            [] {
                host::SdlChoices choices;
                EXPECT_EQ(choices.choose(host::ChoiceBox { "Saver", "Pick one", { "Reef" } }), std::nullopt);
            },
            "choice box: ", false },
    };
    // Caught, ignored and left to end the process: one of each.
    const std::array<void (*)(int), 3> handlers { noteSignal, SIG_IGN, SIG_DFL };
    std::array<struct sigaction, 3> before {};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        struct sigaction setting { };
        setting.sa_handler = handlers[i];
        sigaction(endingSignals[i].signal, &setting, &before[i]);
    }
    for (const auto& b : boxesTried) {
        SCOPED_TRACE(b.what);
        testing::internal::CaptureStderr();
        b.show();
        const std::string said = testing::internal::GetCapturedStderr();
        if (b.whole) {
            EXPECT_EQ(said, b.said);
        } else {
            EXPECT_EQ(said.substr(0, b.said.size()), b.said);
            EXPECT_GT(said.size(), b.said.size() + 1) << "no reason: " << said;
        }
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            SCOPED_TRACE(endingSignals[i].name);
            struct sigaction now { };
            sigaction(endingSignals[i].signal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, handlers[i]);
        }
    }
    for (std::size_t i = 0; i < handlers.size(); ++i)
        sigaction(endingSignals[i].signal, &before[i], nullptr);
}

} // namespace
