// The scene leaf that shows text in a bitmap font: screen texts, the score,
// timer and counters, result tables, tool-tips. It keeps its text as lines,
// aligns the block about its position, can underline or strike through, and
// formats numbers with thousands separators and times as clock texts.
#pragma once

#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

class TextLabel : public SceneObject {
public:
    // Decoration bits; strike-through wins when both are set.
    enum Style : int { Underline = 1, StrikeThrough = 2 };

    TextLabel();
    ~TextLabel() override;

    // The text is split into lines at every backslash followed by n (the
    // two characters, not a newline character), empty pieces included.
    void setText(const std::string& text);
    // "%d" with a comma before every group of three digits from the right:
    // 1234567 shows "1,234,567".
    void setNumber(int n);
    // Zero-padded to 6, 9 or 12 digits for width codes 1, 2 and 3 (any
    // other code pads nothing), then grouped as setNumber does, leading
    // zeros included: "000,123".
    void setPaddedNumber(unsigned n, int widthCode);
    // "1:02:05" with hours (or when forced), "02:05" with minutes, "0:45"
    // with seconds only.
    void setTime(int seconds, bool forceHours);
    // 0 left, 1 centre, 2 right of every line about the label's x.
    void setHAlign(int align);
    // 0 top, 1 middle, 2 bottom of the whole block about the label's y.
    void setVAlign(int align);
    void setStyle(int style) { m_style = style; }
    // The font the engine's font cache holds for the path.
    void setFont(const std::string& path);
    using SceneObject::setFont;

    const std::string& getText() const { return m_text; }
    const std::vector<std::string>& getLines() const { return m_lines; }
    int getHAlign() const { return m_hAlign; }
    int getVAlign() const { return m_vAlign; }
    int getStyle() const { return m_style; }

    // Line by line in the canvas's font, lines a line height apart whatever
    // the scale; nothing when the text is empty or the label is invisible.
    void draw(Canvas& canvas) override;
    // The aligned block of the widest line by the lines' total height, at
    // the label's position and unscaled; (0, 0, 0, 0) without a font.
    void computeBounds() override;

private:
    // The text as one line, for the number and time setters.
    void setLine(const std::string& text);
    // Bounds now, and again at the next bounds pass along the tree.
    void textChanged();
    void drawDecoration(Canvas& canvas, const std::string& line, int lineHeight);

    std::string m_text;
    std::vector<std::string> m_lines;
    int m_hAlign = 0;
    int m_vAlign = 0;
    int m_style = 0;
};
