// The popup that opens a stage: its objectives, its title and the button that
// starts play. The two game-over screens are ones too. Its buttons drive the
// stage that made it; while its input is off (the options screen is open
// over it) nothing in it can be clicked.
#pragma once

#include "engine/ui/ScreenLayout.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

#include <string>

class StageMgr;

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
