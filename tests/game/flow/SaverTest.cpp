// The screen-saver modes: the command line, the registry's install path and
// saver choice, the selection dialog, and the saver run itself, through the
// application shell on the headless host.
#include "GameAppRun.h"

#include "engine/audio/SoundManager.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/GameFiles.h"
#include "game/flow/FoodBank.h"
#include "game/flow/GameOptions.h"
#include "game/flow/ScoreTable.h"
#include "game/flow/saver/SaverSelectDialog.h"
#include "host/FileRegistry.h"
#include "host/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each row hands a whole command line to launchModeOf. After the program name, blanks and at most
// one slash or dash are passed over and the next letter decides, in either case: c configures, p
// or l previews, s runs. A second slash, another letter or nothing at all means the game.
TEST(SaverCommandLine, PicksTheLaunchMode)
{
    struct Case {
        const char* line;
        LaunchMode mode;
    } cases[] = {
        { "\"qz.scr\" /c:123", LaunchMode::configureSaver },
        { "\"qz.scr\" -C 456", LaunchMode::configureSaver },
        { "\"qz.scr\" c", LaunchMode::configureSaver },
        { "\"qz.scr\" C: : 7", LaunchMode::configureSaver },
        // The parent window's number is skipped, however long.
        { "\"qz.scr\" /c:123456789012345678901234567890", LaunchMode::configureSaver },
        { "\"qz.scr\" /p 789", LaunchMode::previewSaver },
        { "\"qz.scr\" /l", LaunchMode::previewSaver },
        { "\"qz.scr\" /p scrprev", LaunchMode::previewSaver },
        { "\"qz.scr\" -S", LaunchMode::runSaver },
        { "\"qz.scr\" s", LaunchMode::runSaver },
        { "\"qz.scr\"   /s", LaunchMode::runSaver },
        { "\"qz.scr\" x", LaunchMode::game },
        { "\"qz.scr\" ", LaunchMode::game },
        { "\"qz.scr\"", LaunchMode::game },
        { "\"qz.scr\" //s", LaunchMode::game },
        { "", LaunchMode::game },
        // The program name's blanks lie inside its quotes; its letters
        // never count.
        { "\"C:\\Program Files\\Quillop Zorvin\\qz.scr\" /s", LaunchMode::runSaver },
        { "\"C:\\Program Files\\s c p\" x", LaunchMode::game },
        { "\"unclosed /s", LaunchMode::game },
        // Unquoted, the name ends at the first blank.
        { "qz.scr /s", LaunchMode::runSaver },
        { "/usr/games/s.scr -c", LaunchMode::configureSaver },
        { "s", LaunchMode::game },
    };
    for (const Case& c : cases) {
        // The trace prints the command line with a failure, since the rows share the two lines of
        // this loop.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(GameApp::launchModeOf(c.line), c.mode);
    }
}

