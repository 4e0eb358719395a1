/*
 * Checks how a bitmap font arranges glyph cells in its image and turns a font file into metrics.
 * The packing test calls packGlyphCell directly and keeps the pen itself; the next tests load XML
 * through FontFile, whose engine already holds the image the files name, and read back rectangles,
 * offsets and text widths. The last test goes through the engine's font cache to see what a failed
 * load leaves behind.
 */
#include "SceneDoubles.h"
#include "support/TempDir.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives a rectangle memberwise equality and, with the operator below, a printed form, so that
// EXPECT_EQ can compare whole lists of cells and show them on failure.
struct Cell {
    int left, top, right, bottom;
    bool operator==(const Cell&) const = default;
};

Cell cellOf(const IntRect& r) { return { r.left, r.top, r.right, r.bottom }; }

std::ostream& operator<<(std::ostream& out, const Cell& c)
{
    return out << "(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")";
}

TEST(FontPacking, CellsFillRowsLeftToRightAndWrapAGapLower)
{
    struct Case {
        const char* what;
        int imageWidth, height, gap;
        std::vector<int> widths;
        std::vector<Cell> cells;
    };
    // With gap 2, half of it goes before the cell and the pen moves by 30 + 2, so widths of 30
    // start at 1, 33 and 65. In a 96-pixel image the third ends at 64 + 32 = 96 and stays; at 95
    // it wraps to y = 10 + 2 + 1 = 13. Gap 3 splits into 1 before and 2 after: a width of 5 moves
    // the pen to 8 and the next cell starts at 9. The wrap test ignores whether the row is still
    // empty, so a cell that is too wide drops a row even from x = 0.
    const Case cases[] = {
        { "three fit, the fourth wraps", 100, 10, 2, { 30, 30, 30, 30 },
            { { 1, 1, 31, 11 }, { 33, 1, 63, 11 }, { 65, 1, 95, 11 }, { 1, 13, 31, 23 } } },
        { "a cell ending exactly at the edge with its gap stays", 96, 10, 2, { 30, 30, 30 },
            { { 1, 1, 31, 11 }, { 33, 1, 63, 11 }, { 65, 1, 95, 11 } } },
        { "one pixel less and it wraps", 95, 10, 2, { 30, 30, 30 },
            { { 1, 1, 31, 11 }, { 33, 1, 63, 11 }, { 1, 13, 31, 23 } } },
        { "an odd gap puts its smaller half before the cell", 40, 7, 3, { 5, 20, 20 },
            { { 1, 1, 6, 8 }, { 9, 1, 29, 8 }, { 1, 11, 21, 18 } } },
        { "a cell wider than the image leaves the first row empty", 10, 5, 0, { 12, 3 },
            { { 0, 5, 12, 10 }, { 0, 10, 3, 15 } } },
        { "a width of 0 gives an empty cell and moves the pen by the gap", 50, 4, 2, { 0, 6 },
            { { 1, 1, 1, 5 }, { 3, 1, 9, 5 } } },
    };
    for (const Case& c : cases) {
        // packGlyphCell reads and advances this pen, so it must carry over between the widths of
        // one case and start at the corner for the next.
        int packX = 0, packY = 0;
        std::vector<Cell> cells;
        for (int w : c.widths)
            cells.push_back(cellOf(packGlyphCell(c.imageWidth, c.height, c.gap, w, packX, packY)));
        EXPECT_EQ(cells, c.cells) << c.what;
    }
}

// A font file in a fresh directory, its image cached in the engine under
// "glyphs.png" so that no image file is read.
struct FontFile {
    TestEngine engine;
    TempDir dir;
    // The width of 100 decides where rows wrap, the height of 40 where a cell is cut for drawing.
    engine::RefPtr<FakeSurface> image = new FakeSurface(100, 40);

    FontFile() { engine.addImage(image.get(), "glyphs.png"); }

    // Creates the font directly instead of asking the engine's cache, so each call parses the XML
    // it is given even though the file name is the same.
    engine::RefPtr<Font> load(const std::string& xml)
    {
        engine::RefPtr<Font> font = new Font(engine);
        font->load(dir.write("font.xml", xml));
        return font;
    }
};

