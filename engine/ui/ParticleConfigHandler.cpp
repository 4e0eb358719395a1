/*
 * Turns the tags of a particle file into streams as the XML reader meets them. The system tag sets
 * the target's duration, a stream tag opens a new stream, and the elements after it fill that
 * stream's settings until its end tag. There the pool is built and the stream handed to the
 * target, so setTarget has to come before the parse.
 */
#include "engine/ui/ParticleConfigHandler.h"

#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"

ParticleConfigHandler::ParticleConfigHandler() = default;

ParticleConfigHandler::~ParticleConfigHandler() = default;

void ParticleConfigHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    // Elements met while no stream is open are ignored.
    if (name == "particleSystem")
        parseSystem(attributes);
    else if (name == "particleStream")
        parseStream(attributes);
    else if (m_stream)
        parseStreamElement(name, attributes);
}

void ParticleConfigHandler::endElement(const std::string& name)
{
    if (name != "particleStream" || !m_stream)
        return;
    // The pool waits for the end tag because its size and images come from nested elements. With
    // emitRate 20 and a longest life of 2, 20 * 2 * 1.5 + 1 asks for 61 particles, which a strip
    // of 4 images rounds up to 64.
    m_stream->createPool();
    if (m_target)
        m_target->addChild(m_stream.get());
    m_stream = nullptr;
}

void ParticleConfigHandler::parseSystem(const XmlAttributes& attributes)
{
    if (m_target)
        m_target->setDuration(getFloat(attributes, "autoStop", -1.0f));
}

void ParticleConfigHandler::parseStream(const XmlAttributes& attributes)
{
    m_stream = new ParticleStream;
    ParticleStream::Settings& s = m_stream->settings();
    s.emitRate = getFloat(attributes, "emitRate", 5.0f);
    s.maxParticles = getInt(attributes, "maxParticles", 0);
    // Quirk: offsetType is case-sensitive
    s.groupRelative = getString(attributes, "offsetType", "independent") == "groupRelative";
    const std::string parent = getString(attributes, "parent", "");
    // The name is looked up once, here, so the object must already be known to the engine;
    // otherwise the stream has no target.
    if (!parent.empty())
        m_stream->setTargetByName(parent);
    s.autoStop = getFloat(attributes, "autoStop", -1.0f);
    s.startDelay = getFloat(attributes, "startDelay", -1.0f);
    const Vec2 offset = getVec2(attributes, "offset", Vec2(0.0f, 0.0f));
    m_stream->setPosition(offset.x, offset.y);
}

void ParticleConfigHandler::parseStreamElement(const std::string& name, const XmlAttributes& attributes)
{
    ParticleStream::Settings& s = m_stream->settings();
    s.readElement(name, attributes);
    if (name == "position") {
        s.startX = getRange(attributes, "startX", Vec2(0.0f, 0.0f));
        s.startY = getRange(attributes, "startY", Vec2(0.0f, 0.0f));
    } else if (name == "scale") {
        s.scaleConstant = getString(attributes, "constant", "false") == "true";
    } else if (name == "particleLife") {
        // The range (1, 2) stands in for a missing attribute only; without the element itself life
        // stays (0, 0).
        s.life = getRange(attributes, "lifeTime", Vec2(1.0f, 2.0f));
    } else if (name == "opacity") {
        s.startOpacity = getRange(attributes, "startOp", Vec2(1.0f, 1.0f));
        s.endOpacity = getRange(attributes, "endOp", Vec2(1.0f, 1.0f));
        s.opacityConstant = getString(attributes, "constant", "false") == "true";
    } else if (name == "resource") {
        s.resourcePath = getString(attributes, "path", "INVALID_RES_PATH");
        const std::string filter = getString(attributes, "filter", "");
        // The match is exact: "xy" or "YX" gives 0, like no filter.
        s.filter = filter == "X" ? 1 : filter == "Y" ? 2 : filter == "XY" ? 3 : 0;
    } else if (name == "blackHole") {
        // The element's presence alone switches this on, even without attributes.
        s.blackHole = true;
        s.blackHolePosition = getVec2(attributes, "pos", Vec2(0.0f, 0.0f));
        s.blackHoleAcceleration = getFloat(attributes, "accel", 0.0f);
    }
}
