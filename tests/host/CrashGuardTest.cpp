/*
 * Checks how faults are caught, each in a forked child so that a crash cannot end the test
 * program. The child installs and arms the guard, faults inside or outside a guarded run, and
 * reports through its exit code; the parent collects that code or the ending signal, together with
 * the dump file. A fault is caught only when the guard is armed and the code runs inside it.
 */
#include "host/CrashGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using host::CrashGuard;

// A write no sanitizer intercepts: the page exists but allows no access.
void writeToInaccessiblePage()
{
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Runs the body in a child process inside a fresh directory; the child's
// exit status is the body's result, or the signal that ended it.
struct ChildResult {
    bool exited;
    int status; // exit code or signal number
    // Empty when the child wrote no dump file.
    std::string dump;
};

ChildResult inChild(const std::function<int()>& body)
{
    // Made before the fork, so that both processes know the path and the parent can read the dump
    // from it after the child has ended.
    const TempDir dir;
    pid_t pid = fork();
    if (pid == 0) {
        // A child that is meant to die should leave no core file.
        rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        fs::current_path(dir.path());
        // _exit skips destructors and exit handlers. The child would otherwise remove the
        // directory before the parent reads it, and could run the test program's own cleanup a
        // second time.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildResult result { WIFEXITED(status) != 0, WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
        "" };
    std::ifstream in(dir.file(CrashGuard::dumpFileName()));
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        result.dump = text.str();
    }
    return result;
}

TEST(CrashGuard, FaultInGuardedCodeWritesTheDumpAndReturnsFalse)
{
    ChildResult r = inChild([] {
        CrashGuard::install();
        CrashGuard::arm();
        bool finished = CrashGuard::run(writeToInaccessiblePage);
        // A run that was cut short returns false, so 0 stands for the expected outcome and 1 for a
        // fault that went unnoticed.
        return finished ? 1 : 0;
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.dump.find("signal 11 (SIGSEGV)"), std::string::npos) << r.dump;
    EXPECT_NE(r.dump.find("fault address 0x"), std::string::npos);
    EXPECT_NE(r.dump.find("backtrace:\n"), std::string::npos);
}

TEST(CrashGuard, SecondFaultIsCaughtAgainAndNestingReturnsFromTheInnermost)
{
    // The second raise reaches the handler only if the signal is no longer blocked after the
    // first. The outer run must still return true, since each fault ends just the innermost one.
    ChildResult r = inChild([] {
        CrashGuard::install();
        CrashGuard::arm();
        int innerFaults = 0;
        bool outer = CrashGuard::run([&] {
            for (int i = 0; i < 2; ++i)
                if (!CrashGuard::run([] { raise(SIGFPE); }))
                    ++innerFaults;
        });
        return outer && innerFaults == 2 ? 0 : 1;
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.dump.find("signal 8 (SIGFPE)"), std::string::npos) << r.dump;
}

TEST(CrashGuard, ExceptionLeavingAGuardKeepsTheOuterGuardInCharge)
{
    ChildResult r = inChild([] {
        CrashGuard::install();
        CrashGuard::arm();
        bool outer = CrashGuard::run([] {
            try {
                CrashGuard::run([] { throw std::runtime_error("thrown"); });
            } catch (const std::runtime_error&) {
            }
            // The inner run was left by an exception, not by returning. If it still counted as the
            // innermost guard, this fault would jump into a frame that no longer exists.
            raise(SIGBUS);
        });
        return outer ? 1 : 0;
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    // The number is left out because it differs between platforms.
    EXPECT_NE(r.dump.find("(SIGBUS)"), std::string::npos);
}

// Each case lacks one of the two conditions for catching a fault.
struct UncaughtCase {
    const char* name;
    bool arm;
    bool guarded;
};

class CrashGuardUncaught : public testing::TestWithParam<UncaughtCase> { };

TEST_P(CrashGuardUncaught, FaultEndsTheProcessWithoutADump)
{
    UncaughtCase c = GetParam();
    // Reaching the return would mean the child outlived the fault, and would show as a normal
    // exit.
    ChildResult r = inChild([c] {
        CrashGuard::install();
        if (c.arm)
            CrashGuard::arm();
        if (c.guarded)
            CrashGuard::run([] { raise(SIGSEGV); });
        else
            raise(SIGSEGV);
        return 0;
    });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.status, SIGSEGV);
    EXPECT_TRUE(r.dump.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashGuardUncaught,
    testing::Values(
        UncaughtCase { "disarmed", false, true }, UncaughtCase { "armedOutsideAnyGuard", true, false }),
    [](const testing::TestParamInfo<UncaughtCase>& info) { return info.param.name; });

} // namespace
