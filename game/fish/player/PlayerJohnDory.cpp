/*
 * Runs the suck as a sequence of phases inside the Special state. startSpecial opens the mouth,
 * and updateSpecial moves on when the eat strip stops or the charge runs out. While sucking,
 * updateSuck sorts fish into m_victims, which eatFishFinish swallows after closing, and
 * m_suckedFish, which are pulled and then let go. The charge drains during the suck, refills
 * outside the special and feeds the meter.
 */
#include "game/fish/player/PlayerJohnDory.h"

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

#include <algorithm>
#include <cmath>

namespace {

ParticleSystem* suckEffect(Group& parent, const std::string& path)
{
    auto* effect = new ParticleSystem();
    effect->load(path);
    parent.addChild(effect);
    return effect;
}

} // namespace

JohnDoryPlayer::JohnDoryPlayer() = default;

JohnDoryPlayer::~JohnDoryPlayer()
{
    if (m_suckSound)
        m_suckSound->release();
}

void JohnDoryPlayer::setAnimPath(const std::string& path)
{
    m_suckFxRL = suckEffect(*this, gamefiles::johnDorySuckFxRL);
    m_suckFxLR = suckEffect(*this, gamefiles::johnDorySuckFxLR);
    PlayerFish::setAnimPath(path);
    // Mended: a john dory without an eat strip
    m_suckAnim = m_hasEatAnim ? strip(eatIndex()) : nullptr;
    selectStrip(swimIndex);
}

void JohnDoryPlayer::createEffects()
{
    PlayerFish::createEffects();
    SoundManager* sound = Engine::soundSystem();
    // The handle stays null without a sound system or when loading fails, so each use of it checks
    // first.
    if (sound && sound->loadSound("jdSuck", gamefiles::johnDorySuckSound))
        m_suckSound = sound->createHandle("jdSuck", false, 0);
}

void JohnDoryPlayer::update(UpdateContext& context)
{
    PlayerFish::update(context);
    const Vec2 head = getHeadPoint();
    // The effects are children of the fish, so they get positions relative to it and the inverse
    // of its scale: at 0.5 they are scaled by 2 and keep their size on screen.
    const float s = std::fabs(1.0f / m_scale);
    if (m_suckFxRL) {
        m_suckFxRL->setPosition(head.x - getX() + 10.0f, head.y - getY());
        m_suckFxRL->setScale(s, s);
    }
    if (m_suckFxLR) {
        m_suckFxLR->setPosition(head.x - getX() - 10.0f, head.y - getY());
        m_suckFxLR->setScale(s, s);
    }
    // Refilling from empty takes 4.8 s to the full 0.6, and 2.4 s to the 0.3 a suck needs to
    // start.
    if (m_state != PlayerFishState::Special)
        m_suckCharge = std::min(0.6f, m_suckCharge + 0.125f * context.dt);
    retryPendingSpecial();
}

void JohnDoryPlayer::startSpecial()
{
    // Returns before the pending flag is set, so a press with too little charge is not remembered.
    if (!m_suckAnim || m_suckCharge < 0.3f)
        return;
    if (!animationAllowsSpecial()
        || (m_state != PlayerFishState::Swim && m_state != PlayerFishState::Invincible)) {
        m_pendingSpecial = true;
        return;
    }
    m_savedState = m_state;
    m_state = PlayerFishState::Special;
    // The side is fixed for the whole suck; updateSuck uses it even if the fish turns meanwhile.
    m_suckToRight = isFacingRight();
    (m_suckToRight ? m_suckFxLR : m_suckFxRL)->start();
    if (m_suckSound)
        m_suckSound->play();
    selectStrip(eatIndex());
    m_eatFinished = false;
    m_suckAnim->setFrameRate(15.0f);
    // Only the opening frames play, without looping. The strip stopping is what tells
    // updateSpecial that the mouth is open.
    m_suckAnim->setRange(0, 2);
    m_suckAnim->setFrame(0);
    m_suckAnim->setLooping(false);
    m_suckAnim->play();
    m_suckPhase = SuckPhase::opening;
    m_pendingSpecial = false;
}

