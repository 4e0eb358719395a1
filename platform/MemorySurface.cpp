/*
 * Decodes an image file into one block of 32-bit pixels and lends that block out through locks.
 * Loading looks for a mask first, because its presence decides how a PNG is read, then sizes the
 * pixels, decodes into them and lets the mask overwrite the alpha last. Every lock fills the same
 * m_locked record, so a new lock replaces the one before.
 */
#include "platform/MemorySurface.h"

#include "host/Files.h"
#include "platform/JpegReader.h"
#include "platform/PngReader.h"

namespace {

// The mask of folder\name.ext is the first file of that folder named
// "_name." with any extension.
std::string findMask(const std::string& path)
{
    std::size_t slash = path.find_last_of("\\/");
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string folder = path.substr(0, nameStart);
    // The drive is dropped from the search and from the returned path: "C:\art\hero.png" looks in
    // "\art\" for "_hero.".
    if (folder.size() >= 2 && folder[1] == ':')
        folder.erase(0, 2);
    std::size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: "a.b\pic" keeps the whole name "pic".
    if (dot == std::string::npos || dot < nameStart)
        dot = path.size();
    std::string name = path.substr(nameStart, dot - nameStart);
    std::optional<std::string> found = host::findFirstFile(folder, "_" + name + ".");
    return found ? folder + *found : std::string();
}

} // namespace

void MemorySurface::allocate(int width, int height)
{
    // Replacing the contents may move the storage, so pixels locked earlier must not be used
    // afterwards.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    m_width = width;
    m_height = height;
}

LockedPixels* MemorySurface::lockAll()
{
    m_locked = { m_width, m_height, m_width, m_pixels.data() };
    return &m_locked;
}

LockedPixels* MemorySurface::lock(const IntRect& rect)
{
    // The pitch stays the full image width; in an image 10 wide, left 3 and top 2 start at pixel
    // 23.
    m_locked = { rect.width(), rect.height(), m_width,
        m_pixels.data() + static_cast<std::size_t>(m_width) * rect.top + rect.left };
    return &m_locked;
}

void MemorySurface::applyPixelFilter(PixelFilter& filter)
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // The bytes lie as B, G, R, A but the filter takes and returns R, G, B, A, hence the
            // crossed indices.
            std::uint8_t* p
                = reinterpret_cast<std::uint8_t*>(&m_pixels[static_cast<std::size_t>(y) * m_width + x]);
            std::uint8_t r, g, b, a;
            filter.filter(static_cast<float>(x), static_cast<float>(y), p[2], p[1], p[0], p[3], r, g, b, a);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = a;
        }
    }
}

void MemorySurface::load(const std::string& path)
{
    const std::string mask = findMask(path);
    bool read = false;
    // Quirk: image type by path text
    if (path.find(".jpg") != std::string::npos) {
        JpegReader jpeg;
        jpeg.open(path);
        allocate(jpeg.width(), jpeg.height());
        setAlphaType(AlphaNone, 0);
        jpeg.read(*lockAll());
        jpeg.close();
        read = true;
    } else if (path.find(".png") != std::string::npos) {
        PngReader png;
        png.open(path);
        allocate(png.width(), png.height());
        // With a mask the alpha type is set only after the mask has been read.
        if (!mask.empty()) {
            png.readColor(*lockAll());
        } else {
            setAlphaType(png.hasAlpha(), 0);
            png.read(*lockAll());
        }
        png.close();
        read = true;
    }
    if (read && !mask.empty()) {
        // Quirk: masks read as png
        PngReader alpha;
        alpha.open(mask);
        alpha.readAlpha(*lockAll());
        setAlphaType(AlphaBlend, 0);
    }
    unlock();
}

MemorySurface* MemorySurface::fromFile(const std::string& path)
{
    MemorySurface* image = new MemorySurface;
    try {
        image->load(path);
    } catch (...) {
        delete image;
        throw;
    }
    return image;
}
