// A float triple; as a colour, red, green and blue from 0 to 1 (white unless
// set).
#pragma once

struct Vec3 {
    float x = 1.0f;
    float y = 1.0f;
    float z = 1.0f;

    Vec3() = default;
    Vec3(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {
    }

    void set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
};
