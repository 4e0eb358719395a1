/*
 * Builds small PNG and JPEG files in a temporary folder, loads them through MemorySurface and
 * compares pixels, alpha type, size or error text with values worked out from the same sample
 * functions. makePng packs samples into rows, the fixtures write them out, and pixel and argb
 * bring both sides to one 32-bit form with alpha in the top byte. A mask is a second file with the
 * image's name behind an underscore, so it must be on disk before the image is loaded.
 */
#include "platform/MemorySurface.h"
#include "engine/core/Exception.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>

using fixtures::Png;

namespace {

using Sample = std::function<std::vector<std::uint8_t>(int x, int y)>;

// A PNG whose pixel (x, y) has the samples given (one byte each at depth 8,
// two big-endian bytes at 16, packed from the high bits below 8).
Png makePng(int width, int height, int colorType, int bitDepth, const Sample& sample)
{
    Png png;
    png.width = width;
    png.height = height;
    png.colorType = colorType;
    png.bitDepth = bitDepth;
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row;
        // Counts the bits already used in this row. It restarts with each row because PNG rows
        // begin on a byte boundary.
        int bits = 0;
        for (int x = 0; x < width; ++x) {
            for (std::uint8_t s : sample(x, y)) {
                // At depth 16 the sample function already hands over the two bytes of each sample,
                // so they are appended just like 8-bit ones.
                if (bitDepth >= 8) {
                    row.push_back(s);
                    continue;
                }
                if (bits % 8 == 0)
                    row.push_back(0);
                // The first sample takes the highest bits. At depth 2 the samples 0, 1, 2, 3 are
                // shifted by 6, 4, 2 and 0 and make the byte 0x1B. A sample must fit the depth, or
                // it would spill into its neighbour.
                row.back() |= static_cast<std::uint8_t>(s << (8 - bitDepth - bits % 8));
                bits += bitDepth;
            }
        }
        png.rows.push_back(row);
    }
    return png;
}

// The pitch counts pixels, not bytes, so the row offset needs no factor of four.
std::uint32_t pixel(MemorySurface& s, int x, int y)
{
    LockedPixels* p = s.lockAll();
    return p->pixels[y * p->pitch + x];
}

// The arguments stand in the order of the bits from the top: argb(4, 1, 2, 3) is 0x04010203. Each
// must lie in 0 to 255, or it runs into the channel above.
std::uint32_t argb(int a, int r, int g, int b)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16
        | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// The message of the exception a load throws; "(none)" when it loads.
std::string loadError(const std::string& path)
{
    MemorySurface s;
    // Only the engine's own exception is turned into text. A load that fails with an empty message
    // returns "", which stays distinct from "(none)".
    try {
        s.load(path);
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "(none)";
}

// Byte order, expansion and alpha type of PNGs read without a mask.
TEST(MemorySurfaceTest, PngWithoutMaskGivesFourBytesAndItsAlphaType)
{
    struct Case {
        const char* name;
        Png png;
        int alphaType;
        std::vector<std::uint32_t> row;
    };
    // The returned function holds its own copy of the pixel list, as the parameter is gone by the
    // time makePng calls it. It ignores y, so it suits pictures of one row.
    auto samples = [](std::vector<std::vector<std::uint8_t>> pixels) {
        return [pixels](int x, int) { return pixels[x]; };
    };
    Png palette = makePng(2, 1, PNG_COLOR_TYPE_PALETTE, 4, samples({ { 0 }, { 1 } }));
    palette.palette = { 10, 20, 30, 40, 50, 60 };
    // The list is shorter than the palette: index 0 becomes transparent, and index 1, which has no
    // entry, must come out with alpha 255.
    palette.paletteAlpha = { 0 };
    Png greyKey = makePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, samples({ { 0x80 }, { 0x10 } }));
    // Every pixel of exactly this grey gets alpha 0, so of the two pixels the first is clear and
    // the second stays at 255.
    greyKey.transparentGrey = 0x80;
    // Of 16-bit samples the high byte is expected, 0x12 from 0x1234. Grey below 8 bits is spread
    // over the full range, so at 2 bits a sample is multiplied by 85 and 3 becomes 255.
    const Case cases[] = {
        { "rgba",
            makePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples({ { 1, 2, 3, 4 }, { 250, 251, 252, 0 } })), 2,
            { argb(4, 1, 2, 3), argb(0, 250, 251, 252) } },
        { "rgb 16 bits",
            makePng(1, 1, PNG_COLOR_TYPE_RGB, 16, samples({ { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC } })), 0,
            { argb(255, 0x12, 0x56, 0x9A) } },
        { "grey", makePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, samples({ { 0x80 } })), 0,
            { argb(255, 0x80, 0x80, 0x80) } },
        { "grey 2 bits", makePng(4, 1, PNG_COLOR_TYPE_GRAY, 2, samples({ { 0 }, { 1 }, { 2 }, { 3 } })), 0,
            { argb(255, 0, 0, 0), argb(255, 85, 85, 85), argb(255, 170, 170, 170),
                argb(255, 255, 255, 255) } },
        { "grey with alpha", makePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, samples({ { 0x40, 0x7F } })), 2,
            { argb(0x7F, 0x40, 0x40, 0x40) } },
        // A transparent index gets its alpha bytes, yet the image is drawn opaque.
        { "palette with tRNS", palette, 0, { argb(0, 10, 20, 30), argb(255, 40, 50, 60) } },
        { "grey with tRNS", greyKey, 0, { argb(0, 0x80, 0x80, 0x80), argb(255, 0x10, 0x10, 0x10) } },
    };
    TempDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file and loads it into a new surface, so no state passes
        // from one case to the next.
        fixtures::writePng(tmp.file("image.png"), c.png);
        MemorySurface s;
        s.load(tmp.file("image.png"));
        ASSERT_EQ(s.getWidth(), static_cast<int>(c.row.size()));
        ASSERT_EQ(s.getHeight(), 1);
        EXPECT_EQ(s.getAlphaType(), c.alphaType);
        for (std::size_t x = 0; x < c.row.size(); ++x)
            EXPECT_EQ(pixel(s, static_cast<int>(x), 0), c.row[x]) << std::hex << "x " << x;
    }
}

