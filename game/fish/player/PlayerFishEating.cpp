// The player's bites and swallows, the score they give through the queue of
// score splats, the combo, and growth through the size levels.
#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FileNumbers.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Cap on the victims held in m_victims between eatFish and eatFishFinish. A player in Fury ignores
// it, because it swallows each one at once.
constexpr int maxVictims = 5;
// Two full steps, so the combo level tops out at 14 / 7 + 1 = 3.
constexpr int maxCombo = 14;
constexpr int comboStep = 7;

// Restarts a swallow effect at the point.
void replay(ParticleSystem* effect, const Vec2& at)
{
    if (!effect)
        return;
    effect->stop();
    // Stopping and clearing come before the move, so particles of the last swallow do not linger
    // when the effect starts at the new point.
    effect->killParticles();
    effect->setPosition(at.x, at.y);
    effect->start();
}

} // namespace

// Takes a fish whose body touches the mouth, or whose tail does if it is tail-biteable. The victim
// is only queued here; score, growth and its eaten call come in eatFishFinish, which runs at once
// in Fury and otherwise after the bite animation has been started.
void PlayerFish::eatFish(FishBase* victim)
{
    if (isDead() || !victim)
        return;
    CollisionRect body = victim->getCollisionRect();
    if (!body.intersectsRect(m_mouthRect)
        && !(victim->isTailBiteable() && victim->getTailRect().intersectsRect(m_mouthRect)))
        return;
    const bool fury = m_state == PlayerFishState::Fury;
    if (static_cast<int>(m_victims.size()) >= maxVictims && !fury)
        return;
    // The hunted fish has been caught, so the fury must choose another target.
    if (fury && victim == m_furyTarget)
        m_furyMode = FuryMode::pickTarget;
    addCombo(1);
    victim->startEaten(this, 0.2f);
    m_victims.push_back(victim);
    if (fury) {
        m_eatFinished = false;
        eatFishFinish();
    } else {
        PlayEatAnim();
    }
}

// Empties m_victims front to back, then plays one set of effects, one splat at most and one sound
// for the whole mouthful. The bite sound grows with how many of the levels below the current one
// the largest victim exceeds: at level index 2 with sizes 1, 2 and 3, a victim of size 1.5 exceeds
// one and gives bite2.
void PlayerFish::eatFishFinish()
{
    // The calls below reach other objects that may lead back here. A nested call returns at once,
    // so the front victim is not counted twice.
    if (m_inEatFinish)
        return;
    m_inEatFinish = true;
    int biteLevel = 1;
    int bites = 0;
    float maxSize = 0.0f;
    bool fishEffect = false;
    bool bonusEffect = false;
    // Noted before the loop, which leaves the queue empty.
    const bool hadVictims = !m_victims.empty();
    while (!m_victims.empty()) {
        FishBase* victim = m_victims.front();
        const float size = victim->getSize();
        const int below = static_cast<int>(std::count_if(m_sizeLevels.begin(),
            m_sizeLevels.begin()
                + std::min<std::size_t>(
                    static_cast<std::size_t>(std::max(0, m_levelIndex)), m_sizeLevels.size()),
            [&](const SizeLevel& level) { return level.size < size; }));
        biteLevel = std::max(biteLevel, 1 + below);
        // Food value, pearl and name are read before the victim is told it was eaten.
        onAteFish(victim);
        if (victim->countsAsBite()) {
            ++bites;
            maxSize = std::max(maxSize, size);
        }
        (victim->isBonus() ? bonusEffect : fishEffect) = true;
        victim->eaten(this);
        m_victims.erase(m_victims.begin());
    }
    if (fishEffect)
        replay(m_eatFishEffect, getHeadPoint());
    if (bonusEffect)
        replay(m_eatBonusEffect, getHeadPoint());

    StageServices* stage = currentStage();
    if (bites > 0) {
        float x = randomFloat(-15.0f, 15.0f);
        float y = -randomFloat(-15.0f, 15.0f);
        // With the random part, the splat lands 14 left to 16 right of the head when moving right,
        // and 30 left to level with it otherwise.
        x += m_velocity.x > 0.0f ? 1.0f : -15.0f;
        const Vec2 head = getHeadPoint();
        x += head.x;
        y += head.y;
        // Unlike the sound, the splat compares the largest counted bite with all size levels,
        // including those not reached yet.
        const int k = static_cast<int>(std::count_if(m_sizeLevels.begin(), m_sizeLevels.end(),
            [&](const SizeLevel& level) { return level.size < maxSize; }));
        const float r = randomFloat(0.0f, 1.0f);
        // More than two bites, or a fish above two levels, show the splat for certain; otherwise
        // the chance is 50% for k of 0 and 65% for k of 1.
        const bool show = k >= 2 || bites > 2 || r < (k == 0 ? 0.5f : 0.65f);
        if (show && stage)
            stage->spawnChompSplat(k, x, y);
    }
    if (hadVictims) {
        char sound[16];
        std::snprintf(sound, sizeof sound, "bite%d", biteLevel);
        playSound(sound, 1.0f, 1.0f);
    }
    // Runs after the loop so the points of the whole mouthful count together, and inside the guard
    // so that growing cannot start another swallow.
    checkGrow();
    m_inEatFinish = false;
}

