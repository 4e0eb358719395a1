/*
 * Checks a text label from its text to its drawing: how it splits a text into lines, writes
 * numbers and times, measures its bounds and places its text and lines on a canvas. The layout
 * tests use a fixture that joins an engine, an image, a font and a label, with sizes simple enough
 * to work out expected pixels by hand. Tables run with a fresh label per row, so no row sees the
 * settings of another. A recording canvas turns drawing into short texts, which the tests compare
 * with the expected calls in order.
 */
#include "engine/core/SceneDoubles.h"
#include "support/TempDir.h"

#include "engine/core/Font.h"
#include "engine/core/Group.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// A font whose characters are all one cell of 10 pixels (a 1, b 8, c 1)
// with a line height of 15, and a label using it.
struct LabelFixture {
    // Declared first because the font is built from it; members are destroyed in reverse order, so
    // the label and the font let go before the engine ends.
    TestEngine engine;
    engine::RefPtr<FakeSurface> image = new FakeSurface(256, 256);
    engine::RefPtr<Font> font = new Font(engine);
    engine::RefPtr<TextLabel> label = new TextLabel;

    LabelFixture()
    {
        // The line height follows from these as 18 - 1 - 2 = 15, the height less both overlaps.
        FontLayout layout;
        layout.height = 18;
        layout.topOverlap = 1;
        layout.bottomOverlap = 2;
        layout.spaceWidth = 4;
        font->setLayout(image.get(), layout);
        // The range leaves out the space, which therefore takes the layout's width of 4 until a
        // test gives it a glyph.
        for (int c = '!'; c <= '~'; ++c)
            font->addGlyph(static_cast<unsigned char>(c), 1, 8, 1);
        label->setFont(font.get());
    }

    // Computes before reading, so that the result takes in the position and alignment set so far.
    Rect bounds()
    {
        label->computeBounds();
        return label->getBounds();
    }

    // What the label draws, each call with the canvas state it was made in.
    std::vector<std::string> draw()
    {
        // Applies the label's state before drawing, then keeps the text and line calls. Searching
        // backwards from position 0 can match only at the start, so it drops calls that begin with
        // "imageRect". A call without " scale" stays whole, because substr then gets npos as its
        // length.
        RecordingCanvas canvas;
        canvas.push();
        label->applyRenderState(canvas);
        label->draw(canvas);
        std::vector<std::string> calls;
        for (const std::string& call : canvas.calls)
            if (call.rfind("imageRect", 0) != 0)
                calls.push_back(call.substr(0, call.find(" scale")));
        return calls;
    }
};

TEST(TextLabelText, SplitsAtBackslashNOnly)
{
    // In these literals a doubled backslash is one character, so "\\n" is a backslash and an n,
    // while "\n" is a real line break, which does not split. A backslash does not escape the next
    // one: a, two backslashes, n, b splits at the second backslash and leaves one on the first
    // line. A separator at the end adds an empty line, and an empty text still has one line.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "Line one\\nLine two", { "Line one", "Line two" } },
        { "a\nb", { "a\nb" } },
        { "", { "" } },
        { "end\\n", { "end", "" } },
        { "\\n\\n", { "", "", "" } },
        { "a\\\\nb", { "a\\", "b" } },
        { "a\\b\\", { "a\\b\\" } },
    };
    for (const Case& c : cases) {
        TextLabel label;
        label.setText(c.text);
        EXPECT_EQ(label.getLines(), c.lines) << c.text;
        // Splitting leaves the text itself as it was set, separators included.
        EXPECT_EQ(label.getText(), c.text);
    }
}

