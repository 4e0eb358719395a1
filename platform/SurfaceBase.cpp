/*
 * Keeps the pivot and alpha settings of a picture.
 */
#include "platform/SurfaceBase.h"

void SurfaceBase::setPivotMode(int mode)
{
    // Centres on the size at this moment, halves rounded down; other modes leave the pivot alone.
    if (mode == 1)
        setPivot(getWidth() / 2, getHeight() / 2);
}

void SurfaceBase::setPivot(int x, int y)
{
    m_pivot.x = x;
    m_pivot.y = y;
}

void SurfaceBase::setAlphaType(int type, std::uint8_t threshold)
{
    m_alphaType = type;
    m_threshold = threshold;
}
