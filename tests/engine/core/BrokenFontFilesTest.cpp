// Damaged font files: cut anywhere, with unknown elements, wrong attribute
// types, absurd metrics or a missing image, each gives the reader's outcome.
#include "SceneDoubles.h"
#include "support/TempDir.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The font's layout and glyph 'A' as one text, or "error <message>".
std::string readFont(TestEngine& engine, TempDir& dir, const std::string& xml)
{
    engine::RefPtr<Font> font = new Font(engine);
    try {
        font->load(dir.write("font.xml", xml));
    } catch (const engine::Exception& e) {
        return std::string("error ") + e.message();
    }
    const IntRect& cell = font->glyphRect('A');
    return "height " + std::to_string(font->height()) + " space " + std::to_string(font->spaceWidth()) + " A "
        + std::to_string(font->glyphOffset('A')) + "+" + std::to_string(font->glyphAdvance('A')) + " cell "
        + std::to_string(cell.left) + "," + std::to_string(cell.top) + "," + std::to_string(cell.right) + ","
        + std::to_string(cell.bottom) + " width " + std::to_string(font->textWidth("AAB"));
}

} // namespace

TEST(BrokenFontFiles, EachDamageGivesTheReadersOutcome)
{
    TestEngine engine;
    TempDir dir;
    engine::RefPtr<FakeSurface> image = new FakeSurface(100, 40);
    engine.addImage(image.get(), "glyphs.png");
    const std::string whole = "<font image=\"glyphs.png\" height=\"10\" spaceWidth=\"4\" gap=\"2\">"
                              "<glyph char=\"65\" a=\"1\" b=\"6\" c=\"1\"/></font>";
    struct Case {
        const char* what;
        std::string xml;
        std::string outcome;
    };
    const Case cases[] = {
        { "whole", whole, "height 10 space 4 A 1+7 cell 1,1,7,11 width 20" },
        { "cut in the font tag", whole.substr(0, 20), "error missing end tag" },
        { "cut in the glyph tag", whole.substr(0, whole.find("b=")), "error missing end tag" },
        { "no end tag", whole.substr(0, whole.size() - 7), "error missing end tag" },
        { "unknown elements and attributes",
            "<font image=\"glyphs.png\" height=\"10\" colour=\"red\"><kern/>"
            "<glyph char=\"65\" b=\"6\" x=\"1\"/></font>",
            "height 10 space 0 A 0+6 cell 0,0,6,10 width 12" },
        // Texts that are no numbers read as 0 (as atoi): "A" is code 0, whose
        // cell moves the pen; 'A' then has an empty cell, so no glyph, and
        // counts as a space.
        { "wrong types",
            "<font image=\"glyphs.png\" height=\"tall\" spaceWidth=\"4px\">"
            "<glyph char=\"A\" b=\"6\"/><glyph char=\"65\" b=\"wide\"/></font>",
            "height 0 space 4 A 0+0 cell 6,0,6,0 width 12" },
        // Metrics beyond the largest image side are held to 16384.
        { "absurd metrics",
            "<font image=\"glyphs.png\" height=\"99999999\" gap=\"2147483647\" spaceWidth=\"-2147483648\">"
            "<glyph char=\"65\" a=\"2147483647\" b=\"2147483647\" c=\"2147483647\"/></font>",
            "height 16384 space -16384 A 16384+32768 cell 8192,40960,24576,57344 width 81920" },
        { "missing image", "<font image=\"missing.png\" height=\"10\"><glyph char=\"65\" b=\"6\"/></font>",
            "error " },
    };
    for (const Case& c : cases)
        EXPECT_EQ(readFont(engine, dir, c.xml), c.outcome) << c.what;

    // 50000 glyphs of 49152 pixels each pass the int range; the width is
    // held to it.
    engine::RefPtr<Font> wide = new Font(engine);
    wide->load(dir.write("wide.xml",
        "<font image=\"glyphs.png\" height=\"10\"><glyph char=\"65\" a=\"16384\" "
        "b=\"16384\" c=\"16384\"/></font>"));
    EXPECT_EQ(wide->textWidth(std::string(43690, 'A').c_str()), 43690 * 49152);
    EXPECT_EQ(wide->textWidth(std::string(50000, 'A').c_str()), INT_MAX);
}
