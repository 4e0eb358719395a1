/*
 * Runs the popup shown before a stage and the two game-over popups, passing their button actions
 * to the stage that made them. One input flag, checked in pick, decides whether the popup can be
 * hit. The static rows describe how each popup is opened, all three through makeFor, and only the
 * start screen's row adds waitingFor, which lists its objective for each game mode.
 */
#include "game/flow/stage/StageStartScreen.h"

#include "game/fish/GameFiles.h"
#include "game/flow/FlowServices.h"
#include "game/flow/stage/StageMgr.h"

StageStartScreen::StageStartScreen(StageMgr& stage)
    : m_stage(stage)
{
}

void StageStartScreen::showObjective(const ScreenLayout& start, StageType type, GameMode mode)
{
    const bool timed = mode == GameMode::timed;
    start.showChild("NoTimeObjective", !timed);
    start.showChild("TimeObjective", timed);
    // The plain objective stops here, leaving the two second-line children as they were.
    if (!timed)
        return;
    const bool timedBonus = type == StageType::timedBonus;
    start.showChild("timeObjectiveLine2Header", !timedBonus);
    start.showChild("timeObjectiveLine2Time", !timedBonus);
}

std::vector<ScreenWaiting<StageStartScreen>> StageStartScreen::waitingFor(StageType type)
{
    std::vector<ScreenWaiting<StageStartScreen>> waiting;
    // Type and mode are captured by value because the callbacks run after this function has
    // returned.
    for (const GameMode mode : gameModes)
        waiting.push_back([type, mode](const ScreenLayout& start) { showObjective(start, type, mode); });
    return waiting;
}

namespace {

engine::RefPtr<StageStartScreen> makeFor(StageMgr& stage) { return new StageStartScreen(stage); }

} // namespace

// constinit makes these rows ready before any dynamic initialisation, so other static objects may
// use them in any order.
constinit const StageWaitedScreen<StageStartScreen> StageStartScreen::startPopup { "startScreen.xml",
    screenactions::stageStart, makeFor, waitingFor };
constinit const WaitedScreen<StageStartScreen, StageMgr> StageStartScreen::gameOverPopup {
    gamefiles::gameOverScreen, screenactions::gameOver, makeFor
};
constinit const WaitedScreen<StageStartScreen, StageMgr> StageStartScreen::gameOverContinuePopup {
    gamefiles::gameOverContinueScreen, screenactions::gameOverContinue, makeFor
};

SceneObject* StageStartScreen::pick(unsigned mask, Float2& point)
{
    return m_inputEnabled ? ScreenLayout::pick(mask, point) : nullptr;
}

void StageStartScreen::buttonClicked(std::string action)
{
    // The flag goes off before the flow is told, so the popup is already unpickable while the flow
    // handles the action.
    if (action == "options") {
        // Until the stage enables the screen again when the options close.
        m_inputEnabled = false;
        m_stage.flow().onAction("options");
        return;
    }
    if (action == "stageStart") {
        m_stage.flow().slideLogoOut();
        m_stage.startPlay();
    } else if (action == "quitGame") {
        m_stage.quitGame();
    } else if (action == "continueGame") {
        m_stage.continueGame();
    } else if (action == "nextStage") {
        m_stage.nextStage();
    }
}
