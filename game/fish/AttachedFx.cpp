/*
 * Keeps a group with one particle system at its host's position plus an offset. The NeedsUpdate
 * flag follows its life: init clears it, start sets it, and update clears it again once the
 * stopped system has finished.
 */
#include "game/fish/AttachedFx.h"

#include "engine/ui/ParticleSystem.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

AttachedFx::AttachedFx() = default;

AttachedFx::~AttachedFx() = default;

void AttachedFx::init(const std::string& file, SceneObject* host, SceneObject* target, float offsetX,
    float offsetY, bool midGround)
{
    if (!host)
        return;
    m_system = new ParticleSystem;
    addChild(m_system.get());
    m_system->load(file);
    if (target)
        m_system->setTarget(target);
    m_offset = Vec2(offsetX, offsetY);
    m_host = host;
    m_midGround = midGround;
    clearOwnFlags(NeedsUpdate);
}

void AttachedFx::start()
{
    // Also covers a start before init, which sets m_host only after m_system exists.
    if (!m_host)
        return;
    setPosition(m_host->getPosition().x + m_offset.x, m_host->getPosition().y + m_offset.y);
    setOwnFlags(NeedsUpdate);
    // Quirk: attached effects join the stage current at their start
    if (StageServices* stage = currentStage()) {
        if (m_midGround)
            stage->addToMidGround(this);
        else
            stage->addBehind(this);
        // Replaces the target given to init whenever a stage is current.
        m_system->setTarget(stage->playGroup());
    }
    m_system->start();
    m_following = true;
}

void AttachedFx::stop()
{
    if (!m_system)
        return;
    m_system->stop();
    m_following = false;
}

void AttachedFx::update(UpdateContext& context)
{
    // Once the host is cleared, the group stays where it last was while its particles go on
    // updating.
    if (m_following && m_host)
        setPosition(m_host->getPosition().x + m_offset.x, m_host->getPosition().y + m_offset.y);
    else if (!m_following && m_system && m_system->isFinished())
        clearOwnFlags(NeedsUpdate);
    Group::update(context);
}
