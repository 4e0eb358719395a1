// What the pick-ups and the harmful touches do to the player fish, and the
// hooks of the attachments it carries.
#include "engine/core/UpdateContext.h"
#include "engine/ui/FrameAnim.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/GameServices.h"
#include "game/fish/PlayerFish.h"
#include "game/fish/StageServices.h"

#include <cmath>

void PlayerFish::stun(float seconds, FishBase*, bool showEffect)
{
    // Stuns neither stack nor extend: while immunity or an earlier stun has time left, the call
    // changes nothing.
    if (m_stunImmunity > 0.0f || m_stunTime > 0.0f)
        return;
    m_stunTime = seconds;
    // The timer is already set here, so a stun without the effect still counts, but it shows no
    // stars, plays no sound and leaves the desired velocity as it was.
    if (!showEffect)
        return;
    showStunStars();
    if (m_stunEffect) {
        // The inverse cancels the fish's own scale, so the effect keeps its size as the fish
        // grows: scale 2 gives 0.5. The absolute value keeps it positive for a negative scale;
        // m_scale must not be zero.
        const float s = std::fabs(1.0f / m_scale);
        // Half the distance from tail to head, whichever way the fish faces: head at 130 and tail
        // at 70 give 30.
        m_stunEffect->setPosition(std::fabs(getTailPoint().x - getHeadPoint().x) / 2.0f, 0.0f);
        m_stunEffect->setScale(s, s);
        m_stunEffect->start();
    }
    playSound("playerStunned", 1.0f, 1.0f);
    m_desiredVelocity = Vec2();
}

void PlayerFish::showStunStars()
{
    if (!m_stunStars)
        return;
    const float s = std::fabs(1.0f / m_scale);
    m_stunStars->setPosition(-12.0f, 0.0f);
    m_stunStars->setScale(s, s);
    m_stunStars->play();
    m_stunStars->setVisible(true);
}

void PlayerFish::poison(float seconds, FishBase*, bool)
{
    // A second dose during a running one is ignored; it does not lengthen the time.
    if (m_poisonTime > 0.0f)
        return;
    // Total and remaining time start equal, so the share left begins at 1.
    m_poisonTotal = m_poisonTime = seconds;
    m_poisonLevel = 0.1f;
    if (m_poisonMeterGroup) {
        const float s = std::fabs(1.0f / m_scale);
        // Taking off the fish's own y turns the head point into an offset from the fish; half the
        // height and 5 more lift the meter clear. With the head level with the fish and bounds 40
        // high this gives -25.
        m_poisonMeterGroup->setPosition(0.0f, getHeadPoint().y - getY() - getBounds().height() / 2.0f - 5.0f);
        m_poisonMeterGroup->setScale(s, s);
        m_poisonMeterGroup->setVisible(true);
    }
    StageServices* stage = currentStage();
    if (stage)
        stage->showBonusSplat("Poisoned!");
    playSound("playerPoisoned", 1.0f, 1.0f);
    m_poisonFull = false;
    // Borrows the stun's stars without touching m_stunTime, so poison alone does not count as a
    // stun.
    showStunStars();
    if (stage)
        stage->toolTipEvent(ToolTipType::poisoned);
}

void PlayerFish::applyPoisonTint()
{
    const float level = m_poisonLevel;
    // Red and blue fall while green rises slightly: level 0.5 adds (-0.3, 0.05, -0.3). A level of
    // zero or below adds nothing, which also keeps a negative level from reversing the tint.
    setAddColor(level <= 0.0f ? Vec3(0.0f, 0.0f, 0.0f) : Vec3(-0.6f * level, 0.1f * level, -0.6f * level));
}

void PlayerFish::schoolBonus()
{
    if (StageServices* stage = currentStage())
        stage->showBonusSplat("School Bonus!");
    // The points are queued, not added to the score here, and are queued even when there is no
    // stage to show the splat.
    m_scoreQueue.push_back(500);
    playSound("schoolBonus", 1.0f, 1.0f);
}

bool PlayerFish::takePickUp(const std::string& name)
{
    StageServices* stage = currentStage();
    auto splat = [&](const char* text) {
        if (stage)
            stage->showBonusSplat(text);
    };
    if (name == "BonusBubble2X") {
        // The multiplier is set, not multiplied, so a second bubble restarts the time but stays at
        // 2.
        m_pointsMultiplier = 2.0f;
        m_doublePointsTime = 5.0f;
        splat("2X Bonus!");
    } else if (name == "BonusBubbleSpeed") {
        m_speedBonusTime = 4.0f;
        playSound("playerSpeedUp", 1.0f, 1.0f);
        splat("Speed Bonus");
        // The limits are scaled in place, so this guard lets the factor in only once. A second
        // bubble during the bonus renews the time; without the guard the speeds would reach 1.8 *
        // 1.8 = 3.24 times their normal values.
        if (m_speedFactor <= 1.0f) {
            m_speedFactor = 1.8f;
            m_maxSpeedX *= m_speedFactor;
            m_maxSpeedY *= m_speedFactor;
            m_accelRate *= m_speedFactor;
        }
    } else if (name == "BonusBubbleFreeLife") {
        if (GameServices* services = gameServices())
            services->addLives(1);
        splat("Extra Life!");
        playSound("extraLife", 1.0f, 1.0f);
    } else if (name == "BonusBubbleQuillopFury") {
        // In other states the fury is not started, yet the bubble still counts as taken, since the
        // function returns true below.
        if (m_state == PlayerFishState::Swim || m_state == PlayerFishState::Invincible)
            pickUpFury();
    } else if (name == "BonusBubbleStun") {
        stunAllFish();
    } else if (name == "BonusBubbleShield") {
        addShield();
    } else {
        // False means only that the name is no known pick-up.
        return false;
    }
    return true;
}

void PlayerFish::pickUpFury() { }

void PlayerFish::startFury() { }

FishBase* PlayerFish::findNearestPrey() { return nullptr; }

void PlayerFish::furyEnding() { }

void PlayerFish::endFury() { }

void PlayerFish::updateFury(UpdateContext& context)
{
    // Set before the base update, so that step begins with no difference between the wanted and
    // the current velocity.
    m_desiredVelocity = m_velocity;
    FishBase::update(context);
}

void PlayerFish::stunAllFish() { }

void PlayerFish::addShield() { }

void PlayerFish::loseShield() { }

void PlayerFish::createAttachments() { }

void PlayerFish::releaseAttachments() { }

void PlayerFish::placeFoodBubble() { }

void PlayerFish::activateFoodBubble() { }

void PlayerFish::deactivateFoodBubble() { }

void PlayerFish::stopStunBurst() { }

void PlayerFish::updateShield(UpdateContext&) { }
