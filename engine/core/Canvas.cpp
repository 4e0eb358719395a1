#include "engine/core/Canvas.h"

#include "engine/core/Font.h"
#include "engine/core/RenderEffect.h"

Canvas::Canvas()
    : m_states(1)
{
}

Canvas::~Canvas() = default;

void Canvas::drawText(const char*) { }

void Canvas::drawChar(char c)
{
    const char text[2] = { c, '\0' };
    drawText(text);
}

void Canvas::setFont(Font* font) { top().font = font; }

void Canvas::setEffect(RenderEffect* effect) { top().effect = effect; }
