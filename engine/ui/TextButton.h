// A button that shows a text whose font and add colour change with its
// state: up, over (pointer on it) and active (pressed).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Button.h"

#include <string>

class Font;
class TextLabel;

class TextButton : public Button {
public:
    TextButton();
    ~TextButton() override;

    // Passed to the label.
    virtual void setText(const std::string& text);
    // 0 left, 1 centre, 2 right of the button's position.
    virtual void setXAlign(int align);
    // 0 top, 1 middle, 2 bottom.
    virtual void setYAlign(int align);
    // 0 none, 1 underline, 2 strike-through.
    virtual void setTextStyle(int style);
    virtual std::string getText() const;
    // False when the font or the over font is empty (the active font may
    // be, and then a press keeps the font shown). Otherwise loads the three
    // fonts through the engine's cache (one that does not load throws),
    // makes the label in the up font and sets all three add colours to
    // black.
    virtual bool init(const std::string& font, const std::string& overFont, const std::string& activeFont);
    // Stored; the label shows them from the pointer's next entering or
    // leaving on.
    virtual void setAddColors(const Vec3& up, const Vec3& over, const Vec3& active);

    // The active font after the press; the add colour stays.
    void onLeftDown() override;
    // The active font and colour while still pressed, else the over ones.
    void onMouseEnter() override;
    void onMouseLeave() override;

    TextLabel* label() const { return m_label; }

private:
    void showFont(Font* font);
    void showStyle(Font* font, const Vec3& addColor);

    engine::RefPtr<Font> m_font;
    engine::RefPtr<Font> m_overFont;
    engine::RefPtr<Font> m_activeFont; // none for an empty active font
    TextLabel* m_label = nullptr; // a child, held by the group
    Vec3 m_upColor { 1.0f, 1.0f, 1.0f };
    Vec3 m_overColor { 1.0f, 1.0f, 1.0f };
    Vec3 m_activeColor { 1.0f, 1.0f, 1.0f };
};