// Each row builds a saver list and a bank, then checks the dialog before and after an answer. The
// list takes savers in order while the points reach their thresholds, the status line names the
// first threshold not reached, and the number to store is the selection capped by the bank's own
// limit.
TEST(SaverDialog, ListsTheReachedSaversAndTurnsTheAnswerIntoAChoice)
{
    struct Case {
        const char* what;
        // The points put into a fresh bank. Reaching a threshold exactly is enough: 1500 points
        // against 0, 500, 1500 and 3000 list three savers.
        std::uint32_t points;
        // One threshold per saver, in list order. They need not rise: with 5000 points, 0, 6000, 0
        // lists one saver, because the walk ends at the 6000 and the last 0 is not looked at.
        // Fractions count for reaching but are cut off in the status, so 499 points miss 499.75
        // and the text still says 499.
        std::vector<float> thresholds;
        int answer; // the box's answer: an entry, or -1 closed
        std::size_t listed;
        const char* status;
        // The expected doneChoice, the smaller of the selection and the bank's limit. With 600
        // points the limit is 1, so picking entry 3 of four gives 1; with nothing listed there is
        // no selection and the limit itself is the result.
        int written;
    } cases[] = {
        { "first only", 0, { 0, 500 }, -1, 1, "Next saver at: 500 Food Bank points", 0 },
        { "first picked", 0, { 0, 500 }, 0, 1, "Next saver at: 500 Food Bank points", 0 },
        { "all reached", 20000, { 0, 500, 1500, 3000, 4000, 10000 }, 5, 6, "All savers unlocked!", 5 },
        { "closed keeps the first", 20000, { 0, 500, 1500, 3000, 4000, 10000 }, -1, 6, "All savers unlocked!",
            0 },
        { "at a threshold", 1500, { 0, 500, 1500, 3000 }, 2, 3, "Next saver at: 3000 Food Bank points", 2 },
        // The manifest lists more than the bank has unlocked: the bank wins.
        { "above the limit", 600, { 0, 0, 0, 0 }, 3, 4, "All savers unlocked!", 1 },
        { "at the limit", 600, { 0, 0, 0, 0 }, 1, 4, "All savers unlocked!", 1 },
        // Nothing listed: no selection, so the bank's limit.
        { "none reached", 600, { 1000 }, -1, 0, "Next saver at: 1000 Food Bank points", 1 },
        { "no savers", 1600, {}, -1, 0, "All savers unlocked!", 2 },
        // The list stops at the first saver not reached.
        { "stops at a gap", 5000, { 0, 6000, 0 }, -1, 1, "Next saver at: 6000 Food Bank points", 0 },
        { "truncated threshold", 499, { 0, 499.75f }, -1, 1, "Next saver at: 499 Food Bank points", 0 },
        { "answer past the list", 0, { 0, 500 }, 7, 1, "Next saver at: 500 Food Bank points", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageList savers;
        for (std::size_t i = 0; i < c.thresholds.size(); ++i) {
            StageInfo info;
            info.name = "Saver " + std::to_string(i);
            // The threshold travels in the x of the stage's map position, the same mapPos
            // attribute that the saver manifest sets.
            info.mapPos = Vec2 { c.thresholds[i], 0.0f };
            savers.addStage(info);
        }
        FoodBank bank;
        bank.add(c.points);
        SaverSelectDialog dialog(savers, bank);
        // An assertion, not an expectation, because the loop below indexes the entries up to this
        // count.
        ASSERT_EQ(dialog.entries().size(), c.listed);
        for (std::size_t i = 0; i < c.listed; ++i)
            EXPECT_EQ(dialog.entries()[i], "Saver " + std::to_string(i));
        EXPECT_EQ(dialog.status(), c.status);
        // The first entry is selected before any answer comes, which is why closing the box with
        // -1 still yields choice 0 when savers are listed.
        EXPECT_EQ(dialog.selection(), c.listed ? 0 : -1);
        const host::ChoiceBox box = dialog.box();
        EXPECT_EQ(box.caption, "Quillop Zorvin Screen Saver");
        // The status line ends the message, after a blank line, so the user sees the next goal in
        // the same box as the list.
        EXPECT_EQ(box.message,
            std::string(
                "The following screen savers are unlocked.\nUnlock more screen savers by earning Food Bank "
                "points in the game!\n\n")
                + c.status);
        EXPECT_EQ(box.entries, dialog.entries());
        // An answer outside the list, such as 7 with one entry, must leave the selection as it
        // was; doneChoice is read after this so that it reflects the answer.
        dialog.answer(c.answer);
        EXPECT_EQ(dialog.doneChoice(), c.written);
    }
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> contents(const std::string& folder)
{
    // Keys are paths relative to the folder, so two snapshots of it compare equal exactly when
    // names and bytes agree. Empty folders leave no entry.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The link test comes first because is_regular_file follows links and would accept a link
        // to a file.
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        std::FILE* file = std::fopen(entry.path().c_str(), "rb");
        std::string bytes;
        char buffer[4096];
        std::size_t n;
        // Read in blocks until fread returns 0. A file that cannot be opened skips the loop and is
        // recorded with empty bytes, so its name still counts in the comparison.
        while (file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        if (file)
            std::fclose(file);
        files[fs::relative(entry.path(), folder).string()] = bytes;
    }
    return files;
}

// A launch of the real game with a command line, started in a folder of its
// own apart from the installation (a fresh game folder named by the
// registry's install path). The process service's exit ends it as it would
// the process.
class SaverLaunch {
public:
    // The members are built before this body runs, so the game folder already has its path. Tests
    // that need another registry text overwrite it before calling launch.
    SaverLaunch() { host.registry.text = "InstallPath=" + folder.dir.path() + "\n"; }

    // The arguments after the program name. The code the process exited
    // with, none when the run returned (its code in returned).
    std::optional<int> launch(const std::string& arguments)
    {
        // Declared outside the try block, so the start folder's scope still holds in the catch
        // block, where the working directory is read.
        InFolder in(elsewhere.path());
        // The program name is quoted and contains blanks and the letters c, p and s, so each
        // launch also relies on the parser skipping it whole.
        host::services().commandLine = "\"C:\\Program Files\\Quillop Zorvin\\qz.scr\" " + arguments;
        // Hands the shell this probed game to run, so that the test's frame hooks are called and
        // its state can be read afterwards. It is taken back below so that no later run meets a
        // pointer to this one.
        setNextGame(game.get());
        std::optional<int> exitCode;
        try {
            // Reached to its end only when the run returns. When the process service throws,
            // returned keeps no value, and that is how tests tell the two endings apart.
            returned = runApplication(nullptr);
        } catch (const host::ProcessExit& exit) {
            exitCode = exit.code;
            cwdAtExit = fs::current_path().string();
        }
        setNextGame(nullptr);
        host::services().commandLine.clear();
        // The code carried by the exception and the one the process service recorded must agree,
        // and after a plain return both must be empty.
        EXPECT_EQ(exitCode, host.process.exitCode);
        return exitCode;
    }

    // Caption and text are joined in one string, so one comparison of the list checks the number
    // of boxes, their order and their wording.
    std::vector<std::string> boxCaptions() const
    {
        std::vector<std::string> captions;
        for (const auto& box : host.boxes.boxes())
            captions.push_back(box.caption + ": " + box.text);
        return captions;
    }

    // Declared first, so it is built before the folders and the game and destroyed after them.
    HeadlessHost host;
    GameFolder folder;
    TempDir elsewhere;
    // This reference keeps the game alive after the run, which lets tests read its saver choice
    // and stage once launch has returned.
    engine::RefPtr<ProbedGame> game = new ProbedGame;
    std::optional<int> returned;
    std::string cwdAtExit;
};

// Caption and text of the box, joined as boxCaptions joins them. The same line is expected on
// standard error.
const std::string notInstalled = "Quillop Zorvin Screen Saver: Screen saver not installed correctly.";

// Each row breaks the installation in one way and launches. Whatever the cause, the process must
// exit with 0 after one message box, with no window created, no file changed in either folder and
// the registry text as it was. Only the explanation on standard error differs.
TEST(SaverInstall, ABrokenInstallationShowsTheMessageAndExitsBeforeAnyWindow)
{
    const std::string notInRegistry
        = "InstallPath: not in the registry; the screen saver has no folder to run in\n";
    // A slash and 255 letters make 256 bytes, the shortest length that is refused.
    const std::string longPath = "/" + std::string(255, 'x');
    const std::string tooLong
        = "InstallPath \"" + longPath + "\": 256 bytes or longer; the screen saver cannot run there\n";
    // Why the folder the registry names is none to run in.
    const auto cannotRunIn = [](const std::string& folder, const char* why) {
        // The folder appears in the message as the caller spells it, so rows with unprintable
        // bytes pass the escaped form.
        return "InstallPath \"" + folder + "\": " + why + "; the screen saver cannot run there\n";
    };
    struct Case {
        const char* what;
        const char* arguments;
        // Changes the registry (text) or the game folder.
        std::function<void(SaverLaunch&)> breakIt;
        // What standard error says (the folders lie in each launch's own).
        std::function<std::string(SaverLaunch&)> said;
    };
    const auto withNulInThePath = [](SaverLaunch& l) {
        // Writing this file creates the decoy folder. It has to exist, so that a path cut off at
        // the NUL would name a folder that can be entered and the mistake would show.
        l.folder.dir.write("decoy/config/readme.txt", "");
        // Adding the NUL as a character keeps it and what follows in the string; inside a plain C
        // literal the text would end there.
        l.host.registry.text = "InstallPath=" + l.folder.dir.file("decoy") + '\0' + "/..\n";
    };
    const auto nulInThePath = [&](SaverLaunch& l) {
        // The NUL is expected spelled out as a backslash, x and two digits, with the rest of the
        // path after it still shown.
        return cannotRunIn(l.folder.dir.file("decoy") + "\\x00/..", "holds a NUL byte");
    };
    const auto nothing = [](SaverLaunch&) { return std::string(); };
    // The inner lambda copies the text, because it is called long after the reference passed to
    // saying has ended.
    const auto saying = [](const std::string& text) { return [text](SaverLaunch&) { return text; }; };
    const Case cases[] = {
        { "no registry file", "/s", [](SaverLaunch& l) { l.host.registry.text.reset(); }, nothing },
        { "no registry file, dialog", "/c", [](SaverLaunch& l) { l.host.registry.text.reset(); }, nothing },
        { "no install path", "/s", [](SaverLaunch& l) { l.host.registry.text = "SaverSelect=1\n"; },
            saying(notInRegistry) },
        { "no install path, dialog", "/c:5", [](SaverLaunch& l) { l.host.registry.text = "installpat=/\n"; },
            saying(notInRegistry) },
        { "a path of 256 bytes", "/s",
            [&](SaverLaunch& l) { l.host.registry.text = "InstallPath=" + longPath + "\n"; },
            saying(tooLong) },
        { "a path of 256 bytes, dialog", "-c",
            [&](SaverLaunch& l) { l.host.registry.text = "InstallPath=" + longPath + "\n"; },
            saying(tooLong) },
        { "a folder that cannot be entered", "/s",
            [](SaverLaunch& l) { l.host.registry.text = "InstallPath=" + l.folder.dir.file("gone") + "\n"; },
            [&](SaverLaunch& l) {
                return cannotRunIn(l.folder.dir.file("gone"), "No such file or directory");
            } },
        { "a folder that cannot be entered, dialog", "/c",
            [](SaverLaunch& l) { l.host.registry.text = "InstallPath=" + l.folder.dir.file("gone") + "\n"; },
            [&](SaverLaunch& l) {
                return cannotRunIn(l.folder.dir.file("gone"), "No such file or directory");
            } },
        // Whole, the path names the game folder; the bytes before the NUL
        // name a folder beside the files it holds.
        { "a NUL in the path", "/s", withNulInThePath, nulInThePath },
        { "a NUL in the path, dialog", "/c", withNulInThePath, nulInThePath },
        // Bytes of the path that are no text are spelled out.
        { "a folder named with a control byte and no UTF-8", "/s",
            [](SaverLaunch& l) {
                // The literal is split before the e because e is a hexadecimal digit: written
                // together, the escape would take it in as part of the number instead of ending at
                // FF.
                l.host.registry.text = "InstallPath="
                    + l.folder.dir.file("g\x01on\xFF"
                                        "e")
                    + "\n";
            },
            [&](SaverLaunch& l) {
                return cannotRunIn(l.folder.dir.file("g\\x01on\\xFF"
                                                     "e"),
                    "No such file or directory");
            } },
        { "a file for the folder", "/s",
            [](SaverLaunch& l) {
                // A plain file stands where the folder should be, so the path exists but entering
                // it fails with a different reason than a missing one.
                l.folder.dir.write("file", "");
                l.host.registry.text = "InstallPath=" + l.folder.dir.file("file") + "\n";
            },
            [&](SaverLaunch& l) { return cannotRunIn(l.folder.dir.file("file"), "Not a directory"); } },
        { "an empty saver manifest", "/s",
            [](SaverLaunch& l) { l.folder.dir.write("config/Stages/ssManifest.xml", "<saverManifest/>"); },
            nothing },
        { "no saver manifest", "/s",
            [](SaverLaunch& l) { fs::remove(l.folder.dir.file("config/Stages/ssManifest.xml")); }, nothing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaverLaunch launch;
        c.breakIt(launch);
        // Taken after the installation is broken and before the launch, so that the comparison
        // below shows changes made by the launch alone.
        const auto before = contents(launch.folder.dir.path());
        const std::optional<std::string> registryBefore = launch.host.registry.text;
        // The capture spans just the launch and is ended two lines down; whatever the setup prints
        // stays out of the compared text.
        testing::internal::CaptureStderr();
        // A broken installation still exits with 0; the failure is told by the box and standard
        // error, not by the exit code.
        EXPECT_EQ(launch.launch(c.arguments), 0);
        // The box follows.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said(launch) + notInstalled + "\n");
        EXPECT_EQ(launch.boxCaptions(), std::vector<std::string> { notInstalled });
        EXPECT_EQ(launch.host.windows.createdCount(), 0);
        EXPECT_EQ(contents(launch.folder.dir.path()), before);
        // The folder the process was started in must stay empty too, which would fail if the game
        // wrote files by relative path before entering its own folder.
        EXPECT_TRUE(contents(launch.elsewhere.path()).empty());
        EXPECT_EQ(launch.host.registry.text, registryBefore);
    }
}

// Uses the file-backed registry instead of the in-memory text, with file kinds that would hang or
// flood a careless reader. Both the saver run and the dialog must give up on them, show the box
// and leave the file as it is.
TEST(SaverInstall, ARegistryFileThatNeverEndsOrIsNoFileIsABrokenInstallation)
{
    // 2 shifted left by 20 is 2,097,152 bytes. The padding follows the valid install path, so a
    // reader that stopped early and used what it had would find a good folder and fail this test.
    const std::string padding(2 << 20, '#');
    const struct {
        const char* what;
        std::function<void(const std::string& file, const std::string& key)> make;
        std::function<bool(const std::string& file, const std::string& key)> untouched;
    } kinds[] = {
        { "a FIFO", [](const std::string& file, const std::string&) { ::mkfifo(file.c_str(), 0644); },
            [](const std::string& file, const std::string&) {
                // Looks at the node itself without opening it; opening a FIFO that has no writer
                // would block the test.
                return fs::is_fifo(fs::symlink_status(file));
            } },
        { "a link to /dev/zero",
            [](const std::string& file, const std::string&) { fs::create_symlink("/dev/zero", file); },
            [](const std::string& file, const std::string&) {
                // Compares the link's target as text. Following the link would lead to a device
                // whose reads never end.
                return fs::read_symlink(file) == "/dev/zero";
            } },
        // Read whole, it would name a good installation.
        { "2 MiB long",
            [&](const std::string& file, const std::string& key) {
                std::ofstream(file, std::ios::binary) << key << padding;
            },
            [&](const std::string& file, const std::string& key) {
                std::ifstream in(file, std::ios::binary);
                // The whole file is compared, so a launch that shortened or rewrote it is caught.
                return std::string(std::istreambuf_iterator<char>(in), {}) == key + padding;
            } },
    };
    for (const char* arguments : { "/s", "/c" }) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(arguments) + ", the registry file " + kind.what);
            SaverLaunch launch;
            host::FileRegistry registry;
            // The service now points at a local object, so it must be set back before this pass of
            // the loop ends, as is done right after the launch.
            host::services().registry = &registry;
            const std::string file = launch.folder.dir.file("xdg/QuillopZorvin/registry.txt");
            fs::create_directories(fs::path(file).parent_path());
            // The in-memory registry text, which names the good game folder, serves as the
            // content; of the three kinds, the long file alone stores it.
            kind.make(file, *launch.host.registry.text);
            EXPECT_EQ(launch.launch(arguments), 0);
            host::services().registry = &launch.host.registry;
            EXPECT_EQ(launch.boxCaptions(), std::vector<std::string> { notInstalled });
            EXPECT_EQ(launch.host.windows.createdCount(), 0);
            EXPECT_TRUE(kind.untouched(file, *launch.host.registry.text));
        }
    }
}

