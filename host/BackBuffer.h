// A 32-bit picture in memory as the display back ends keep their back buffer:
// bytes B, G, R and an unused fourth byte; rows pitch pixels apart.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

class BackBuffer {
public:
    BackBuffer() = default;
    BackBuffer(int width, int height, int pitch);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int pitch() const { return m_pitch; }
    bool empty() const { return m_pixels.empty(); }

    std::uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_pitch; }
    const std::uint32_t* row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_pitch; }

    // The pixel at the rectangle's top-left; null when the rectangle is
    // empty or does not lie inside the picture.
    std::uint32_t* pixelsAt(const Rect& rect);

private:
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace host
