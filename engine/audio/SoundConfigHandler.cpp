/*
 * Turns each sound element into an add call on the target bank, passing fallbacks such as count 1;
 * without a bank it does nothing.
 */
#include "engine/audio/SoundConfigHandler.h"

#include "engine/audio/SoundBank.h"

void SoundConfigHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name != "sound" || !m_bank)
        return;
    m_bank->add(getString(attributes, "name", ""), getString(attributes, "file", ""),
        getInt(attributes, "count", 1), getFloat(attributes, "vol", 1.0f),
        getFloat(attributes, "pitch", 1.0f), getInt(attributes, "category", 0));
}
