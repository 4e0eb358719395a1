/*
 * Passes mouse events on to four optional callbacks, each kept with its user pointer. Moves store
 * the point that every callback is given, and presses and releases keep the flag that decides
 * between dragging and moving. A slot without a callback is skipped.
 */
#include "engine/ui/MouseCatcher.h"

MouseCatcher::MouseCatcher(float width, float height)
{
    setOwnFlags(TakesMouse);
    // Mended: catcher keeps its bounds
    // The content rectangle keeps the bounds pass from shrinking the bounds
    // to the group's origin.
    setContentRect(0.0f, 0.0f, width, height);
    setBounds(Rect(0.0f, 0.0f, width, height));
}

void MouseCatcher::setPressCallback(Callback callback, void* user) { m_press = { callback, user }; }
void MouseCatcher::setReleaseCallback(Callback callback, void* user) { m_release = { callback, user }; }
void MouseCatcher::setDragCallback(Callback callback, void* user) { m_drag = { callback, user }; }
void MouseCatcher::setMoveCallback(Callback callback, void* user) { m_move = { callback, user }; }

void MouseCatcher::call(const Slot& slot, int button) const
{
    // Quirk: catcher reports the last move
    if (slot.callback)
        slot.callback(static_cast<int>(m_lastPoint.x), static_cast<int>(m_lastPoint.y), button, slot.user);
}

void MouseCatcher::pressButton(int button)
{
    // The callback runs before the flag changes, here and in the release, so it still sees the
    // earlier state.
    call(m_press, button);
    m_pressed = true;
}

void MouseCatcher::releaseButton(int button)
{
    call(m_release, button);
    m_pressed = false;
}

void MouseCatcher::onLeftDown() { pressButton(0); }
void MouseCatcher::onLeftUp() { releaseButton(0); }
void MouseCatcher::onRightDown() { pressButton(1); }
void MouseCatcher::onRightUp() { releaseButton(1); }

void MouseCatcher::mouseMove(const Float2& point)
{
    // Stored before the call, which reads the point from here: (12.7, 5.2) is reported as 12, 5.
    m_lastPoint = point;
    if (m_pressed && m_drag.callback)
        call(m_drag, 0);
    else
        call(m_move, 0);
}

void MouseCatcher::onMouseLeave()
{
    // Without a press there is nothing to end, so merely passing over the catcher reports no
    // release.
    if (m_pressed)
        releaseButton(0);
}