// Sorts one victim into its rewards. Growth points and score are separate: with food value 10,
// combo level 2 and multiplier 1, growth gains 10 while 20 joins the score queue. A pick-up
// handled by takePickUp gives neither.
void PlayerFish::onAteFish(FishBase* victim)
{
    const std::string name = victim->className();
    if (takePickUp(name))
        return;
    StageServices* stage = currentStage();
    const float foodValue = victim->getFoodValue();
    if (name == "BonusBubbleStar" && stage && stage->stageType() == StageType::timeAttack)
        stage->addTimeBonus(3.0f);
    if (name == "Oyster") {
        takePearl(victim, foodValue);
    } else if (name == "GoldenMinnow") {
        // Adds exactly the missing points, so 120 points with the next threshold at 300 gain 180.
        // On the last level this adds nothing.
        m_growthPoints += getPointsToNextLevel();
        if (stage)
            stage->showBonusSplat("Golden Minnow!");
    } else if (!victim->isScoreOnly() && foodValue > 0.0f) {
        m_growthPoints += foodValue * m_pointsMultiplier;
    }
    // Score-only fish and oysters are queued here too, whatever they did for growth.
    if (foodValue != 0.0f) {
        // Mended: float counts held to the int range
        m_scoreQueue.push_back(toIntHeld(foodValue * static_cast<float>(m_comboLevel) * m_pointsMultiplier));
    }
    if (name == "BonusBubbleStar")
        playSound("starPickup", 1.0f, 1.0f);
}

void PlayerFish::takePearl(FishBase* oyster, float foodValue)
{
    playSound("oysterPearl", 1.0f, 1.0f);
    const PearlKind kind = oyster->getPearlKind();
    StageServices* stage = currentStage();
    // A bubble pearl gives a life instead of growth; the oyster's score is still queued by
    // onAteFish.
    if (kind == PearlKind::bubble) {
        if (GameServices* services = gameServices())
            services->addLives(1);
        if (stage)
            stage->showBonusSplat("Extra Life!");
        playSound("extraLife", 1.0f, 1.0f);
        return;
    }
    if (kind == PearlKind::blackPearl && stage)
        stage->showBonusSplat("Black Pearl!");
    m_growthPoints += foodValue * m_pointsMultiplier;
}