TEST(TextLabelText, NumbersGetACommaBeforeEveryThreeDigitsFromTheRight)
{
    struct Case {
        std::function<void(TextLabel&)> set;
        const char* text;
    };
    // A padding argument n from 1 to 3 gives at least n + 1 groups of three digits: 1234 with 2
    // becomes 000,001,234. With 0 or 4 nothing is padded. INT_MIN is here because its magnitude
    // does not fit in an int. Times split as 3725 = 1 x 3600 + 2 x 60 + 5; minutes get two digits
    // from one minute up, but a time under a minute starts with a single 0 unless the hours are
    // asked for.
    const Case cases[] = {
        { [](TextLabel& l) { l.setNumber(0); }, "0" },
        { [](TextLabel& l) { l.setNumber(999); }, "999" },
        { [](TextLabel& l) { l.setNumber(1000); }, "1,000" },
        { [](TextLabel& l) { l.setNumber(1234567); }, "1,234,567" },
        { [](TextLabel& l) { l.setNumber(-1234); }, "-1,234" },
        { [](TextLabel& l) { l.setNumber(-123); }, "-123" },
        { [](TextLabel& l) { l.setNumber(INT_MIN); }, "-2,147,483,648" },
        { [](TextLabel& l) { l.setPaddedNumber(123, 1); }, "000,123" },
        { [](TextLabel& l) { l.setPaddedNumber(1234, 2); }, "000,001,234" },
        { [](TextLabel& l) { l.setPaddedNumber(4294967295u, 3); }, "004,294,967,295" },
        { [](TextLabel& l) { l.setPaddedNumber(1234567, 1); }, "1,234,567" },
        { [](TextLabel& l) { l.setPaddedNumber(1234, 0); }, "1,234" },
        { [](TextLabel& l) { l.setPaddedNumber(1234, 4); }, "1,234" },
        { [](TextLabel& l) { l.setTime(3725, false); }, "1:02:05" },
        { [](TextLabel& l) { l.setTime(36000, false); }, "10:00:00" },
        { [](TextLabel& l) { l.setTime(125, false); }, "02:05" },
        { [](TextLabel& l) { l.setTime(600, false); }, "10:00" },
        { [](TextLabel& l) { l.setTime(60, false); }, "01:00" },
        { [](TextLabel& l) { l.setTime(45, false); }, "0:45" },
        { [](TextLabel& l) { l.setTime(5, false); }, "0:05" },
        { [](TextLabel& l) { l.setTime(0, false); }, "0:00" },
        { [](TextLabel& l) { l.setTime(45, true); }, "0:00:45" },
        { [](TextLabel& l) { l.setTime(725, true); }, "0:12:05" },
    };
    for (const Case& c : cases) {
        TextLabel label;
        // Starts with two lines, so a setter that changed the text but kept the old lines would
        // fail.
        label.setText("x\\ny");
        c.set(label);
        EXPECT_EQ(label.getText(), c.text);
        EXPECT_EQ(label.getLines(), std::vector<std::string> { c.text });
    }
}

TEST(TextLabelBounds, TheAlignedBlockOfTheWidestLine)
{
    struct Case {
        int hAlign, vAlign;
        const char* text;
        Rect bounds; // label at (320, 100)
    };
    const Case cases[] = {
        { 0, 0, "AAAAAAAAAA\\nAAAAAA", { 320, 100, 420, 130 } },
        { 1, 0, "AAAAAAAAAA\\nAAAAAA", { 270, 100, 370, 130 } },
        { 2, 0, "AAAAAAAAAA\\nAAAAAA", { 220, 100, 320, 130 } },
        { 0, 1, "AAAAAAAAAA\\nAAAAAA", { 320, 85, 420, 115 } },
        { 0, 2, "AAAAAAAAAA\\nAAAAAA", { 320, 70, 420, 100 } },
        // Odd sizes: width 14 (one glyph and a space) and height 45 halve
        // to whole pixels.
        { 1, 1, "A \\nA\\nA", { 313, 78, 327, 123 } },
        { 0, 0, "", { 320, 100, 320, 115 } },
    };
    for (const Case& c : cases) {
        LabelFixture f;
        f.label->setPosition(320.0f, 100.0f);
        f.label->setScale(2.0f, 2.0f); // never applied
        f.label->setHAlign(c.hAlign);
        f.label->setVAlign(c.vAlign);
        f.label->setText(c.text);
        const Rect b = f.bounds();
        EXPECT_EQ((std::vector<float> { b.left, b.top, b.right, b.bottom }),
            (std::vector<float> { c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom }))
            << c.text << " align " << c.hAlign << "," << c.vAlign;
    }

    // Without a font there is nothing to measure with, so the bounds stay zero and not even the
    // position goes into them.
    TextLabel noFont;
    noFont.setPosition(320.0f, 100.0f);
    noFont.setText("AAA");
    EXPECT_TRUE((noFont.getBounds().left == 0.0f && noFont.getBounds().top == 0.0f
        && noFont.getBounds().right == 0.0f && noFont.getBounds().bottom == 0.0f));
}

// Every text change computes the label's bounds at once and flags its
// ancestors, so that the next bounds pass takes the new size in.
TEST(TextLabelBounds, EveryTextChangeReachesTheParentAtTheNextPass)
{
    const std::function<void(TextLabel&)> changes[] = {
        [](TextLabel& l) { l.setText("AAAAAAAAAAAAAAAAAAAA"); },
        [](TextLabel& l) { l.setNumber(1234567890); },
        [](TextLabel& l) { l.setPaddedNumber(12345, 3); },
        [](TextLabel& l) { l.setTime(36000, true); },
    };
    for (const auto& change : changes) {
        LabelFixture f;
        engine::RefPtr<Group> root = new Group;
        engine::RefPtr<Group> group = new Group;
        root->addChild(group.get());
        group->addChild(f.label.get());
        f.label->setText("A");
        // The first pass takes in the width of one glyph and clears the flag, so that a flag seen
        // later can come only from the change.
        root->computeBounds();
        ASSERT_EQ(group->getBounds().right, 10.0f);
        ASSERT_FALSE(root->hasAggregateFlag(SceneObject::BoundsDirty));

        change(*f.label);
        // Read before any further pass, which shows that the setter itself did the measuring.
        const float width = f.label->getBounds().right;
        EXPECT_GT(width, 10.0f) << f.label->getText() << ": the label's own bounds at once";
        EXPECT_TRUE(root->hasAggregateFlag(SceneObject::BoundsDirty)) << f.label->getText();
        root->computeBounds();
        EXPECT_EQ(group->getBounds().right, width) << f.label->getText();
    }
}

