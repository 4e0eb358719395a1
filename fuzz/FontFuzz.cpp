// The font file reader on any bytes, the font's image being the sample
// data's own; a font that reads is drawn, every character code of it.
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    try {
        fuzz::drawEveryGlyph(session.engine.getFont(path));
    } catch (const engine::Exception&) {
    }
    return 0;
}
