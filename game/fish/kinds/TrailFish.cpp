/*
 * Keeps a particle trail running exactly while its fish is in play, once createTrail has built it.
 */
#include "game/fish/kinds/TrailFish.h"

#include "engine/ui/ParticleSystem.h"

void TrailFish::AddToPlay()
{
    if (m_trailEffect)
        m_trailEffect->start();
    AIFish::AddToPlay();
}

void TrailFish::TakeOutOfPlay()
{
    if (m_trailEffect)
        m_trailEffect->stop();
    AIFish::TakeOutOfPlay();
}

void TrailFish::createTrail(const std::string& file, bool behind)
{
    m_trailEffect = new ParticleSystem();
    if (behind)
        insertChildFirst(m_trailEffect);
    else
        addChild(m_trailEffect);
    m_trailEffect->load(file);
    // m_scale must be set and not zero by now; at 0.5 the trail is scaled by 2.
    m_trailEffect->setScale(1.0f / m_scale, 1.0f / m_scale);
    AIFish::createEffects();
}
