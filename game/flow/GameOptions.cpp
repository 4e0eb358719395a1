#include "game/flow/GameOptions.h"

#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScreenLayout.h"
#include "game/flow/GameOptionsReader.h"
#include "host/Files.h"
#include "host/PrintableText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const char* flag(bool on) { return on ? "true" : "false"; }

// The text with the five characters the XML reader decodes written as their
// entity references.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

void GameOptions::setMouseSensitivity(int sensitivity)
{
    mouseSensitivity = std::clamp(sensitivity, 0, maxMouseSensitivity);
}

float GameOptions::mouseSpeedFactor()
{
    static const float factors[maxMouseSensitivity + 1] = { 0.8f, 1.1f, 1.3f, 1.55f };
    if (mouseSensitivity < 0 || mouseSensitivity > maxMouseSensitivity) {
        mouseSensitivity = 1;
        return 1.0f;
    }
    return factors[mouseSensitivity];
}

void GameOptions::load(const std::string& path)
{
    if (host::fileMissing(path))
        return;
    // Mended: user files regular and bounded
    std::string why;
    if (std::FILE* file = host::openUserFile(path, why)) {
        FileInputStream stream(file);
        GameOptionsReader reader(*this);
        try {
            parseXml(reader, stream);
            return;
        } catch (const std::exception& error) {
            why = std::string("does not parse (") + error.what() + ")";
        }
    }
    keepAside(path, why);
}

void GameOptions::keepAside(const std::string& path, const std::string& why)
{
    // Mended: unread options kept aside
    // What the player had goes beside the file before a save can replace
    // it; one that cannot be moved there is never written in this run.
    const std::string kept = path + ".bad";
    const std::string from = host::resolvePath(path);
    if (std::rename(from.c_str(), (from + ".bad").c_str()) == 0) {
        host::tellOnStderr(path + ": " + why + "; kept as " + kept);
        return;
    }
    m_keepFile = true;
    const std::string moveFault = std::strerror(errno);
    host::tellOnStderr(path + ": " + why + " and cannot be kept as " + kept + " (" + moveFault
        + "); the options are not saved in this run");
}

std::string GameOptions::fileText() const
{
    // Quirk: options name loses tabs and line breaks
    // Only the five entities are written; a tab, CR or LF in the name goes
    // out as it is, and the reader drops it from the value.
    return std::string("<gameOptions> \n\t<options soundEnabled=\"") + flag(sound) + "\" musicEnabled=\""
        + flag(music) + "\" fullScreenEnabled=\"" + flag(fullScreen) + "\" toolTipsEnabled=\""
        + flag(toolTips) + "\" defaultScoreName=\"" + escaped(defaultScoreName) + "\" mouseSensitivity=\""
        + std::to_string(mouseSensitivity) + "\" />\n</gameOptions>";
}

void GameOptions::save(const std::string& path) const
{
    if (m_keepFile)
        return;
    // Mended: options replaced whole
    // Mended: failed saves said
    host::saveUserFile(path, fileText());
}

void GameOptions::bindToScreen(ScreenLayout& screen, const SoundManager* soundSystem) const
{
    const bool haveSound = soundSystem != nullptr;
    screen.showChild("soundErrorText", !haveSound);
    // Mended: sound choice kept without a sound device
    // Without sound the two boxes show off while the options keep the
    // user's choice, which the next save writes back.
    const struct {
        const char* name;
        bool checked;
    } boxes[] = {
        { "soundCheck", haveSound && sound },
        { "musicCheck", haveSound && music },
        { "fullScreenCheck", fullScreen },
        { "toolTipsCheck", toolTips },
        { "Mouse1", mouseSensitivity == 0 },
        { "Mouse2", mouseSensitivity == 1 },
        { "Mouse3", mouseSensitivity == 2 },
        { "Mouse4", mouseSensitivity == 3 },
    };
    // Quirk: a clicked option box has toggled itself
    // A click inverts its box before the action arrives; setting every box
    // here puts the radio boxes back to exactly one checked.
    // Mended: options screen children checked
    // A box that is missing or of another kind is skipped.
    for (const auto& b : boxes)
        if (CheckBox* checkBox = screen.find<CheckBox>(b.name))
            checkBox->setChecked(b.checked);
    if (haveSound)
        return;
    for (const char* name : { "soundCheck", "musicCheck" })
        if (CheckBox* checkBox = screen.find<CheckBox>(name))
            checkBox->setEnabled(false);
}
