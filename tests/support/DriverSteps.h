// The steps a driven run plays a game through: each is asked after every
// frame's update until it says it is done, then the next takes over.
#pragma once

#include "support/GameDriver.h"

#include <functional>
#include <memory>
#include <string>

using DriverStep = std::function<bool(GameDriver&)>;

// Clicks the button of that name on the screen on show, once there is one.
inline DriverStep click(const std::string& button)
{
    return [button](GameDriver& d) { return d.click(button); };
}

inline DriverStep once(std::function<void(GameDriver&)> what)
{
    return [what](GameDriver& d) {
        what(d);
        return true;
    };
}

inline DriverStep until(std::function<bool()> condition)
{
    return [condition](GameDriver&) { return condition(); };
}

inline DriverStep waitFrames(int count)
{
    auto left = std::make_shared<int>(count);
    return [left](GameDriver&) { return --*left < 0; };
}
