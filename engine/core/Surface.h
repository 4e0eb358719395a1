// Images as the rest of the game sees them: the abstract picture with its
// size, pivot and alpha type, the pixels of a locked picture, and the
// per-pixel colour callback that recolours one.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>

// The point of an image, in whole pixels from its top-left corner, that is
// placed at a sprite's position.
struct Pivot {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Rewrites one pixel: given its place and its four channels, gives the new
// four channels.
class PixelFilter {
public:
    virtual ~PixelFilter() = default;
    virtual void filter(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
        std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB, std::uint8_t& outA)
        = 0;
};

// A 32-bit picture. Pixels are bytes B, G, R, A in memory (the little-endian
// word 0xAARRGGBB).
class Surface : public virtual engine::Interface {
public:
    // How the renderer treats the alpha bytes: ignored (drawn opaque),
    // tested against the threshold (drawn opaque when strictly greater), or
    // blended.
    enum AlphaType : int { AlphaNone = 0, AlphaTest = 1, AlphaBlend = 2 };

    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    // Mode 1 centres the pivot (width / 2, height / 2, whole pixels); any
    // other mode changes nothing.
    virtual void setPivotMode(int mode) = 0;
    virtual void setPivot(int x, int y) = 0;
    virtual Pivot getPivot() = 0;
    virtual void setAlphaType(int type, std::uint8_t threshold) = 0;
    virtual int getAlphaType() = 0;
    virtual std::uint8_t getAlphaThreshold() = 0;
    // Rewrites every pixel through the filter, row by row from the top, left
    // to right; the alpha type stays. Does nothing on the screen.
    virtual void applyPixelFilter(PixelFilter& filter) = 0;

protected:
    ~Surface() = default;
};

// The pixels of a locked rectangle: valid until the next lock or unlock of
// the same surface. The pitch counts pixels, not bytes.
struct LockedPixels {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::uint32_t* pixels = nullptr;

    std::uint8_t* rowBytes(int row) const { return reinterpret_cast<std::uint8_t*>(pixels + row * pitch); }

    // Bytes B, G, R of each of the row's width pixels from the next three
    // source bytes; the alpha byte stays.
    void setRowRgb(int row, const std::uint8_t* source) const
    {
        std::uint8_t* d = rowBytes(row);
        for (int i = 0; i < width; ++i, d += 4, source += 3) {
            d[0] = source[0];
            d[1] = source[1];
            d[2] = source[2];
        }
    }

    // The alpha byte of each of the row's width pixels from the last byte of
    // the next source pixel of `step` bytes.
    void setRowAlpha(int row, const std::uint8_t* source, int step) const
    {
        std::uint8_t* d = rowBytes(row);
        source += step - 1;
        for (int i = 0; i < width; ++i, d += 4, source += step)
            d[3] = *source;
    }
};
