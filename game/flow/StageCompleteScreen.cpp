/*
 * Builds on the start screen: loading and the per-frame update run the base class's code as it
 * stands, while the menu image, setup and action hooks accept their arguments and do nothing.
 */
#include "game/flow/StageCompleteScreen.h"

#include "engine/ui/SplatFactory.h"

StageCompleteScreen::StageCompleteScreen(StageMgr* stage)
    : StageStartScreen(stage)
{
}

StageCompleteScreen::~StageCompleteScreen() = default;

bool StageCompleteScreen::load(const std::string& path) { return StageStartScreen::load(path); }

void StageCompleteScreen::setMenuImage(int, const std::string&, float, HsvOffsetFilter*) { }

void StageCompleteScreen::setup(StageType, GameMode, SplatFactory*) { }

void StageCompleteScreen::update(UpdateContext& context) { StageStartScreen::update(context); }

void StageCompleteScreen::onAction(std::string) { }
