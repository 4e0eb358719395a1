/*
 * Keeps a text as lines and draws them as one aligned block. Each text setter replaces the text
 * and its lines together, then brings the bounds up to date; the alignment setters only mark the
 * bounds dirty. Bounds are measured in the label's own font but drawing uses the canvas's, so the
 * two match only while the canvas carries the label's font.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Font.h"

#include <algorithm>
#include <cstdio>

namespace {

// A comma before every group of three characters counted from the right;
// a leading minus sign stays outside the groups.
std::string withThousandsCommas(std::string text)
{
    // Without this offset "-123456" would become "-,123,456"; with it the loop stops at i = 4,
    // giving "-123,456".
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // An insertion shifts only what lies right of i, so the count from the left stays valid:
    // "1234567" gets commas at 4, then at 1.
    for (std::size_t i = text.size(); i > first + 3;) {
        i -= 3;
        text.insert(i, 1, ',');
    }
    return text;
}

std::string format(const char* pattern, auto... values)
{
    // Longer results would be cut at 63 characters; the number and clock patterns used here stay
    // well below that.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

} // namespace

TextLabel::TextLabel()
{
    setOwnFlags(Drawable);
    markBoundsDirty();
}

TextLabel::~TextLabel() = default;

void TextLabel::setText(const std::string& text)
{
    m_text = text;
    m_lines.clear();
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\\n", start)) != std::string::npos; start = at + 2)
        m_lines.push_back(text.substr(start, at - start));
    // The rest after the last separator is always added, so even an empty text has one line, and
    // its bounds keep one line height.
    m_lines.push_back(text.substr(start));
    textChanged();
}

void TextLabel::setNumber(int n) { setLine(withThousandsCommas(format("%d", n))); }

void TextLabel::setPaddedNumber(unsigned n, int widthCode)
{
    // The width is a minimum: code 1 turns 1234567 into "1,234,567" with no digit lost.
    const char* pattern = widthCode == 1 ? "%06u" : widthCode == 2 ? "%09u" : widthCode == 3 ? "%012u" : "%u";
    setLine(withThousandsCommas(format(pattern, n)));
}

void TextLabel::setTime(int seconds, bool forceHours)
{
    // 3725 seconds give h = 1, m = 62 % 60 = 2 and s = 5, shown as "1:02:05"; 45 seconds with
    // forced hours show "0:00:45".
    const int h = seconds / 3600;
    const int m = seconds / 60 % 60;
    const int s = seconds % 60;
    // Quirk: time pads leading minutes
    const char* padM = m < 10 ? "0" : "";
    const char* padS = s < 10 ? "0" : "";
    if (h > 0 || forceHours)
        setLine(format("%d:%s%d:%s%d", h, padM, m, padS, s));
    else if (m == 0)
        setLine(format("0:%s%d", padS, s));
    else
        setLine(format("%s%d:%s%d", padM, m, padS, s));
}

void TextLabel::setHAlign(int align)
{
    m_hAlign = align;
    markBoundsDirty();
}

void TextLabel::setVAlign(int align)
{
    m_vAlign = align;
    markBoundsDirty();
}

void TextLabel::setFont(const std::string& path) { SceneObject::setFont(Engine::instance()->getFont(path)); }

void TextLabel::setLine(const std::string& text)
{
    m_text = text;
    m_lines.assign(1, text);
    textChanged();
}

// Mended: text setters flag the bounds
void TextLabel::textChanged()
{
    computeBounds();
    markBoundsDirty();
}

void TextLabel::computeBounds()
{
    const Font* font = getFont();
    if (!font) {
        setBounds(Rect(0.0f, 0.0f, 0.0f, 0.0f));
        recomputeAggregateFlags(BoundsDirty);
        return;
    }
    int w = 0;
    for (const std::string& line : m_lines)
        w = std::max(w, font->textWidth(line.c_str()));
    const int h = static_cast<int>(m_lines.size()) * font->lineHeight();
    // A widest line of 51 pixels centred on x = 100 runs from 100 - 25 = 75 to 126.
    float left = getX();
    // Quirk: text halves in whole pixels
    if (m_hAlign == 1)
        left -= static_cast<float>(w / 2);
    else if (m_hAlign == 2)
        left -= static_cast<float>(w);
    float top = getY();
    if (m_vAlign == 1)
        top -= static_cast<float>(h / 2);
    else if (m_vAlign == 2)
        top -= static_cast<float>(h);
    setBounds(Rect(left, top, left + static_cast<float>(w), top + static_cast<float>(h)));
    recomputeAggregateFlags(BoundsDirty);
}

void TextLabel::draw(Canvas& canvas)
{
    const Font* font = canvas.font();
    if (m_text.empty() || !isVisible() || !font)
        return;
    canvas.setXAlign(m_hAlign);
    canvas.setYAlign(m_vAlign);
    const int lh = font->lineHeight();
    // The canvas aligns each single line, so the block moves up only for the lines beyond the
    // first: three lines of 20 pixels rise by 20 for middle and 40 for bottom, and a single line
    // does not move.
    const int n = static_cast<int>(m_lines.size());
    // Quirk: text halves in whole pixels
    if (m_vAlign == 1)
        canvas.translate(0.0f, -static_cast<float>((n * lh - lh) / 2));
    else if (m_vAlign == 2)
        canvas.translate(0.0f, -static_cast<float>(n * lh - lh));
    for (const std::string& line : m_lines) {
        canvas.drawText(line.c_str());
        drawDecoration(canvas, line, lh);
        // The moves add up, so each line and its decoration start one line height below the
        // previous one.
        canvas.translate(0.0f, static_cast<float>(lh));
    }
}

void TextLabel::drawDecoration(Canvas& canvas, const std::string& line, int lh)
{
    const bool strike = (m_style & StrikeThrough) != 0;
    if (!strike && !(m_style & Underline))
        return;
    const int w = canvas.font()->textWidth(line.c_str());
    float x0 = 0.0f;
    int y0 = 0;
    if (strike) {
        // Quirk: text halves in whole pixels
        x0 = m_hAlign == 1 ? static_cast<float>(-w) * 0.5f : m_hAlign == 2 ? static_cast<float>(-w) : 0.0f;
        // Measured from the aligned origin of the line, this is its middle: for a height of 20, 10
        // down when top-aligned, 0 when centred, 10 up when bottom-aligned.
        y0 = m_vAlign == 0 ? lh / 2 : m_vAlign == 1 ? 0 : -(lh / 2);
    } else {
        // The underline sits at the line's lower edge. Its centred start is halved as an integer,
        // so a width of 51 starts at -25, where the strike-through starts at -25.5.
        x0 = static_cast<float>(m_hAlign == 1 ? -(w / 2) : m_hAlign == 2 ? -w : 0);
        y0 = m_vAlign == 0 ? lh : m_vAlign == 1 ? lh / 2 : 0;
    }
    const float y = static_cast<float>(y0);
    canvas.drawLine(Float2(x0, y), Float2(x0 + static_cast<float>(w), y));
}
