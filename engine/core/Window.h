// The root of the scene. The platform window feeds it mouse events in client
// pixels and key codes; it finds the object under the cursor, tracks the
// hovered one (enter and leave), hands it the event, and offers keys to its
// key-listener stack. Its signals report activation, the close request and
// the window commands.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/KeyListener.h"
#include "engine/core/Signal.h"
#include "engine/core/Vec2.h"

#include <vector>

class Window : public Group {
public:
    Window();
    ~Window() override;

    void onMouseMove(const Float2& point);
    void onLeftButtonDown(const Float2& point);
    void onLeftButtonUp(const Float2& point);
    void onRightButtonDown(const Float2& point);
    void onRightButtonUp(const Float2& point);
    // A key went down (the platform window drops auto-repeats) or up.
    void onKeyDown(int key);
    void onKeyUp(int key);

    // A listener already on the stack stays where it is.
    void addKeyListener(KeyListener* listener);
    void removeKeyListener(KeyListener* listener);

    // Sends leave to the old hovered object and enter to the new one; an
    // old one that only the window still holds has left the scene and is
    // dropped without a leave.
    void setHovered(SceneObject* target, const Float2& point);
    SceneObject* getHovered() const { return m_hovered.get(); }

    // What a click at the point reaches in the scene under the root: the
    // topmost object there that takes the mouse, the point left in its
    // coordinates; none. Asks nothing of any object but where it lies, so
    // that the check of what a player can click asks it too.
    static SceneObject* clickTarget(SceneObject& root, Float2& point);

    // Client size in pixels, set by the platform window.
    void setSize(float width, float height) { m_size = Vec2 { width, height }; }
    const Vec2& getSize() const { return m_size; }
    int getWidth() const { return static_cast<int>(m_size.x); }
    const Float2& getLastMousePoint() const { return m_lastMousePoint; }

    Signal<bool> activate; // true when activated; false when deactivated or unfocused
    Signal<> close;
    Signal<> minimize;
    Signal<> maximize;
    Signal<> restore;

private:
    void mouseEvent(const Float2& point, void (SceneObject::*deliver)(const Float2&));
    void keyEvent(int key, bool down);

    engine::RefPtr<SceneObject> m_hovered;
    std::vector<engine::RefPtr<KeyListener>> m_keyListeners; // the last is on top
    Vec2 m_size { 0.0f, 0.0f };
    Float2 m_lastMousePoint { 0.0f, 0.0f };
};
