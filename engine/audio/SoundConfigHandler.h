// Reads a sound definition file: every "sound" element, wherever it stands,
// adds one sound to the target bank.
#pragma once

#include "engine/core/XmlHandler.h"

class SoundBank;

class SoundConfigHandler : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    void setSoundBank(SoundBank* bank) { m_bank = bank; }

private:
    SoundBank* m_bank = nullptr;
};
