/*
 * Text is laid out here and handed to drawImageRect, which derived classes supply, one glyph at a
 * time. The pen starts left of and above the origin as the alignments ask, then moves right by
 * metrics already multiplied by the state's scale.
 */
#include "engine/core/Canvas.h"

#include "engine/core/Font.h"
#include "engine/core/RenderEffect.h"

Canvas::Canvas()
    : m_states(1)
{
}

Canvas::~Canvas() = default;

void Canvas::drawText(const char* text)
{
    const Font* font = top().font.get();
    if (!font)
        return;
    const float sx = top().scale.x;
    const float sy = top().scale.y;
    const int xAlign = top().xAlign;
    const int yAlign = top().yAlign;

    // Centred text 80 wide at scale 2 starts at -(80 * 2 * 0.5) = -80.
    const float fx = xAlign == 1 ? 0.5f : xAlign == 2 ? 1.0f : 0.0f;
    float x = -(static_cast<float>(font->textWidth(text)) * sx * fx);
    const float fy = yAlign == 1 ? 0.5f : yAlign == 2 ? 1.0f : 0.0f;
    float y = -(static_cast<float>(font->height()) * sy * fy);
    if (yAlign == 0)
        y += static_cast<float>(font->baselineOffset()) * sy;
    else if (yAlign == 2)
        y -= static_cast<float>(font->baselineOffset()) * sy;

    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // A missing glyph advances by the space width, just as textWidth counts it, so the aligned
        // start matches what is drawn.
        if (!font->hasGlyph(c)) {
            x += static_cast<float>(font->spaceWidth()) * sx;
            continue;
        }
        x += static_cast<float>(font->glyphOffset(c)) * sx;
        // A cell cut at the image's left or top edge is drawn where its
        // remaining part lies; a cell wholly outside draws nothing.
        const IntRect& part = font->glyphDrawRect(c);
        if (!part.isEmpty())
            drawImageRect(font->image(), part, x + static_cast<float>(font->glyphDrawShiftX(c)) * sx,
                y + static_cast<float>(font->glyphDrawShiftY(c)) * sy);
        x += static_cast<float>(font->glyphAdvance(c)) * sx;
    }
}

void Canvas::drawChar(char c)
{
    // A NUL character makes an empty text and draws nothing.
    const char text[2] = { c, '\0' };
    drawText(text);
}

void Canvas::setFont(Font* font) { top().font = font; }

void Canvas::setEffect(RenderEffect* effect) { top().effect = effect; }
