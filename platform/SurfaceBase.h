// The part every picture shares: pivot, alpha type and threshold, and the
// lock interface through which the renderer reaches its pixels.
#pragma once

#include "engine/core/IntRect.h"
#include "engine/core/Object.h"
#include "engine/core/Surface.h"

#include <cstdint>

class SurfaceBase : public engine::Object, public Surface {
public:
    void setPivotMode(int mode) override;
    void setPivot(int x, int y) override;
    Pivot getPivot() override { return m_pivot; }
    void setAlphaType(int type, std::uint8_t threshold) override;
    int getAlphaType() override { return m_alphaType; }
    std::uint8_t getAlphaThreshold() override { return m_threshold; }
    void applyPixelFilter(PixelFilter&) override { }

    // The pixels of the rectangle, or none; valid until the next lock or
    // unlock.
    virtual LockedPixels* lock(const IntRect& rect) = 0;
    virtual LockedPixels* lockAll() = 0;
    virtual void unlock() = 0;

protected:
    LockedPixels m_locked;

private:
    int m_alphaType = AlphaNone;
    std::uint8_t m_threshold = 0;
    Pivot m_pivot;
};
