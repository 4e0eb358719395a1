/*
 * Draws a tinted rectangle whose opacity follows a small state machine. fadeOut and fadeIn load
 * the countdown, set the starting opacity and ask for updates; update then moves the opacity until
 * it reaches its end and switches to Hidden or Shown. The update after that settles the final
 * state and clears NeedsUpdate, so a finished fade costs one more step.
 */
#include "engine/ui/FadeOverlay.h"

#include "engine/core/Canvas.h"

#include <algorithm>

FadeOverlay::FadeOverlay()
{
    setOpacity(1.0f);
    setPosition(0.0f, 0.0f);
    setOwnFlags(Drawable);
}

FadeOverlay::~FadeOverlay() = default;

void FadeOverlay::setRect(float left, float top, float right, float bottom)
{
    m_rect.set(left, top, right, bottom);
}

void FadeOverlay::setFadeTimes(float fadeOutSeconds, float fadeInSeconds)
{
    m_fadeOutTime = fadeOutSeconds;
    // Times of 2 and -1 make both fades last 2 seconds.
    m_fadeInTime = fadeInSeconds < 0.0f ? fadeOutSeconds : fadeInSeconds;
}

void FadeOverlay::fadeOut()
{
    m_timeLeft = m_fadeOutTime;
    m_state = FadingOut;
    // A completed fade-out left the overlay invisible, and draw would skip it.
    setVisible(true);
    setOpacity(1.0f);
    setOwnFlags(NeedsUpdate);
}

void FadeOverlay::fadeIn()
{
    m_timeLeft = m_fadeInTime;
    m_state = FadingIn;
    setVisible(true);
    setOpacity(0.0f);
    setOwnFlags(NeedsUpdate);
}

void FadeOverlay::draw(Canvas& canvas)
{
    if (!isVisible() || getOpacity() == 0.0f)
        return;
    canvas.setTint(m_color.x, m_color.y, m_color.z);
    canvas.fillRect(m_rect.width(), m_rect.height());
}

void FadeOverlay::update(UpdateContext& context)
{
    switch (m_state) {
    case Hidden:
        setOpacity(0.0f);
        setVisible(false);
        clearOwnFlags(NeedsUpdate);
        break;
    case Shown:
        setOpacity(1.0f);
        clearOwnFlags(NeedsUpdate);
        break;
    case FadingOut:
        // Stopping at 0 makes the opacity land exactly on its end value, which the state change
        // below tests. With a fade time of 2 and a step of 0.5, 1.5 seconds remain and the opacity
        // is 0.75.
        m_timeLeft = std::max(m_timeLeft - context.dt, 0.0f);
        // Mended: zero fade ends at once
        // A fade of no time is over at once (0 / 0 would never end it).
        setOpacity(m_fadeOutTime == 0.0f ? 0.0f : m_timeLeft / m_fadeOutTime);
        if (getOpacity() <= 0.0f)
            m_state = Hidden;
        break;
    case FadingIn:
        m_timeLeft = std::max(m_timeLeft - context.dt, 0.0f);
        setOpacity(m_fadeInTime == 0.0f ? 1.0f : 1.0f - m_timeLeft / m_fadeInTime);
        if (getOpacity() >= 1.0f)
            m_state = Shown;
        break;
    }
    SceneObject::update(context);
}

void FadeOverlay::computeBounds()
{
    setBounds(m_rect);
    recomputeAggregateFlags(BoundsDirty);
}
