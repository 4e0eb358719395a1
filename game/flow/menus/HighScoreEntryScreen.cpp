#include "game/flow/menus/HighScoreEntryScreen.h"

#include "engine/ui/TextLabel.h"
#include "host/VirtualKeys.h"

namespace {

bool isCharacterKey(int key) { return key >= host::keys::space && key <= host::keys::f24; }

} // namespace

void HighScoreEntryScreen::setup(const std::string& name, std::uint32_t score)
{
    m_name = name;
    // Mended: high-score children checked
    if (auto* text = find<TextLabel>("scoreText"))
        text->setPaddedNumber(score, 0);
    showName();
}

bool HighScoreEntryScreen::keyDown(int key)
{
    if (isCharacterKey(key)) {
        // Quirk: every key code is its character
        // Letters come in upper case and the numpad, arrow and other keys
        // as the characters of their codes: numpad 0 is '`'.
        if (m_name.size() < maxNameLength)
            m_name += char(key);
        showName();
        return true;
    }
    if (key == host::keys::backspace) {
        if (!m_name.empty())
            m_name.pop_back();
        showName();
        return true;
    }
    if (key == host::keys::enter) {
        ScreenLayout::buttonClicked("highScoreEntryDone");
        return true;
    }
    return false;
}

bool HighScoreEntryScreen::keyUp(int key) { return isCharacterKey(key); }

void HighScoreEntryScreen::showName() const
{
    // Mended: high-score children checked
    if (auto* text = find<TextLabel>("nameText"))
        text->setText(m_name);
}
