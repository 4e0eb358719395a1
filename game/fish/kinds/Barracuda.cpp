/*
 * Runs a predator through a timed warning, a crossing and its quarrels with the player. The
 * warning timer holds back the base entry while the sign tracks the view's edge. Attacks and bites
 * share the cooldown, which update counts down, and sizes decide whether the fish is swallowed,
 * bitten on the tail or strikes back.
 */
#include "game/fish/kinds/Barracuda.h"

#include "engine/core/Engine.h"
#include "engine/core/UpdateContext.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

Barracuda::Barracuda()
{
    m_isScoreOnly = true;
    m_isTailBiteable = true;
    m_eatSpeedFactor = 1.0f;
}

void Barracuda::AddToPlay()
{
    m_warningTime = 0.8f;
    AIFish::AddToPlay();
    // The sign outlives a single spawn, so later spawns reuse it and must not add another to the
    // stage.
    if (m_dangerSign)
        return;
    m_dangerSign = new BlinkImage(Engine::instance()->getImage(gamefiles::dangerSign));
    m_dangerSign->setPeriod(0.1f);
    if (StageServices* stage = currentStage())
        stage->addToTop(m_dangerSign.get());
}

void Barracuda::onSpawned()
{
    placeSign(100.0f);
    if (m_dangerSign)
        m_dangerSign->startBlinking();
    playSound("dangerSound", 1.0f, 1.0f);
}

void Barracuda::doEnter(UpdateContext& context)
{
    if (m_warningTime > 0.0f) {
        // Still, and cheap, while the sign warns.
        m_foodValue = 100.0f;
        m_warningTime -= context.dt;
    } else {
        AIFish::doEnter(context);
    }
    placeSign(10.0f);
}

void Barracuda::update(UpdateContext& context)
{
    if (m_attackCooldown > 0.0f) {
        m_attackCooldown -= context.dt;
        // Mended: cooldown ending on zero
        if (m_attackCooldown <= 0.0f)
            m_isTailBiteable = true;
    }
    if (m_state != AIFishState::Enter && m_dangerSign)
        m_dangerSign->stopBlinking();
    AIFish::update(context);
}

void Barracuda::attack(FishBase* other)
{
    StageServices* stage = currentStage();
    // Comparing with the stage's player turns away other fish, and the cooldown keeps the 1.2
    // speed boost from compounding on every contact.
    if (m_attackCooldown > 0.0f || !stage || !other || other != stage->playerFish())
        return;
    m_target = other;
    m_desiredVelocity.x *= 1.2f;
    playSound(m_eatenSoundName, 1.0f, m_eatenSoundPitch);
    m_isTailBiteable = false;
    m_attackCooldown = 1.0f;
}

void Barracuda::startEaten(FishBase* eater, float)
{
    // An eater no larger than the fish provokes an attack first. During the cooldown that follows,
    // its bite goes through the base path, and eaten() settles the outcome.
    if (eater->getSize() <= m_size && m_attackCooldown <= 0.0f)
        attack(eater);
    else
        AIFish::startEaten(eater, 0.2f);
}

bool Barracuda::eaten(FishBase* eater)
{
    // A player of equal or smaller size falls through to the tail bite; another fish of that size
    // gets false.
    if (eater->getSize() > m_size)
        return AIFish::eaten(eater);
    StageServices* stage = currentStage();
    if (!stage || eater != stage->playerFish())
        return false;
    // A tail bite: it stays in play, worth more, and gives chase.
    startChase();
    stage->showBonusSplat("Tail Bite!");
    m_foodValue += 100.0f;
    return true;
}

void Barracuda::stun(float, FishBase* stunner, bool showEffect)
{
    if (showEffect)
        showStunEffect();
    m_moveTimer = m_stateTimer = 5000.0f;
    swallowVictims();
    m_state = AIFishState::Cross;
    // With its tail at x 300 and the stunner's head at 500, it heads left at top speed. Without a
    // stunner the sideways course is kept.
    if (stunner)
        m_desiredVelocity.x = getTailPoint().x < stunner->getHeadPoint().x ? -m_maxSpeedX : m_maxSpeedX;
    m_desiredVelocity.y = -m_velocity.y;
}

void Barracuda::TakeOutOfPlay()
{
    // A fish removed while still entering never reaches the check in update that stops the sign.
    if (m_dangerSign)
        m_dangerSign->stopBlinking();
    AIFish::TakeOutOfPlay();
}

void Barracuda::placeSign(float leftOf)
{
    StageServices* stage = currentStage();
    if (!m_dangerSign || !stage)
        return;
    // Taking the edge from the camera keeps the sign in view as the stage scrolls. With the edge
    // at 200, a view 640 wide and a sign 40 wide, the right position is 790.
    const float left = stage->screenToWorld(0.0f, 0.0f).x;
    const float x = getX() < leftOf ? left
                                    : left + static_cast<float>(stage->viewWidth())
            - static_cast<float>(m_dangerSign->imageWidth()) - 10.0f;
    m_dangerSign->setPosition(x, getY());
}
