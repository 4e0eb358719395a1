/*
 * Counts a timer down in update and flips the image's visibility whenever it drops below zero.
 */
#include "engine/ui/BlinkImage.h"

BlinkImage::BlinkImage(Surface* image)
    : ImageSprite(image)
{
    setOwnFlags(Drawable | NeedsUpdate);
}

void BlinkImage::startBlinking()
{
    setVisible(true);
    m_blinking = true;
    m_timer = m_period;
}

void BlinkImage::stopBlinking()
{
    setVisible(false);
    m_timer = -1.0f;
    m_blinking = false;
}

void BlinkImage::update(UpdateContext& context)
{
    if (!m_blinking)
        return;
    m_timer -= context.dt;
    if (m_timer < 0.0f) {
        setVisible(!isVisible());
        // Restarts from the full period, dropping any overshoot, so a long frame toggles once.
        m_timer = m_period;
    }
}
