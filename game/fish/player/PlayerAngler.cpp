/*
 * Runs a special in which the player stops and draws the stage's fish to a light. startSpecial
 * sets two clocks going: m_lureTime ends the special, and m_glowTimer drives the light through its
 * phases. While the light pulses or settles, updateSpecial lures the fish, and each way out of the
 * special lets them go again. update runs the player first and the glow last, so a phase set by
 * the special is drawn in the same frame.
 */
#include "game/fish/player/PlayerAngler.h"

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float pi = 3.14159265f;
}

AnglerPlayer::AnglerPlayer() { m_lureRect.set(5.0f, 0.0f, 167.0f, 58.0f); }

AnglerPlayer::~AnglerPlayer()
{
    if (m_lureSound)
        m_lureSound->release();
}

void AnglerPlayer::createEffects()
{
    // The light marks the work as done: a second call builds neither it nor the sound again, but
    // still runs the player's effects.
    if (!m_glowImage) {
        Surface* light = Engine::instance()->getImage(gamefiles::anglerLight);
        light->setPivotMode(1);
        m_glowImage = new ImageSprite(light);
        m_glowImage->setVisible(false);
        // The light hangs in the play group and not on the fish, so updateLureGlow has to move it
        // along with the head.
        if (StageServices* stage = currentStage())
            stage->playGroup()->addChild(m_glowImage.get());
        SoundManager* sound = Engine::soundSystem();
        if (sound && sound->loadSound("lureSound", gamefiles::anglerLureSound)) {
            m_lureSound = sound->createHandle("lureSound", false, 0);
            if (m_lureSound) {
                m_lureSound->setFadeInTime(0.5f);
                m_lureSound->setFadeOutTime(0.3f);
            }
        }
    }
    PlayerFish::createEffects();
}

void AnglerPlayer::update(UpdateContext& context)
{
    PlayerFish::update(context);
    retryPendingSpecial();
    updateLureGlow(context);
}

void AnglerPlayer::startSpecial()
{
    // A fish that is not ready only notes the wish; endSpecial clears the note.
    if (!readyFromSwim()) {
        m_pendingSpecial = true;
        return;
    }
    m_desiredVelocity = Vec2();
    m_lureTime = 4.0f;
    // Set for the length of the special only; endSpecial and abandonSpecial both take it back.
    m_canCollide = true;
    m_savedState = PlayerFishState::Swim;
    m_state = PlayerFishState::Special;
    if (m_lureSound) {
        m_lureSound->setLooping(true);
        m_lureSound->play();
    }
    // Mended: an angler without an idle strip
    if (m_hasIdleAnim)
        selectStrip(m_idleAnimIndex);
    if (auto* shown = m_animSelector ? static_cast<AnimImage*>(m_animSelector->selected()) : nullptr)
        shown->setFrameRate(0.0f);
    m_glowState = GlowState::appearing;
    // Tied to the factor 4 in updateLureGlow: 4 x 0.25 = 1, so the light starts from nothing.
    // Change both together.
    m_glowTimer = 0.25f;
}

void AnglerPlayer::updateSpecial(UpdateContext& context)
{
    if (m_spawnEffect)
        m_spawnEffect->stop();
    m_lureTime -= context.dt;
    if (m_lureTime < 0.0f) {
        endSpecial();
    } else if (m_glowState == GlowState::pulsing || m_glowState == GlowState::settling) {
        // Cleared on each frame of the pulse, so the hand has no pull on the angler while it
        // lures.
        m_desiredVelocity = Vec2();
        m_steerOffset = Vec2();
        if (StageServices* stage = currentStage()) {
            const Vec2 head = getHeadPoint();
            const std::vector<FishBase*>& fish = stage->fishList();
            // A fish already lured is passed over and keeps the head point it was given; one that
            // joins the stage later is caught on a later frame.
            for (std::size_t i = 0; i < fish.size(); ++i)
                if (!fish[i]->isLured())
                    fish[i]->lure(this, head);
        }
    }
    clampToScreen();
    FishBase::update(context);
}

