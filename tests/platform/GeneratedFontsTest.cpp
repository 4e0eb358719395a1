// The fonts the font generator writes into the working directory, read back
// with the game's own font reader and image files: every glyph the reader
// places must be where the generator drew it.
#include "support/StubEngine.h"

#include "engine/core/Font.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool getsAGlyph(int code)
{
    // Space and no-break space are drawn as spaces; delete and the codes
    // Windows-1252 leaves undefined have nothing to draw.
    for (int none : { 32, 127, 129, 141, 143, 144, 157, 160 })
        if (code == none)
            return false;
    return code > 32;
}

TEST(GeneratedFonts, EveryDrawnPixelLiesInACellTheReaderPlaces)
{
    for (const char* name : { "sans12", "sansBold20", "outlined24" }) {
        SCOPED_TRACE(name);
        StubEngine engine { MemorySurface::fromFile };
        Font* font = engine.getFont(std::string("resources\\fonts\\") + name + ".xml");
        MemorySurface* image = dynamic_cast<MemorySurface*>(font->image());
        ASSERT_NE(image, nullptr);
        ASSERT_GT(image->getWidth(), 0);
        EXPECT_EQ(image->getAlphaType(), Surface::AlphaBlend);
        EXPECT_GT(font->spaceWidth(), 0);
        EXPECT_GT(font->lineHeight(), 0);

        const int w = image->getWidth();
        const int h = image->getHeight();
        std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
        for (int code = 0; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            ASSERT_EQ(font->hasGlyph(c), getsAGlyph(code)) << code;
            if (!font->hasGlyph(c))
                continue;
            const IntRect& cell = font->glyphRect(c);
            ASSERT_FALSE(cell.left < 0 || cell.top < 0 || cell.right > w || cell.bottom > h) << code;
            EXPECT_EQ(cell.height(), font->height());
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x) {
                    ASSERT_EQ(owner[y * w + x], -1)
                        << "cells of " << code << " and " << owner[y * w + x] << " meet";
                    owner[y * w + x] = code;
                }
        }

        const LockedPixels* pixels = image->lockAll();
        std::vector<bool> inked(256, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixels->rowBytes(y)[x * 4 + 3] != 0) {
                    ASSERT_NE(owner[y * w + x], -1) << "ink outside every cell at (" << x << ", " << y << ")";
                    inked[owner[y * w + x]] = true;
                }
        image->unlock();
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(inked[code], getsAGlyph(code)) << "a glyph cell without ink: " << code;
    }
}

} // namespace
