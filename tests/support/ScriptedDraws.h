// Pins the random draws of one call. While the call runs, host::rand gives
// the scripted values in order instead of the generator's, and every particle
// file under "config\fx\" reads as an effect without streams, so that effects
// the call loads or starts draw nothing of their own and stay out of the
// script.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs body with the draws scripted. Gives "" when body drew exactly the
// values scripted; otherwise a message naming the call and what it drew
// ("createPool drew 5 values, 4 scripted"). Draws past the script give 0.
std::string scriptedDraws(
    const std::string& call, const std::vector<int>& draws, const std::function<void()>& body);
