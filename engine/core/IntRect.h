// An integer rectangle, half-open like Rect; the source rectangle of a part
// of an image.
#pragma once

#include <algorithm>

struct IntRect {
    int left, top, right, bottom;

    IntRect() = default; // leaves the edges unset
    IntRect(int l, int t, int r, int b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    void set(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void assign(const IntRect& other) { *this = other; }

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return !(left < right && top < bottom); }

    void offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // The overlap of a and b; empty or inverted when they do not meet.
    void intersection(const IntRect& a, const IntRect& b)
    {
        set(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    }
};
