// A 3 x 3 float matrix for 2D affine maps; each operation applies after the
// transform already held.
#pragma once

class Matrix3 {
public:
    Matrix3() { setIdentity(); }

    void setIdentity();
    void rotate(float radians);
    void translate(float tx, float ty);
    void scale(float sx, float sy);
    void transformPoint(float x, float y, float& outX, float& outY) const;

    float m[3][3];
};
