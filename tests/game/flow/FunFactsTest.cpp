#include "game/flow/FunFacts.h"

#include "engine/core/Font.h"
#include "host/CRuntime.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A font without glyphs: every character is as wide as a space, 10 pixels,
// so a text of n characters is 10 n wide.
class Facts : public ::testing::Test {
protected:
    Facts()
    {
        FontLayout layout;
        layout.height = 12;
        layout.spaceWidth = 10;
        font->setLayout(nullptr, layout);
    }

    StubEngine engine;
    engine::RefPtr<Font> font { new Font(engine) };
    FunFacts facts;
};

TEST_F(Facts, WrapsGreedilyAtBlanks)
{
    const struct {
        const char* fact;
        int width;
        const char* wrapped;
    } cases[] = {
        { "fits on one line", 160, "fits on one line" },
        { "fits on one line", 1000, "fits on one line" },
        // Each line but the last keeps the blank after its last word.
        { "aa bb cc", 50, "aa bb \\ncc" },
        { "aa bb cc", 40, "aa \\nbb \\ncc" },
        // A word is measured without the blank that follows it.
        { "aaaa bbbb", 40, "aaaa \\nbbbb" },
        // A first word wider than the width leaves an empty first line.
        { "aaaaaa b", 40, "\\naaaaaa \\nb" },
        { "aaaaaa", 40, "\\naaaaaa" },
        // Blanks in a row give empty words.
        { "aa  bb", 1000, "aa  bb" },
        { "", 40, "" },
    };
    for (const auto& c : cases) {
        FunFacts one;
        one.addFact(c.fact);
        EXPECT_EQ(one.wrapFact(*font, 0, c.width), c.wrapped) << '"' << c.fact << "\" at " << c.width;
    }
}

TEST_F(Facts, AnIndexOutsideTheListGivesNoFacts)
{
    EXPECT_EQ(facts.randomFact(*font, 370), "NO FACTS LOADED");
    EXPECT_EQ(facts.wrapFact(*font, 0, 370), "NO FACTS LOADED");
    facts.addFact("one");
    facts.addFact("two");
    for (const int index : { -1, 2, 49, 50 })
        EXPECT_EQ(facts.wrapFact(*font, index, 370), "NO FACTS LOADED") << index;
    EXPECT_EQ(facts.wrapFact(*font, 1, 370), "two");
}

TEST_F(Facts, ARandomFactIsAnyOfThem)
{
    facts.addFact("one");
    facts.addFact("two");
    facts.addFact("three");
    // randomInt (0, 3) is the draw times 3 / 32767, truncated.
    const int draws[] = { 0, 10922, 10923, 21844, 21845, 32767 };
    const char* const picked[] = { "one", "one", "two", "two", "three", "three" };
    std::size_t next = 0;
    host::setRandSource([&] { return draws[next++]; });
    for (const char* fact : picked)
        EXPECT_EQ(facts.randomFact(*font, 370), fact) << "draw " << draws[next - 1];
    host::setRandSource({});
}

TEST_F(Facts, LoadKeepsWhatItReadBeforeAFailure)
{
    TempDir dir;
    const struct {
        const char* file;
        bool result;
        std::vector<std::string> facts;
    } cases[] = {
        { "<facts><fact string=\"a b\"/><tip string=\"no\"/><fact/></facts>", true, { "a b", "NO FACT" } },
        { "<facts><fact string=\"kept\"/><fact string=\"broken", false, { "kept" } },
        { "<facts><group><fact string=\"deep\"/></group></facts>", true, { "deep" } },
        { nullptr, false, {} },
    };
    for (const auto& c : cases) {
        FunFacts loaded;
        const std::string path = c.file ? dir.write("funFacts.xml", c.file) : dir.file("missing.xml");
        EXPECT_EQ(loaded.load(path), c.result) << (c.file ? c.file : "missing");
        EXPECT_EQ(loaded.facts(), c.facts) << (c.file ? c.file : "missing");
    }
}

} // namespace
