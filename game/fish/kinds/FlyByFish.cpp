/*
 * Crosses the stage with a random vertical drift, and turns to chase when bitten by a fish no
 * larger than itself.
 */
#include "game/fish/kinds/FlyByFish.h"

#include "engine/core/Random.h"

FlyByFish::FlyByFish() { m_eatSpeedFactor = 1.0f; }

void FlyByFish::startCross()
{
    // A crossing already under way keeps its sideways course; only the drift and timers are
    // redrawn.
    if (m_state != AIFishState::Cross)
        m_desiredVelocity.x = m_crossesRight ? m_maxSpeedX : -m_maxSpeedX;
    m_state = AIFishState::Cross;
    m_desiredVelocity.y = randomFloat(-m_maxSpeedY, m_maxSpeedY);
    m_moveTimer = randomFloat(6.0f, 10.0f);
    m_stateTimer = randomFloat(6.0f, 10.0f);
}

bool FlyByFish::eaten(FishBase* eater)
{
    if (eater->getSize() > m_size)
        return AIFish::eaten(eater);
    // Quirk: a smaller biter makes it chase
    startChase();
    return true;
}
