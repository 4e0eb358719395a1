// Writes the sample bitmap fonts: rasterizes DejaVu faces with FreeType into
// a glyph image (PNG with alpha) and its font file, for the character codes
// 32 to 255 of the game's 8-bit text (Windows-1252). The cells are placed by
// the game's own packing function, so that the font reader finds every
// glyph where it was drawn. The same bytes on every run.
//
//   qz_fontgen <face folder> <folder>   fonts into <folder>/resources/fonts

#include "engine/core/Font.h"
#include "tools/ImageWriters.h"
#include "tools/Raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct FontStyle {
    const char* folder; // in resources
    const char* name; // of the files there
    const char* face; // the "face" attribute
    const char* file; // in the face folder
    int pixelSize;
    int outline; // pixels of dark border around each glyph, or 0
    int imageWidth; // chosen first; the height follows from the packing
    std::uint8_t fill; // grey of the glyphs: positive add colours brighten it
    std::uint8_t border;
    // Scales the red, green and blue of every pixel, in 255ths.
    std::array<std::uint8_t, 3> tint { 255, 255, 255 };
};

const FontStyle styles[] = {
    { "fonts", "sans12", "DejaVu Sans", "DejaVuSans.ttf", 12, 0, 256, 176, 0 },
    { "fonts", "sansBold20", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 20, 0, 512, 176, 0 },
    { "fonts", "outlined24", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 24, 2, 512, 144, 32 },
    // The stage complete screen's rank, whose longest title fits the panel.
    { "fonts", "sansBold16", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 16, 0, 256, 176, 0 },
    // The stage complete screen's fun fact.
    { "menus", "infoText14", "DejaVu Sans", "DejaVuSans.ttf", 14, 0, 256, 176, 0 },
    // The stage's pause hint: light glyphs in a dark outline, which read on
    // open water and on light sand alike.
    { "Hud", "textFont", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 12, 1, 256, 235, 16 },
    // The heads-up display's combo multiplier: white, then green, then red.
    { "Hud", "zorvinFontWhite", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 16, 1, 256, 250, 24 },
    { "Hud", "zorvinFontGreen", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 16, 1, 256, 250, 24,
        { 90, 255, 90 } },
    // The red one is also the result words' bubble letters, each in a 72-pixel
    // bubble: large enough to fill it and read at a glance, and outlined
    // thick enough to stand out from the light bubble and the water.
    { "Hud", "zorvinFontRed", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf", 28, 2, 512, 255, 20,
        { 255, 84, 64 } },
};

constexpr int gap = 2;

// Unicode of each Windows-1252 code from 128 to 159; 0 where the code page
// leaves the code undefined. 160 to 255 are the same numbers in Unicode.
const std::uint32_t cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, //
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178, //
};

// The Unicode character of a code, or 0 for the codes that get no glyph
// (delete and the undefined ones).
std::uint32_t unicodeOf(int code)
{
    if (code == 127)
        return 0;
    if (code >= 128 && code < 160)
        return cp1252High[code - 128];
    return static_cast<std::uint32_t>(code);
}

struct Glyph {
    int code;
    int a, b, c;
    int left, top; // of the coverage bitmap, FreeType's bearings
    int width, rows;
    std::vector<std::uint8_t> coverage;
    IntRect cell { 0, 0, 0, 0 };
};

void check(FT_Error error, const char* what)
{
    if (error)
        throw std::runtime_error(
            std::string(what) + " failed (FreeType error " + std::to_string(error) + ")");
}

int roundedPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// Fill over a border of the coverage spread by the outline's radius; straight
// (not premultiplied) alpha.
void drawGlyph(const FontStyle& style, const Glyph& g, int baseline, raster::Image& image)
{
    const int o = style.outline;
    auto coverageAt = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= g.width || y >= g.rows ? 0 : g.coverage[y * g.width + x];
    };
    const int firstRow = baseline - g.top - o; // cell row of the bitmap's row -o
    for (int cy = 0; cy < g.cell.height(); ++cy) {
        for (int cx = 0; cx < g.cell.width(); ++cx) {
            const int gx = cx - o;
            const int gy = cy - o - firstRow;
            const int fill = coverageAt(gx, gy);
            int border = 0; // stays 0 without an outline
            for (int dy = -o; dy <= o && o > 0; ++dy)
                for (int dx = -o; dx <= o; ++dx)
                    if (dx * dx + dy * dy <= o * o + o)
                        border = std::max(border, coverageAt(gx + dx, gy + dy));
            // alpha = fill + border x (1 - fill), in 255ths.
            const int alpha = fill + (border * (255 - fill) + 127) / 255;
            if (alpha == 0)
                continue;
            const int grey
                = (style.fill * fill * 255 + style.border * border * (255 - fill) + alpha * 255 / 2)
                / (alpha * 255);
            const int level = std::min(grey, 255);
            image.at(g.cell.left + cx, g.cell.top + cy)
                = raster::rgb(level * style.tint[0] / 255, level * style.tint[1] / 255,
                    level * style.tint[2] / 255, static_cast<float>(std::min(alpha, 255)) / 255.0f);
        }
    }
}

