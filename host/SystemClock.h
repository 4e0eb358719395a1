// The clock of the machine the program runs on (the monotonic clock).
#pragma once

#include "host/Clock.h"

namespace host {

class SystemClock : public Clock {
public:
    std::uint32_t ticks() const override;
    std::uint64_t counter() const override;
    std::uint64_t counterFrequency() const override;
};

} // namespace host
