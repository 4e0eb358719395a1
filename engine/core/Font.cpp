#include "engine/core/Font.h"

#include "engine/core/FontConfigHandler.h"
#include "engine/core/XmlReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

IntRect packGlyphCell(int imageWidth, int height, int gap, int width, int& packX, int& packY)
{
    // Quirk: wide first cell wraps
    if (imageWidth < gap + packX + width) {
        packX = 0;
        packY = packY + height + gap;
    }
    const int left = packX + gap / 2;
    const int top = packY + gap / 2;
    packX += width + gap;
    return IntRect(left, top, left + width, top + height);
}

Font::Font(Engine& owner)
    : m_owner(&owner)
{
}

Font::~Font() = default;

void Font::load(const std::string& path)
{
    // Quirk: missing font reads empty
    FontConfigHandler handler(*this);
    readXmlFile(handler, path);
}

void Font::setLayout(Surface* image, const FontLayout& layout)
{
    m_image = image;
    m_layout = layout;
    m_packX = 0;
    m_packY = 0;
    for (Glyph& glyph : m_glyphs)
        clipToImage(glyph);
}

void Font::addGlyph(unsigned char code, int a, int b, int c)
{
    m_a[code] = a;
    m_b[code] = b;
    m_c[code] = c;
    const int imageWidth = m_image ? m_image->getWidth() : 0;
    Glyph& glyph = m_glyphs[code];
    glyph.rect = packGlyphCell(imageWidth, m_layout.height, m_layout.gap, b, m_packX, m_packY);
    clipToImage(glyph);
}

// Mended: glyph cells cut to the image
void Font::clipToImage(Glyph& glyph)
{
    if (!m_image) {
        glyph.drawRect.set(0, 0, 0, 0);
        return;
    }
    glyph.drawRect.intersection(glyph.rect, IntRect(0, 0, m_image->getWidth(), m_image->getHeight()));
    if (glyph.drawRect.isEmpty())
        glyph.drawRect.set(0, 0, 0, 0);
}

int Font::textWidth(const char* text) const
{
    // Counted in 64 bits: a long text at large metrics passes the int range,
    // and is then held to it.
    // Mended: text width in 64 bits
    std::int64_t width = 0;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        width += hasGlyph(c) ? glyphOffset(c) + glyphAdvance(c) : m_layout.spaceWidth;
    }
    return static_cast<int>(std::clamp<std::int64_t>(width, INT_MIN, INT_MAX));
}
