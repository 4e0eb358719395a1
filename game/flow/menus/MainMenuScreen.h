// The main menu: its buttons go to the game, and while the pointer is on one
// of the two game buttons a hint explaining it fades in.
#pragma once

#include "engine/ui/ScreenLayout.h"
#include "game/flow/ScreenActions.h"

#include <string>
#include <vector>

class MainMenuScreen : public ScreenLayout {
public:
    static constexpr float hintFadeIn = 0.5f;
    static constexpr float hintFadeOut = 0.2f;

    // Hides the two hints, "newGameHelper" and "timedGameHelper".
    virtual void open();
    // The way the menu waits: opened, its hints hidden.
    static std::vector<ScreenWaiting<MainMenuScreen>> waiting();

    // "newGame" and "timeGame" fade their hint in, and out again when the
    // pointer leaves.
    void buttonOver(std::string action) override;
    void buttonOut(std::string action) override;
    // Every action goes to the listener as it is.
    void buttonClicked(std::string action) override;

private:
    // The fading hint that explains the button's action, or none.
    FadeContainer* hintFor(const std::string& action) const;
};
