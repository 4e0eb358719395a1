// The actions of the buttons each screen the game opens and waits on cannot
// do without, one list a screen. A layout that lost one (a damaged file stops
// reading at its first unreadable image or font) would leave the player on
// it with no way on; the game checks each layout once it has loaded and is
// set as it waits, and the data validator checks the files against the same
// lists.
#pragma once

#include "engine/core/Rect.h"

#include <span>
#include <string>

class ScreenLayout;

// The window every screen is laid out for; the popups cover all of it.
inline const Rect gameWindow(0.0f, 0.0f, 640.0f, 480.0f);

namespace screenactions {

inline constexpr const char* mainMenu[]
    = { "newGame", "timeGame", "options", "highScores", "showCredits", "quit" };
inline constexpr const char* map[] = { "abortNewGame", "mapDone" };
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
// that no button of the loaded layout sends which a player can click, after
// the image that stopped its reading when one did. A button counts when it
// shows something (a text that is not empty, or an image), lies inside the
// window, and neither it nor a group it lies in is hidden: set the screen up
// as it waits first.
void requireButtons(ScreenLayout& screen, const std::string& path, std::span<const char* const> actions);