TEST(TextLabelDraw, LinesALineHeightApartFromAFirstLineSetByTheVerticalAlignment)
{
    struct Case {
        int vAlign;
        const char* text;
        std::vector<std::string> calls;
    };
    // The first line moves up by the line heights between first and last line: all of them for
    // alignment 2 (three lines: 50 - 30 = 20), half for alignment 1. That is one line height less
    // than the bounds count. An empty line among others is still drawn as an empty text, but an
    // empty label makes no call.
    const Case cases[] = {
        { 0, "A\\nB", { "text A @ 10,50", "text B @ 10,65" } },
        // (2 x 15 - 15) / 2 is 7 in whole pixels.
        { 1, "A\\nB", { "text A @ 10,43", "text B @ 10,58" } },
        { 1, "A\\nB\\nC", { "text A @ 10,35", "text B @ 10,50", "text C @ 10,65" } },
        { 2, "A\\nB\\nC", { "text A @ 10,20", "text B @ 10,35", "text C @ 10,50" } },
        { 2, "A\\n", { "text A @ 10,35", "text  @ 10,50" } },
        { 0, "", {} },
    };
    for (const Case& c : cases) {
        LabelFixture f;
        f.label->setPosition(10.0f, 50.0f);
        // The expected positions and the spacing of 15 stay unscaled.
        f.label->setScale(3.0f, 3.0f);
        f.label->setVAlign(c.vAlign);
        f.label->setText(c.text);
        EXPECT_EQ(f.draw(), c.calls) << c.text << " align " << c.vAlign;
    }

    LabelFixture hidden;
    hidden.label->setText("A");
    hidden.label->setVisible(false);
    EXPECT_TRUE(hidden.draw().empty());

    TextLabel noFont;
    noFont.setText("A");
    RecordingCanvas canvas;
    noFont.draw(canvas);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(TextLabelDraw, UnderlineAndStrikeThroughFollowTheAlignment)
{
    struct Case {
        // Style 1 is the underline and 2 the strike-through; 3 gives the strike-through alone, not
        // both lines.
        int style, hAlign, vAlign;
        const char* line; // from, to
    };
    // "AAA " is 34 wide, line height 15; the underline halves in whole
    // pixels, the strike-through's x in float.
    const Case cases[] = {
        { 1, 0, 0, "line 0,15 34,15" },
        { 1, 1, 1, "line -17,7 17,7" },
        { 1, 2, 2, "line -34,0 0,0" },
        { 2, 0, 0, "line 0,7 34,7" },
        { 2, 1, 1, "line -17,0 17,0" },
        { 2, 2, 2, "line -34,-7 0,-7" },
        { 3, 0, 0, "line 0,7 34,7" },
    };
    for (const Case& c : cases) {
        LabelFixture f;
        f.label->setStyle(c.style);
        f.label->setHAlign(c.hAlign);
        f.label->setVAlign(c.vAlign);
        f.label->setText("AAA ");
        const std::vector<std::string> calls = f.draw();
        // Stops the row here if the line is missing, since reading calls[1] would then go past the
        // end. The text comes first, its line second.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1], std::string(c.line) + " @ 0,0") << "style " << c.style << " align " << c.hAlign;
    }

    // An odd width: the underline's centre offset is -(25 / 2) = -12, the
    // strike-through's -12.5.
    LabelFixture odd;
    odd.label->setHAlign(1);
    // The text is set before the space gets its glyph of 1 + 3 + 1 = 5 pixels, yet the lines come
    // out 10 + 10 + 5 = 25 wide, so drawing measures anew.
    odd.label->setText("AA ");
    odd.font->addGlyph(' ', 1, 3, 1); // "AA " is now 25 wide
    odd.label->setStyle(1);
    EXPECT_EQ(odd.draw().at(1), "line -12,15 13,15 @ 0,0");
    odd.label->setStyle(2);
    EXPECT_EQ(odd.draw().at(1), "line -12.5,7 12.5,7 @ 0,0");
}

TEST(TextLabelFont, FontsComeFromTheEngineCache)
{
    TestEngine engine;
    TempDir dir;
    engine::RefPtr<FakeSurface> image = new FakeSurface(64, 64);
    // Registered under the name that the font's XML gives, before the font is loaded, so no
    // picture file has to exist.
    engine.addImage(image.get(), "glyphs.png");
    const std::string path
        = dir.write("f.xml", "<font image=\"glyphs.png\" height=\"12\" spaceWidth=\"5\"/>");
    TextLabel label;
    label.setFont(path);
    // The same pointer from both sides shows that the label shares the engine's font and does not
    // load a second one.
    EXPECT_EQ(label.getFont(), engine.getFont(path));
    label.setText("  ");
    // Two spaces of 5 pixels; with no overlaps given, the line height is the full 12.
    EXPECT_EQ(label.getBounds().right, 10.0f);
    EXPECT_EQ(label.getBounds().bottom, 12.0f);
}

} // namespace