void JohnDoryPlayer::updateSpecial(UpdateContext& context)
{
    switch (m_suckPhase) {
    case SuckPhase::opening:
        if (stripStopped(eatIndex()))
            m_suckPhase = SuckPhase::sucking;
        break;
    case SuckPhase::sucking:
        // A full charge of 0.6 lasts 0.6 s of sucking; the opening phase costs nothing.
        m_suckCharge -= context.dt;
        if (m_suckCharge < 0.0f)
            stopSuck();
        else
            updateSuck();
        break;
    case SuckPhase::closing:
        if (!stripStopped(eatIndex())) {
            endSpecial();
        } else {
            // The saved state returns before the swallow, because eatFishFinish may grow the fish
            // and set Grow, which a later restore would overwrite.
            m_state = m_savedState;
            m_suckPhase = SuckPhase::done;
            eatFishFinish();
            releaseSucked();
            m_pendingSpecial = false;
        }
        break;
    default:
        endSpecial();
        break;
    }
    // Movement goes on in each phase, including the step that ends the special.
    updateSwim(context);
}

void JohnDoryPlayer::updateSuck()
{
    StageServices* stage = currentStage();
    if (!stage)
        return;
    const Vec2 head = getHeadPoint();
    // With the head at (400, 300) and facing right, the zone spans x 400 to 550 and y 240 to 360.
    const Rect zone(m_suckToRight ? head.x : head.x - 150.0f, head.y - 60.0f,
        m_suckToRight ? head.x + 150.0f : head.x, head.y + 60.0f);
    const std::vector<FishBase*>& fish = stage->fishList();
    for (std::size_t i = 0; i < fish.size(); ++i) {
        FishBase* other = fish[i];
        // The flag keeps a fish already taken from being queued again on the next step.
        if (!other->getCollisionRect().intersectsRect(zone) || other->isBeingSucked()
            || !other->canBeSucked())
            continue;
        other->setBeingSucked(true);
        // Only strictly smaller edible fish become victims. They join the queue directly, so the
        // limit of five in eatFish does not apply.
        if (other->getSize() < m_size && other->isEdibleBy(this)) {
            addCombo(1);
            other->startEaten(this, 0.4f);
            m_victims.push_back(other);
        } else {
            m_suckedFish.push_back(other);
        }
    }
    for (FishBase* other : m_suckedFish) {
        // Clearing first keeps the pull at 25 per step instead of letting it build up, also for a
        // fish listed twice after leaving the zone and coming back.
        other->clearImpulse();
        if (!other->getCollisionRect().intersectsRect(zone)) {
            other->setBeingSucked(false);
            continue;
        }
        // Points from the mouth to the fish, hence the negative factor that draws the fish in.
        Vec2 toward(other->getHeadPoint().x - head.x, other->getHeadPoint().y - head.y);
        toward.normalize();
        other->addImpulse(-25.0f * toward.x, -25.0f * toward.y);
    }
}

// Only begins the closing. The state returns and the victims are swallowed in updateSpecial, once
// the strip has stopped.
void JohnDoryPlayer::endSpecial()
{
    m_pendingSpecial = false;
    stopSuck();
}

void JohnDoryPlayer::stopSuckEffects()
{
    if (m_suckFxLR)
        m_suckFxLR->stop();
    if (m_suckFxRL)
        m_suckFxRL->stop();
}

void JohnDoryPlayer::stopSuck()
{
    stopSuckEffects();
    if (m_suckSound)
        m_suckSound->stop();
    if (m_suckAnim) {
        // Lifts the limit set for opening, so the rest of the eat strip can play as the mouth
        // closes.
        m_suckAnim->resetRange();
        m_suckAnim->play();
    }
    m_suckPhase = SuckPhase::closing;
}

void JohnDoryPlayer::releaseSucked()
{
    for (FishBase* other : m_suckedFish) {
        other->setBeingSucked(false);
        other->clearImpulse();
    }
    m_suckedFish.clear();
}

// Drops the suck without playing the closing. m_victims is left alone, so startEaten can still
// swallow them afterwards.
void JohnDoryPlayer::abandonSpecial()
{
    stopSuckEffects();
    m_suckPhase = SuckPhase::done;
    releaseSucked();
}

void JohnDoryPlayer::startEaten(FishBase* eater, float seconds)
{
    if (m_state == PlayerFishState::Special) {
        abandonSpecial();
        eatFishFinish();
    }
    PlayerFish::startEaten(eater, seconds);
}

void JohnDoryPlayer::onRightButtonDown()
{
    // While poisoned, each press shortens the poison by 0.6 s instead of starting a suck.
    if (m_poisonTime > 0.0f)
        m_poisonTime -= 0.6f;
    else if (m_dashCooldown < 0.0f)
        startSpecial();
}

float JohnDoryPlayer::getSpecialMeter() const
{
    // The factor is 1 / 0.6: a full charge reads 1, and the 0.3 needed to start reads 0.5.
    return m_suckCharge <= 0.0f ? 0.0f : m_suckCharge * 1.6666666f;
}
