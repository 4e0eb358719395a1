/*
 * Checks runApplication from start to exit on a headless host, where the clock is simulated and
 * messages, pointer moves and display failures are scripted. A test sets hooks on a ScriptedGame,
 * lets the run call them, then compares the exit code with what the game and the host recorded:
 * frame times, message boxes, windows, shutdowns. The run is not handed a game, so the fixture
 * announces one through setNextGame beforehand. Checks that need a real exit status or a real
 * fault fork a child, whose status carries the result back.
 */
#include "support/HeadlessApplication.h"
#include "support/TempDir.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "host/CrashGuard.h"
#include "host/Cursor.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using host::MessageType;

// The game is announced before each test and withdrawn afterwards, while the fixture's RefPtr
// still holds it. Tests that loop over cases make their own HeadlessHost inside the loop, so each
// case starts with the clock back at 1000 ms and no boxes or windows recorded.
class ApplicationRun : public testing::Test {
protected:
    void SetUp() override { setNextGame(game.get()); }
    void TearDown() override { setNextGame(nullptr); }

    // Ends the run with quit(0) once the game has had this many frames.
    void quitAfter(std::size_t frames)
    {
        game->onUpdate = [frames](ScriptedGame& g) {
            // The frame in progress is already in the list, so quitAfter(3) quits from inside the
            // third update. Comparing for equality makes the request once, even when the loop runs
            // a further frame.
            if (g.frames.size() == frames)
                g.engine->quit(0);
        };
    }

    std::vector<std::uint32_t> frameTicks() const
    {
        std::vector<std::uint32_t> ticks;
        for (const ScriptedGame::Frame& f : game->frames)
            ticks.push_back(f.ticks);
        return ticks;
    }

    HeadlessHost host;
    engine::RefPtr<ScriptedGame> game = new ScriptedGame;
};

TEST_F(ApplicationRun, InvalidConfigurationIsShownBeforeAnyWindow)
{
    struct Case {
        const char* title;
        int framesPerSecond;
    };
    // Each case breaks one setting and keeps the other valid, so neither check can hide behind the
    // other.
    for (Case c : { Case { nullptr, 30 }, Case { "Test", 0 } }) {
        SCOPED_TRACE(c.framesPerSecond);
        HeadlessHost fresh;
        game->settings.title = c.title;
        game->settings.framesPerSecond = c.framesPerSecond;

        EXPECT_EQ(runApplication(nullptr), -1);

        ASSERT_EQ(fresh.boxes.boxes().size(), 1u);
        EXPECT_EQ(fresh.boxes.boxes()[0].caption, "Exception");
        EXPECT_EQ(fresh.boxes.boxes()[0].text, "Invalid configuration.");
        EXPECT_EQ(fresh.windows.createdCount(), 0);
        EXPECT_EQ(game->inits, 0);
    }
}

