/*
 * Turns one XML element's attributes into calls of the target's setters, each with the fallback
 * that applies when the attribute is absent.
 */
#include "game/flow/GameOptionsReader.h"

#include "game/flow/GameOptions.h"

void GameOptionsReader::startElement(const std::string& name, const XmlAttributes& attributes)
{
    // Other elements change nothing; a second options element would overwrite the first.
    if (name != "options")
        return;
    m_target.setSound(getBool(attributes, "soundEnabled", true));
    m_target.setMusic(getBool(attributes, "musicEnabled", true));
    m_target.setFullScreen(getBool(attributes, "fullScreenEnabled", true));
    m_target.setToolTips(getBool(attributes, "toolTipsEnabled", true));
    m_target.setDefaultScoreName(getString(attributes, "defaultScoreName", ""));
    m_target.setMouseSensitivity(getInt(attributes, "mouseSensitivity", 1));
}
