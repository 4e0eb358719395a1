// Small PNG and JPEG files the tests and the fuzz seeds write themselves
// with libpng and libjpeg, in any colour type, bit depth and interlace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

// A PNG as libpng takes it: rows of raw samples in the colour type and bit
// depth given (packed when the depth is below 8).
struct Png {
    int width = 0;
    int height = 0;
    int colorType = 2; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::uint8_t> palette; // r, g, b per entry
    std::vector<std::uint8_t> paletteAlpha; // tRNS of a palette image
    int transparentGrey = -1; // tRNS of a grey image
    int transparentRgb[3] = { -1, -1, -1 }; // tRNS of an RGB image
};

void writePng(const std::filesystem::path& path, const Png& png);

// An RGBA picture of the size, every pixel of the grey and the alpha.
Png greyPicture(int width, int height, std::uint8_t grey, std::uint8_t alpha);

// A baseline JPEG from 8-bit samples (components 1: grey, 3: RGB).
void writeJpeg(const std::filesystem::path& path, int width, int height, int components,
    const std::vector<std::uint8_t>& samples, bool progressive = false);

// All bytes of a file; a file of the bytes given.
std::vector<char> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes);

// Rewrites the size in a PNG's header (and the header's CRC) or in a JPEG's
// frame header: a file whose header asks for more than it holds.
void forgePngSize(std::vector<char>& bytes, std::uint32_t width, std::uint32_t height);
void forgeJpegSize(std::vector<char>& bytes, int width, int height);

} // namespace fixtures