TEST(SaverInstall, AFolderThatCannotBeEnteredLeavesTheWorkingDirectory)
{
    SaverLaunch launch;
    launch.host.registry.text = "InstallPath=" + launch.folder.dir.file("gone") + "\n";
    EXPECT_EQ(launch.launch("/s"), 0);
    // Canonical, because the temporary path may run through links while the working directory is
    // reported resolved. cwdAtExit is filled in on the process exit that this launch takes.
    EXPECT_EQ(fs::path(launch.cwdAtExit), fs::canonical(launch.elsewhere.path()));
}

// Previews are told by p or l, in either case and with or without a slash. They must end the
// process before the installation is looked at.
TEST(SaverInstall, PreviewEndsAtOnceWithoutAWindowOrABox)
{
    for (const char* arguments : { "/p 789", "/l", "P" }) {
        SCOPED_TRACE(arguments);
        SaverLaunch launch;
        // With no registry a saver run or the dialog would show the message box, so the empty box
        // list below proves that preview stops earlier.
        launch.host.registry.text.reset();
        EXPECT_EQ(launch.launch(arguments), 0);
        EXPECT_TRUE(launch.host.boxes.boxes().empty());
        EXPECT_EQ(launch.host.windows.createdCount(), 0);
    }
}

// A stored choice counts if it is a whole number within the manifest's list; otherwise the first
// saver, 0, is used. The key is found in any letter case. 4294967295 is there because it becomes
// -1 when forced into 32 signed bits.
TEST(SaverInstall, TheSaverChoiceFallsBackToTheFirstSaver)
{
    struct Case {
        const char* registryLine; // after the install path
        const char* manifest; // null: the sample one
        // The index expected after the fallback. With two stages in the manifest, 1 stays 1 and
        // names Two, while 3 lies past the end and becomes 0, naming One.
        int choice;
        const char* saver;
    } cases[] = {
        { "", nullptr, 0, "Sunken Treasure" },
        { "SaverSelect=2\n", nullptr, 2, "Underwater Cave" },
        { "saverselect=5\n", nullptr, 5, "Shark Reef" },
        { "SaverSelect=7\n", nullptr, 0, "Sunken Treasure" },
        { "SaverSelect=-1\n", nullptr, 0, "Sunken Treasure" },
        { "SaverSelect=4294967295\n", nullptr, 0, "Sunken Treasure" },
        { "SaverSelect=abc\n", nullptr, 0, "Sunken Treasure" },
        { "SaverSelect=1\n",
            "<m><stage name=\"One\" path=\"SaverTrench\" mapPos=\"0,0\"/>"
            "<stage name=\"Two\" path=\"SaverShallows\" mapPos=\"0,0\"/></m>",
            1, "Two" },
        // Beyond the manifest's last entry.
        { "SaverSelect=3\n",
            "<m><stage name=\"One\" path=\"SaverTrench\" mapPos=\"0,0\"/>"
            "<stage name=\"Two\" path=\"SaverShallows\" mapPos=\"0,0\"/></m>",
            0, "One" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registryLine);
        SaverLaunch launch;
        *launch.host.registry.text += c.registryLine;
        if (c.manifest)
            launch.folder.dir.write("config/Stages/ssManifest.xml", c.manifest);
        // Quits as soon as the stage starts to load: by then the choice has been made, and running
        // the saver itself would add nothing here.
        launch.game->onFrame = [&] {
            if (launch.game->state() == GameAppState::saverLoading)
                Engine::instance()->quit(0);
        };
        // A saver run returns from runApplication, unlike the dialog and the broken installations,
        // which end through the process service.
        EXPECT_EQ(launch.launch("/s"), std::nullopt);
        EXPECT_EQ(launch.returned, 0);
        EXPECT_EQ(launch.game->saverChoice(), c.choice);
        EXPECT_EQ(launch.game->saverStageInfo().name, c.saver);
    }
}

