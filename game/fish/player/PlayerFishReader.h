// Reads a player file onto a stage: each "playerFish" element, wherever it
// stands, makes the player its "class" names, configures it and hands it to
// the stage; the last one stays. Every other element is ignored, and a
// missing attribute takes its default.
#pragma once

#include "engine/core/XmlHandler.h"

class StageServices;

class PlayerFishReader : public XmlHandler {
public:
    explicit PlayerFishReader(StageServices& target)
        : m_target(&target)
    {
    }

    void setTarget(StageServices& stage) { m_target = &stage; }
    // Throws "COULDN'T CONSTRUCT PLAYER CLASS" for a class not registered.
    void startElement(const std::string& name, const XmlAttributes& attributes) override;

private:
    void readPlayerFish(const XmlAttributes& attributes);

    StageServices* m_target;
};
