// A picture held in memory, read from a PNG or JPEG file with an optional
// mask file beside it that supplies the alpha channel.
#pragma once

#include "platform/SurfaceBase.h"

#include <string>
#include <vector>

class MemorySurface : public SurfaceBase {
public:
    MemorySurface() = default;
    // A picture of the size, every byte 0.
    MemorySurface(int width, int height) { allocate(width, height); }

    int getWidth() override { return m_width; }
    int getHeight() override { return m_height; }
    void applyPixelFilter(PixelFilter& filter) override;

    // The rectangle must lie inside the image; it is not checked.
    LockedPixels* lock(const IntRect& rect) override;
    LockedPixels* lockAll() override;
    void unlock() override { m_locked.pixels = nullptr; }

    // Reads path by its text: containing ".jpg" a JPEG, otherwise containing
    // ".png" a PNG, otherwise nothing (the image stays 0 x 0). A file named
    // "_" + the image's name with any extension in the same folder is read
    // as a PNG mask whose grey level (or own alpha) becomes the alpha.
    void load(const std::string& path);

    // A new image (reference count 0) loaded from path, for the engine's
    // image loading; when loading throws, nothing is left behind.
    static MemorySurface* fromFile(const std::string& path);

private:
    void allocate(int width, int height);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
