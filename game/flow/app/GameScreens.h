// The screens the game waits on, one table: for each its file, the actions it
// cannot do without, how it is made and its ways of waiting, which lie beside
// the screen's class. The game's start opens each of the menus and popups
// from here, the stage opens its own (their rows stand beside their classes)
// and the data validator opens each the same way.
#pragma once

#include "engine/ui/ScreenLayout.h"
#include "game/fish/GameFiles.h"
#include "game/flow/FoodBank.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/menus/HighScoreEntryScreen.h"
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageStartScreen.h"

namespace gamescreens {

inline constexpr WaitedScreen<MainMenuScreen> mainMenu { gamefiles::mainMenuScreen, screenactions::mainMenu,
    [] { return engine::RefPtr<MainMenuScreen>(new MainMenuScreen); }, MainMenuScreen::waiting };
// The map's two screens read one file.
inline constexpr WaitedScreen<MapScreen, MapGame> stageChooser { gamefiles::mapScreen,
    screenactions::mapChooser,
    [](MapGame& game) { return engine::RefPtr<MapScreen>(new MapScreen(game, true)); }, MapScreen::choosing };
inline constexpr WaitedScreen<MapScreen, MapGame> loadMap { gamefiles::mapScreen, screenactions::loadMap,
    [](MapGame& game) { return engine::RefPtr<MapScreen>(new MapScreen(game, false)); }, MapScreen::loaded };
inline constexpr WaitedScreen<ScreenLayout> options { gamefiles::optionsScreen, screenactions::options,
    plainScreen };
inline constexpr WaitedScreen<HighScoreScreen, const FoodBank> highScores { gamefiles::highScoreScreen,
    screenactions::highScores,
    [](const FoodBank& bank) { return engine::RefPtr<HighScoreScreen>(new HighScoreScreen(bank)); } };
inline constexpr WaitedScreen<HighScoreEntryScreen> nameEntry { gamefiles::highScoreEntryScreen,
    screenactions::nameEntry, [] { return engine::RefPtr<HighScoreEntryScreen>(new HighScoreEntryScreen); } };
inline constexpr WaitedScreen<ScreenLayout> gameWon { gamefiles::gameWonScreen, screenactions::gameWon,
    plainScreen, gameWonWaiting };
inline constexpr WaitedScreen<ScreenLayout> pause { gamefiles::pauseScreen, screenactions::pause,
    plainScreen };
inline constexpr WaitedScreen<ScreenLayout> adpcmCodec { gamefiles::missingAdpcmScreen,
    screenactions::codecNotice, plainScreen };
inline constexpr WaitedScreen<ScreenLayout> mp3Codec { gamefiles::missingMp3Screen,
    screenactions::codecNotice, plainScreen };
inline constexpr WaitedScreen<ScreenLayout> bothCodecs { gamefiles::missingBothCodecsScreen,
    screenactions::codecNotice, plainScreen };
inline constexpr WaitedScreen<ScreenLayout> credits { gamefiles::creditsScreen, screenactions::credits,
    plainScreen };
// Shown over the complete screen of the stage that unlocks a saver.
inline constexpr const WaitedScreen<ScreenLayout>& saverUnlock = StageCompleteScreen::saverUnlockPopup;
// A stage's own two screens, in its folder, and the two game-over screens
// every stage loads with them.
inline constexpr const StageWaitedScreen<StageStartScreen>& stageStart = StageStartScreen::startPopup;
inline constexpr const StageWaitedScreen<StageCompleteScreen>& stageComplete
    = StageCompleteScreen::completePopup;
inline constexpr const WaitedScreen<StageStartScreen, StageMgr>& gameOver = StageStartScreen::gameOverPopup;
inline constexpr const WaitedScreen<StageStartScreen, StageMgr>& gameOverContinue
    = StageStartScreen::gameOverContinuePopup;

} // namespace gamescreens
