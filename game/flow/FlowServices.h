// What the stage and its screens ask of the game application: the root and
// popup groups, pausing, moving on to the next stage or ending the game, the
// logo, the screen-saver switch, the options action, tool-tips, the game
// session, the food bank and the fun facts. A stage takes its services when
// it is made: the game application's own, the stage runner's or a test's,
// or a NoGameFlow where no game stands behind the stage.
#pragma once

#include <string>

class FoodBank;
class FunFacts;
class GameSession;
class SceneObject;
class ScreenLayout;

class FlowServices {
public:
    virtual ~FlowServices() = default;

    virtual void addToRootGroup(SceneObject* object) = 0;
    // Shows the screen over the others, fading in over seconds; hides it
    // fading out.
    virtual void showPopup(ScreenLayout* popup, float seconds) = 0;
    virtual void hidePopup(ScreenLayout* popup, float seconds) = 0;
    // Pauses the stage and shows the pause screen.
    virtual void pauseGame() = 0;
    virtual void nextStage() = 0;
    virtual void endGame() = 0;
    virtual void slideLogoIn() = 0;
    virtual void slideLogoOut() = 0;
    virtual bool isSaverMode() const = 0;
    // A menu action by its text ("options"), as a button of a screen sends
    // it: one function serves both.
    virtual void onAction(std::string action) = 0;
    // Shows a tool-tip layout as a popup.
    virtual void showToolTip(ScreenLayout* toolTip) = 0;
    virtual GameSession& gameSession() = 0;
    virtual FoodBank& foodBank() = 0;
    virtual FunFacts& funFacts() = 0;
};
