// An invisible group covering the whole stage that turns presses, releases,
// drags and moves into plain function callbacks for the stage code. Every
// callback gets the point of the last mouse move, not that of the button
// event itself.
#pragma once

#include "engine/core/Group.h"

class MouseCatcher : public Group {
public:
    // x and y in the catcher's coordinates, truncated; button 0 left, 1 right.
    using Callback = void (*)(int x, int y, int button, void* user);

    // Covers (0, 0) to (width, height) of its parent, wherever the bounds
    // pass finds it.
    MouseCatcher(float width, float height);

    virtual void setPressCallback(Callback callback, void* user);
    virtual void setReleaseCallback(Callback callback, void* user);
    virtual void setDragCallback(Callback callback, void* user);
    virtual void setMoveCallback(Callback callback, void* user);

    void onLeftDown() override;
    void onLeftUp() override;
    void onRightDown() override;
    void onRightUp() override;
    // The drag callback while a button is held and one is set, otherwise the
    // move callback; no signal.
    void mouseMove(const Float2& point) override;
    // Losing the cursor while pressed acts as a left release.
    void onMouseLeave() override;

private:
    struct Slot {
        Callback callback = nullptr;
        void* user = nullptr;
    };

    void call(const Slot& slot, int button) const;
    void pressButton(int button);
    void releaseButton(int button);

    // Mended: catcher point starts at origin
    Float2 m_lastPoint { 0.0f, 0.0f };
    Slot m_press;
    Slot m_release;
    Slot m_drag;
    Slot m_move;
    bool m_pressed = false;
};
