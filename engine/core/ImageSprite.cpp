/*
 * Draws one held image and derives its bounds from the image's size and pivot; construction marks
 * the bounds dirty, so computeBounds has to run before they are right.
 */
#include "engine/core/ImageSprite.h"

#include "engine/core/Canvas.h"

#include <cmath>

ImageSprite::ImageSprite(Surface* image)
    : m_image(image)
{
    setOwnFlags(Drawable);
    markBoundsDirty();
}

ImageSprite::~ImageSprite() = default;

void ImageSprite::draw(Canvas& canvas)
{
    if (isVisible())
        canvas.drawImage(m_image.get());
}

void ImageSprite::computeBounds()
{
    const float w = static_cast<float>(m_image->getWidth());
    const float h = static_cast<float>(m_image->getHeight());
    const Pivot pivot = m_image->getPivot();
    const float px = static_cast<float>(pivot.x);
    const float py = static_cast<float>(pivot.y);
    Rect bounds(-px, -py, w - px, h - py);
    // Scaling works about the origin, so it comes before the move. Without the absolute value, a
    // scale of -2 would turn edges -10 and 30 into 20 and -60, an empty rectangle.
    bounds.scale(std::fabs(getScale().x), std::fabs(getScale().y));
    bounds.offset(getX(), getY());
    setBounds(bounds);
    recomputeAggregateFlags(BoundsDirty);
}
