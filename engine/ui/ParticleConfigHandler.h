// Reads a particle file into a ParticleSystem: the system's duration, then
// each stream with its emission settings, ranges and image strip. A stream
// joins the system at its end tag, so only completed streams belong to it.
#pragma once

#include "engine/core/XmlHandler.h"

class ParticleStream;
class ParticleSystem;

class ParticleConfigHandler : public XmlHandler {
public:
    ParticleConfigHandler();
    ~ParticleConfigHandler() override;

    void setTarget(ParticleSystem* target) { m_target = target; }

    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;

private:
    // A new open stream; one still open is dropped.
    void parseStream(const XmlAttributes& attributes);
    void parseSystem(const XmlAttributes& attributes);
    // The elements inside an open stream.
    void parseStreamElement(const std::string& name, const XmlAttributes& attributes);

    engine::RefPtr<ParticleStream> m_stream;
    ParticleSystem* m_target = nullptr; // no reference held
};
