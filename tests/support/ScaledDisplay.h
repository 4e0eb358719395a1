// A display without a screen whose picture sits at a given scale and
// offset in its window, as on a scaled full screen, for the tests of what
// the pointer reads there.
#pragma once

#include "host/headless/HeadlessDisplayDevice.h"

struct ScaledDisplay : host::HeadlessDisplayDevice {
    explicit ScaledDisplay(host::ClientScale s)
        : scale(s)
    {
    }
    host::ClientScale clientScale() const override { return scale; }
    host::ClientScale scale;
};
