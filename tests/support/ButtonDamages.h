// Damages to the sample data's screens that take from a player the button
// of one of a screen's actions, though the button is still there to read,
// and damages that move or change it where a player still sees and clicks
// it. The game's start and the data validator each run every one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace buttondamages {

// One file of the data folder ('/' separators) and its damaged bytes, made
// from its bytes ("" for a file the damage adds).
struct FileEdit {
    std::string file;
    std::function<std::string(const std::string&)> damaged;
};

struct Damage {
    std::string damage;
    std::vector<FileEdit> edits;
    // What the game and the validator tell; "" when the button still
    // counts and neither tells anything.
    std::string told;
};

std::vector<Damage> damages();

} // namespace buttondamages
