// The collision box of a fish: one rectangle, held as an object so that it can
// be replaced.
#pragma once

#include "engine/core/Rect.h"

class Canvas;

class CollisionRect {
public:
    CollisionRect() { m_rect.clear(); }
    virtual ~CollisionRect() = default;

    virtual void setFromRect(const Rect& rect) { m_rect = rect; }
    virtual void set(float left, float top, float right, float bottom)
    {
        m_rect.set(left, top, right, bottom);
    }
    virtual void offset(float dx, float dy) { m_rect.offset(dx, dy); }
    // About the origin: scale a local rectangle before offsetting it.
    virtual void scale(float sx, float sy) { m_rect.scale(sx, sy); }
    virtual bool intersectsRect(const Rect& rect) const { return m_rect.intersects(rect); }
    virtual bool intersects(const CollisionRect& other) const { return intersectsRect(other.getRect()); }
    // A debugging view: the rectangle filled in (r, g, b) at opacity 0.4, unscaled.
    virtual void debugDraw(Canvas& canvas, float r, float g, float b) const;
    virtual const Rect& getRect() const { return m_rect; }

private:
    Rect m_rect;
};
