// Text through the software renderer: a tiny font made here, drawn into a
// small screen, compared with pixels worked out by hand.
#include "GuardedSurface.h"
#include "engine/core/SceneDoubles.h"

#include "engine/core/Font.h"
#include "host/Services.h"
#include "host/headless/FakeClock.h"
#include "platform/DDrawGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Ref = engine::RefPtr<GuardedSurface>;

// Glyph image pixel (x, y): blue 10 + x, green 20 + y, opaque.
std::uint32_t glyphPixel(int x, int y)
{
    return static_cast<std::uint32_t>(10 + x) | static_cast<std::uint32_t>(20 + y) << 8 | 0xFF000000u;
}

class TextDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = host::services();
        host::services().clock = &clock;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                image->at(x, y) = glyphPixel(x, y);
        // A 6 x 3 image with cells 3 high and no gap; the image ends at a page
        // that cannot be read, so a cell read beyond it crashes the test.
        FontLayout layout;
        layout.height = 3;
        layout.spaceWidth = 2;
        font->setLayout(image.get(), layout);
        font->addGlyph('a', 1, 2, 0); // cell (0, 0, 2, 3)
        font->addGlyph('b', 0, 3, 1); // cell (2, 0, 5, 3)
        font->addGlyph('x', 0, -7, 0); // no glyph; the pen goes back to -2
        font->addGlyph('y', 0, 4, 0); // cell (-2, 0, 2, 3): 2 columns cut
        font->addGlyph('d', 0, 5, 0); // wraps to (0, 3, 5, 6): below the image
    }
    void TearDown() override { host::services() = previous; }

    host::FakeClock clock { 1000 };
    host::Services previous;
    TestEngine engine;
    Ref image = new GuardedSurface(6, 3, 6, GuardedSurface::Guard::after);
    engine::RefPtr<Font> font = new Font(engine);
};

TEST_F(TextDraw, GlyphsLandOnHandComputedPixelsForEveryAlignment)
{
    // "ab dy" is 3 + 4 + 2 + 5 + 4 = 18 wide. Each case puts its left end at
    // 3 and its top at 1: 'a' at 4, 'b' at 6, the space and 'd' draw
    // nothing, 'y' at 3 + 14 + its cut of 2.
    struct Case {
        int xAlign, yAlign;
        float x, y;
    };
    const Case cases[] = {
        { 0, 0, 3.0f, 1.0f }, { 2, 2, 21.0f, 4.0f }, { 1, 1, 12.0f, 2.5f }, // -9 and -1.5: whole pixels again
    };
    for (const Case& c : cases) {
        Ref screen = new GuardedSurface(24, 5, 24, GuardedSurface::Guard::after);
        DDrawGraphics canvas(screen.get());
        canvas.setFont(font.get());
        canvas.setXAlign(c.xAlign);
        canvas.setYAlign(c.yAlign);
        canvas.setTranslate(c.x, c.y);
        canvas.drawText("ab dy");
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 24; ++x) {
                std::uint32_t expected = 0;
                if (y >= 1 && y <= 3) {
                    if (x >= 4 && x <= 8)
                        expected = glyphPixel(x - 4, y - 1);
                    else if (x == 19 || x == 20)
                        expected = glyphPixel(x - 19, y - 1);
                }
                EXPECT_EQ(screen->at(x, y), expected)
                    << "align " << c.xAlign << "," << c.yAlign << " at (" << x << ", " << y << ")";
            }
        }
    }
}

// Text with an add colour goes through the tint family like an image: the
// glyph's colour plus the add colour (its red reaching the blue byte, its
// blue the red byte), mixed in by the opacity, and the screen's alpha byte
// left as it was. 'a' lands at (4, 1) to (5, 3) over a screen of
// (B 5, G 5, R 5, A 77).
TEST_F(TextDraw, TextWithAnAddColourIsTinted)
{
    struct Case {
        const char* what;
        Vec3 add;
        float opacity;
        // B, G, R of glyph pixel (0, 0), (1, 0) and (0, 2).
        int pixels[3][3];
    };
    const Case cases[] = {
        // At opacity 1 each byte is the glyph's plus the add, held to a byte.
        { "red", { 1, 0, 0 }, 1.0f, { { 255, 20, 0 }, { 255, 20, 0 }, { 255, 22, 0 } } },
        { "blue", { 0, 0, 1 }, 1.0f, { { 10, 20, 255 }, { 11, 20, 255 }, { 10, 22, 255 } } },
        // Green add -25 takes green below 0.
        { "less green", { 0, -0.1f, 0 }, 1.0f, { { 10, 0, 0 }, { 11, 0, 0 }, { 10, 0, 0 } } },
        // Opacity 127 gives f = div255(255 x 127) = 127; blue 5 + div255(260 x
        // 127) = 5 + 129, then 5 + div255(261 x 127) = 135; green 5 +
        // div255(15 x 127) = 12 and 5 + div255(17 x 127) = 13; red 5 +
        // div255(-5 x 127) = 3.
        { "red at half opacity", { 1, 0, 0 }, 0.5f, { { 134, 12, 3 }, { 135, 12, 3 }, { 134, 13, 3 } } },
    };
    const std::uint32_t under = 5 | 5 << 8 | 5 << 16 | 77u << 24;
    auto bgr = [](const int(&p)[3]) {
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
            | static_cast<std::uint32_t>(p[2]) << 16 | 77u << 24;
    };
    for (const Case& c : cases) {
        Ref screen = new GuardedSurface(8, 5, 8, GuardedSurface::Guard::after, under);
        DDrawGraphics canvas(screen.get());
        canvas.setFont(font.get());
        canvas.setTranslate(3.0f, 1.0f);
        canvas.addToAddColor(c.add.x, c.add.y, c.add.z);
        canvas.setOpacity(c.opacity);
        canvas.drawText("a");
        EXPECT_EQ(screen->at(4, 1), bgr(c.pixels[0])) << c.what;
        EXPECT_EQ(screen->at(5, 1), bgr(c.pixels[1])) << c.what;
        EXPECT_EQ(screen->at(4, 3), bgr(c.pixels[2])) << c.what;
        for (int y = 0; y < 5; ++y)
            for (int x : { 3, 6 })
                EXPECT_EQ(screen->at(x, y), under)
                    << c.what << " beside the glyph at (" << x << ", " << y << ")";
    }
}

} // namespace
