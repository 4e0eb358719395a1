// The crash guard: turns a hardware fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL)
// inside guarded code into an ordinary failure of that code, after writing
// a text dump, "crashInfo.dmp", into the current directory.
#pragma once

#include <functional>

namespace host {

class CrashGuard {
public:
    // Once at start-up: the alternate signal stack, the handlers, and one
    // backtrace so that the handler never loads anything itself.
    static void install();

    // Faults are caught only while armed; otherwise they end the process as
    // they would without the guard.
    static void arm();
    static void disarm();

    // Runs the body; false when a fault ended it (the dump is written and
    // the signal mask restored, so the next fault is caught again). Guards
    // nest: a fault returns from the innermost run.
    static bool run(const std::function<void()>& body);

    // The name of the dump file.
    static const char* dumpFileName();
};

} // namespace host
