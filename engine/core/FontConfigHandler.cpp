#include "engine/core/FontConfigHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Font.h"

void FontConfigHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name == "font") {
        Surface* image = m_font.owner().getImage(getString(attributes, "image", ""));
        FontLayout layout;
        layout.height = getInt(attributes, "height", 0);
        layout.spaceWidth = getInt(attributes, "spaceWidth", 0);
        layout.gap = getInt(attributes, "gap", 0);
        layout.leftOverlap = getInt(attributes, "leftOverlap", 0);
        layout.rightOverlap = getInt(attributes, "rightOverlap", 0);
        layout.topOverlap = getInt(attributes, "topOverlap", 0);
        layout.bottomOverlap = getInt(attributes, "bottomOverlap", 0);
        m_font.setLayout(image, layout);
    } else if (name == "glyph") {
        const int code = getInt(attributes, "char", 0);
        if (code < 0 || code > 255 || !m_font.image())
            return;
        m_font.addGlyph(static_cast<unsigned char>(code), getInt(attributes, "a", 0),
            getInt(attributes, "b", 0), getInt(attributes, "c", 0));
    }
}
