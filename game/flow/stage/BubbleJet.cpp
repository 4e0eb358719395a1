#include "game/flow/stage/BubbleJet.h"

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishBase.h"

#include <algorithm>

BubbleJet::~BubbleJet()
{
    // Mended: a jet's looping sound outlives its stage
    // Releasing the handle stops it; the caught fish are left alone, their
    // pools are gone by now.
    if (m_soundHandle)
        m_soundHandle->release();
}

void BubbleJet::activate()
{
    m_effectSystem = new ParticleSystem;
    addChild(m_effectSystem);
    m_effectSystem->load(m_effect);
    m_effectSystem->setPosition(m_effectPos.x, m_effectPos.y);
    setOwnFlags(Drawable | NeedsUpdate);

    SoundManager* sound = Engine::soundSystem();
    if (!m_sound.empty() && sound) {
        // The file name is also the sound's name.
        sound->loadSound(m_sound, m_sound);
        m_soundHandle = sound->createHandle(m_sound, true, 0);
    }
    m_zone = m_startZone;
    m_phaseTimer = m_offDelay.randomInRange();
}

void BubbleJet::update(UpdateContext& context)
{
    // Quirk: a paused stage's jet keeps its sound
    // A jet is updated only with its stage's groups, so under the pause
    // screen a blowing jet keeps looping its sound.
    switch (m_phase) {
    case BubbleJetPhase::off:
        m_phaseTimer -= context.dt;
        if (m_phaseTimer < 0.0f) {
            m_effectSystem->start();
            m_zone = m_startZone;
            m_growTimer = m_zoneGrowTime;
            m_phase = BubbleJetPhase::growing;
            if (m_soundHandle) {
                m_soundHandle->setLooping(true);
                m_soundHandle->play();
            }
        }
        break;
    case BubbleJetPhase::growing:
        m_growTimer -= context.dt;
        if (m_growTimer < 0.0f) {
            // The zone keeps the size of the last growing frame.
            m_phase = BubbleJetPhase::on;
            m_onTimer = m_onDuration.randomInRange();
        } else {
            const float t = std::min(1.0f - m_growTimer / m_zoneGrowTime, 1.0f);
            const Rect& from = m_startZone.getRect();
            const Rect& to = m_endZone.getRect();
            auto edge = [t](float a, float b) { return a + (b - a) * t; };
            m_zone.set(edge(from.left, to.left), edge(from.top, to.top), edge(from.right, to.right),
                edge(from.bottom, to.bottom));
        }
        break;
    case BubbleJetPhase::on:
        m_onTimer -= context.dt;
        if (m_onTimer < 0.0f) {
            // The live bubbles run out while the push goes on.
            m_effectSystem->stop();
            m_phase = BubbleJetPhase::stopping;
            m_phaseTimer = m_turnOffWait;
        }
        break;
    case BubbleJetPhase::stopping:
        m_phaseTimer -= context.dt;
        if (m_phaseTimer < 0.0f)
            endPush();
        break;
    }
    Group::update(context);
}

void BubbleJet::endPush()
{
    // Quirk: a caught fish stays caught out of play
    // Nothing lets go of a fish that left play or stopped being pushable:
    // its push is taken back here.
    m_zone = m_startZone;
    m_phase = BubbleJetPhase::off;
    for (FishBase* fish : m_caughtFish)
        fish->addDrift(Vec2(-m_force.x, -m_force.y));
    m_caughtFish.clear();
    if (m_soundHandle)
        m_soundHandle->stop();
    m_phaseTimer = m_offDelay.randomInRange();
}

void BubbleJet::onFishOverlap(FishBase* fish)
{
    // Quirk: a resting jet pushes at its start zone
    // The test runs in every phase, so while off a fish touching the start
    // zone is pushed too.
    const CollisionRect rect = fish->getCollisionRect();
    const auto caught = std::find(m_caughtFish.begin(), m_caughtFish.end(), fish);
    const bool inZone = rect.intersects(m_zone);
    if (caught != m_caughtFish.end() && !inZone) {
        fish->addDrift(Vec2(-m_force.x, -m_force.y));
        m_caughtFish.erase(caught);
    } else if (caught == m_caughtFish.end() && inZone) {
        m_caughtFish.push_back(fish);
        fish->addDrift(m_force);
    }
}
