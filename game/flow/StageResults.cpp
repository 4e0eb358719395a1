// How a stage ends (the goal, the Mermaid, failing and timing out, the result
// words, the end screens) and the splats and tallies of play.
#include "game/flow/StageMgr.h"

#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SplatFactory.h"
#include "game/flow/BubbleText.h"
#include "game/flow/StageCompleteScreen.h"

void StageMgr::initEffects() { }
void StageMgr::onPlayerFullyGrown() { }
void StageMgr::onGoalReached() { }
void StageMgr::failStage() { }
void StageMgr::timeUp() { }
// Running out of time has no outcome of its own: it goes through failStage, so whatever failing
// does applies here too, and a rule meant for one of them must be told apart before this call.
void StageMgr::onTimeExpired() { failStage(); }
void StageMgr::showCompleteScreen() { }
// The stage is halted through its own pause, so it stays in place until the game application tears
// it down.
void StageMgr::showGameOver() { pause(); }
// Adds one for each call, whatever the string holds; two reports of the same death would count
// twice.
void StageMgr::onPlayerKilled(const std::string&) { ++m_playerDeaths; }
void StageMgr::hideSorry() { }
void StageMgr::showSorry() { }
void StageMgr::showScoreSplat(float) { }
void StageMgr::onScoreSplatDone(int) { }
void StageMgr::addTimeBonus(float) { }
void StageMgr::spawnChompSplat(int, float, float) { }
void StageMgr::showBonusSplat(const std::string&) { }
void StageMgr::showLevelUp() { }
void StageMgr::showZorvinSplat() { }
void StageMgr::showDoubleZorvinSplat() { }
void StageMgr::showStageClear() { }
void StageMgr::showPerfect() { }
void StageMgr::showTimeUp() { }
void StageMgr::updateRound(UpdateContext&) { }
void StageMgr::setupFishIcons() { }
int StageMgr::bonusFishTotal() const { return 0; }
int StageMgr::bonusFishEaten() const { return 0; }
int StageMgr::eatenTotal() const { return 0; }
int StageMgr::bonusEatenTotal() const { return 0; }
int StageMgr::foodEatenOfSize(float) const { return 0; }
