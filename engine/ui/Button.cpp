/*
 * Runs two separate effects on a button: a scale that moves between an up and an over size, and an
 * opacity pulse. The mouse handlers set states and timers, play sounds and tell the listeners;
 * update then turns the time left into the scale and opacity of the frame. The up and over scales
 * are factors on the base scale. The button owns its two sound handles and releases them when they
 * are replaced or when it is destroyed.
 */
#include "engine/ui/Button.h"

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/ButtonListener.h"

#include <algorithm>

namespace {

// A handle on the sound file loaded under its own path, or none.
SoundHandle* makeSound(const std::string& file)
{
    // Without a sound system or a file name the handle stays null, which is why each play is
    // guarded.
    SoundManager* sounds = Engine::soundSystem();
    if (!sounds || file.empty())
        return nullptr;
    sounds->loadSound(file, file);
    return sounds->createHandle(file, true, 0);
}

void releaseSound(SoundHandle*& handle)
{
    if (handle)
        handle->release();
    // The handle is taken by reference so that the member itself is cleared and cannot be released
    // twice.
    handle = nullptr;
}

} // namespace

Button::Button() = default;

// Mended: button frees its sounds
Button::~Button()
{
    releaseSound(m_overSound);
    releaseSound(m_activeSound);
}

void Button::setBaseScale(const Vec2& base)
{
    m_baseScale = base;
    // Applied at once, because update leaves the scale alone while the up and over scales are
    // equal.
    setScale(base.x, base.y);
}

void Button::setUpScale(const Vec2& scale)
{
    m_upScale = scale;
    m_animated = m_upScale.x != m_overScale.x || m_upScale.y != m_overScale.y;
}

void Button::setOverScale(const Vec2& scale)
{
    m_overScale = scale;
    m_animated = m_upScale.x != m_overScale.x || m_upScale.y != m_overScale.y;
}

void Button::addAction(ButtonListener* listener, const std::string& action)
{
    m_actions.push_back(Action { listener, action });
}

void Button::setSounds(const std::string& overFile, const std::string& activeFile)
{
    releaseSound(m_overSound);
    releaseSound(m_activeSound);
    m_overSound = makeSound(overFile);
    m_activeSound = makeSound(activeFile);
}

void Button::setPulseTime(float period)
{
    // Setting the same period again must not restart a pulse that is under way.
    if (period == m_pulsePeriod)
        return;
    m_pulseTimeLeft = period;
    m_pulsePeriod = period;
    m_pulseFalling = true;
    // A period of zero keeps the pulse off, here and in onMouseLeave, so update never divides by
    // it.
    m_pulsing = period > 0.0f;
}

void Button::notifyActions(Notification kind)
{
    // By index: a listener may add actions while it is told.
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const Action& action = m_actions[i];
        switch (kind) {
        case Over:
            action.listener->buttonOver(action.text);
            break;
        case Clicked:
            action.listener->buttonClicked(action.text);
            break;
        case Out:
            action.listener->buttonOut(action.text);
            break;
        }
    }
}

void Button::startScaleChange(ScaleState state)
{
    m_scaleState = state;
    // A change that interrupts another starts from the size reached. With a scale time of 0.2 and
    // 0.05 left of growing, the button is three quarters grown; shrinking then gets 0.15, which is
    // three quarters again. After a finished change the full time is used.
    m_scaleTimeLeft = m_scaleTimeLeft <= 0.0f ? m_scaleTime : m_scaleTime - m_scaleTimeLeft;
}

void Button::onMouseEnter()
{
    startScaleChange(Growing);
    notifyActions(Over);
    if (m_overSound)
        m_overSound->play();
    // Quirk: animated button owns its scale
    m_pulsing = false;
    // The pulse may have stopped at any opacity, so full opacity is restored; the pulse restarted
    // on leave falls from there.
    setOpacity(1.0f);
}

void Button::onMouseLeave()
{
    startScaleChange(Shrinking);
    notifyActions(Out);
    if (m_pulsePeriod != 0.0f) {
        m_pulseTimeLeft = m_pulsePeriod;
        m_pulseFalling = true;
        m_pulsing = true;
    }
}

void Button::onLeftDown()
{
    // Quirk: press outlasts a release elsewhere
    m_pressed = true;
    if (m_activeSound)
        m_activeSound->play();
    notifyActions(Clicked);
}

void Button::applyScale(const Vec2& scale) { setScale(scale.x * m_baseScale.x, scale.y * m_baseScale.y); }

// Linear in each axis: b of 0 is the up scale, 1 the over scale; from 1.0 to 1.2, b of 0.5 gives
// 1.1.
Vec2 Button::scaleBetween(float b) const
{
    return Vec2(
        m_upScale.x + b * (m_overScale.x - m_upScale.x), m_upScale.y + b * (m_overScale.y - m_upScale.y));
}

void Button::update(UpdateContext& context)
{
    // Quirk: animated button owns its scale
    if (m_animated) {
        // Clamped at zero so that b ends at exactly 1 when growing or 0 when shrinking, which
        // moves the state on to AtOver or AtUp.
        if (m_scaleState == Growing || m_scaleState == Shrinking)
            m_scaleTimeLeft = std::max(m_scaleTimeLeft - context.dt, 0.0f);
        // Mended: zero scale time changes at once
        // Without a positive scale time the change is immediate.
        const bool timed = m_scaleTime > 0.0f;
        switch (m_scaleState) {
        case AtOver:
            applyScale(m_overScale);
            break;
        case Growing: {
            const float b = timed ? 1.0f - m_scaleTimeLeft / m_scaleTime : 1.0f;
            if (b >= 1.0f)
                m_scaleState = AtOver;
            applyScale(timed ? scaleBetween(b) : m_overScale);
            break;
        }
        case Shrinking: {
            const float b = timed ? m_scaleTimeLeft / m_scaleTime : 0.0f;
            if (b <= 0.0f)
                m_scaleState = AtUp;
            applyScale(timed ? scaleBetween(b) : m_upScale);
            break;
        }
        default:
            applyScale(m_upScale);
            break;
        }
    }

    if (m_pulsing) {
        m_pulseTimeLeft = std::max(m_pulseTimeLeft - context.dt, 0.0f);
        const float a = m_pulseTimeLeft / m_pulsePeriod;
        // Each period covers one direction: with a period of 2 the opacity falls from 1 to 0 in
        // two seconds and rises back in the next two.
        setOpacity(m_pulseFalling ? a : 1.0f - a);
        // The exact comparison works because the time left was clamped to zero above. The
        // direction flips after the opacity is set, so the next phase begins at the value this one
        // ended on.
        if (m_pulseTimeLeft == 0.0f) {
            m_pulseTimeLeft = m_pulsePeriod;
            m_pulseFalling = !m_pulseFalling;
        }
    }

    // Runs last, once this frame's scale and opacity are set.
    Group::update(context);
}
