/*
 * Lets the layout answer picks only while input is enabled; otherwise nothing is hit.
 */
#include "game/flow/StageStartScreen.h"

StageStartScreen::StageStartScreen(StageMgr* stage)
    : m_stage(stage)
{
}

SceneObject* StageStartScreen::pick(unsigned mask, Float2& point)
{
    return m_inputEnabled ? ScreenLayout::pick(mask, point) : nullptr;
}

void StageStartScreen::buttonClicked(std::string) { }
