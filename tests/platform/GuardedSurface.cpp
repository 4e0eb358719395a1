/*
 * Maps whole pages for the pixels with one inaccessible page on either side, and sets the pixels
 * flush against one of the two. Each lock first drops the one before and then refills the single
 * m_locked, so a pointer from an earlier lock describes the newest rectangle.
 */
#include "GuardedSurface.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

GuardedSurface::GuardedSurface(int width, int height, int pitch, Guard guard, uint32_t fill)
    : m_width(width)
    , m_height(height)
    , m_pitch(pitch)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(pitch) * static_cast<size_t>(height);
    // Access rights are set per page, so the size is rounded up: with 4096-byte pages, 5000 bytes
    // take 8192.
    const size_t body = (bytes + page - 1) / page * page;
    m_mappingSize = body + 2 * page;
    m_mapping = mmap(nullptr, m_mappingSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(m_mapping, MAP_FAILED);
    char* base = static_cast<char*>(m_mapping) + page;
    if (body)
        mprotect(base, body, PROT_READ | PROT_WRITE);
    // In that example, Guard::after starts the pixels 3192 bytes into the body, so the last one
    // ends where the rear page begins.
    m_pixels = reinterpret_cast<uint32_t*>(guard == Guard::after ? base + body - bytes : base);
    std::fill(m_pixels, m_pixels + static_cast<size_t>(pitch) * height, fill);
}

GuardedSurface::~GuardedSurface() { munmap(m_mapping, m_mappingSize); }

LockedPixels* GuardedSurface::lock(const IntRect& rect)
{
    unlock();
    if (rect.isEmpty() || rect.left < 0 || rect.top < 0 || rect.right > m_width || rect.bottom > m_height) {
        ADD_FAILURE() << "lock of " << rect.left << "," << rect.top << " - " << rect.right << ","
                      << rect.bottom << " on a " << m_width << " x " << m_height << " picture";
        return nullptr;
    }
    ++m_locks;
    m_lastLock = rect;
    m_locked = { rect.width(), rect.height(), m_pitch,
        m_pixels + static_cast<long>(rect.top) * m_pitch + rect.left };
    return &m_locked;
}

LockedPixels* GuardedSurface::lockAll()
{
    unlock();
    ++m_locks;
    m_lastLock = IntRect(0, 0, m_width, m_height);
    m_locked = { m_width, m_height, m_pitch, m_pixels };
    return &m_locked;
}
