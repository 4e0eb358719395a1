/*
 * Carries a particle glow around the player's body in a repeating loop. init builds the glow and
 * must come first. attach then picks the fish, while show and hide put the shield into and out of
 * the stage's draw groups. Each updateOrbit step places the glow and lets draw paint once more.
 */
#include "game/fish/player/PlayerShield.h"

#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishBase.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

#include <cmath>

namespace {
constexpr float twoPi = 6.2831855f;
}

PlayerShield::PlayerShield() = default;

PlayerShield::~PlayerShield() = default;

void PlayerShield::init()
{
    setName("shieldGlowP");
    m_glow = new ParticleSystem;
    addChild(m_glow.get());
    m_glow->load(gamefiles::playerShieldGlowFx);
    m_glow->setVisible(false);
    m_glow->setStreamTarget(0, this);
    setOwnFlags(NeedsUpdate);
    m_inFront = true;
}

void PlayerShield::attach(FishBase* player)
{
    m_angle = 0.0f;
    m_player = player;
    m_radius = 1.1f * player->getCollisionRect().getRect().width();
    m_rate = 6.0f;
}

void PlayerShield::show()
{
    m_glow->start();
    m_glow->setVisible(true);
    if (StageServices* stage = currentStage())
        stage->addInFront(this);
    // Must match the group that holds the shield, since updateOrbit relies on it to decide which
    // group to leave.
    m_inFront = true;
}

void PlayerShield::hide()
{
    m_glow->stop();
    m_glow->setVisible(false);
    if (StageServices* stage = currentStage()) {
        stage->removeInFront(this);
        stage->removeBehind(this);
    }
}

void PlayerShield::updateOrbit(UpdateContext& context)
{
    if (!m_player)
        return;
    const Rect& body = m_player->getCollisionRect().getRect();
    m_radius = 0.9f * body.width();
    const float cx = body.width() / 2.0f;
    setPosition(m_player->getPosition().x, m_player->getHeadPoint().y);

    m_angle += context.dt;
    // At 6 radians per second a turn takes about 1.05 s. When m_angle passes 2 pi, a is near 12
    // pi, six whole turns, and a / 2 near 6 pi, so going back to 0 hardly shows.
    if (m_angle > twoPi)
        m_angle = 0.0f;
    const float a = m_angle * m_rate;
    const float y = std::cos(a) * m_radius;
    const float x = (body.left - m_player->getPosition().x + cx) + 15.0f * std::sin(a / 2.0f) - 7.0f;

    // Runs from -0.5 to 0.5, so the glow's scale goes from 0.375 behind the fish to 1.125 in
    // front. At exactly 0 the shield stays in its group.
    const float s = 0.5f * std::sin(a);
    StageServices* stage = currentStage();
    if (s < 0.0f && m_inFront) {
        if (stage) {
            stage->removeInFront(this);
            stage->addBehind(this);
        }
        m_inFront = false;
    } else if (s > 0.0f && !m_inFront) {
        if (stage) {
            stage->removeBehind(this);
            stage->addInFront(this);
        }
        m_inFront = true;
    }

    m_glow->setPosition(x, y);
    m_glow->setScale((s + 1.0f) * 0.75f, (s + 1.0f) * 0.75f);
    m_drawCount = 0;
    // Quirk: the shield glow updates twice
    Group::update(context);
}

void PlayerShield::draw(Canvas& canvas)
{
    ++m_drawCount;
    if (m_drawCount == 1)
        Group::draw(canvas);
}
