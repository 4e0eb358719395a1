/*
 * Runs a short ring animation on a countdown. init builds the ring and the particles and must come
 * before fire and stop. fire starts the countdown and asks for updates. update turns the time left
 * into the ring's scale and at the end calls stop, which ends the updates until the next fire.
 */
#include "game/fish/player/StunBurst.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

StunBurst::StunBurst() = default;

StunBurst::~StunBurst() = default;

void StunBurst::init()
{
    // In the play group first, which then owns the burst should the ring's
    // image fail to load.
    StageServices* stage = currentStage();
    if (stage)
        stage->playGroup()->addChild(this);
    Surface* ring = Engine::instance()->getImage(gamefiles::stunBurst);
    ring->setPivotMode(1);
    m_image = new ImageSprite(ring);
    m_image->setVisible(false);
    addChild(m_image.get());
    m_effect = new ParticleSystem;
    m_effect->load(gamefiles::stunnedEatWorldFx);
    // Quirk: the stun burst plays at one place
    m_effect->setPosition(400.0f, 240.0f);
    if (stage)
        stage->playGroup()->addChild(m_effect.get());
}

void StunBurst::fire(const Vec2& point)
{
    setOwnFlags(NeedsUpdate);
    m_image->setVisible(true);
    setPosition(point.x, point.y);
    m_timer = m_duration;
    playSound("stunBubble", 1.0f, 1.0f);
    m_effect->start();
}

void StunBurst::stop()
{
    // The particles are left alone: they are the play group's child, so hiding the ring does not
    // hide them.
    m_image->setVisible(false);
    clearOwnFlags(NeedsUpdate);
}

void StunBurst::update(UpdateContext& context)
{
    m_timer -= context.dt;
    if (m_timer < 0.0f) {
        m_timer = 0.0f;
        stop();
        return;
    }
    // With 0.105 s of the 0.21 s left, the scale is 0.5 * 2.3 = 1.15.
    const float s = (1.0f - m_timer / m_duration) * 2.3f;
    m_image->setScale(s, s);
    Group::update(context);
}
