// The process service: ends the program with an exit code, in place of the
// system's exit, so that a test sees the code instead of losing its process.
#pragma once

namespace host {

class ProcessService {
public:
    virtual ~ProcessService() = default;
    // Does not return.
    [[noreturn]] virtual void exit(int code) = 0;
};

// Ends the program with code through the installed process service, or
// through the system's exit when none is installed.
[[noreturn]] void exitProcess(int code);

// What the headless exit throws: not an engine::Exception, so that no
// error handler takes it for a failure; the application shell lets it pass.
struct ProcessExit {
    int code;
};

} // namespace host
