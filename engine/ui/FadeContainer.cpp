/*
 * Fades a whole group by writing its opacity from a countdown. A call to fade records direction,
 * target and duration, and update then counts the time down and derives the opacity from the share
 * elapsed. The NeedsUpdate flag is raised for a fade and cleared when its countdown ends.
 */
#include "engine/ui/FadeContainer.h"

FadeContainer::FadeContainer()
{
    setOwnFlags(NeedsUpdate);
    setName("FadeContainer");
}

FadeContainer::~FadeContainer() = default;

void FadeContainer::fade(bool in, float seconds, float alpha, bool removeWhenDone)
{
    if (in == m_fadingIn && m_timeLeft > 0.0f)
        return;
    const float opacity = getOpacity();
    if (in) {
        if (opacity == alpha && isVisible() && m_timeLeft == 0.0f)
            return;
        // An earlier fade-out may have hidden the container.
        setVisible(true);
        m_removeWhenDone = false;
    } else {
        if (opacity == 1.0f - alpha && !isVisible() && m_timeLeft == 0.0f)
            return;
        m_removeWhenDone = removeWhenDone;
    }
    m_targetAlpha = alpha;
    setOwnFlags(NeedsUpdate);
    m_duration = seconds;
    m_fadingIn = in;
    // Quirk: zero and reversed fades
    m_timeLeft = seconds;
    if (seconds == 0.0f) {
        if (in) {
            setOpacity(alpha);
        } else {
            setVisible(false);
            setOpacity(1.0f - alpha);
        }
    }
}

void FadeContainer::setFadeCallback(FadeCallback callback, void* argument)
{
    m_callback = callback;
    m_callbackArgument = argument;
}

void FadeContainer::clearFadeCallback() { setFadeCallback(nullptr, nullptr); }

void FadeContainer::update(UpdateContext& context)
{
    Group::update(context);
    // Also passes over fades of zero or negative time, which keeps the division by m_duration
    // below valid.
    if (m_timeLeft <= 0.0f || m_duration <= 0.0f)
        return;
    m_timeLeft -= context.dt;
    if (m_timeLeft <= 0.0f) {
        m_timeLeft = 0.0f;
        // Quirk: fade callback before the last value
        if (m_callback)
            m_callback(m_callbackArgument);
        clearOwnFlags(NeedsUpdate);
        // A partial fade-out, say to alpha 0.5, stays visible and is not removed, even with
        // removeWhenDone.
        if (!m_fadingIn && m_targetAlpha == 1.0f) {
            setVisible(false);
            if (m_removeWhenDone)
                setOwnFlags(RemoveMe);
        }
    }
    const float progress = 1.0f - m_timeLeft / m_duration;
    // With alpha 0.8, a quarter of the way through, a fade-in gives 0.2 and a fade-out 0.8.
    setOpacity(m_fadingIn ? progress * m_targetAlpha : 1.0f - progress * m_targetAlpha);
}
