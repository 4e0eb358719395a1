// Damaged manifests, facts and options files: each gives its reader's outcome, the
// entries before the damage kept, and what was read stays usable.
#include "game/flow/FunFacts.h"
#include "game/flow/GameOptions.h"
#include "game/flow/StageList.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const std::string kManifest
    = "<m><gameInfo version=\"2\"/><fishChange name=\"JD\"/>"
      "<stage name=\"A\" path=\"a\" mapPos=\"1,2\"/><stage name=\"B\" path=\"b\"/></m>";

TEST(BrokenFlowFiles, EachManifestDamageKeepsTheStagesBeforeIt)
{
    const struct {
        const char* what;
        std::string xml; // empty: no file
        bool throws;
        int stages;
    } cases[] = {
        { "whole", kManifest, false, 2 },
        { "no file", "", true, 0 },
        { "cut inside the second stage", kManifest.substr(0, kManifest.find("name=\"B\"")), true, 1 },
        { "no end tag", kManifest.substr(0, kManifest.size() - 4), true, 2 },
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
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        EXPECT_EQ(list.stageCount(), c.stages);
        for (int i = 0; i < list.stageCount(); ++i)
            EXPECT_EQ(list.stageAt(i).index, i + 1);
    }
}

TEST(BrokenFlowFiles, EachFactsDamageKeepsTheFactsBeforeItAndStillWraps)
{
    const std::string whole = "<f><fact string=\"one two\"/><fact string=\"three\"/></f>";
    const struct {
        const char* what;
        std::string xml; // empty: no file
        bool read;
        std::size_t facts;
    } cases[] = {
        { "whole", whole, true, 2 },
        { "no file", "", false, 0 },
        { "cut in the second fact", whole.substr(0, whole.find("three")), false, 1 },
        { "no end tag", whole.substr(0, whole.size() - 4), false, 2 },
        { "a fact without its string", "<f><fact/><fact string=\"\"/></f>", true, 2 },
        { "a word wider than the line", "<f><fact string=\"" + std::string(500, 'w') + " x\"/></f>", true,
            1 },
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
        EXPECT_EQ(facts.load(c.xml.empty() ? dir.file("none.xml") : dir.write("facts.xml", c.xml)), c.read);
        EXPECT_EQ(facts.facts().size(), c.facts);
        const std::string first = facts.wrapFact(*font, 0, 370);
        EXPECT_EQ(first == "NO FACTS LOADED", c.facts == 0) << first;
    }
}

TEST(BrokenFlowFiles, EachOptionsDamageKeepsTheOptionsBeforeIt)
{
    const std::string whole = "<gameOptions> \n\t<options soundEnabled=\"false\" musicEnabled=\"false\" "
                              "defaultScoreName=\"Zed\" mouseSensitivity=\"3\" />\n</gameOptions>";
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
        options.setDefaultScoreName("Old");
        options.setMouseSensitivity(2);
        options.load(c.xml.empty() ? dir.file("none.xml") : dir.write("options.xml", c.xml));
        EXPECT_EQ(options.sound, c.sound);
        EXPECT_EQ(options.defaultScoreName, c.name);
        EXPECT_EQ(options.mouseSensitivity, c.sensitivity);
    }
}

} // namespace