// Shows one queued score per call, at least 0.05 s apart. Three entries queued together appear at
// about 0, 0.05 and 0.1 s, since the timer rests at zero while the queue is empty.
void PlayerFish::updateScoreDrip(float dt)
{
    if (m_scoreQueue.empty())
        return;
    if (m_scoreDripTimer > 0.0f)
        m_scoreDripTimer -= dt;
    if (m_scoreDripTimer > 0.0f)
        return;
    m_scoreDripTimer = 0.0f;
    const int points = m_scoreQueue.front();
    // The entry leaves the queue before the stage is looked up, so without a stage its splat is
    // dropped rather than kept for later.
    m_scoreQueue.erase(m_scoreQueue.begin());
    if (!m_scoreQueue.empty())
        m_scoreDripTimer = 0.05f;
    if (StageServices* stage = currentStage())
        stage->showScoreSplat(static_cast<float>(points));
}

void PlayerFish::addScore(float points)
{
    if (GameServices* services = gameServices())
        services->addScore(toIntHeld(points));
}

// Pays growth and score directly, without the queue, the combo level or the points multiplier.
void PlayerFish::bite(int points)
{
    playSound("bite1", 1.0f, 1.0f);
    m_growthPoints += static_cast<float>(points);
    if (GameServices* services = gameServices())
        services->addScore(points);
    checkGrow();
}

void PlayerFish::addCombo(int count)
{
    m_comboCount = std::min(maxCombo, m_comboCount + count);
    // Landing on a multiple of seven holds the combo 1.5 times as long. At the cap of 14 each
    // further bite lands there again.
    m_comboTimer = m_comboCount % comboStep == 0 ? m_comboTime * 1.5f : m_comboTime;
    const int before = m_comboLevel;
    m_comboLevel = m_comboCount / comboStep + 1;
    // Announce only a rise. Going from 6 to 7 lifts the level from 1 to 2, while 7 to 8 leaves it
    // at 2.
    if (m_comboLevel <= before)
        return;
    StageServices* stage = currentStage();
    if (m_comboLevel == 2) {
        playSound("zorvinVox", 1.0f, 1.0f);
        playSound("zorvinChime", 1.0f, 1.0f);
        if (stage)
            stage->showZorvinSplat();
    } else {
        playSound("doubleZorvinVox", 1.0f, 1.0f);
        playSound("zorvinChime", 1.0f, 1.0f);
        if (stage)
            stage->showDoubleZorvinSplat();
    }
}

// Lets the combo decay one count at a time instead of dropping it whole. m_comboLevel is not
// changed here; updateComboLevel brings it into line with the count.
void PlayerFish::updateCombo(float dt)
{
    if (!(m_comboTimer > 0.0f))
        return;
    m_comboTimer -= dt;
    if (m_comboTimer >= 0.0f || m_comboCount <= 0)
        return;
    --m_comboCount;
    // The share is picked by the lowered count: with a combo time of 1 s, the next loss comes
    // after 1.4 s at 7, 0.25 s above 7 and 0.33 s below. At zero the timer runs out once more and
    // then rests.
    const float share = m_comboCount % comboStep == 0 ? 1.4f : m_comboCount > comboStep ? 0.25f : 0.33333334f;
    m_comboTimer = m_comboTime * share;
}

// Recomputes the level without the sounds and splats that addCombo gives a rise.
int PlayerFish::updateComboLevel()
{
    m_comboLevel = m_comboCount / comboStep + 1;
    return m_comboLevel;
}

// Levels must be added in rising order of targetScore, because checkGrow keeps the last one whose
// threshold is met.
void PlayerFish::addSizeLevel(float size, float scale, int targetScore)
{
    m_sizeLevels.push_back({ size, scale, targetScore });
}

float PlayerFish::getLevelThreshold(int index) const
{
    if (index < 0 || index >= getSizeLevelCount())
        return 0.0f;
    return static_cast<float>(m_sizeLevels[static_cast<std::size_t>(index)].targetScore);
}

// Needs a non-empty list and a valid index; checkGrow ensures both before calling.
const SizeLevel& PlayerFish::currentLevel() const
{
    return m_sizeLevels[static_cast<std::size_t>(m_levelIndex)];
}

