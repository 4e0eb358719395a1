#include "engine/core/Window.h"

#include <algorithm>

Window::Window()
{
    // The root never tests its own bounds and is never picked itself.
    setEnabled(false);
    setName("Window");
}

Window::~Window()
{
    m_hovered = nullptr;
    m_keyListeners.clear();
}

void Window::onMouseMove(const Float2& point) { mouseEvent(point, &SceneObject::mouseMove); }

void Window::onLeftButtonDown(const Float2& point) { mouseEvent(point, &SceneObject::leftDown); }

void Window::onLeftButtonUp(const Float2& point) { mouseEvent(point, &SceneObject::leftUp); }

void Window::onRightButtonDown(const Float2& point) { mouseEvent(point, &SceneObject::rightDown); }

void Window::onRightButtonUp(const Float2& point) { mouseEvent(point, &SceneObject::rightUp); }

void Window::mouseEvent(const Float2& point, void (SceneObject::*deliver)(const Float2&))
{
    m_lastMousePoint = point;
    Float2 p = point;
    // Mended: mouse target held across leave
    // Held across the leave sent to the old hovered object, which may
    // change the scene.
    // Quirk: release goes under the cursor
    engine::RefPtr<SceneObject> target = clickTarget(*this, p);
    setHovered(target.get(), p);
    if (target)
        (target.get()->*deliver)(p);
}

SceneObject* Window::clickTarget(SceneObject& root, Float2& point)
{
    SceneObject* target = root.pick(TakesMouse, point);
    return target && target->hasAggregateFlag(TakesMouse) ? target : nullptr;
}

void Window::setHovered(SceneObject* target, const Float2& point)
{
    // Quirk: departed hover gets no leave
    if (m_hovered && m_hovered->getRefCount() == 1)
        m_hovered = nullptr;
    if (target == m_hovered.get())
        return;
    if (m_hovered)
        m_hovered->mouseLeave(point);
    m_hovered = target;
    if (target)
        target->mouseEnter(point);
}

void Window::onKeyDown(int key) { keyEvent(key, true); }

void Window::onKeyUp(int key) { keyEvent(key, false); }

void Window::keyEvent(int key, bool down)
{
    // Mended: key dispatch survives changes
    // From the top down, by index, holding the listener across its call: a
    // listener may add or remove listeners (itself included) while it runs.
    std::size_t i = m_keyListeners.size();
    while (i > 0) {
        --i;
        engine::RefPtr<KeyListener> listener = m_keyListeners[i];
        if (down ? listener->keyDown(key) : listener->keyUp(key))
            return;
        auto at = std::find_if(m_keyListeners.begin(), m_keyListeners.end(),
            [&](const engine::RefPtr<KeyListener>& l) { return l.get() == listener.get(); });
        // Go on below the listener's place now; when it is gone, below the
        // place it had.
        if (at != m_keyListeners.end())
            i = static_cast<std::size_t>(at - m_keyListeners.begin());
        else
            i = std::min(i, m_keyListeners.size());
    }
}

void Window::addKeyListener(KeyListener* listener)
{
    for (const engine::RefPtr<KeyListener>& l : m_keyListeners)
        if (l.get() == listener)
            return;
    m_keyListeners.emplace_back(listener);
}

void Window::removeKeyListener(KeyListener* listener)
{
    auto at = std::find_if(m_keyListeners.begin(), m_keyListeners.end(),
        [&](const engine::RefPtr<KeyListener>& l) { return l.get() == listener; });
    if (at != m_keyListeners.end())
        m_keyListeners.erase(at);
}
