// Writes the fuzzers' small images: 16 x 16 pictures in the PNG colour
// types and bit depths (plain and interlaced, a palette with transparency,
// 16-bit), baseline, progressive and grey JPEG, and a grey mask. The same
// bytes on every run.
//
//   qz_fuzzseeds <folder>

#include "support/ImageFiles.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int sideLength = 16;

// A small pattern: colour from the position, alpha rising to the right.
std::uint8_t sample(int x, int y, int channel)
{
    switch (channel) {
    case 0:
        return static_cast<std::uint8_t>(x * 16);
    case 1:
        return static_cast<std::uint8_t>(y * 16);
    case 2:
        return static_cast<std::uint8_t>((x ^ y) * 16);
    default:
        return static_cast<std::uint8_t>(x * 17);
    }
}

// The pattern as a PNG in the colour type and bit depth (8, or 16 with both
// bytes of a sample the same); a palette image counts its indices along the
// diagonals through 16 colours of rising transparency.
fixtures::Png patternPng(int colorType, int bitDepth, bool interlaced)
{
    fixtures::Png png;
    png.width = sideLength;
    png.height = sideLength;
    png.colorType = colorType;
    png.bitDepth = bitDepth;
    png.interlaced = interlaced;
    std::vector<int> picks; // which sample() channel each output channel takes
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        picks = { 0 };
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        picks = { 0, 3 };
        break;
    case PNG_COLOR_TYPE_RGB:
        picks = { 0, 1, 2 };
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        picks = { 0, 1, 2, 3 };
        break;
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        for (int i = 0; i < 16; ++i) {
            png.palette.insert(png.palette.end(),
                { static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16), 128 });
            png.paletteAlpha.push_back(static_cast<std::uint8_t>(i * 17));
        }
    const int bytesPerSample = bitDepth == 16 ? 2 : 1;
    for (int y = 0; y < sideLength; ++y) {
        std::vector<std::uint8_t>& row = png.rows.emplace_back();
        for (int x = 0; x < sideLength; ++x)
            for (int pick : picks) {
                const std::uint8_t v = colorType == PNG_COLOR_TYPE_PALETTE
                    ? static_cast<std::uint8_t>((x + y) % 16)
                    : sample(x, y, pick);
                row.insert(row.end(), bytesPerSample, v);
            }
    }
    return png;
}

// The pattern's first `components` channels (1: grey, 3: RGB).
std::vector<std::uint8_t> patternSamples(int components)
{
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < sideLength; ++y)
        for (int x = 0; x < sideLength; ++x)
            for (int c = 0; c < components; ++c)
                samples.push_back(sample(x, y, c));
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz_fuzzseeds <folder>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    try {
        fixtures::writePng(dir + "image16.png", patternPng(PNG_COLOR_TYPE_RGB_ALPHA, 8, false));
        fixtures::writePng(dir + "mask16.png", patternPng(PNG_COLOR_TYPE_GRAY, 8, false));
        fixtures::writePng(dir + "rgb16.png", patternPng(PNG_COLOR_TYPE_RGB, 8, false));
        fixtures::writePng(dir + "interlaced16.png", patternPng(PNG_COLOR_TYPE_RGB_ALPHA, 8, true));
        fixtures::writePng(dir + "palette16.png", patternPng(PNG_COLOR_TYPE_PALETTE, 8, false));
        fixtures::writePng(dir + "greyAlpha16.png", patternPng(PNG_COLOR_TYPE_GRAY_ALPHA, 16, true));
        fixtures::writeJpeg(dir + "image16.jpg", sideLength, sideLength, 3, patternSamples(3));
        fixtures::writeJpeg(dir + "progressive16.jpg", sideLength, sideLength, 3, patternSamples(3), true);
        fixtures::writeJpeg(dir + "grey16.jpg", sideLength, sideLength, 1, patternSamples(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qz_fuzzseeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
