// Receives the action texts of a screen's buttons ("newGame", "options",
// "quit", ...): the game application for all its screens.
#pragma once

#include <string>

class ActionListener {
public:
    virtual void onAction(std::string action) = 0;

protected:
    ~ActionListener() = default;
};
