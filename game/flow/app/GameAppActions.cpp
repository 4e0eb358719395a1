// The game's menu actions: one ordered table from the action texts the
// screens' buttons carry to what each does.
#include "game/flow/app/GameApp.h"

#include "engine/core/Engine.h"
#include "engine/core/Window.h"
#include "engine/ui/ScreenLayout.h"
#include "game/fish/GameFiles.h"
#include "game/flow/menus/HighScoreEntryScreen.h"
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageMgr.h"

#include <cstdint>

// Compared in this order, exactly; "codecMissingOK" comes last.
const GameApp::Action GameApp::actions[] = {
    { "newGame", &GameApp::actionNewGame },
    { "timeGame", &GameApp::actionTimeGame },
    { "quit", &GameApp::actionQuit },
    { "options", &GameApp::actionOptions },
    { "showCredits", &GameApp::actionShowCredits },
    { "creditsDone", &GameApp::actionCreditsDone },
    { "doOptionsDone", &GameApp::actionOptionsDone },
    { "optionToggleSound", &GameApp::actionToggleSound },
    { "optionToggleMusic", &GameApp::actionToggleMusic },
    { "optionToggleFullScreen", &GameApp::actionToggleFullScreen },
    { "optionToggleToolTips", &GameApp::actionToggleToolTips },
    { "optionMouse1", &GameApp::actionMouse1 },
    { "optionMouse2", &GameApp::actionMouse2 },
    { "optionMouse3", &GameApp::actionMouse3 },
    { "optionMouse4", &GameApp::actionMouse4 },
    { "pauseResume", &GameApp::resumeGame },
    { "pauseOptions", &GameApp::actionPauseOptions },
    { "pauseQuit", &GameApp::endGame },
    { "toolTipDone", &GameApp::actionToolTipDone },
    { "highScores", &GameApp::actionHighScores },
    { "highScoreDone", &GameApp::actionHighScoreDone },
    { "highScoreNextPage", &GameApp::actionHighScorePage },
    { "highScorePrevPage", &GameApp::actionHighScorePage },
    { "highScoreEntryDone", &GameApp::actionHighScoreEntryDone },
    { "gameWonDone", &GameApp::actionGameWonDone },
    { "codecMissingOK", &GameApp::actionCodecMissingOk },
};

// The first row whose text equals the action runs and ends the search. A text without a row, such
// as a checkpoint's "mapBtn4", passes through the whole table and nothing happens here.
void GameApp::onAction(std::string action)
{
    for (const Action& entry : actions) {
        if (action == entry.text) {
            (this->*entry.run)();
            return;
        }
    }
}

void GameApp::actionNewGame()
{
    // With a best stage of 0 or less there is nothing to choose between, so play starts at stage 0
    // at once. From 1 upwards the stage chooser is shown instead.
    if (m_normalTable.bestStage() <= 0) {
        startGame(GameMode::normal, 0);
        return;
    }
    // The mode is set in the session and in m_gameMode before the chooser opens. The high-score
    // actions read m_gameMode, so the two have to change together.
    m_session->reset();
    m_session->setMode(GameMode::normal);
    m_gameMode = GameMode::normal;
    if (!m_stageChooser)
        return;
    // The same chooser object serves each opening, so it is refreshed before it is shown again.
    m_stageChooser->refresh();
    showPopup(m_stageChooser.get(), 0.2f);
}

void GameApp::actionTimeGame() { startGame(GameMode::timed, 0); }

void GameApp::actionQuit() { m_engine->quit(0); }

void GameApp::actionOptions() { showPopup(m_optionsScreen.get(), 0.2f); }

void GameApp::actionShowCredits() { showPopup(m_creditsScreen.get(), 0.2f); }

void GameApp::actionCreditsDone() { hidePopup(m_creditsScreen.get(), 0.3f); }

void GameApp::actionOptionsDone()
{
    // Options can be opened from the menu or over a stage. Without a stage, closing the popup is
    // all there is to do.
    hidePopup(m_optionsScreen.get(), 0.1f);
    if (!m_gameStage)
        return;
    m_gameStage->enableScreenInput();
    const StageState state = m_gameStage->state();
    // A frozen stage that is on neither its start nor its complete screen was paused in mid-play,
    // so the pause popup that actionPauseOptions hid comes back. On those two screens the stage's
    // own screen is what the player returns to.
    if (m_gameStage->isFrozen() && state != StageState::startScreen && state != StageState::completeScreen)
        showPopup(m_pauseScreen.get(), 0.2f);
}