// Fraction of the way between two thresholds: 150 points between 100 and 300 give 0.25. The last
// level reads as full.
float PlayerFish::getLevelProgress() const
{
    const int count = getSizeLevelCount();
    if (count == 0)
        return 0.0f;
    if (m_levelIndex >= count - 1)
        return 1.0f;
    const float current = getLevelThreshold(m_levelIndex);
    const float span = getLevelThreshold(m_levelIndex + 1) - current;
    if (span > 999998.0f)
        return 0.0f;
    return (m_growthPoints - current) / span;
}

// Finds the level by m_size, not m_levelIndex. The exact comparison works because checkGrow copies
// m_size unchanged from a level; a size matching none gives 0.
float PlayerFish::getPointsToNextLevel() const
{
    for (int i = 0; i + 1 < getSizeLevelCount(); ++i) {
        if (m_sizeLevels[static_cast<std::size_t>(i)].size == m_size)
            return getLevelThreshold(i + 1) - m_growthPoints;
    }
    return 0.0f;
}

// Brings level and size into line with the growth points. In Fury the points simply wait for a
// later call, which may then pass several levels: thresholds 0, 100 and 300 with 320 points give
// index 2.
void PlayerFish::checkGrow()
{
    if (m_state == PlayerFishState::Dead || m_state == PlayerFishState::Fury || m_sizeLevels.empty())
        return;
    m_levelIndex = 0;
    for (int i = 0; i < getSizeLevelCount(); ++i) {
        if (getLevelThreshold(i) <= m_growthPoints)
            m_levelIndex = i;
    }
    const SizeLevel& level = currentLevel();
    if (level.size == m_size)
        return;
    StageServices* stage = currentStage();
    if (level.size > m_size) {
        m_growLevel = m_levelIndex;
        // Even after a jump of several levels, the animation starts from the level just below the
        // new one.
        m_growFromLevel = std::max(0, m_levelIndex - 1);
        const SizeLevel& from = m_sizeLevels[static_cast<std::size_t>(m_growFromLevel)];
        if (level.scale > from.scale) {
            if (stage)
                stage->showLevelUp();
            playSound("playerGrow", 1.0f, 1.0f);
            GameServices* services = gameServices();
            if (services && services->toolTipsOn())
                activateFoodBubble();
        }
        m_state = PlayerFishState::Grow;
        m_growTimer = 0.2f;
        // The new size counts from the start of the animation; only the drawn scale takes time to
        // follow.
        m_size = level.size;
    } else {
        m_size = level.size;
        m_scale = level.scale;
        setScale(m_scale, m_scale);
    }
    // Reached only when the size has changed, so staying on the last level does not notify the
    // stage again.
    if (m_levelIndex == getSizeLevelCount() - 1 && stage)
        stage->onPlayerFullyGrown();
}

void PlayerFish::updateGrow(UpdateContext& context)
{
    m_growTimer = std::max(0.0f, m_growTimer - context.dt);
    const float t = 1.0f - 5.0f * m_growTimer;
    const float b = m_sizeLevels[static_cast<std::size_t>(m_growLevel)].scale;
    float s = b;
    if (t < 1.0f) {
        const float a = m_sizeLevels[static_cast<std::size_t>(m_growFromLevel)].scale;
        // Over the 0.2 s, t runs from 0 to 1 and the eased factor goes from 0.293 to a peak of
        // about 1.293 near t = 0.67, then back to 1. Growing from scale 1 to 2 therefore swells to
        // about 2.29 before settling.
        s = a + (std::sin(2.356f * t) + 0.293f) * (b - a);
    }
    m_scale = s;
    showScale(s);
    updateMouseSteering();
    clampToScreen();
    FishBase::update(context);
    if (m_growTimer <= 0.0f) {
        if (StageServices* stage = currentStage())
            stage->toolTipEvent(ToolTipType::playerGrow);
        m_state = PlayerFishState::Swim;
    }
}
