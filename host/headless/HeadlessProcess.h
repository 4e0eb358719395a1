// The headless process service: records the exit code and throws
// host::ProcessExit, which unwinds to whoever runs the application.
#pragma once

#include "host/ProcessService.h"

#include <optional>

namespace host {

class HeadlessProcess : public ProcessService {
public:
    [[noreturn]] void exit(int code) override
    {
        exitCode = code;
        throw ProcessExit { code };
    }

    std::optional<int> exitCode;
};

} // namespace host
