// Whether the window tests have an X display to open windows on. Without one
// they skip, except where QZ_REQUIRE_DISPLAY=1 says that one was provided (as
// scripts/test does): there a missing display is a failure, so that a run
// cannot go green without the window tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// True when there is no display; adds a failure when one is required.
inline bool xDisplayMissing()
{
    if (std::getenv("DISPLAY"))
        return false;
    const char* required = std::getenv("QZ_REQUIRE_DISPLAY");
    if (required && std::string(required) == "1")
        ADD_FAILURE() << "no X display (DISPLAY is not set), though QZ_REQUIRE_DISPLAY=1 asks for one";
    return true;
}
