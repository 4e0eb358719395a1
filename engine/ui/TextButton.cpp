#include "engine/ui/TextButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Font.h"
#include "engine/ui/TextLabel.h"

TextButton::TextButton() = default;

TextButton::~TextButton() = default;

void TextButton::setText(const std::string& text)
{
    if (m_label)
        m_label->setText(text);
}

void TextButton::setXAlign(int align)
{
    if (m_label)
        m_label->setHAlign(align);
}

void TextButton::setYAlign(int align)
{
    if (m_label)
        m_label->setVAlign(align);
}

void TextButton::setTextStyle(int style)
{
    if (m_label)
        m_label->setStyle(style);
}

std::string TextButton::getText() const { return m_label ? m_label->getText() : std::string(); }

bool TextButton::init(const std::string& font, const std::string& overFont, const std::string& activeFont)
{
    if (font.empty() || overFont.empty())
        return false;
    // Mended: every state's font loads with the button
    // The over and active fonts loaded as the pointer first reached the
    // button, and one that did not load ended the game there; now each
    // loads here, before the button is made, and its fault stops the
    // button's reading instead.
    Engine& engine = *Engine::instance();
    m_font = engine.getFont(font);
    m_overFont = engine.getFont(overFont);
    m_activeFont = activeFont.empty() ? nullptr : engine.getFont(activeFont);
    m_label = new TextLabel;
    addChild(m_label);
    m_label->setFont(m_font.get());
    setOwnFlags(TakesMouse | NeedsUpdate);
    computeBounds();
    setName("TextButton");
    const Vec3 black(0.0f, 0.0f, 0.0f);
    setAddColors(black, black, black);
    return true;
}

void TextButton::setAddColors(const Vec3& up, const Vec3& over, const Vec3& active)
{
    m_upColor = up;
    m_overColor = over;
    m_activeColor = active;
}

void TextButton::showFont(Font* font)
{
    // Mended: empty active font keeps the font
    // No font file names nothing to read: an empty active font keeps the
    // font shown.
    if (font)
        m_label->setFont(font);
}

void TextButton::showStyle(Font* font, const Vec3& addColor)
{
    showFont(font);
    m_label->setAddColor(addColor);
}

void TextButton::onLeftDown()
{
    Button::onLeftDown();
    // Quirk: text button colours wait
    if (m_label)
        showFont(m_activeFont.get());
}

void TextButton::onMouseEnter()
{
    if (m_label) {
        if (isPressed())
            showStyle(m_activeFont.get(), m_activeColor);
        else
            showStyle(m_overFont.get(), m_overColor);
    }
    Button::onMouseEnter();
}

void TextButton::onMouseLeave()
{
    if (m_label)
        showStyle(m_font.get(), m_upColor);
    Button::onMouseLeave();
}