void AnglerPlayer::endSpecial()
{
    m_state = m_savedState;
    m_pendingSpecial = false;
    m_canCollide = false;
    m_dashCooldown = 0.5f;
    m_glowState = GlowState::vanishing;
    // Tied to the factor 5 in updateLureGlow: 5 x 0.2 = 1, so the fade starts at full light.
    m_glowTimer = 0.2f;
    releaseLuredFish();
}

// For a bite or a death, whose code sets the next state itself. So m_state is left alone here, and
// the light goes out without the fade that endSpecial gives it.
void AnglerPlayer::abandonSpecial()
{
    putOutLight();
    releaseLuredFish();
    m_canCollide = false;
}

void AnglerPlayer::startEaten(FishBase* eater, float seconds)
{
    putOutLight();
    PlayerFish::startEaten(eater, seconds);
}

void AnglerPlayer::putOutLight()
{
    m_glowState = GlowState::out;
    if (m_glowImage)
        m_glowImage->setVisible(false);
    if (m_lureSound)
        m_lureSound->stop();
}

void AnglerPlayer::releaseLuredFish()
{
    StageServices* stage = currentStage();
    if (!stage)
        return;
    const std::vector<FishBase*>& fish = stage->fishList();
    for (std::size_t i = 0; i < fish.size(); ++i)
        if (fish[i]->isLured())
            fish[i]->releaseLure();
}

void AnglerPlayer::updateLureGlow(UpdateContext& context)
{
    // Held at 0 so that the phases end on exact values: 1 - 4 x 0 = 1 when appearing, 5 x 0 = 0
    // when vanishing.
    m_glowTimer = std::max(0.0f, m_glowTimer - context.dt);
    if (!m_glowImage)
        return;
    switch (m_glowState) {
    case GlowState::appearing: {
        const float a = 1.0f - 4.0f * m_glowTimer;
        m_glowImage->setOpacity(a);
        m_glowImage->setScale(a, a);
        if (a >= 1.0f) {
            m_glowState = GlowState::pulsing;
            m_glowTimer = 2.0f;
        }
        break;
    }
    case GlowState::pulsing:
    case GlowState::settling: {
        // A slow pulse, then a faster one that settles once its timer is out.
        const float beat = m_glowState == GlowState::pulsing ? 3.0f : 9.0f;
        // Swings the scale between 0.85 and 1.15. In 2 s the slow beat makes 1.5 waves and the
        // fast one 4.5; the sine is 0 at both ends, so the change of phase does not make the light
        // jump.
        const float s = 1.0f + 0.15f * std::sin(beat * pi * m_glowTimer / 2.0f);
        m_glowImage->setScale(s, s);
        if (m_glowState == GlowState::pulsing && m_glowTimer / 2.0f <= 0.0f) {
            m_glowState = GlowState::settling;
            m_glowTimer = 2.0f;
        }
        break;
    }
    case GlowState::vanishing: {
        const float a = 5.0f * m_glowTimer;
        m_glowImage->setOpacity(a);
        m_glowImage->setScale(a, a);
        if (m_lureSound)
            m_lureSound->stop();
        if (a <= 0.0f)
            m_glowState = GlowState::out;
        break;
    }
    default:
        break;
    }
    // Tested after the switch, so the frame that ends the vanishing phase also hides the light.
    if (m_glowState == GlowState::out) {
        m_glowImage->setVisible(false);
        m_glowImage->setOpacity(0.0f);
        return;
    }
    const float reach = 9.0f * m_scale;
    m_glowImage->setPosition(getHeadPoint().x + (isFacingRight() ? -reach : reach), getY() + 66.0f * m_scale);
    m_glowImage->setVisible(true);
}

void AnglerPlayer::updateCollisionRect()
{
    placeTouchRect(m_lureRect, m_lureRectScaled, m_touchRect);
    FishBase::updateCollisionRect();
}

bool AnglerPlayer::canEat(FishBase* other)
{
    // An angler that is luring eats nothing, however close the fish come.
    return m_state != PlayerFishState::Special && PlayerFish::canEat(other);
}

float AnglerPlayer::getSpecialMeter() const { return cooldownMeter(m_lureTime); }
