// The pair of floats the scene passes around: positions, scales, mouse points.
#pragma once

struct Float2 {
    float x, y;

    Float2() = default; // leaves x and y unset, as plain data
    Float2(float x_, float y_)
        : x(x_)
        , y(y_)
    {
    }

    void set(float x_, float y_)
    {
        x = x_;
        y = y_;
    }
};
