// A bitmap font: one image holding the glyphs of up to 256 characters, with
// per-character metrics, read from a font file and shared through the
// engine's font cache.
#pragma once

#include "engine/core/IntRect.h"
#include "engine/core/Object.h"
#include "engine/core/Surface.h"

#include <string>

class Engine;

// Places the next glyph cell of a font image: cells of the font's height,
// left to right with gap pixels between them (half a gap before the first
// cell of a row and above the first row), wrapping to a new row, gap pixels
// lower, when the cell and its gap would pass the image's right edge.
// Returns the cell and moves the pen (packX, packY) past it. The font reader
// and the font generator both lay glyphs out through this one function.
IntRect packGlyphCell(int imageWidth, int height, int gap, int width, int& packX, int& packY);

// The values of a font file's "font" element.
struct FontLayout {
    int height = 0; // of every glyph cell
    int spaceWidth = 0; // advance of a character without glyph
    int gap = 0; // between glyph cells in the image
    int leftOverlap = 0;
    int rightOverlap = 0;
    int topOverlap = 0;
    int bottomOverlap = 0;
};

class Font : public engine::Object {
public:
    explicit Font(Engine& owner);
    ~Font() override;

    // Reads a font file; an XML error or a missing image throws
    // engine::Exception, and the font may then hold part of the file.
    void load(const std::string& path);

    // A "font" element: the image and metrics, and packing starts again at
    // the image's top-left (glyphs stored before stay).
    void setLayout(Surface* image, const FontLayout& layout);
    // Stores the metrics a, b, c (space before, cell width, space after)
    // and places the glyph's cell after the cells placed before it.
    void addGlyph(unsigned char code, int a, int b, int c);

    // Quirk: zero-width glyph advances a space
    bool hasGlyph(unsigned char c) const { return !m_glyphs[c].rect.isEmpty(); }
    // Pen movement before and after drawing the glyph.
    int glyphOffset(unsigned char c) const { return m_a[c] - m_layout.leftOverlap; }
    int glyphAdvance(unsigned char c) const { return m_b[c] + m_c[c] - m_layout.rightOverlap; }
    // The cell as the file lays it out; it may reach outside the image.
    const IntRect& glyphRect(unsigned char c) const { return m_glyphs[c].rect; }
    // The part of the cell inside the image, which is what gets drawn, and
    // how far it lies right of and below the cell's top-left corner.
    const IntRect& glyphDrawRect(unsigned char c) const { return m_glyphs[c].drawRect; }
    int glyphDrawShiftX(unsigned char c) const { return m_glyphs[c].drawRect.left - m_glyphs[c].rect.left; }
    int glyphDrawShiftY(unsigned char c) const { return m_glyphs[c].drawRect.top - m_glyphs[c].rect.top; }

    // The width of a text ending at its first NUL: offset and advance of
    // each character with glyph, the space width for any other; held to the
    // int range.
    int textWidth(const char* text) const;
    int height() const { return m_layout.height; }
    int spaceWidth() const { return m_layout.spaceWidth; }
    int baselineOffset() const { return -m_layout.topOverlap; }
    // The distance between the lines of a text label.
    int lineHeight() const { return m_layout.height - m_layout.bottomOverlap - m_layout.topOverlap; }
    Surface* image() const { return m_image.get(); }
    Engine& owner() const { return *m_owner; }

private:
    struct Glyph {
        IntRect rect { 0, 0, 0, 0 };
        IntRect drawRect { 0, 0, 0, 0 };
    };

    // The draw rectangle: the cell intersected with the image (empty when
    // they do not meet or there is no image).
    void clipToImage(Glyph& glyph);

    Engine* m_owner;
    engine::RefPtr<Surface> m_image;
    int m_a[256] = {};
    int m_b[256] = {};
    int m_c[256] = {};
    Glyph m_glyphs[256];
    FontLayout m_layout;
    int m_packX = 0;
    int m_packY = 0;
};
