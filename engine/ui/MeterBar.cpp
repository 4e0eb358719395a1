/*
 * Draws a plain tinted rectangle whose filled width is worked out when the fraction is set, not
 * when it is drawn.
 */
#include "engine/ui/MeterBar.h"

#include "engine/core/Canvas.h"

MeterBar::MeterBar() { setOwnFlags(Drawable); }

MeterBar::~MeterBar() = default;

void MeterBar::setRect(const Rect& rect)
{
    m_rect = rect;
    m_height = rect.height();
    m_filledWidth = 0.0f;
}

void MeterBar::setFraction(float fraction)
{
    m_fraction = fraction;
    // At the default width of 239, a fraction of 0.5 fills 119.5.
    m_filledWidth = m_rect.width() * fraction;
}

void MeterBar::draw(Canvas& canvas)
{
    // Mended: hidden meter draws nothing
    if (!isVisible())
        return;
    canvas.setTint(m_color.x, m_color.y, m_color.z);
    canvas.fillRect(m_filledWidth, m_height);
    // White again, so that later drawing is not tinted.
    canvas.setTint(1.0f, 1.0f, 1.0f);
}

void MeterBar::computeBounds() { recomputeAggregateFlags(BoundsDirty); }
