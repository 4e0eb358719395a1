// A flat coloured bar filled to a fraction of its length: the growth and
// special meters, the player's meters, the map's progress bar.
#pragma once

#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec3.h"

class MeterBar : public SceneObject {
public:
    MeterBar();
    ~MeterBar() override;

    // Only the rectangle's width and height count; the bar is empty until
    // the next setFraction.
    virtual void setRect(const Rect& rect);
    virtual void setColor(float r, float g, float b) { m_color.set(r, g, b); }
    // Not clamped: beyond 0 to 1 the bar is drawn shorter or longer.
    void setFraction(float fraction);
    float fraction() const { return m_fraction; }
    float filledWidth() const { return m_filledWidth; }

    // The filled part from the bar's origin; nothing while hidden.
    void draw(Canvas& canvas) override;
    // The bounds stay (0, 0, 0, 0).
    void computeBounds() override;

private:
    float m_fraction = 0.0f;
    Rect m_rect { 0.0f, 0.0f, 239.0f, 8.0f };
    float m_filledWidth = 0.0f;
    float m_height = 8.0f;
    Vec3 m_color { 0.9f, 0.9f, 0.1f };
};
