#include "engine/core/FontConfigHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Font.h"

#include <algorithm>

namespace {

// A metric beyond the largest image side means nothing; holding the file's
// numbers to it keeps glyph packing and text widths inside int.
// Mended: font metrics held to 16384
constexpr int maxMetric = 16384;

int getMetric(const XmlAttributes& attributes, std::string_view name)
{
    return std::clamp(XmlHandler::getInt(attributes, name, 0), -maxMetric, maxMetric);
}

} // namespace

void FontConfigHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name == "font") {
        Surface* image = m_font.owner().getImage(getString(attributes, "image", ""));
        FontLayout layout;
        layout.height = getMetric(attributes, "height");
        layout.spaceWidth = getMetric(attributes, "spaceWidth");
        layout.gap = getMetric(attributes, "gap");
        layout.leftOverlap = getMetric(attributes, "leftOverlap");
        layout.rightOverlap = getMetric(attributes, "rightOverlap");
        layout.topOverlap = getMetric(attributes, "topOverlap");
        layout.bottomOverlap = getMetric(attributes, "bottomOverlap");
        m_font.setLayout(image, layout);
    } else if (name == "glyph") {
        const int code = getInt(attributes, "char", 0);
        if (code < 0 || code > 255 || !m_font.image())
            return;
        m_font.addGlyph(static_cast<unsigned char>(code), getMetric(attributes, "a"),
            getMetric(attributes, "b"), getMetric(attributes, "c"));
    }
}