// Reads the flag through one member pointer and passes its opposite to the setter, so a flag that
// is true is set to false. Both pointers must name the same option, or one option would be set
// from another's value.
void GameApp::toggleOption(bool GameOptions::*flag, void (GameOptions::*set)(bool))
{
    (m_options.*set)(!(m_options.*flag));
    applyOptions();
}

void GameApp::actionToggleSound() { toggleOption(&GameOptions::sound, &GameOptions::setSound); }
void GameApp::actionToggleMusic() { toggleOption(&GameOptions::music, &GameOptions::setMusic); }
void GameApp::actionToggleFullScreen()
{
    toggleOption(&GameOptions::fullScreen, &GameOptions::setFullScreen);
}
void GameApp::actionToggleToolTips() { toggleOption(&GameOptions::toolTips, &GameOptions::setToolTips); }

// The levels run from 0 to 3 while the action texts count from 1, so "optionMouse3" sets 2.
void GameApp::setMouseSensitivity(int sensitivity)
{
    m_options.setMouseSensitivity(sensitivity);
    applyOptions();
}

void GameApp::actionMouse1() { setMouseSensitivity(0); }
void GameApp::actionMouse2() { setMouseSensitivity(1); }
void GameApp::actionMouse3() { setMouseSensitivity(2); }
void GameApp::actionMouse4() { setMouseSensitivity(3); }

void GameApp::actionPauseOptions()
{
    hidePopup(m_pauseScreen.get(), 0.1f);
    showPopup(m_optionsScreen.get(), 0.2f);
}

void GameApp::actionToolTipDone()
{
    // The pointer doubles as the mark that a tip is open: a repeated "toolTipDone" finds it null
    // and does not resume the stage a second time.
    if (!m_toolTip)
        return;
    hidePopup(m_toolTip.get(), 0.1f);
    // Cleared only after hidePopup has been given the screen.
    m_toolTip = nullptr;
    if (m_gameStage)
        m_gameStage->resume();
}

void GameApp::actionHighScores()
{
    // Opens on the table of the mode last set. The main menu is hidden meanwhile, and
    // actionHighScoreDone shows it again.
    m_highScoreScreen->showTable(m_gameMode == GameMode::timed);
    if (m_mainMenu)
        m_mainMenu->setVisible(false);
    showPopup(m_highScoreScreen.get(), 0.2f);
}

void GameApp::actionHighScoreDone()
{
    if (m_mainMenu)
        m_mainMenu->setVisible(true);
    hidePopup(m_highScoreScreen.get(), 0.1f);
}

// Next and previous both arrive here: the screen switches between two tables, so either direction
// leads to the other one.
void GameApp::actionHighScorePage()
{
    m_highScoreScreen->toggleTable();
    m_highScoreScreen->refresh();
}

void GameApp::actionHighScoreEntryDone()
{
    const std::string name = m_entryScreen->enteredName();
    const auto score = static_cast<std::uint32_t>(m_session->score());
    // The score goes into the table of the mode played, and that table is written at once. In
    // another mode neither table changes, but the name is still kept below.
    if (m_gameMode == GameMode::normal) {
        m_normalTable.insert(name, score);
        m_normalTable.save(gamefiles::normalScores);
    } else if (m_gameMode == GameMode::timed) {
        m_timedTable.insert(name, score);
        m_timedTable.save(gamefiles::timedScores);
    }
    // Stored with the options so that the name entered outlasts this run.
    m_options.setDefaultScoreName(name);
    m_options.save(gamefiles::options);
    // Called from inside the window's key dispatch, which allows this.
    m_engine->getWindow()->removeKeyListener(m_entryScreen.get());
    hidePopup(m_entryScreen.get(), 0.1f);
    enterMainMenu();
}

void GameApp::actionGameWonDone()
{
    hidePopup(m_gameWonScreen.get(), 0.1f);
    offerNameEntry();
}

void GameApp::actionCodecMissingOk()
{
    // Acts on whichever codec notice is up; without one the action does nothing. The notice is
    // faded directly here, not through hidePopup as the popups above are.
    if (!m_codecScreenOnShow)
        return;
    m_codecScreenOnShow->setEnabled(false);
    m_codecScreenOnShow->fade(false, 0.1f, 1.0f, true);
}
