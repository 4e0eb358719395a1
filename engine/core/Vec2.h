// The vector used for motion (velocities, forces, offsets); also a (minimum,
// maximum) range, x being the minimum and y the maximum.
#pragma once

#include "engine/core/Float2.h"
#include "engine/core/Random.h"

#include <cmath>

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float x_, float y_)
        : x(x_)
        , y(y_)
    {
    }

    void copyFrom(const Vec2& other)
    {
        x = other.x;
        y = other.y;
    }
    Float2 toFloat2() const { return Float2(x, y); }

    void scale(float f)
    {
        x *= f;
        y *= f;
    }
    void add(const Vec2& other)
    {
        x += other.x;
        y += other.y;
    }
    void subtract(const Vec2& other)
    {
        x -= other.x;
        y -= other.y;
    }

    // Rotates by degrees; with y growing downward a positive angle turns
    // clockwise on the screen.
    void rotate(float degrees)
    {
        const double a = degrees * 0.017453292519943295;
        const double c = std::cos(a);
        const double s = std::sin(a);
        const double nx = x * c - y * s;
        const double ny = x * s + y * c;
        x = static_cast<float>(nx);
        y = static_cast<float>(ny);
    }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float dot(const Vec2& other) const { return x * other.x + y * other.y; }

    // A vector of length 0 stays as it is.
    void normalize()
    {
        const float len = length();
        if (len != 0.0f) {
            x /= len;
            y /= len;
        }
    }

    // A float drawn between x (minimum) and y (maximum).
    float randomInRange() const { return randomFloat(x, y); }
};
