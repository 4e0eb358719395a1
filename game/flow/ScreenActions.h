// The actions of the buttons each screen the game opens and waits on cannot
// do without, one list a screen. A layout that lost one (a damaged file stops
// reading at its first unreadable image or font) would leave the player on
// it with no way on; the game checks each layout once it has loaded and is
// set as it waits, and the data validator checks the files through the same
// code.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/ScreenLayout.h"

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// The window every screen is laid out for; the popups cover all of it.
inline const Rect gameWindow(0.0f, 0.0f, 640.0f, 480.0f);

namespace screenactions {

inline constexpr const char* mainMenu[]
    = { "newGame", "timeGame", "options", "highScores", "showCredits", "quit" };
// The map's two screens read one file: the stage chooser and the load map.
inline constexpr const char* mapChooser[] = { "abortNewGame" };
inline constexpr const char* loadMap[] = { "mapDone" };
inline constexpr const char* options[] = { "optionToggleSound", "optionToggleMusic", "optionToggleFullScreen",
    "optionToggleToolTips", "optionMouse1", "optionMouse2", "optionMouse3", "optionMouse4", "doOptionsDone" };
inline constexpr const char* highScores[] = { "highScoreNextPage", "highScorePrevPage", "highScoreDone" };
inline constexpr const char* nameEntry[] = { "highScoreEntryDone" };
inline constexpr const char* gameWon[] = { "gameWonDone" };
inline constexpr const char* pause[] = { "pauseResume", "pauseOptions", "pauseQuit" };
inline constexpr const char* codecNotice[] = { "codecMissingOK" };
inline constexpr const char* credits[] = { "creditsDone" };
// A stage's own two screens, and the two game-over screens every stage
// loads with them.
inline constexpr const char* stageStart[] = { "stageStart", "options" };
inline constexpr const char* stageComplete[] = { "nextStage", "options" };
inline constexpr const char* gameOver[] = { "quitGame" };
inline constexpr const char* gameOverContinue[] = { "continueGame", "quitGame" };
// The saver unlock popup over the complete screen, checked at the start and
// again as it shows.
inline constexpr const char* saverUnlock[] = { "ssUnlockDone" };

} // namespace screenactions

// Throws `<path>: missing button "<action>"` for the first of the actions
// that no button of the loaded layout sends which a player can see and
// click, after the image that stopped its reading when one did. Set the
// screen as it waits first, updated at least once as the scene updates it
// before it is drawn (a button takes its idle scale there). The screen is
// drawn alone by the game's renderer, faded in, once as it is and once
// without the button; a button counts when enough of the pixels that differ
// visibly are pixels where a click reaches it (`Window::clickTarget`). What
// is drawn over it hides it. Nothing of the screen changes.
void requireButtons(ScreenLayout& screen, const std::string& path, std::span<const char* const> actions);

// One way a screen waits for its click: what its code sets on the loaded
// screen before that.
template <class Screen> using ScreenWaiting = std::function<void(Screen&)>;

// The game-won screen's texts of the timed game or of the normal one: it
// waits in either.
void showGameWonTexts(const ScreenLayout& won, bool timed);
std::vector<ScreenWaiting<ScreenLayout>> gameWonWaiting();

// Updates the screen once, as the scene does, and checks its buttons.
void requireButtonsAsItWaits(
    ScreenLayout& screen, const std::string& path, std::span<const char* const> actions);

// Loads the screen from the path, checks its buttons in each of the ways it
// waits (as loaded when none is given), and hands its clicks to the
// listener when one is given. Every screen the game waits on is opened so.
template <class Screen>
engine::RefPtr<Screen> openScreen(engine::RefPtr<Screen> screen, const std::string& path,
    std::span<const char* const> actions, ActionListener* listener = nullptr,
    const std::vector<std::type_identity_t<ScreenWaiting<Screen>>>& waiting = {})
{
    screen->load(path);
    if (waiting.size() == 0)
        requireButtonsAsItWaits(*screen, path, actions);
    for (const ScreenWaiting<Screen>& setUp : waiting) {
        setUp(*screen);
        requireButtonsAsItWaits(*screen, path, actions);
    }
    if (listener)
        screen->setListener(listener);
    return screen;
}

// A screen the game waits on, as its table row: its file, the actions it
// cannot do without, how it is made from what it is given, and its ways of
// waiting.
template <class Screen, class... Made> struct WaitedScreen {
    const char* file;
    std::span<const char* const> actions;
    engine::RefPtr<Screen> (*make)(Made&...);
    // None: it waits as loaded.
    std::vector<ScreenWaiting<Screen>> (*waiting)() = nullptr;

    // Made, loaded, checked in each of its ways of waiting, and its clicks
    // handed to the listener when one is given.
    engine::RefPtr<Screen> open(ActionListener* listener, Made&... made) const
    {
        return openScreen(make(made...), file, actions, listener,
            waiting ? waiting() : std::vector<ScreenWaiting<Screen>> {});
    }
};

// A plain layout, as most popups are.
inline engine::RefPtr<ScreenLayout> plainScreen() { return new ScreenLayout; }

// A plain layout, opened so: most popups wait as they are loaded.
engine::RefPtr<ScreenLayout> openLayout(
    const std::string& path, std::span<const char* const> actions, ActionListener* listener = nullptr);
