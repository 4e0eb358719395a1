// Damaged manifests, facts, options and score files: each gives its reader's
// outcome, the entries before the damage kept, and what was read stays usable.
#include "game/flow/FunFacts.h"
#include "game/flow/GameOptions.h"
#include "game/flow/ScoreTable.h"
#include "game/flow/StageList.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"
#include "support/DeepXml.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The root's end tag is the last 4 characters, which a case below cuts off by count. The second
// stage goes without a mapPos.
const std::string manifestFile
    = "<m><gameInfo version=\"2\"/><fishChange name=\"JD\"/>"
      "<stage name=\"A\" path=\"a\" mapPos=\"1,2\"/><stage name=\"B\" path=\"b\"/></m>";

// The manifest's load reports damage by throwing, yet the list must still hold the stages it had
// read up to that point.
TEST(BrokenFlowFiles, EachManifestDamageKeepsTheStagesBeforeIt)
{
    // Cut before its name, the second stage's tag never closes, so 1 stage counts; without the
    // root's end tag both count although the load throws. Bad numbers and stray bytes are no
    // errors. The last text is given an explicit length because a zero byte follows the root tag,
    // where a plain literal would end.
    const struct {
        const char* what;
        std::string xml; // empty: no file
        bool throws;
        int stages;
    } cases[] = {
        { "whole", manifestFile, false, 2 },
        { "no file", "", true, 0 },
        { "cut inside the second stage", manifestFile.substr(0, manifestFile.find("name=\"B\"")), true, 1 },
        { "no end tag", manifestFile.substr(0, manifestFile.size() - 4), true, 2 },
        { "numbers that are no numbers", "<m><stage mapPos=\"x,1e999\"/><stage mapPos=\",,,\"/></m>", false,
            2 },
        { "bytes that are no text", std::string("<m>\0\xff<stage/>\x01</m>", 19), false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        StageList list;
        bool threw = false;
        try {
            list.loadManifest(c.xml.empty() ? dir.file("none.xml") : dir.write("manifest.xml", c.xml));
        } catch (const engine::Exception&) {
            // Another type of exception would escape the loop and fail the test, so the type
            // thrown is checked as well.
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        EXPECT_EQ(list.stageCount(), c.stages);
        // Indexes count from 1 while stageAt counts from 0.
        for (int i = 0; i < list.stageCount(); ++i)
            EXPECT_EQ(list.stageAt(i).index, i + 1);
    }
}

// Here a failed read shows as a false result instead of an exception.
TEST(BrokenFlowFiles, EachFactsDamageKeepsTheFactsBeforeItAndStillWraps)
{
    const std::string whole = "<f><fact string=\"one two\"/><fact string=\"three\"/></f>";
    const std::size_t second = whole.find("<fact string=\"three");
    const std::string first = whole.substr(0, second) + "\n";
    // A fact with a missing or empty string still counts. The nested case copies the second fact
    // without the root's end tag, wraps it in the groups and closes the root itself.
    const struct {
        const char* what;
        std::string xml; // empty: no file
        bool read;
        std::size_t facts;
        int tooDeepAt = 0; // the line a nesting too deep is said at; 0: nothing is said
    } cases[] = {
        { "whole", whole, true, 2 },
        { "no file", "", false, 0 },
        { "cut in the second fact", whole.substr(0, whole.find("three")), false, 1 },
        { "no end tag", whole.substr(0, whole.size() - 4), false, 2 },
        { "a fact without its string", "<f><fact/><fact string=\"\"/></f>", true, 2 },
        { "a word wider than the line", "<f><fact string=\"" + std::string(500, 'w') + " x\"/></f>", true,
            1 },
        // Below the root and 255 groups the second fact lies 257 deep.
        { "the second fact nested 257 deep",
            first + repeated("<g>", 255) + whole.substr(second, whole.size() - 4 - second)
                + repeated("</g>", 255) + "</f>",
            false, 1, 2 },
        { "80,000 groups after the first fact", first + repeated("<g>", 80000), false, 1, 2 },
    };
    StubEngine engine;
    engine::RefPtr<Font> font = new Font(engine);
    FontLayout layout;
    layout.spaceWidth = 10;
    font->setLayout(nullptr, layout);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FunFacts facts;
        const std::string path = c.xml.empty() ? dir.file("none.xml") : dir.write("facts.xml", c.xml);
        // The capture spans the load alone, so the text compared is what the load wrote.
        testing::internal::CaptureStderr();
        EXPECT_EQ(facts.load(path), c.read);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), tooDeepNotice(path, c.tooDeepAt));
        EXPECT_EQ(facts.facts().size(), c.facts);
        const std::string first = facts.wrapFact(*font, 0, 370);
        // The notice must appear exactly when no fact was kept: a read that failed after one fact
        // still wraps that fact.
        EXPECT_EQ(first == "NO FACTS LOADED", c.facts == 0) << first;
    }
}