TEST(SaverDialogRun, TheAnswerIsWrittenToTheRegistryKeepingItsOtherLines)
{
    SaverLaunch launch;
    // The key already holds a choice of 4 and a foreign line. The expected text has one
    // SaverSelect line with the new value, so the old one must be replaced and not joined by a
    // second.
    const std::string key = *launch.host.registry.text + "Other=kept\nSaverSelect=4\n";
    launch.host.registry.text = key;
    launch.host.choices.answer = 0;
    // Makes sure that the bank file found after the launch was created by it.
    ASSERT_FALSE(fs::exists(launch.folder.dir.file("config/foodBank.dat")));
    EXPECT_EQ(launch.launch("/c:1234"), 0);
    // Guards the access to the first recorded box on the next line.
    ASSERT_EQ(launch.host.choices.shown.size(), 1u);
    const host::ChoiceBox& box = launch.host.choices.shown[0];
    EXPECT_EQ(box.caption, "Quillop Zorvin Screen Saver");
    // A fresh bank of 0 points reaches the first saver only.
    EXPECT_EQ(box.entries, std::vector<std::string> { "Sunken Treasure" });
    EXPECT_NE(box.message.find("\n\nNext saver at: 500 Food Bank points"), std::string::npos);
    EXPECT_EQ(launch.host.registry.text,
        "InstallPath=" + launch.folder.dir.path() + "\nOther=kept\nSaverSelect=0\n");
    EXPECT_TRUE(launch.host.boxes.boxes().empty());
    EXPECT_EQ(launch.host.windows.createdCount(), 0);
    // Quirk: saver configuration creates the food bank
    EXPECT_TRUE(fs::exists(launch.folder.dir.file("config/foodBank.dat")));
}