TEST(FontFile, ReadsTheMetricsAndPacksGlyphsInFileOrder)
{
    FontFile file;
    engine::RefPtr<Font> font
        = file.load("<fonts>\n"
                    "<glyph char=\"90\" a=\"1\" b=\"5\" c=\"1\"/>\n"
                    "<font face=\"Test\" image=\"glyphs.png\" height=\"20\" spaceWidth=\"6\" "
                    "gap=\"2\" leftOverlap=\"1\" rightOverlap=\"1\" topOverlap=\"2\" "
                    "bottomOverlap=\"3\">\n"
                    "  <glyph char=\"65\" a=\"1\" b=\"8\" c=\"1\"/>\n"
                    "  <glyph char=\"66\" a=\"0\" b=\"9\" c=\"2\"/>\n"
                    "  <glyph char=\"256\" a=\"7\" b=\"7\" c=\"7\"/>\n"
                    "  <glyph char=\"-5\" a=\"7\" b=\"7\" c=\"7\"/>\n"
                    "  <other><glyph char=\"233\" a=\"2\" b=\"4\" c=\"0\"/></other>\n"
                    "  <glyph char=\"32\" a=\"3\" b=\"0\" c=\"3\"/>\n"
                    "</font>\n"
                    "</fonts>\n");
    EXPECT_EQ(font->image(), file.image.get()) << "shared through the image cache";
    EXPECT_EQ(file.engine.loads.size(), 0u);
    EXPECT_EQ(font->height(), 20);
    // Both vertical overlaps come off the height, 20 - 2 - 3 = 15, and the baseline offset is the
    // top overlap negated.
    EXPECT_EQ(font->lineHeight(), 15);
    EXPECT_EQ(font->baselineOffset(), -2);
    EXPECT_EQ(font->spaceWidth(), 6);

    // 'A' fills 1 to 9 and moves the pen to 10, 'B' fills 11 to 20 and moves it to 21, so code 233
    // starts at 22. The two out-of-range codes between them take no room in the row.
    EXPECT_EQ(cellOf(font->glyphRect('A')), (Cell { 1, 1, 9, 21 }));
    EXPECT_EQ(cellOf(font->glyphRect('B')), (Cell { 11, 1, 20, 21 }));
    EXPECT_EQ(cellOf(font->glyphRect(233)), (Cell { 22, 1, 26, 21 })) << "glyphs stand anywhere in the tree";
    EXPECT_FALSE(font->hasGlyph('Z')) << "a glyph before any font element is ignored";
    EXPECT_FALSE(font->hasGlyph(255)) << "code 256 must not wrap to 0 or 255";
    EXPECT_FALSE(font->hasGlyph(0));
    EXPECT_FALSE(font->hasGlyph(251)) << "-5 is ignored";

    // The offset is a less the left overlap, 1 - 1 = 0. The advance is a + b + c less both side
    // overlaps: 1 + 8 + 1 - 2 = 8 for 'A' and 0 + 9 + 2 - 2 = 9 for 'B', together 17.
    EXPECT_EQ(font->glyphOffset('A'), 0);
    EXPECT_EQ(font->glyphAdvance('A'), 8);
    EXPECT_EQ(font->textWidth("AB"), 17);
    EXPECT_EQ(font->textWidth("\xE9"), 2 + 4 + 0 - 2) << "bytes above 127 are unsigned codes";
    EXPECT_EQ(font->textWidth("A?"), 8 + 6) << "no glyph: the space width";
    EXPECT_EQ(font->textWidth(" "), 6) << "b = 0 means no glyph, whatever a and c say";
    EXPECT_EQ(font->textWidth("AB\0A"), 17) << "text ends at the first NUL";
}

TEST(FontFile, AnotherFontElementRestartsPackingAndKeepsEarlierGlyphs)
{
    FontFile file;
    engine::RefPtr<Font> font = file.load("<fonts><font image=\"glyphs.png\" height=\"10\" gap=\"2\">"
                                          "<glyph char=\"65\" b=\"30\"/><glyph char=\"66\" b=\"30\"/>"
                                          "</font>"
                                          "<font image=\"glyphs.png\" height=\"4\" spaceWidth=\"3\"/>"
                                          "<glyph char=\"67\" b=\"5\"/></fonts>");
    EXPECT_EQ(cellOf(font->glyphRect('A')), (Cell { 1, 1, 31, 11 }));
    EXPECT_EQ(cellOf(font->glyphRect('B')), (Cell { 33, 1, 63, 11 }));
    // The second element gives no gap, which counts as 0, so the cell starts right at the corner
    // with the new height of 4. Its glyph stands after the element has closed and still belongs to
    // it.
    EXPECT_EQ(cellOf(font->glyphRect('C')), (Cell { 0, 0, 5, 4 }));
    EXPECT_EQ(font->height(), 4);
    EXPECT_EQ(font->spaceWidth(), 3);
}

