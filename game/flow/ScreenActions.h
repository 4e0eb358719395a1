// The actions of the buttons each screen the game opens and waits on cannot
// do without, one list a screen. A layout that lost one (a damaged file stops
// reading at its first unreadable image or font) would leave the player on
// it with no way on; the game checks each layout once it has loaded, and the
// data validator checks the files against the same lists.
#pragma once

#include <span>
#include <string>

class ScreenLayout;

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
// The saver unlock popup over the complete screen, loaded as it shows.
inline constexpr const char* saverUnlock[] = { "ssUnlockDone" };

} // namespace screenactions

// Throws `<path>: missing button "<action>"` for the first of the actions
// that no button of the loaded layout sends, after the image that stopped
// its reading when one did.
void requireButtons(
    const ScreenLayout& screen, const std::string& path, std::span<const char* const> actions);