void makeFont(FT_Library library, const std::filesystem::path& faceFolder,
    const std::filesystem::path& resources, const FontStyle& style)
{
    const std::filesystem::path outFolder = resources / style.folder;
    std::filesystem::create_directories(outFolder);
    FT_Face face;
    check(FT_New_Face(library, (faceFolder / style.file).string().c_str(), 0, &face), style.file);
    check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)), "FT_Set_Pixel_Sizes");
    const int o = style.outline;
    const FT_Int32 loadFlags = FT_LOAD_DEFAULT | FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL;

    int spaceWidth = 0;
    std::vector<Glyph> glyphs;
    for (int code = 32; code <= 255; ++code) {
        const std::uint32_t unicode = unicodeOf(code);
        if (!unicode)
            continue;
        const FT_UInt index = FT_Get_Char_Index(face, unicode);
        if (!index)
            throw std::runtime_error(
                std::string(style.file) + " has no glyph for code " + std::to_string(code));
        check(FT_Load_Glyph(face, index, loadFlags), "FT_Load_Glyph");
        const FT_GlyphSlot slot = face->glyph;
        const int advance = roundedPixels(slot->advance.x) + o;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (code == ' ' || bitmap.width == 0 || bitmap.rows == 0) {
            if (code == ' ')
                spaceWidth = advance;
            continue; // drawn as a space: no glyph
        }
        Glyph g;
        g.code = code;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bitmap.width);
        g.rows = static_cast<int>(bitmap.rows);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage.push_back(bitmap.buffer[y * bitmap.pitch + x]);
        g.a = g.left - o;
        g.b = g.width + 2 * o;
        g.c = advance - g.a - g.b;
        glyphs.push_back(std::move(g));
    }

    // Cells reach from the highest glyph top to the lowest bottom; what
    // lies above the face's ascender or below its descender is overlap.
    const int ascender = roundedPixels(face->size->metrics.ascender);
    const int descender = -roundedPixels(face->size->metrics.descender);
    int above = ascender;
    int below = descender;
    for (const Glyph& g : glyphs) {
        above = std::max(above, g.top);
        below = std::max(below, g.rows - g.top);
    }
    const int height = above + below + 2 * o;
    const int baseline = above + o;

    int packX = 0;
    int packY = 0;
    int imageHeight = 0;
    for (Glyph& g : glyphs) {
        g.cell = packGlyphCell(style.imageWidth, height, gap, g.b, packX, packY);
        imageHeight = std::max(imageHeight, g.cell.bottom + (gap - gap / 2));
    }

    raster::Image image(style.imageWidth, imageHeight);
    for (const Glyph& g : glyphs)
        drawGlyph(style, g, baseline, image);
    imagewriters::writeRgbaPng((outFolder / (std::string(style.name) + ".png")).string(), image);

    std::ofstream xml(outFolder / (std::string(style.name) + ".xml"), std::ios::binary);
    xml << "<font face=\"" << style.face << "\" image=\"resources\\" << style.folder << "\\" << style.name
        << ".png\" height=\"" << height << "\" spaceWidth=\"" << spaceWidth << "\" gap=\"" << gap
        << "\" topOverlap=\"" << above - ascender << "\" bottomOverlap=\"" << below - descender << "\">\n";
    for (const Glyph& g : glyphs)
        xml << "  <glyph char=\"" << g.code << "\" a=\"" << g.a << "\" b=\"" << g.b << "\" c=\"" << g.c
            << "\"/>\n";
    xml << "</font>\n";
    if (!xml)
        throw std::runtime_error("cannot write the font file of " + std::string(style.name));
    FT_Done_Face(face);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qz_fontgen <face folder> <folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path resources = std::filesystem::path(argv[2]) / "resources";
        FT_Library library;
        check(FT_Init_FreeType(&library), "FT_Init_FreeType");
        for (const FontStyle& style : styles)
            makeFont(library, argv[1], resources, style);
        FT_Done_FreeType(library);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qz_fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