TEST(MemorySurfaceTest, InterlacedPngDecodesLikeItsPlainTwin)
{
    // All four channels depend on the position, so a pixel put in the wrong place shows up. The
    // size 13 x 11 is no multiple of 8, which leaves the interlacing blocks at the right and
    // bottom edges incomplete.
    auto sample = [](int x, int y) {
        return std::vector<std::uint8_t> { std::uint8_t(x * 13 + y), std::uint8_t(y * 17),
            std::uint8_t(x ^ y), std::uint8_t(x * y) };
    };
    Png png = makePng(13, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8, sample);
    TempDir tmp;
    fixtures::writePng(tmp.file("plain.png"), png);
    // The same rows are written twice. The flag may be set only after the plain file is out, or
    // both files would be interlaced.
    png.interlaced = true;
    fixtures::writePng(tmp.file("laced.png"), png);
    MemorySurface plain, laced;
    plain.load(tmp.file("plain.png"));
    laced.load(tmp.file("laced.png"));
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            std::vector<std::uint8_t> s = sample(x, y);
            // The pixels are held against the samples as well as the plain picture, because two
            // equal results could both be wrong. The index takes the pitch to be the width, 13.
            ASSERT_EQ(laced.lockAll()->pixels[y * 13 + x], argb(s[3], s[0], s[1], s[2])) << x << "," << y;
            ASSERT_EQ(laced.lockAll()->pixels[y * 13 + x], plain.lockAll()->pixels[y * 13 + x]);
        }
    }
}

