/*
 * Drives a group of particle streams as one effect. Loading fills the group through the config
 * handler, start re-arms the streams, and each update counts down the optional duration before the
 * streams emit and move their particles.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/core/XmlReader.h"
#include "engine/ui/ParticleConfigHandler.h"
#include "engine/ui/ParticleStream.h"
#include "host/Files.h"

ParticleSystem::ParticleSystem() { setName("ParticleSystem"); }

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::load(const std::string& path)
{
    setName(path);
    if (!host::fileExists(path))
        return false;
    ParticleConfigHandler handler;
    handler.setTarget(this);
    return parseXmlFile(handler, path);
}

ParticleStream* ParticleSystem::streamAt(std::size_t index) const
{
    // The cast is unchecked, so only ParticleStream objects may be added as children.
    return static_cast<ParticleStream*>(childAt(index));
}

void ParticleSystem::start()
{
    // Starting again while running keeps the live particles and only re-arms the streams.
    if (!m_running)
        killParticles();
    for (std::size_t i = 0; i < streamCount(); ++i)
        streamAt(i)->reset();
    m_running = true;
    if (m_duration > 0.0f)
        m_durationLeft = m_duration;
}

void ParticleSystem::stop()
{
    for (std::size_t i = 0; i < streamCount(); ++i)
        streamAt(i)->stop();
    m_running = false;
}

bool ParticleSystem::isFinished() const
{
    for (std::size_t i = 0; i < streamCount(); ++i) {
        if (!streamAt(i)->isDone())
            return false;
    }
    return true;
}

void ParticleSystem::setTarget(SceneObject* target)
{
    for (std::size_t i = 0; i < streamCount(); ++i)
        streamAt(i)->setTarget(target);
}

void ParticleSystem::setStreamTarget(int index, SceneObject* target)
{
    if (index >= 0 && static_cast<std::size_t>(index) < streamCount())
        streamAt(static_cast<std::size_t>(index))->setTarget(target);
}

void ParticleSystem::killParticles()
{
    for (std::size_t i = 0; i < streamCount(); ++i)
        streamAt(i)->killAll();
}

void ParticleSystem::warmUp(float seconds)
{
    // Streams that were not started emit nothing here, so start has to come first.
    UpdateContext context;
    context.dt = seconds;
    Group::update(context);
}

void ParticleSystem::update(UpdateContext& context)
{
    // The countdown runs before the streams update, so emission ends within the update that takes
    // it below zero. With 0.5 left, a step of 0.5 reaches exactly 0 and the streams run on until
    // the next step.
    if (m_running && m_duration > 0.0f) {
        m_durationLeft -= context.dt;
        // Quirk: auto-stop ends below zero
        if (m_durationLeft < 0.0f)
            stop();
    }
    Group::update(context);
}

void ParticleSystem::computeBounds()
{
    setBounds(Rect(0.0f, 0.0f, 0.0f, 0.0f));
    SceneObject::recomputeAggregateFlags(BoundsDirty);
}
