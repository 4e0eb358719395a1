// The SDL process service: shuts SDL down and ends the process.
#pragma once

#include "host/ProcessService.h"

namespace host {

class SdlProcess : public ProcessService {
public:
    [[noreturn]] void exit(int code) override;
};

} // namespace host