TEST_F(ApplicationRun, FailedRunEndsTheProcessWithStatus255)
{
    game->settings.title = nullptr;
    // The status of a real process is wanted, so the run happens in a child. An exit status keeps
    // the low 8 bits, and -1 & 0xFF is 255.
    pid_t pid = fork();
    if (pid == 0)
        _exit(runApplication(nullptr));
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

// A library or the environment may leave traps armed; the game must still
// get infinities from a division by zero, never a signal.
TEST_F(ApplicationRun, FloatingPointTrapsAreMaskedBeforeTheGameStarts)
{
    feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    // Starts at a value the test does not accept, so a run that skips onInit fails too.
    int armedAtInit = -1;
    game->onInit = [&] { armedAtInit = fegetexcept(); };
    quitAfter(1);
    const int result = runApplication(nullptr);
    // The trap mask belongs to the thread, which goes on to run other tests, so it is cleared
    // before anything is checked.
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(armedAtInit, 0);
}

TEST_F(ApplicationRun, OpensTheWindowFromTheSettings)
{
    game->settings.title = "Caption";
    quitAfter(1);
    EXPECT_EQ(runApplication(nullptr), 0);
    EXPECT_EQ(host.windows.createdCount(), 1);
    // The icon belongs to the registered window class, so it can still be read after the window is
    // destroyed.
    EXPECT_EQ(host.windows.iconOf("Kettrim"), 5);
    // Destroyed after the loop; what it was is gone with it.
    EXPECT_EQ(host.windows.find(HeadlessHost::windowId), nullptr);
}

TEST_F(ApplicationRun, FramesComeOncePerPeriod)
{
    struct Case {
        int framesPerSecond;
        std::vector<std::uint32_t> ticks;
        float dt;
    };
    // The period is 1000 / framesPerSecond in whole milliseconds. 1000 / 30 gives 33, so frames
    // fall 33 ms apart from the start at 1000 and dt is 0.033, not 0.0333; 1000 / 2000 gives 0.
    const Case cases[] = {
        { 30, { 1033, 1066, 1099 }, 0.033f },
        // A period of 0: a frame on every pass and never a wait, so the
        // pass that takes the quit message runs one frame more.
        { 2000, { 1000, 1000, 1000, 1000 }, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        HeadlessHost fresh;
        // The game is shared by the cases. Frames left from the first would spoil the tick list
        // and push the size past the 3 that quitAfter waits for.
        game->frames.clear();
        game->settings.framesPerSecond = c.framesPerSecond;
        quitAfter(3);

        EXPECT_EQ(runApplication(nullptr), 0);

        game->onUpdate = nullptr;
        EXPECT_EQ(frameTicks(), c.ticks);
        for (const ScriptedGame::Frame& f : game->frames)
            EXPECT_EQ(f.dt, c.dt);
    }
}

// The tick count wraps after 2^32 ms (about 49 days from boot); the loop's
// unsigned arithmetic runs on through it.
TEST_F(ApplicationRun, FramesKeepTheirPeriodAcrossTheTickWrap)
{
    host.clock.set(0xFFFFFFFFu - 49); // 50 ms before the wrap
    quitAfter(3);
    EXPECT_EQ(runApplication(nullptr), 0);
    // The start is 2^32 - 50. Adding 33 gives 2^32 - 17, which is 0xFFFFFFFF - 16; the next 33
    // carries past the wrap to 16, and the last to 49.
    EXPECT_EQ(frameTicks(), (std::vector<std::uint32_t> { 0xFFFFFFFFu - 16, 16, 49 }));
    for (const ScriptedGame::Frame& f : game->frames)
        EXPECT_EQ(f.dt, 0.033f);
}

TEST_F(ApplicationRun, StallGivesOneLongFrameThenBackToBackFrames)
{
    game->onUpdate = [this](ScriptedGame& g) {
        // The clock jumps inside the third update, from 1099 to 3099, as if that frame had taken
        // two seconds.
        if (g.frames.size() == 3)
            host.clock.advance(2000);
        // 65 is 3 regular frames, the long one, 60 that catch up and 1 that waits again.
        if (g.frames.size() == 65)
            g.engine->quit(0);
    };

    EXPECT_EQ(runApplication(nullptr), 0);

    const auto& f = game->frames;
    ASSERT_EQ(f.size(), 65u);
    EXPECT_EQ(f[2].ticks, 1099u);
    // The frame after the stall measures 2033 ms and is cut to 0.33 s.
    EXPECT_EQ(f[3].ticks, 3132u);
    EXPECT_EQ(f[3].dt, 0.33f);
    // 2000 ms are still owed: 60 periods run at once, with no wait between.
    for (std::size_t i = 4; i < 64; ++i) {
        // The simulated clock stands still when the loop does not wait, so each of these frames
        // measures 0 ms while paying off 33 ms of the debt: 60 * 33 = 1980.
        EXPECT_EQ(f[i].ticks, 3132u) << i;
        EXPECT_EQ(f[i].dt, 0.0f) << i;
    }
    // 20 ms left over: the wait for the rest of the period comes back.
    EXPECT_EQ(f[64].ticks, 3145u);
    // The wait is 33 - 20 = 13 ms, from 3132 to 3145, and dt is that measured time rather than the
    // nominal period.
    EXPECT_EQ(f[64].dt, 0.013f);
}

TEST_F(ApplicationRun, CloseQuitsWithCodeZeroAfterThePassCompletes)
{
    host.script(1050, MessageType::Close);

    EXPECT_EQ(runApplication(nullptr), 0);

    // The close falls due at 1050, between the first frame and the one that would have come at
    // 1066, so a single frame is seen.
    EXPECT_EQ(frameTicks(), (std::vector<std::uint32_t> { 1033 }));
    EXPECT_EQ(game->shutdowns, 1);
    // The pass that took the quit message still waited out its period.
    EXPECT_EQ(game->shutdownTicks, 1066u);
}

// What steering does each frame: read the pointer through the engine and
// put it back. Each frame then reads the scripted steps since the last one.
TEST_F(ApplicationRun, PointerStepsReachTheGameThroughTheEngineAgainstItsWarps)
{
    const host::Point held { 325, 265 };
    // This move lands before the first frame at 1033, so the first step read is zero.
    host.cursor.scheduleMoveTo(1010, HeadlessHost::windowId, held);
    host.cursor.scheduleMoveBy(1040, HeadlessHost::windowId, 6, -2);
    // Both moves since the frame at 1033 are read together at 1066: 6 + 1 = 7 across and -2 + 0 =
    // -2 down.
    host.cursor.scheduleMoveBy(1045, HeadlessHost::windowId, 1, 0);
    host.cursor.scheduleMoveBy(1110, HeadlessHost::windowId, -3, 4);
    std::vector<host::Point> steps;
    game->onUpdate = [&](ScriptedGame& g) {
        host::Cursor* cursor = g.engine->getCursor();
        host::Point p = cursor->position(g.engine->getHwnd());
        steps.push_back({ p.x - held.x, p.y - held.y });
        // Putting the pointer back makes the next reading a step from held again. Without it the
        // third frame would read (7, -2) a second time although nothing had moved.
        cursor->warp(g.engine->getHwnd(), held);
        if (g.frames.size() == 4)
            g.engine->quit(0);
    };

    EXPECT_EQ(runApplication(nullptr), 0);

    // Frames at 1033, 1066, 1099 and 1132.
    EXPECT_EQ(steps, (std::vector<host::Point> { { 0, 0 }, { 7, -2 }, { 0, 0 }, { -3, 4 } }));
    EXPECT_EQ(host.cursor.warps().size(), 4u);
}

TEST_F(ApplicationRun, QuitCodeIsTheExitCode)
{
    game->onUpdate = [](ScriptedGame& g) { g.engine->quit(7); };
    EXPECT_EQ(runApplication(nullptr), 7);
    // The request made in the first update stops the loop before a second frame.
    EXPECT_EQ(game->frames.size(), 1u);
}

TEST_F(ApplicationRun, ActivationReachesTheGame)
{
    host.script(1010, MessageType::Activate, host::Active);
    host.script(1020, MessageType::Activate, host::Inactive);
    host.script(1020, MessageType::KillFocus);
    host.script(1030, MessageType::Close);
    EXPECT_EQ(runApplication(nullptr), 0);
    // All three changes arrive although the close comes before the first frame at 1033.
    // Deactivation and focus loss both report false and are not merged into one.
    EXPECT_EQ(game->focus, (std::vector<bool> { true, false, false }));
}

TEST_F(ApplicationRun, DisplayThatCannotBeSetUpEndsTheRunBeforeTheGameStarts)
{
    host.display.failAt(host::HeadlessDisplayDevice::Step::load);
    EXPECT_EQ(runApplication(nullptr), -1);
    ASSERT_EQ(host.boxes.boxes().size(), 1u);
    EXPECT_EQ(host.boxes.boxes()[0].caption, "Exception");
    // Only the presence of a text is required here, not its wording.
    EXPECT_FALSE(host.boxes.boxes()[0].text.empty());
    EXPECT_EQ(game->inits, 0);
}

TEST_F(ApplicationRun, FullScreenGoesThroughTheDisplay)
{
    game->settings.fullScreen = true;
    // Both flags start opposite to the expected result, so the test also fails if onInit is not
    // called.
    bool before = false;
    bool after = true;
    game->onInit = [&] {
        before = game->engine->isFullScreen();
        game->engine->setFullScreen(false);
        after = game->engine->isFullScreen();
    };
    quitAfter(1);
    EXPECT_EQ(runApplication(nullptr), 0);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
}

TEST_F(ApplicationRun, FrameStatisticsStartEmpty)
{
    float fps = 0.0f;
    float work = -1.0f;
    std::int64_t fill = 0;
    game->onInit = [&] {
        fps = game->engine->framesPerSecond();
        work = game->engine->frameWorkSeconds();
    };
    game->onUpdate = [&](ScriptedGame& g) {
        // Nothing is drawn, so no blit time was measured.
        fill = g.engine->fillRate();
        if (g.frames.size() == 2)
            g.engine->quit(0);
    };
    EXPECT_EQ(runApplication(nullptr), 0);
    // The rate is 1000 over the average interval. Before any interval is measured that average is
    // 0, and the float division gives infinity, which relies on the floating-point traps being
    // masked.
    EXPECT_TRUE(std::isinf(fps));
    EXPECT_EQ(work, 0.0f);
    EXPECT_EQ(fill, INT64_MAX);
}

TEST_F(ApplicationRun, FrameRateIsMeasuredOverThirtyFrames)
{
    std::vector<float> fps;
    game->onUpdate = [&](ScriptedGame& g) {
        fps.push_back(g.engine->framesPerSecond());
        // The interval leading up to a frame is counted before its update, so the reading in
        // update 30 already covers 30 intervals.
        if (g.frames.size() == 30)
            g.engine->quit(0);
    };
    EXPECT_EQ(runApplication(nullptr), 0);
    ASSERT_EQ(fps.size(), 30u);
    // 29 intervals of 33 ms and one 0 average 31 ms in whole milliseconds;
    // with 30 intervals in, the rate is 1000 / 33.
    EXPECT_EQ(fps[28], 1000.0f / 31.0f);
    // The average is taken over 30 slots that start at 0: 29 * 33 = 957 and 957 / 30 is 31 in
    // whole numbers, while 30 * 33 = 990 gives exactly 33.
    EXPECT_EQ(fps[29], 1000.0f / 33.0f);
}

TEST_F(ApplicationRun, EveryFramePresentsWhileTheDisplayIsReady)
{
    // Minimising releases the display: the frames go on without drawing.
    host.script(1070, MessageType::SysCommand, host::Minimize);
    std::vector<int> presents;
    game->onUpdate = [&](ScriptedGame& g) {
        presents.push_back(host.display.slowPresents());
        if (g.frames.size() == 4)
            g.engine->quit(0);
    };
    EXPECT_EQ(runApplication(nullptr), 0);
    // A frame updates before it draws, so the first reading is 0. The frames at 1033 and 1066
    // present; the minimise at 1070 comes before the one at 1099, and the count stays at 2.
    EXPECT_EQ(presents, (std::vector<int> { 0, 1, 2, 2 }));
    EXPECT_EQ(host.display.slowPresents(), 2);
}

// The place of the throw decides which guard catches it, and with that the fallback text, whether
// shutdown is called and whether a window was ever opened.
enum class Stage { configure, init, update, shutdown };
// An engine exception brings its own text to the box, with the noted file in front if there is
// one. For any other type the box shows the catching guard's fixed text, and what() is not used.
enum class Thrown { engineText, fromAFile, other };

struct CatchCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Stage stage;
    Thrown thrown;
    const char* box;
    // Counts calls, not successes: a shutdown that throws still counts as 1.
    int shutdowns;
    int windows;
};

class CatchSites : public ApplicationRun, public testing::WithParamInterface<CatchCase> { };

TEST_P(CatchSites, ErrorEndsTheRunWithItsBox)
{
    const CatchCase& c = GetParam();
    auto fail = [&c] {
        if (c.thrown == Thrown::engineText)
            throw engine::Exception("It broke.");
        if (c.thrown == Thrown::fromAFile) {
            engine::Exception error("It broke.");
            error.noteFile("config\\broken.xml", "");
            throw error;
        }
        throw std::runtime_error("not ours");
    };
    if (c.stage == Stage::configure)
        game->onConfigure = fail;
    if (c.stage == Stage::init)
        game->onInit = fail;
    if (c.stage == Stage::update)
        game->onUpdate = [&](ScriptedGame&) { fail(); };
    if (c.stage == Stage::shutdown) {
        game->onShutdown = fail;
        // Shutdown is reached only when the run ends, so this stage needs a quit to get to its
        // throw.
        quitAfter(1);
    }

    EXPECT_EQ(runApplication(nullptr), -1);

    ASSERT_EQ(host.boxes.boxes().size(), 1u);
    EXPECT_EQ(host.boxes.boxes()[0].caption, "Exception");
    EXPECT_EQ(host.boxes.boxes()[0].text, c.box);
    EXPECT_EQ(game->shutdowns, c.shutdowns);
    EXPECT_EQ(host.windows.createdCount(), c.windows);
    // However the run fails, no window may be left behind.
    EXPECT_EQ(host.windows.find(HeadlessHost::windowId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatchSites,
    testing::Values(
        // The frame guard: the game still shuts down.
        CatchCase { "frameEngine", Stage::update, Thrown::engineText, "It broke.", 1, 1 },
        CatchCase { "frameOther", Stage::update, Thrown::other, "Exception Code Honeysuckle", 1, 1 },
        // The file being read goes with the text through every guard.
        CatchCase { "frameFile", Stage::update, Thrown::fromAFile, "config\\broken.xml: It broke.", 1, 1 },
        // The outer guard: no shutdown.
        CatchCase { "initEngine", Stage::init, Thrown::engineText, "It broke.", 0, 1 },
        CatchCase { "initOther", Stage::init, Thrown::other, "Exception Code Lavendar", 0, 1 },
        CatchCase { "initFile", Stage::init, Thrown::fromAFile, "config\\broken.xml: It broke.", 0, 1 },
        CatchCase { "shutdownOther", Stage::shutdown, Thrown::other, "Exception Code Lavendar", 1, 1 },
        // runApplication itself: nothing was made yet.
        CatchCase { "configureEngine", Stage::configure, Thrown::engineText, "It broke.", 0, 0 },
        CatchCase { "configureOther", Stage::configure, Thrown::other, "Exception Code Calendula", 0, 0 },
        CatchCase {
            "configureFile", Stage::configure, Thrown::fromAFile, "config\\broken.xml: It broke.", 0, 0 }),
    [](const testing::TestParamInfo<CatchCase>& info) { return info.param.name; });

TEST_F(ApplicationRun, ExceptionWithoutTextEndsQuietlyButReportsFailure)
{
    struct Case {
        const char* name;
        bool inInit;
        const char* detail;
        const char* line;
        int shutdowns;
    };
    const Case cases[] = {
        { "frameWithDetail", false, "images\\missing.png", "error: images\\missing.png\n", 1 },
        { "frameWithoutDetail", false, "", "error: empty engine::Exception\n", 1 },
        { "init", true, "", "error: empty engine::Exception\n", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost fresh;
        // A new game for each case keeps the hooks and the shutdown count of one from reaching the
        // next.
        engine::RefPtr<ScriptedGame> quiet = new ScriptedGame;
        setNextGame(quiet.get());
        auto fail = [&c] { throw engine::Exception::withDetail(c.detail); };
        if (c.inInit)
            quiet->onInit = fail;
        else
            quiet->onUpdate = [&](ScriptedGame&) { fail(); };

        testing::internal::CaptureStderr();
        int result = runApplication(nullptr);
        std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(result, -1);
        // With no text to show no box opens. The detail, or a fixed line when that is empty too,
        // goes to standard error, and the result is still -1.
        EXPECT_TRUE(fresh.boxes.boxes().empty());
        EXPECT_EQ(err, c.line);
        EXPECT_EQ(quiet->shutdowns, c.shutdowns);
    }
}

TEST_F(ApplicationRun, MissingImageInAFrameEndsTheRunQuietly)
{
    game->onUpdate = [](ScriptedGame& g) { g.engine->getImage("images\\nowhere\\missing.png"); };
    testing::internal::CaptureStderr();
    int result = runApplication(nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(host.boxes.boxes().empty());
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(err.rfind("error: ", 0), 0u) << err;
    EXPECT_NE(err.find("missing.png"), std::string::npos) << err;
    EXPECT_EQ(game->shutdowns, 1);
}

// A real fault, in a child process; the child's exit code says which check
// failed.
TEST_F(ApplicationRun, FaultInAFrameWritesTheDumpAndShutsDown)
{
    const TempDir dir;
    pid_t pid = fork();
    if (pid == 0) {
        // The child moves into the temporary directory so that the dump is written there; the
        // parent's working directory does not change.
        fs::current_path(dir.path());
        game->onUpdate = [](ScriptedGame&) {
            // A page without access rights makes the write below a genuine memory fault, and
            // volatile keeps the compiler from dropping the store.
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        };
        int result = runApplication(nullptr);
        std::string expected = "We're sorry.  An unexpected internal error has forced the game to exit. \n\n"
                               "A file called 'crashInfo.dmp' was generated in the directory:\n\n"
            + fs::current_path().string()
            + "\n\nYou can help us determine the cause of the problem!\nPlease e-mail this file to "
              "support@example.org,\nalong with as detailed a description as possible of\n"
              "what you were doing when it crashed.";
        // Test assertions made in the child would not reach the parent, so each check has its own
        // exit code. _exit also skips the destructors and exit handlers the child inherited.
        if (result != -1)
            _exit(10);
        if (game->shutdowns != 1)
            _exit(11);
        if (host.boxes.boxes().size() != 1 || host.boxes.boxes()[0].text != expected)
            _exit(12);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    bool dumped = fs::exists(dir.file(host::CrashGuard::dumpFileName()));
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(dumped);
}

} // namespace
