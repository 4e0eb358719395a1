// A float rectangle in screen pixels, y growing downward. It is half-open: a
// point is inside when left <= x < right and top <= y < bottom.
#pragma once

#include <algorithm>
#include <utility>

struct Rect {
    float left, top, right, bottom;

    Rect() = default; // leaves the edges unset; clear() zeroes them
    Rect(float l, float t, float r, float b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    void set(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void assign(const Rect& other) { *this = other; }
    void clear() { set(0.0f, 0.0f, 0.0f, 0.0f); }

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool isEmpty() const { return !(left < right && top < bottom); }

    void offset(float dx, float dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Scales about the origin, not about the centre.
    void scale(float sx, float sy)
    {
        left *= sx;
        right *= sx;
        top *= sy;
        bottom *= sy;
    }

    bool containsPoint(float x, float y) const { return left <= x && x < right && top <= y && y < bottom; }
    // All edges inclusive: a rectangle contains itself.
    bool containsRect(const Rect& o) const
    {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
    // Only a strict overlap counts: rectangles touching along an edge do not
    // intersect, and one of width or height 0 intersects nothing.
    bool intersects(const Rect& o) const
    {
        // Quirk: empty rects intersect nothing
        if (width() <= 0.0f || height() <= 0.0f || o.width() <= 0.0f || o.height() <= 0.0f)
            return false;
        return o.right > left && o.bottom > top && right > o.left && bottom > o.top;
    }

    // The overlap of a and b; empty or inverted when they do not meet.
    void intersection(const Rect& a, const Rect& b)
    {
        set(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    }
    // Grows to cover other too; an empty rectangle takes part like any other.
    void unite(const Rect& o)
    {
        set(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom));
    }
    void normalize()
    {
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
    }
};
