// Reads a font file into a Font: each "font" element sets the image and the
// metrics, each "glyph" element adds one glyph, wherever they stand in the
// document and in document order; other elements are ignored.
#pragma once

#include "engine/core/XmlHandler.h"

class Font;

class FontConfigHandler : public XmlHandler {
public:
    explicit FontConfigHandler(Font& font)
        : m_font(font)
    {
    }

    // The image is fetched through the engine's image cache; a missing one
    // throws. A glyph is ignored when its code lies outside 0 to 255 or no
    // "font" element has set an image yet. Metrics are held to -16384 to
    // 16384, the largest image side.
    void startElement(const std::string& name, const XmlAttributes& attributes) override;

private:
    Font& m_font;
};
