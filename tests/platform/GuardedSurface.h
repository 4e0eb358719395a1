// A test picture whose pixels sit right after or right before a page that
// cannot be touched, so that a kernel stepping outside its rectangle by one
// row or column crashes the test instead of passing unseen. Its locks fail the
// test when asked for a rectangle not inside the picture, and it keeps the
// rectangle of the last one.
#pragma once

#include "platform/SurfaceBase.h"

#include <cstdint>

class GuardedSurface : public SurfaceBase {
public:
    enum class Guard { after, before };

    GuardedSurface(int width, int height, int pitch, Guard guard, uint32_t fill = 0);
    ~GuardedSurface() override;

    int getWidth() override { return m_width; }
    int getHeight() override { return m_height; }
    LockedPixels* lock(const IntRect& rect) override;
    LockedPixels* lockAll() override;
    void unlock() override { m_locked.pixels = nullptr; }

    uint32_t& at(int x, int y) { return m_pixels[static_cast<long>(y) * m_pitch + x]; }
    int locks() const { return m_locks; }
    const IntRect& lastLock() const { return m_lastLock; }

private:
    int m_width, m_height, m_pitch;
    void* m_mapping = nullptr;
    size_t m_mappingSize = 0;
    uint32_t* m_pixels = nullptr;
    int m_locks = 0;
    IntRect m_lastLock { 0, 0, 0, 0 };
};
