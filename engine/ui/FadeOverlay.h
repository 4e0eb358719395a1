// A coloured rectangle that fades from opaque to clear or back: the white
// cover over the first intro image. Once faded out it stays in its group,
// hidden and no longer updated.
#pragma once

#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec3.h"

class FadeOverlay : public SceneObject {
public:
    enum State { Hidden = 0, Shown = 1, FadingOut = 2, FadingIn = 3 };

    // Shown, opaque white, of size 0 until setRect.
    FadeOverlay();
    ~FadeOverlay() override;

    // The size drawn, and the bounds.
    virtual void setRect(float left, float top, float right, float bottom);
    // A negative fade-in time takes the fade-out time.
    virtual void setFadeTimes(float fadeOutSeconds, float fadeInSeconds);
    virtual void setColor(float r, float g, float b) { m_color.set(r, g, b); }
    // From opaque to clear; a fade time of 0 finishes at the next update.
    virtual void fadeOut();
    // From clear to opaque.
    virtual void fadeIn();
    // True while no fade runs.
    virtual bool isFadeDone() const { return m_state == Hidden || m_state == Shown; }
    int state() const { return m_state; }

    void draw(Canvas& canvas) override;
    // One step of the fade, then the scene object's update.
    void update(UpdateContext& context) override;
    void computeBounds() override;

private:
    Rect m_rect { 0.0f, 0.0f, 0.0f, 0.0f };
    Vec3 m_color { 1.0f, 1.0f, 1.0f };
    float m_fadeOutTime = 0.0f;
    float m_fadeInTime = 0.0f;
    float m_timeLeft = 0.0f;
    int m_state = Shown;
};