// Every kind of mask over the same RGB image: the colour stays, the alpha
// comes from the mask, the type becomes blend.
TEST(MemorySurfaceTest, MaskSuppliesTheAlpha)
{
    const int w = 9, h = 5;
    // The alpha is left at 0 so that the expected mask value can simply be OR-ed into the top byte
    // below.
    auto colour = [](int x, int y) { return argb(0, 20 * x, 40 * y, 7); };
    // Wraps past 255: at (8, 4) the sum is 260 and the value 4.
    auto v = [](int x, int y) { return std::uint8_t((x * 29 + y * 7) & 255); };
    auto bit = [](int x, int y) { return std::uint8_t((x + y) & 1); };
    // Turns a function giving one number into the one-sample form makePng wants. The inner
    // function captures f by value because it outlives this call.
    auto grey = [](std::function<int(int, int)> f) {
        return [f](int x, int y) { return std::vector<std::uint8_t> { std::uint8_t(f(x, y)) }; };
    };
    struct Case {
        const char* name;
        Png mask;
        std::function<int(int, int)> alpha;
    };
    auto vAlpha = [&](int x, int y) { return int(v(x, y)); };
    // Equal red, green and blue keep their value when turned to grey. The pure red in column 0 is
    // there to show how the channels are weighted.
    Png rgb = makePng(w, h, PNG_COLOR_TYPE_RGB, 8, [&](int x, int y) {
        return x == 0 ? std::vector<std::uint8_t> { 255, 0, 0 }
                      : std::vector<std::uint8_t> { v(x, y), v(x, y), v(x, y) };
    });
    Png palette = makePng(w, h, PNG_COLOR_TYPE_PALETTE, 8, grey([](int x, int y) { return (x + y) % 3; }));
    // The entries are greys themselves, so the alpha expected for the indices 0, 1 and 2 is 0, 100
    // and 250.
    palette.palette = { 0, 0, 0, 100, 100, 100, 250, 250, 250 };
    Png paletteTrns = palette;
    // Here the tRNS bytes must win over the colours. The entries are pure red, green and blue,
    // whose greys differ from the expected 7, 99 and 255; the 255 is for index 2, which has no
    // tRNS entry.
    paletteTrns.palette = { 255, 0, 0, 0, 255, 0, 0, 0, 255 };
    paletteTrns.paletteAlpha = { 7, 99 };
    Png laced = makePng(w, h, PNG_COLOR_TYPE_GRAY, 8, grey(vAlpha));
    laced.interlaced = true;
    // One-bit samples combined with interlacing: the pixels of each pass are packed eight to a
    // byte and have to be spread out to their places as well as widened to 0 or 255.
    Png lacedBits = makePng(w, h, PNG_COLOR_TYPE_GRAY, 1, grey(bit));
    lacedBits.interlaced = true;
    // A mask larger than the image is cropped, not scaled: pixel (x, y) takes the mask's value at
    // (x, y), and the three extra columns and two extra rows go unused.
    const Case cases[] = {
        { "grey", makePng(w, h, PNG_COLOR_TYPE_GRAY, 8, grey(vAlpha)), vAlpha },
        { "grey 1 bit", makePng(w, h, PNG_COLOR_TYPE_GRAY, 1, grey(bit)),
            [&](int x, int y) { return bit(x, y) * 255; } },
        { "grey 2 bits",
            makePng(w, h, PNG_COLOR_TYPE_GRAY, 2, grey([](int x, int y) { return (x + y) & 3; })),
            [](int x, int y) { return ((x + y) & 3) * 85; } },
        { "grey 4 bits",
            makePng(w, h, PNG_COLOR_TYPE_GRAY, 4, grey([](int x, int y) { return (3 * x + y) & 15; })),
            [](int x, int y) { return ((3 * x + y) & 15) * 17; } },
        { "grey 16 bits",
            makePng(w, h, PNG_COLOR_TYPE_GRAY, 16,
                [&](int x, int y) {
                    // The low byte is the same everywhere and must not affect the result, which is
                    // the high byte alone.
                    return std::vector<std::uint8_t> { v(x, y), 0x5A };
                }),
            vAlpha },
        // Pure red weighs 6968 / 32768 in libpng's default grey: 255 becomes 54.
        { "rgb", rgb, [&](int x, int y) { return x == 0 ? 54 : v(x, y); } },
        { "palette", palette,
            [](int x, int y) {
                return std::vector<int> { 0, 100, 250 }[(x + y) % 3];
            } },
        { "palette with tRNS", paletteTrns,
            [](int x, int y) {
                return std::vector<int> { 7, 99, 255 }[(x + y) % 3];
            } },
        { "grey with alpha",
            makePng(w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8,
                [&](int x, int y) {
                    // The grey is a constant 33, so a reader that took the colour for the alpha
                    // would give one value for the whole picture.
                    return std::vector<std::uint8_t> { 33, std::uint8_t(255 - v(x, y)) };
                }),
            [&](int x, int y) { return 255 - v(x, y); } },
        { "rgba",
            makePng(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                [&](int x, int y) {
                    return std::vector<std::uint8_t> { 1, 2, 3, v(x, y) };
                }),
            vAlpha },
        { "interlaced", laced, vAlpha },
        { "interlaced 1 bit", lacedBits, [&](int x, int y) { return bit(x, y) * 255; } },
        { "larger than the image", makePng(w + 3, h + 2, PNG_COLOR_TYPE_GRAY, 8, grey(vAlpha)), vAlpha },
    };
    TempDir tmp;
    // The image is written once and only the mask changes in the loop, so any difference between
    // cases comes from the mask.
    fixtures::writePng(tmp.file("sprite.png"), makePng(w, h, PNG_COLOR_TYPE_RGB, 8, [&](int x, int y) {
        return std::vector<std::uint8_t> { std::uint8_t(20 * x), std::uint8_t(40 * y), 7 };
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::writePng(tmp.file("_sprite.png"), c.mask);
        MemorySurface s;
        s.load(tmp.file("sprite.png"));
        EXPECT_EQ(s.getAlphaType(), 2);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixel(s, x, y), colour(x, y) | std::uint32_t(c.alpha(x, y)) << 24) << x << "," << y;
        }
    }
}

