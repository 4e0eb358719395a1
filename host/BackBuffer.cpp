/*
 * Allocates a zero-filled picture and hands out pointers into it, with the pitch counted in
 * pixels, not bytes.
 */
#include "host/BackBuffer.h"

namespace host {

BackBuffer::BackBuffer(int width, int height, int pitch)
    : m_width(width)
    , m_height(height)
    , m_pitch(pitch)
    , m_pixels(static_cast<std::size_t>(pitch) * height, 0)
{
}

std::uint32_t* BackBuffer::pixelsAt(const Rect& rect)
{
    // Right and bottom are excluded, so they may equal the width and height.
    bool inside = rect.left >= 0 && rect.top >= 0 && rect.right <= m_width && rect.bottom <= m_height;
    if (!inside || rect.left >= rect.right || rect.top >= rect.bottom)
        return nullptr;
    return row(rect.top) + rect.left;
}

} // namespace host
