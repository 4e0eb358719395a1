// The largest image the readers accept: a header asking for more is refused
// like a damaged file, before anything is allocated for it.
#pragma once

#include "engine/core/Exception.h"

#include <cstdint>
#include <string>

// Mended: image size bounded
constexpr std::int64_t maxImageSide = 16384;
constexpr std::int64_t maxImagePixels = 16 * 1024 * 1024;

// Throws "image too large: <path>" unless width x height (counted in 64 bits)
// lies within the limits.
inline void checkImageSize(std::int64_t width, std::int64_t height, const std::string& path)
{
    if (width > maxImageSide || height > maxImageSide || width * height > maxImagePixels)
        throw engine::Exception("image too large: " + path);
}