// Images whose colour cannot be read a row at a time into a scratch row:
// interlaced ones, and those whose tRNS chunk adds an alpha channel.
TEST(MemorySurfaceTest, MaskOverInterlacedOrKeyedImages)
{
    const int w = 10, h = 6;
    // Reaches 230 at most, at (9, 5), so it never wraps.
    auto alpha = [](int x, int y) { return std::uint8_t(x * 25 + y); };
    // Setting the lowest bit makes every value odd. Only (0, 0) gives 1, which lets the
    // transparent grey below match that one pixel.
    auto g = [](int x, int y) { return std::uint8_t((x * 10 + y * 3) | 1); };
    struct Case {
        const char* name;
        Png image;
        std::function<std::uint32_t(int, int)> colour;
    };
    Png lacedRgb = makePng(w, h, PNG_COLOR_TYPE_RGB, 8, [](int x, int y) {
        return std::vector<std::uint8_t> { std::uint8_t(x), std::uint8_t(y), 200 };
    });
    lacedRgb.interlaced = true;
    // The image has an alpha of its own, 3 throughout, which the mask has to replace.
    Png lacedRgba = makePng(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, [](int x, int y) {
        return std::vector<std::uint8_t> { std::uint8_t(x), std::uint8_t(y), 200, 3 };
    });
    lacedRgba.interlaced = true;
    Png keyedGrey = makePng(
        w, h, PNG_COLOR_TYPE_GRAY, 8, [&](int x, int y) { return std::vector<std::uint8_t> { g(x, y) }; });
    keyedGrey.transparentGrey = g(0, 0);
    Png keyedPalette = makePng(w, h, PNG_COLOR_TYPE_PALETTE, 8,
        [](int x, int) { return std::vector<std::uint8_t> { std::uint8_t(x % 2) }; });
    keyedPalette.palette = { 1, 2, 3, 4, 5, 6 };
    // Without the mask the even columns would be clear and the odd ones half transparent. Both
    // alphas must give way to the mask while the colours of both entries survive.
    keyedPalette.paletteAlpha = { 0, 128 };
    Png keyedRgb = makePng(w, h, PNG_COLOR_TYPE_RGB, 8, [](int x, int y) {
        return std::vector<std::uint8_t> { std::uint8_t(x), std::uint8_t(y), 9 };
    });
    // The key colour 1, 1, 9 occurs only at pixel (1, 1), whose colour must still be read
    // correctly under the mask.
    keyedRgb.transparentRgb[0] = 1;
    keyedRgb.transparentRgb[1] = 1;
    keyedRgb.transparentRgb[2] = 9;
    auto xy200 = [](int x, int y) { return argb(0, x, y, 200); };
    const Case cases[] = {
        { "interlaced rgb", lacedRgb, xy200 },
        { "interlaced rgba", lacedRgba, xy200 },
        { "grey with tRNS", keyedGrey, [&](int x, int y) { return argb(0, g(x, y), g(x, y), g(x, y)); } },
        { "palette with tRNS", keyedPalette,
            [](int x, int) { return x % 2 ? argb(0, 4, 5, 6) : argb(0, 1, 2, 3); } },
        { "rgb with tRNS", keyedRgb, [](int x, int y) { return argb(0, x, y, 9); } },
    };
    TempDir tmp;
    // The other way round from the test above: one mask stays in place while the image beside it
    // is rewritten for each case.
    fixtures::writePng(tmp.file("_bg.png"), makePng(w, h, PNG_COLOR_TYPE_GRAY, 8, [&](int x, int y) {
        return std::vector<std::uint8_t> { alpha(x, y) };
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::writePng(tmp.file("bg.png"), c.image);
        MemorySurface s;
        s.load(tmp.file("bg.png"));
        EXPECT_EQ(s.getAlphaType(), 2);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixel(s, x, y), c.colour(x, y) | std::uint32_t(alpha(x, y)) << 24) << x << "," << y;
        }
    }
}

