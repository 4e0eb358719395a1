// Reads a fish file into a template: the elements "fish", "sound",
// "menuImage", "react" and "hypnoFx" wherever they stand; everything else is
// ignored. A missing attribute takes its default; an element given twice
// sets its values twice.
#pragma once

#include "engine/core/XmlHandler.h"

class FishType;

class FishTypeReader : public XmlHandler {
public:
    explicit FishTypeReader(FishType& target)
        : m_target(target)
    {
    }

    void startElement(const std::string& name, const XmlAttributes& attributes) override;

private:
    void readFish(const XmlAttributes& attributes);
    void readReaction(const XmlAttributes& attributes);

    FishType& m_target;
};
