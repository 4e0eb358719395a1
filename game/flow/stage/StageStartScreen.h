// The popup that opens a stage: its objectives, its title and the button that
// starts play. The two game-over screens are ones too. Its buttons drive the
// stage that made it; while its input is off (the options screen is open
// over it) nothing in it can be clicked.
#pragma once

#include "engine/ui/ScreenLayout.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/flow/ScreenActions.h"

#include <string>
#include <vector>

class StageMgr;

// A stage's own screen, as its row of the game's table of screens: its file
// in the stage's folder, the actions it cannot do without, how it is made
// for the stage and its ways of waiting on a stage of the type.
template <class Screen> struct StageWaitedScreen {
    const char* fileName;
    std::span<const char* const> actions;
    engine::RefPtr<Screen> (*make)(StageMgr&);
    std::vector<ScreenWaiting<Screen>> (*waiting)(StageType);

    std::string file(const std::string& folder) const { return folder + "\\" + fileName; }
    // Made for the stage, loaded from the folder and checked in each of its
    // ways of waiting on a stage of the type.
    engine::RefPtr<Screen> open(StageMgr& stage, const std::string& folder, StageType type) const
    {
        return openScreen(make(stage), file(folder), actions, nullptr, waiting(type));
    }
};

class StageStartScreen : public ScreenLayout {
public:
    // The stage owns the screen; the screen holds no reference to it.
    explicit StageStartScreen(StageMgr& stage);

    void enableInput() { m_inputEnabled = true; }
    void disableInput() { m_inputEnabled = false; }
    bool inputEnabled() const { return m_inputEnabled; }

    // The objective the start screen of a stage of the type shows in a game
    // of the mode: the time objective in a time-attack game (its second line
    // but on a timed bonus stage), else the plain one.
    static void showObjective(const ScreenLayout& start, StageType type, GameMode mode);
    // The ways the start screen of a stage of the type waits: its objective
    // in either mode.
    static std::vector<ScreenWaiting<StageStartScreen>> waitingFor(StageType type);
    // The rows of the game's table of screens (GameScreens.h): the stage's
    // start screen, and the two game-over screens every stage loads.
    static const StageWaitedScreen<StageStartScreen> startPopup;
    static const WaitedScreen<StageStartScreen, StageMgr> gameOverPopup;
    static const WaitedScreen<StageStartScreen, StageMgr> gameOverContinuePopup;

    using ScreenLayout::pick;
    // None while input is off, else the group's masked pick.
    SceneObject* pick(unsigned mask, Float2& point) override;
    // "stageStart", "quitGame", "continueGame", "nextStage" and "options";
    // others do nothing.
    void buttonClicked(std::string action) override;

protected:
    StageMgr& m_stage;
    bool m_inputEnabled = true;
};