// Gives the samples of a picture in a single colour, taking the first components entries of value
// for each pixel. The list must hold at least that many, as the range is not checked.
std::vector<std::uint8_t> flat(int width, int height, int components, std::vector<std::uint8_t> value)
{
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), value.begin(), value.begin() + components);
    return samples;
}

// JPEG is lossy, so each of the four bytes may be off by up to 2. Comparing byte by byte keeps a
// small error in blue from hiding a large one in red.
void expectNear(std::uint32_t actual, std::uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int(actual >> shift & 255), e = int(expected >> shift & 255);
        EXPECT_NEAR(a, e, 2) << std::hex << actual << " against " << expected;
    }
}

TEST(MemorySurfaceTest, JpegGivesRgbOpaqueOrMaskedByAGreyPng)
{
    TempDir tmp;
    fixtures::writeJpeg(tmp.file("bg.jpg"), 16, 8, 3, flat(16, 8, 3, { 200, 100, 50 }));
    MemorySurface plain;
    plain.load(tmp.file("bg.jpg"));
    ASSERT_EQ(plain.getWidth(), 16);
    ASSERT_EQ(plain.getHeight(), 8);
    EXPECT_EQ(plain.getAlphaType(), 0);
    // The last pixel of the last row shows that the decode reached the end of the picture.
    expectNear(pixel(plain, 15, 7), argb(255, 200, 100, 50));

    // The mask is found whatever the case of its name, and through a
    // backslash in the image's path.
    fixtures::writePng(tmp.file("_BG.Png"), makePng(16, 8, PNG_COLOR_TYPE_GRAY, 8, [](int x, int y) {
        // Every pixel gets its own value, from 0 up to 15 * 16 + 7 = 247, so a shifted or
        // transposed mask cannot pass.
        return std::vector<std::uint8_t> { std::uint8_t(x * 16 + y) };
    }));
    MemorySurface masked;
    masked.load(tmp.path() + "\\bg.jpg");
    EXPECT_EQ(masked.getAlphaType(), 2);
    LockedPixels* p = masked.lockAll();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(p->pixels[y * 16 + x] >> 24, std::uint32_t(x * 16 + y));
            // The colours must be exactly those of the unmasked load, without a tolerance, since
            // both come from the same JPEG data.
            ASSERT_EQ(p->pixels[y * 16 + x] & 0xFFFFFF, pixel(plain, x, y) & 0xFFFFFF);
        }
    }
}

TEST(MemorySurfaceTest, JpegsThatLoad)
{
    TempDir tmp;
    // A grey JPEG comes out as RGB from this libjpeg.
    fixtures::writeJpeg(tmp.file("grey.jpg"), 8, 8, 1, flat(8, 8, 1, { 90 }));
    MemorySurface grey;
    grey.load(tmp.file("grey.jpg"));
    expectNear(pixel(grey, 3, 3), argb(255, 90, 90, 90));

    // Cut inside its scan data: libjpeg only warns, and the size is whole.
    std::vector<std::uint8_t> noise;
    // Irregular samples compress badly, which keeps the scan data large enough for a cut at two
    // thirds of the file to fall inside it.
    for (int i = 0; i < 64 * 64 * 3; ++i)
        noise.push_back(std::uint8_t(i * 7919 >> 3));
    fixtures::writeJpeg(tmp.file("whole.jpg"), 64, 64, 3, noise, true);
    std::vector<char> bytes = fixtures::readBytes(tmp.file("whole.jpg"));
    bytes.resize(bytes.size() * 2 / 3);
    fixtures::writeBytes(tmp.file("cut.jpg"), bytes);
    MemorySurface cut;
    cut.load(tmp.file("cut.jpg"));
    EXPECT_EQ(cut.getWidth(), 64);
    EXPECT_EQ(cut.getHeight(), 64);
    // The last pixel lies in the region hit by the cut, yet it must be opaque like the rest, not
    // left at zero.
    EXPECT_EQ(pixel(cut, 63, 63) >> 24, 255u);
}