TEST(BrokenFlowFiles, EachOptionsDamageKeepsTheOptionsBeforeIt)
{
    const std::string whole = "<gameOptions> \n\t<options soundEnabled=\"false\" musicEnabled=\"false\" "
                              "defaultScoreName=\"Zed\" mouseSensitivity=\"3\" />\n</gameOptions>";
    // The options element counts whole or not at all: cut before mouseSensitivity, even the sound
    // setting already passed is not taken over. Once the element is complete, a damaged end tag
    // changes nothing. In the last case the missing name becomes empty instead of staying Old, and
    // a sensitivity of 9 comes out as 3.
    const struct {
        const char* what;
        std::string xml; // empty: no file
        bool sound;
        std::string name;
        int sensitivity;
    } cases[] = {
        { "whole", whole, false, "Zed", 3 },
        { "no file", "", true, "Old", 2 },
        { "cut inside the element", whole.substr(0, whole.find("mouse")), true, "Old", 2 },
        { "no end tag", whole.substr(0, whole.size() - 5), false, "Zed", 3 },
        { "bytes that are no text",
            std::string(1, '\0') + "\xff<o>\x01<options soundEnabled=\"false\" mouseSensitivity=\"9\"/>\x02",
            false, "", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        GameOptions options;
        // Values set beforehand show whether the load kept or replaced them.
        options.setDefaultScoreName("Old");
        options.setMouseSensitivity(2);
        options.load(c.xml.empty() ? dir.file("none.xml") : dir.write("options.xml", c.xml));
        EXPECT_EQ(options.sound, c.sound);
        EXPECT_EQ(options.defaultScoreName, c.name);
        EXPECT_EQ(options.mouseSensitivity, c.sensitivity);
    }
}

TEST(BrokenFlowFiles, EachScoreFileDamageKeepsTheEntriesBeforeIt)
{
    // Four bytes, lowest first: 0xFEED becomes ED FE 00 00.
    const auto word = [](std::uint32_t value) {
        return std::string { char(value), char(value >> 8), char(value >> 16), char(value >> 24) };
    };
    // An entry is 20 bytes: the name filled up with zeros to 16, then the score. A name longer
    // than 16 would make the fill count wrap round.
    const auto entry = [&](const std::string& name, std::uint32_t score) {
        return name + std::string(16 - name.size(), '\0') + word(score);
    };
    // A header of 12 bytes, whose third word is the best stage, 4.
    const std::string header = word(0xFEED) + word(2) + word(4);
    const std::string whole = header + entry("Ann", 300) + entry("Bob", 200) + entry("Cy", 100);
    // The scores rise from 0 to 999, against the falling order the table is checked for.
    std::string thousand = header;
    for (int i = 0; i < 1000; ++i)
        thousand += entry("n", std::uint32_t(i));
    // The cut at 12 + 20 + 7 leaves the header, Ann and 7 bytes of Bob; the cut at 10 ends inside
    // the best stage. With its first byte changed to 01 the file starts 01 FE 00 00, which is
    // 0xfe01 and is expected back as the best stage.
    const struct {
        const char* what;
        std::string bytes; // empty: no file
        int entries;
        int bestStage;
    } cases[] = {
        { "whole", whole, 3, 4 },
        { "no file", "", 0, 0 },
        { "cut inside the second entry", whole.substr(0, 12 + 20 + 7), 1, 4 },
        { "cut inside the best stage", whole.substr(0, 10), 0, 0 },
        { "a name that is no text", header + std::string(16, '\xff') + word(5), 1, 4 },
        { "a thousand entries", thousand, 10, 4 },
        // Another first word: read as the legacy layout.
        { "another first word", "\x01" + whole.substr(1), 3, 0xfe01 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = c.bytes.empty() ? dir.file("none.dat") : dir.write("scores.dat", c.bytes);
        ScoreTable table;
        table.load(path);
        EXPECT_EQ(table.count(), c.entries);
        EXPECT_EQ(table.bestStage(), c.bestStage);
        for (int i = 1; i < table.count(); ++i)
            EXPECT_GE(table.scoreAt(i - 1), table.scoreAt(i));

        // Still usable: topped up, written and read back alike.
        table.fillDefaults("Sephi");
        // The damaged file itself is overwritten, or created in the case without one, so nothing
        // of the damage may show in the second read.
        table.save(path);
        ScoreTable again;
        again.load(path);
        EXPECT_EQ(again.count(), 10);
        EXPECT_EQ(again.bestStage(), c.bestStage);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(again.scoreAt(i), table.scoreAt(i)) << i;
    }
}

} // namespace
