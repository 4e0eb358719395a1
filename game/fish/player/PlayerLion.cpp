/*
 * Turns the special into a short upward leap during which collisions are switched on. startSpecial
 * gives the upward kick, updateSpecial times it, and collide bounces the lion off what it meets.
 * m_hitCharge spaces the hits; it starts high so the first one counts, and it grows only during
 * the special.
 */
#include "game/fish/player/PlayerLion.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

LionPlayer::LionPlayer() { m_touchRectLocal.set(5.0f, 0.0f, 167.0f, 58.0f); }

void LionPlayer::update(UpdateContext& context)
{
    PlayerFish::update(context);
    retryPendingSpecial();
}

void LionPlayer::startSpecial()
{
    if (!readyFromSwim()) {
        m_pendingSpecial = true;
        return;
    }
    m_impulse = Vec2(0.0f, -m_maxSpeedY);
    m_leapTime = 0.5f;
    m_canCollide = true;
    m_savedState = m_state;
    m_state = PlayerFishState::Special;
    playSound("playerDash", 1.0f, 1.0f);
}

void LionPlayer::updateSpecial(UpdateContext& context)
{
    m_leapTime -= context.dt;
    m_hitCharge += context.dt;
    // The kick lasts just the first 0.05 s of the 0.5 s leap.
    if (m_leapTime < 0.45f)
        clearImpulse();
    if (m_leapTime < 0.0f)
        endSpecial();
    updateSwim(context);
}

void LionPlayer::endSpecial()
{
    m_state = m_savedState;
    m_pendingSpecial = false;
    m_canCollide = false;
    m_dashCooldown = 0.5f;
    m_impulse = Vec2();
}

void LionPlayer::abandonSpecial()
{
    m_canCollide = false;
    m_impulse = Vec2();
}

void LionPlayer::collide(FishBase* other)
{
    // Positive y is downward, so a falling lion hits nothing.
    if (m_hitCharge < 0.4f || m_velocity.y > 0.0f)
        return;
    // Taken from the leap's velocity before the bounce below replaces it.
    const Vec2 push(0.09f * m_velocity.x, 0.3f * m_velocity.y);
    Vec2 away(other->getPosition().x - getX(), other->getPosition().y - getY());
    away.normalize();
    // Throws the lion directly away from the other fish, at its top horizontal speed.
    m_velocity = Vec2(-m_maxSpeedX * away.x, -m_maxSpeedX * away.y);
    if (other->canBePushed())
        other->setVelocity(push);
    if (other->canBeStunned()) {
        other->stun(3.3f, this, true);
        if (StageServices* stage = currentStage())
            stage->showScoreSplat(5.0f);
    } else if (other->canCollide()) {
        other->collide(this);
    }
    m_hitCharge = 0.0f;
}

void LionPlayer::updateCollisionRect()
{
    placeTouchRect(m_touchRectLocal, m_touchRectScaled, m_touchRect);
    FishBase::updateCollisionRect();
}

float LionPlayer::getSpecialMeter() const { return cooldownMeter(m_leapTime); }
