/*
 * Changes the matrix in place as if multiplying by each new operation on the left; no operation
 * but setIdentity writes the bottom row, so it stays 0, 0, 1 and transformPoint needs no divide.
 */
#include "platform/Matrix3.h"

#include <cmath>

void Matrix3::setIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

void Matrix3::rotate(float radians)
{
    const float c = cosf(radians), s = sinf(radians);
    for (int col = 0; col < 3; ++col) {
        // Both old values are kept because the second row still needs the first row's value after
        // it is overwritten.
        const float r0 = m[0][col], r1 = m[1][col];
        m[0][col] = c * r0 - s * r1;
        m[1][col] = s * r0 + c * r1;
    }
}

void Matrix3::translate(float tx, float ty)
{
    for (int col = 0; col < 3; ++col) {
        m[0][col] += tx * m[2][col];
        m[1][col] += ty * m[2][col];
    }
}

void Matrix3::scale(float sx, float sy)
{
    for (int col = 0; col < 3; ++col) {
        m[0][col] *= sx;
        m[1][col] *= sy;
    }
}

void Matrix3::transformPoint(float x, float y, float& outX, float& outY) const
{
    outX = m[0][0] * x + m[0][1] * y + m[0][2];
    outY = m[1][0] * x + m[1][1] * y + m[1][2];
}