TEST(SaverDialogRun, TheLeftoversOfKilledSavesGoInTheInstallFolderOnly)
{
    SaverLaunch launch;
    // A name made of the food bank's file name and a suffix, as a save interrupted before it
    // finished would leave behind.
    const std::string leftover = "config/foodBank.dat.new-a1B2c3";
    launch.folder.dir.write(leftover, "partial");
    // The folder it was started in is not the game's.
    launch.elsewhere.write(leftover, "another's");
    launch.host.choices.answer = 0;
    EXPECT_EQ(launch.launch("/c"), 0);
    EXPECT_FALSE(fs::exists(launch.folder.dir.file(leftover)));
    // The same name in the start folder must survive with its bytes. Cleaning up before entering
    // the install folder would delete it.
    EXPECT_EQ(launch.elsewhere.read(leftover), "another's");
}

// Without savers the run counts as a broken installation, but the dialog still opens with an empty
// list, and finishing it stores a number taken from the bank.
TEST(SaverDialogRun, WithoutSaversDoneWritesTheBanksUnlockedCount)
{
    struct Case {
        const char* what;
        std::function<void(SaverLaunch&)> removeSavers;
    } cases[] = {
        { "an empty saver manifest",
            [](SaverLaunch& l) { l.folder.dir.write("config/Stages/ssManifest.xml", "<saverManifest/>"); } },
        { "no saver manifest",
            [](SaverLaunch& l) { fs::remove(l.folder.dir.file("config/Stages/ssManifest.xml")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaverLaunch launch;
        c.removeSavers(launch);
        FoodBank bank;
        bank.markLoaded();
        bank.add(2345);
        // Saved into the game folder before the launch, so the dialog finds 2345 points instead of
        // starting a fresh bank.
        bank.save(launch.folder.gamePath(gamefiles::foodBank));
        const std::string key = *launch.host.registry.text;
        EXPECT_EQ(launch.launch("/c"), 0);
        ASSERT_EQ(launch.host.choices.shown.size(), 1u);
        EXPECT_TRUE(launch.host.choices.shown[0].entries.empty());
        // Nothing selected: the bank's limit, two thresholds passed.
        EXPECT_EQ(launch.host.registry.text, key + "SaverSelect=2\n");
        EXPECT_TRUE(launch.host.boxes.boxes().empty());
    }
}

TEST(SaverDialogRun, AFailedWriteOrAFailedBoxEndsTheProcessAsWell)
{
    {
        SCOPED_TRACE("the write fails");
        SaverLaunch launch;
        // The registry refuses the write, which happens after the dialog has been answered. The
        // attempt is still counted, the user is told in a box, and the exit code stays 0.
        launch.host.registry.failWrites = true;
        EXPECT_EQ(launch.launch("/c"), 0);
        EXPECT_EQ(launch.host.registry.writes, 1);
        // Mended: failed saves said
        EXPECT_EQ(launch.boxCaptions(),
            std::vector<std::string> {
                "Quillop Zorvin Screen Saver: The screen saver choice could not be saved." });
    }
    {
        SCOPED_TRACE("the box cannot be shown");
        SaverLaunch launch;
        const std::optional<std::string> key = launch.host.registry.text;
        // No value means that the box could not be shown, which differs from -1, a box that was
        // shown and closed. Closing keeps the first saver and writes it; here nothing may be
        // written.
        launch.host.choices.answer = std::nullopt;
        EXPECT_EQ(launch.launch("/c"), 0);
        EXPECT_EQ(launch.host.registry.writes, 0);
        EXPECT_EQ(launch.host.registry.text, key);
        EXPECT_TRUE(launch.host.boxes.boxes().empty());
    }
}

// The four files the saver reads and writes back, as the game writes them.
void writeUserFiles(const GameFolder& folder)
{
    ScoreTable normal;
    normal.markLoaded();
    ScoreTable timed;
    timed.markLoaded();
    // Ten rows with distinct scores each: normal ones rise from 1000 to 1333, timed ones fall from
    // 5000 to 4001. The arithmetic is unsigned, but 111 times 9 is 999 and cannot pass below zero.
    for (std::uint32_t i = 0; i < 10; ++i) {
        normal.insert("Normal " + std::to_string(i), 1000 + 37 * i);
        timed.insert("Timed " + std::to_string(i), 5000 - 111 * i);
    }
    normal.updateBestStage(2);
    normal.save(folder.gamePath(gamefiles::normalScores));
    timed.save(folder.gamePath(gamefiles::timedScores));
    // Windowed, so that the saver's full screen is its own.
    GameOptions options;
    options.setFullScreen(false);
    options.save(folder.gamePath(gamefiles::options));
    FoodBank bank;
    bank.markLoaded();
    bank.add(2345);
    bank.save(folder.gamePath(gamefiles::foodBank));
}

std::map<std::string, std::string> userFiles(const GameFolder& folder)
{
    std::map<std::string, std::string> files;
    // The files are read as raw bytes, so the comparison after a run also catches a rewrite that
    // keeps the values but changes their form.
    for (const char* name : { "gameOptions.xml", "scoreNormal.dat", "scoreTimed.dat", "foodBank.dat" })
        files[name] = folder.dir.read(std::string("config/") + name);
    return files;
}

// What ends the run. The order must match the table in endingName, which is indexed by these
// values.
enum class Ending { none, key, moveRight, moveDown };

// A whole saver run: loading, then at running the pokes that must not end
// it, then the ending. Returns what runApplication returned; 99 when the
// saver was still running 2 s after the ending.
class SaverRun : public testing::TestWithParam<Ending> { };

// Drives one full run from two hooks. They record what they see and schedule input by the count of
// running frames, and the checks follow after the launch. Frames 15 and 40 poke the saver without
// ending it, frame 45 sends the ending, and frame 105 is the backstop.
TEST_P(SaverRun, RunsTheChosenSaverUntilAKeyOrAMove)
{
    SaverLaunch launch;
    *launch.host.registry.text += "SaverSelect=1\n";
    writeUserFiles(launch.folder);
    const auto before = userFiles(launch.folder);
    ProbedGame& game = *launch.game;
    HeadlessHost& host = launch.host;
    // The pointer position from which the saver measures movement. The pokes and the endings below
    // are offsets from it.
    const host::Point first { 325, 265 };

    std::vector<GameAppState> states;
    // Starts at -1 so that the first frame in the running state is number 0.
    int runningFrames = -1;
    int loadFrames = 0;
    float loadingOpacityAtHalf = -1.0f;
    bool loadingGoneAfterFade = false;
    bool pausedByFocus = false;
    std::optional<host::Rect> confinedWhileRunning;
    // Starts out holding a rectangle, so the later check for no value passes only if the hook
    // really read a released pointer.
    std::optional<host::Rect> confinedAfterFocusLoss = host::Rect {};
    int displayCountWhileRunning = 0;
    float masterVolume = -1.0f;
    std::string workingFolder;
    bool fullScreen = false;
    TextLabel* label = nullptr;

    // Records a state when it differs from the last one. Both hooks call it, so a change between
    // two frames is seen as well as one within a frame.
    auto noteState = [&] {
        if (states.empty() || states.back() != game.state())
            states.push_back(game.state());
    };
    // Runs before each frame. The count still reads 40 here after the frame that scheduled the
    // focus loss, so this is the moment between that message and frame 41.
    game.beforeFrame = [&] {
        noteState();
        // Just after the focus loss was dispatched, before the frame clips
        // the pointer again.
        if (runningFrames == 40)
            confinedAfterFocusLoss = host.cursor.confinedTo();
        // Moves far from the warp's point, queued while the stage loads:
        // none may reach the saver's mouse check before the warp's own.
        if (game.state() == GameAppState::saverLoading) {
            // One stray move is a bare message and the next also moves the pointer. They repeat on
            // each loading frame, so some are still queued when the saver starts to run.
            host.events.post(
                host::mouseMessage(host::MessageType::MouseMove, HeadlessHost::windowId, { 20, 30 }));
            host.cursor.scheduleMoveTo(host.clock.ticks(), HeadlessHost::windowId, { 600, 400 });
        }
    };
    game.onFrame = [&] {
        noteState();
        if (game.state() == GameAppState::saverStarting || game.state() == GameAppState::saverLoading) {
            ++loadFrames;
            // The label is looked up once, when the loading window has both its children; the text
            // is the second.
            if (FadeContainer* loading = game.saverLoadingWindow();
                loading && !label && loading->childCount() == 2)
                label = dynamic_cast<TextLabel*>(loading->childAt(1));
            // Overwritten on each loading frame, so the checks see the values of the last one.
            workingFolder = fs::current_path().string();
            fullScreen = Engine::instance()->isFullScreen();
            return;
        }
        if (game.state() != GameAppState::saverRunning)
            return;
        ++runningFrames;
        // One tick ahead, so the scheduled input arrives after this frame and not during it.
        const std::uint32_t soon = host.clock.ticks() + 1;
        switch (runningFrames) {
        case 0:
            // Without a sound system the volume would stay at -1 and the check for 0 would fail.
            if (SoundManager* sound = Engine::soundSystem())
                masterVolume = sound->getMasterVolume();
            break;
        case 15:
            // The run makes about 30 frames a second, going by the 60 frames counted as 2 s below,
            // so frame 15 lies half a second into the fade.
            loadingOpacityAtHalf = game.saverLoadingWindow()->getOpacity();
            confinedWhileRunning = host.cursor.confinedTo();
            displayCountWhileRunning = host.cursor.displayCount();
            // A click where the pointer is, then 5 pixels each way.
            host.events.schedule(
                soon, host::mouseMessage(host::MessageType::LeftButtonDown, HeadlessHost::windowId, first));
            host.events.schedule(
                soon, host::mouseMessage(host::MessageType::LeftButtonUp, HeadlessHost::windowId, first));
            host.cursor.scheduleMoveTo(soon + 40, HeadlessHost::windowId, { first.x + 5, first.y - 5 });
            // The pointer goes from 330, 260 to 320, 270: ten pixels from the last place, but five
            // from the first on each axis. The saver must go on, so distance is taken from the
            // first point and per axis, not from the previous move.
            host.cursor.scheduleMoveTo(soon + 80, HeadlessHost::windowId, { first.x - 5, first.y + 5 });
            break;
        case 40: {
            // Frame 40 is about 1.3 s in, past the one-second fade, so the window must have left
            // its parent. The game still holds it, which is why it can be asked.
            loadingGoneAfterFade = game.saverLoadingWindow()->getParent() == nullptr;
            host::Message inactive { host::MessageType::Activate, HeadlessHost::windowId };
            inactive.code = host::Inactive;
            host.events.schedule(soon, inactive);
            break;
        }
        case 45:
            // Five frames after the focus loss the stage must still be playing; a saver does not
            // pause when it loses the focus.
            pausedByFocus = game.gameStage()->state() != StageState::playing;
            switch (GetParam()) {
            case Ending::key: {
                host::Message key { host::MessageType::KeyDown, HeadlessHost::windowId };
                key.code = 'A';
                host.events.schedule(soon, key);
                break;
            }
            case Ending::moveRight:
                // Six pixels on one axis, 325 to 331, is one more than the poke that was allowed,
                // so the limit is tested from both sides.
                host.cursor.scheduleMoveTo(soon, HeadlessHost::windowId, { first.x + 6, first.y });
                break;
            case Ending::moveDown:
                // The same step on the other axis, with y falling from 265 to 259.
                host.cursor.scheduleMoveTo(soon, HeadlessHost::windowId, { first.x, first.y - 6 });
                break;
            case Ending::none:
                break;
            }
            break;
        // Sixty frames after the ending was sent. The run without an ending is meant to get here
        // and return 99; in the others that code shows that the ending was ignored.
        case 45 + 60:
            Engine::instance()->quit(99);
            break;
        default:
            break;
        }
    };

    EXPECT_EQ(launch.launch("/s"), std::nullopt);
    // An ending by key or move returns 0, so it cannot be confused with the backstop's 99.
    EXPECT_EQ(launch.returned, GetParam() == Ending::none ? 99 : 0);
    EXPECT_TRUE(launch.host.boxes.boxes().empty());
    if (GetParam() != Ending::none) {
        // No frame after the one the ending's message came before.
        EXPECT_EQ(runningFrames, 45);
    }

    // The exact list also rules out a detour through a state of the normal game or a return to
    // loading.
    EXPECT_EQ(states,
        (std::vector<GameAppState> {
            GameAppState::saverStarting, GameAppState::saverLoading, GameAppState::saverRunning }));
    // Loading has to spread over more than one frame, or the loading screen would not be drawn
    // while it goes on.
    EXPECT_GT(loadFrames, 1);
    EXPECT_EQ(fs::path(workingFolder), fs::canonical(launch.folder.dir.path()));
    // The saved options ask for a window, so full screen here must come from the saver mode.
    EXPECT_TRUE(fullScreen);
    EXPECT_EQ(game.saverStageInfo().name, "Starfish Reef");
    // Stops the test before the label is used if the loading window was not seen with both
    // children.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), " Loading Screen Saver");
    EXPECT_EQ(label->getHAlign(), 1);
    EXPECT_EQ(label->getX(), 320.0f);
    EXPECT_EQ(label->getY(), 320.0f);
    EXPECT_EQ(masterVolume, 0.0f);
    // Halfway through the second of its fade, then gone.
    EXPECT_GT(loadingOpacityAtHalf, 0.3f);
    EXPECT_LT(loadingOpacityAtHalf, 0.7f);
    EXPECT_TRUE(loadingGoneAfterFade);
    EXPECT_EQ(confinedWhileRunning, (host::Rect { 0, 0, 640, 480 }));
    // A display count below zero means that the pointer is hidden.
    EXPECT_LT(displayCountWhileRunning, 0);
    EXPECT_FALSE(pausedByFocus);
    // Losing the focus must free the pointer, so that it is not held in the saver's area while
    // another window is in use.
    EXPECT_EQ(confinedAfterFocusLoss, std::nullopt);
    // Byte for byte the same, although the saver writes these files back: neither its full screen
    // nor its silence may end up in the player's options.
    EXPECT_EQ(userFiles(launch.folder), before);
}

std::string endingName(const testing::TestParamInfo<Ending>& info)
{
    // Indexed by the enum's value, so a new ending needs its name at the same place here.
    static const char* const names[] = { "KeepsRunning", "Key", "SixPixelsAcross", "SixPixelsUp" };
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, SaverRun,
    testing::Values(Ending::none, Ending::key, Ending::moveRight, Ending::moveDown), endingName);

} // namespace
