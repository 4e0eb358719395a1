// Reads the options file's "options" element, wherever it stands, into its
// target options.
#pragma once

#include "engine/core/XmlHandler.h"

struct GameOptions;

class GameOptionsReader : public XmlHandler {
public:
    explicit GameOptionsReader(GameOptions& target)
        : m_target(target)
    {
    }

    // Every attribute the element lacks puts its option back to the default,
    // so an element without attributes resets them all.
    void startElement(const std::string& name, const XmlAttributes& attributes) override;

private:
    GameOptions& m_target;
};
