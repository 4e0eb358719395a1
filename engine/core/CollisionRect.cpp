/*
 * Draws the box within a pushed state, so the caller's origin, tint, opacity and scale return
 * afterwards.
 */
#include "engine/core/CollisionRect.h"

#include "engine/core/Canvas.h"

void CollisionRect::debugDraw(Canvas& canvas, float r, float g, float b) const
{
    canvas.push();
    canvas.translate(m_rect.left, m_rect.top);
    canvas.setTint(r, g, b);
    canvas.setOpacity(0.4f);
    canvas.setScale(1.0f, 1.0f);
    canvas.fillRect(m_rect.width(), m_rect.height());
    canvas.pop();
}
