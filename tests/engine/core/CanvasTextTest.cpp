#include "SceneDoubles.h"

#include "engine/core/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The glyph images drawText asks for, without the state they were drawn in.
std::vector<std::string> glyphDraws(RecordingCanvas& canvas, const char* text)
{
    canvas.calls.clear();
    canvas.drawText(text);
    std::vector<std::string> draws;
    for (const std::string& call : canvas.calls)
        if (call.rfind("imageRect", 0) == 0)
            draws.push_back(call.substr(0, call.find(" @")));
    return draws;
}

// Glyph cells of 10 x 20 on a 100 x 30 image, top overlap 2: 'A' (a 1,
// b 8, c 1), 'B' (a 0, b 9, c 2), 'W' 50 wide, space without glyph.
struct TextFixture {
    TestEngine engine;
    engine::RefPtr<FakeSurface> image = new FakeSurface(100, 30);
    engine::RefPtr<Font> font = new Font(engine);
    RecordingCanvas canvas;

    TextFixture()
    {
        FontLayout layout;
        layout.height = 20;
        layout.spaceWidth = 6;
        layout.gap = 2;
        layout.topOverlap = 2;
        font->setLayout(image.get(), layout);
        font->addGlyph('A', 1, 8, 1);
        font->addGlyph('B', 0, 9, 2);
        font->addGlyph('W', 0, 50, 0);
        canvas.setFont(font.get());
    }

    std::vector<std::string> draw(const char* text) { return glyphDraws(canvas, text); }
};

TEST(CanvasText, GlyphsFollowThePenFromTheAlignedStart)
{
    TextFixture t;
    EXPECT_EQ(t.draw("AB"),
        (std::vector<std::string> { "imageRect 1,1,9,21 at 1,-2", "imageRect 11,1,20,21 at 10,-2" }))
        << "top alignment lifts the text by the top overlap";

    struct Case {
        int xAlign, yAlign;
        float sx, sy;
        const char* first; // where the 50-wide 'W' lands
    };
    const Case cases[] = {
        { 1, 0, 2.0f, 1.0f, "imageRect 22,1,72,21 at -50,-2" },
        { 2, 0, 1.0f, 1.0f, "imageRect 22,1,72,21 at -50,-2" },
        { 0, 2, 1.0f, 1.0f, "imageRect 22,1,72,21 at 0,-18" },
        { 0, 1, 1.0f, 1.0f, "imageRect 22,1,72,21 at 0,-10" },
        { 0, 2, 1.0f, 0.5f, "imageRect 22,1,72,21 at 0,-9" },
        { 1, 1, 0.5f, 3.0f, "imageRect 22,1,72,21 at -12.5,-30" },
    };
    for (const Case& c : cases) {
        t.canvas.push();
        t.canvas.setXAlign(c.xAlign);
        t.canvas.setYAlign(c.yAlign);
        t.canvas.setScale(c.sx, c.sy);
        const std::vector<std::string> calls = t.draw("W");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.first) << "align " << c.xAlign << "," << c.yAlign << " scale " << c.sx << ","
                                     << c.sy;
        t.canvas.pop();
    }
}

TEST(CanvasText, CharactersWithoutGlyphOnlyMoveThePenByTheScaledSpaceWidth)
{
    TextFixture t;
    t.canvas.setScale(0.5f, 0.5f);
    const std::vector<std::string> calls = t.draw("  A");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "imageRect 1,1,9,21 at 6.5,-1");

    t.canvas.setXAlign(2);
    EXPECT_EQ(t.draw("  ").size(), 0u);
}

TEST(CanvasText, NothingWithoutAFont)
{
    TextFixture t;
    t.canvas.setFont(nullptr);
    EXPECT_TRUE(t.draw("AB").empty());
}

TEST(CanvasText, ACellCutAtTheImageEdgeIsDrawnWhereItsVisiblePartLies)
{
    TestEngine engine;
    engine::RefPtr<FakeSurface> image = new FakeSurface(20, 10);
    engine::RefPtr<Font> font = new Font(engine);
    FontLayout layout;
    layout.height = 12;
    layout.gap = -4; // the first row starts 2 pixels above the image
    font->setLayout(image.get(), layout);
    font->addGlyph('1', 0, -1, 0); // no glyph; pulls the pen 5 pixels left
    font->addGlyph('A', 2, 10, 1); // cell (-7, -2, 3, 10)
    font->addGlyph('B', 0, 30, 0); // wraps to (-2, 6, 28, 18)
    font->addGlyph('C', 0, 40, 0); // wraps to (-2, 14, 38, 26): below the image

    RecordingCanvas canvas;
    canvas.setFont(font.get());
    canvas.setScale(2.0f, 3.0f);
    // 'A': pen 4, shifted by the cut (7, 2) at scale (2, 3), then the pen
    // goes to 26. 'C' draws nothing but advances 80; 'B' at 106, shifted by
    // its cut of 2 at scale 2.
    EXPECT_EQ(glyphDraws(canvas, "ACB"),
        (std::vector<std::string> { "imageRect 0,0,3,10 at 18,6", "imageRect 0,6,20,10 at 110,0" }));
}

} // namespace