// The cell rectangles a file gives may reach outside its image: only the
// part inside is drawn, but the metrics stay the file's.
TEST(FontFile, CellsOutsideTheImageAreCutForDrawingOnly)
{
    FontFile file;
    // A negative width pulls the pen back, so the next cell starts left of
    // the image; a negative gap puts the first row above it.
    engine::RefPtr<Font> font = file.load("<font image=\"glyphs.png\" height=\"12\" gap=\"-4\">"
                                          "<glyph char=\"49\" a=\"1\" b=\"-1\" c=\"0\"/>"
                                          "<glyph char=\"65\" a=\"2\" b=\"10\" c=\"1\"/>"
                                          "<glyph char=\"66\" a=\"0\" b=\"200\" c=\"0\"/>"
                                          "</font>");
    // A negative width makes no glyph, yet the cell still took part in packing.
    EXPECT_FALSE(font->hasGlyph('1'));
    // '1' moves the pen to -5; 'A' starts half the gap further left.
    EXPECT_EQ(cellOf(font->glyphRect('A')), (Cell { -7, -2, 3, 10 }));
    EXPECT_EQ(cellOf(font->glyphDrawRect('A')), (Cell { 0, 0, 3, 10 }));
    // The shift is what was cut off at the left and top, 0 - (-7) and 0 - (-2), so the part that
    // is left can be drawn where it would have been in the whole cell.
    EXPECT_EQ(font->glyphDrawShiftX('A'), 7);
    EXPECT_EQ(font->glyphDrawShiftY('A'), 2);
    EXPECT_TRUE(font->hasGlyph('A'));
    // 2 + 10 + 1, from the full width and not from the 3 pixels that can be drawn.
    EXPECT_EQ(font->textWidth("A"), 13);
    // 'B' wraps to the row 12 - 4 lower and passes the right edge.
    EXPECT_EQ(cellOf(font->glyphRect('B')), (Cell { -2, 6, 198, 18 }));
    EXPECT_EQ(cellOf(font->glyphDrawRect('B')), (Cell { 0, 6, 100, 18 }));
    EXPECT_EQ(font->glyphDrawShiftX('B'), 2);
    EXPECT_EQ(font->glyphDrawShiftY('B'), 0);
    EXPECT_EQ(font->textWidth("B"), 200);

    FontFile second;
    engine::RefPtr<Font> outside = second.load("<font image=\"glyphs.png\" height=\"50\" gap=\"0\">"
                                               "<glyph char=\"65\" a=\"1\" b=\"101\" c=\"1\"/>"
                                               "</font>");
    // 101 pixels do not fit into a row of 100, so the glyph wraps at once and its row starts at
    // 50.
    EXPECT_EQ(cellOf(outside->glyphRect('A')), (Cell { 0, 50, 101, 100 }));
    EXPECT_TRUE(outside->glyphDrawRect('A').isEmpty()) << "below the 40-pixel image";
    EXPECT_TRUE(outside->hasGlyph('A'));
    EXPECT_EQ(outside->textWidth("A"), 103);
}

TEST(FontFile, BrokenFilesThrowAndAreNotCached)
{
    FontFile file;
    const std::string missingImage
        = file.dir.write("noImage.xml", "<font image=\"missing.png\" height=\"9\"/>");
    const std::string badXml = file.dir.write("bad.xml", "<font image=\"glyphs.png\" height=\"9\"");
    const std::string good = file.dir.write("good.xml", "<font image=\"glyphs.png\" height=\"9\"/>");
    // Three ways to fail: the engine's image loader throws for a path naming "missing", the XML
    // breaks off inside its tag, and the last file does not exist.
    for (const std::string& path : { missingImage, badXml, file.dir.path() + "/absent.xml" }) {
        EXPECT_THROW(file.engine.getFont(path), engine::Exception) << path;
        EXPECT_THROW(file.engine.getFont(path), engine::Exception) << path << " again: nothing was cached";
    }
    // A RefPtr here would add a reference of its own and turn the count checked below into 2.
    Font* font = file.engine.getFont(good);
    EXPECT_EQ(font->height(), 9);
    EXPECT_EQ(file.engine.getFont(good), font);
    EXPECT_EQ(font->getRefCount(), 1) << "the cache's reference only";
}

} // namespace