TEST(MemorySurfaceTest, BrokenFilesGiveTheirErrors)
{
    TempDir tmp;
    auto path = [&](const char* name) { return tmp.file(name); };
    // A valid PNG and a valid JPEG are made first. Most of the broken files are copies of them
    // with one thing spoiled, so each case fails for a single reason.
    Png small = makePng(4, 4, PNG_COLOR_TYPE_GRAY, 8,
        [](int x, int) { return std::vector<std::uint8_t> { std::uint8_t(x) }; });
    fixtures::writePng(tmp.file("ok.png"), small);
    std::vector<char> png = fixtures::readBytes(tmp.file("ok.png"));
    fixtures::writeJpeg(tmp.file("ok.jpg"), 16, 16, 3, flat(16, 16, 3, { 1, 2, 3 }));
    std::vector<char> jpeg = fixtures::readBytes(tmp.file("ok.jpg"));

    std::vector<char> bad = png;
    // Byte 18 belongs to the width, which starts at 16, behind the signature and the chunk's
    // length and name.
    bad[18] ^= 1; // inside the header: its CRC no longer matches
    fixtures::writeBytes(tmp.file("crc.png"), bad);
    // The end chunk takes 12 of the 20 bytes and the CRC of the image data 4, so 4 bytes of the
    // data itself are lost as well.
    bad.assign(png.begin(), png.end() - 20); // inside the image data
    fixtures::writeBytes(tmp.file("short.png"), bad);
    // Two limits are probed. 16385 x 1 is tiny in area but too long on one side; 4097 x 4096 has
    // acceptable sides but too many pixels. 4096 x 4096, that is 16777216 pixels, must still get
    // past the size check.
    for (auto [name, w, h] : { std::tuple { "wide.png", 16385u, 1u }, std::tuple { "big.png", 4097u, 4096u },
             std::tuple { "limit.png", 4096u, 4096u } }) {
        bad = png;
        fixtures::forgePngSize(bad, w, h);
        fixtures::writeBytes(tmp.file(name), bad);
    }
    bad = jpeg;
    fixtures::forgeJpegSize(bad, 16385, 16);
    fixtures::writeBytes(tmp.file("wide.jpg"), bad);
    bad.assign(jpeg.begin(), jpeg.begin() + 100); // inside the tables
    fixtures::writeBytes(tmp.file("head.jpg"), bad);
    // The reader is chosen by the file's name, not its content, so PNG bytes under a .jpg name
    // must end in libjpeg's complaint about the first two bytes.
    fixtures::writeBytes(tmp.file("png.jpg"), png);
    fixtures::writeBytes(tmp.file("text.png"), { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd' });

    fixtures::writePng(tmp.file("narrow.png"), small);
    // One column too few here and one row too few for the next pair, so that both directions of
    // the size check are exercised.
    fixtures::writePng(tmp.file("_narrow.png"),
        makePng(3, 4, PNG_COLOR_TYPE_GRAY, 8, [](int, int) { return std::vector<std::uint8_t> { 1 }; }));
    fixtures::writePng(tmp.file("low.png"), small);
    fixtures::writePng(tmp.file("_low.png"),
        makePng(4, 3, PNG_COLOR_TYPE_GRAY, 8, [](int, int) { return std::vector<std::uint8_t> { 1 }; }));
    fixtures::writePng(tmp.file("jmask.png"), small);
    // The mask's extension differs from the image's, and it is still picked up as the mask.
    fixtures::writeBytes(tmp.file("_jmask.jpg"), jpeg);

    struct Case {
        std::string file;
        std::string message;
    };
    // An empty message means that the load throws an exception without text; a load that succeeded
    // would give "(none)" and fail the case.
    const Case cases[] = {
        { "missing.png", "" },
        { "text.png", "" }, // not a PNG
        { "jmask.png", "" }, // the mask is read as a PNG whatever it is
        { "crc.png", "IHDR: CRC error" },
        { "narrow.png", "mask smaller than image: " + path("_narrow.png") },
        { "low.png", "mask smaller than image: " + path("_low.png") },
        { "wide.png", "image too large: " + path("wide.png") },
        { "big.png", "image too large: " + path("big.png") },
        { "wide.jpg", "image too large: " + path("wide.jpg") },
        { "head.jpg", "JPEG datastream contains no image" },
        { "png.jpg", "Not a JPEG file: starts with 0x89 0x50" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(path(c.file.c_str())), c.message) << c.file;

    // Within the limits the header is believed, and the missing data is
    // libpng's own error.
    for (const char* name : { "short.png", "limit.png" }) {
        // The library's wording is not pinned down. It is enough that the load fails, has a text,
        // and does not blame the size.
        std::string message = loadError(path(name));
        EXPECT_NE(message, "(none)") << name;
        EXPECT_NE(message, "") << name;
        EXPECT_EQ(message.find("too large"), std::string::npos) << name;
    }
}

// The extension is matched with its case, so a valid JPEG named .JPG is skipped like an unknown
// type. No exception comes either, even for the file that does not exist, and the size of 0 x 0 is
// the only sign.
TEST(MemorySurfaceTest, PathsWithoutALowerCaseImageTextStayEmpty)
{
    TempDir tmp;
    fixtures::writeJpeg(tmp.file("UP.JPG"), 8, 8, 3, flat(8, 8, 3, { 1, 2, 3 }));
    for (const char* name : { "UP.JPG", "absent.bmp" }) {
        MemorySurface s;
        EXPECT_NO_THROW(s.load(tmp.file(name))) << name;
        EXPECT_EQ(s.getWidth(), 0);
        EXPECT_EQ(s.getHeight(), 0);
    }
}

TEST(MemorySurfaceTest, FromFileGivesAnUnheldImageOrLeavesNothingBehind)
{
    TempDir tmp;
    fixtures::writeJpeg(tmp.file("a.jpg"), 8, 8, 3, flat(8, 8, 3, { 1, 2, 3 }));
    // The count is taken before the failing call, so a surface created for it and not destroyed
    // again would show as one object too many.
    const int before = engine::Object::liveCount();
    EXPECT_THROW(MemorySurface::fromFile(tmp.file("missing.png")), engine::Exception);
    EXPECT_EQ(engine::Object::liveCount(), before);

    engine::RefPtr<MemorySurface> image;
    // The surface arrives with a reference count of 0, owned by nobody. Assigning it to the RefPtr
    // takes hold of it, and the RefPtr releases it at the end of the test.
    MemorySurface* loaded = MemorySurface::fromFile(tmp.file("a.jpg"));
    EXPECT_EQ(loaded->getRefCount(), 0);
    image = loaded;
    EXPECT_EQ(image->getWidth(), 8);
}

// Every output channel takes a different input channel, so a mix-up in the order of the arguments
// or in writing back changes the result. The coordinates are kept in call order for the test to
// inspect.
class SwapAndRecord : public PixelFilter {
public:
    void filter(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
        std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB, std::uint8_t& outA) override
    {
        order.push_back({ x, y });
        outR = b;
        outG = a;
        outB = r;
        outA = g;
    }
    std::vector<std::pair<float, float>> order;
};

TEST(MemorySurfaceTest, PixelFilterRewritesRowByRowAndPivotModeCentres)
{
    TempDir tmp;
    fixtures::writePng(tmp.file("i.png"), makePng(5, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, [](int x, int y) {
        return std::vector<std::uint8_t> { std::uint8_t(x), std::uint8_t(y), 100, 200 };
    }));
    MemorySurface s;
    s.load(tmp.file("i.png"));
    SwapAndRecord filter;
    s.applyPixelFilter(filter);
    ASSERT_EQ(filter.order.size(), 15u);
    // Entry 1 is the next column and entry 5 the start of the second row, since a row has 5
    // pixels. Together they show that x runs fastest.
    EXPECT_EQ(filter.order[1], (std::pair { 1.0f, 0.0f }));
    EXPECT_EQ(filter.order[5], (std::pair { 0.0f, 1.0f }));
    // The pixel goes in as R 4, G 2, B 100, A 200. The filter turns that into R 100, G 200, B 4, A
    // 2.
    EXPECT_EQ(pixel(s, 4, 2), argb(2, 100, 200, 4));
    EXPECT_EQ(s.getAlphaType(), 2);

    s.setPivotMode(0);
    EXPECT_EQ(s.getPivot().x, 0);
    // Mode 1 puts the pivot at half the size, rounded down: 5 x 3 gives (2, 1). Mode 0 is set
    // before it, so the change can only come from this call.
    s.setPivotMode(1);
    EXPECT_EQ(s.getPivot().x, 2);
    EXPECT_EQ(s.getPivot().y, 1);
}

} // namespace
