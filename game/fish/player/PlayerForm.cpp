/*
 * Holds the gating and meter arithmetic the player forms build their specials on, reading the
 * animation, state and dash cooldown kept by PlayerFish.
 */
#include "game/fish/player/PlayerForm.h"

void PlayerForm::updateAnimState(UpdateContext& context)
{
    if (m_state != PlayerFishState::Special)
        PlayerFish::updateAnimState(context);
}

bool PlayerForm::animationAllowsSpecial() const
{
    return m_animState == FishAnimState::idle || m_animState == FishAnimState::swim;
}

bool PlayerForm::readyFromSwim() const
{
    return animationAllowsSpecial() && m_state == PlayerFishState::Swim && m_dashCooldown <= 0.0f;
}

void PlayerForm::retryPendingSpecial()
{
    // The flag is left to startSpecial, which clears it on success or sets it again.
    if (m_pendingSpecial && animationAllowsSpecial())
        startSpecial();
}

void PlayerForm::placeTouchRect(
    const CollisionRect& local, CollisionRect& scaled, CollisionRect& placed) const
{
    scaled = local;
    scaled.scale(m_scale, m_scale);
    placed = scaled;
    placed.offset(getBounds().left, getBounds().top);
}

float PlayerForm::cooldownMeter(float specialTimeLeft) const
{
    if (specialTimeLeft > 0.0f)
        return 0.0f;
    // With 0.5 s of cooldown left the meter reads 0.5, so it suits cooldowns of up to one second.
    return m_dashCooldown < 0.0f ? 1.0f : 1.0f - m_dashCooldown;
}
