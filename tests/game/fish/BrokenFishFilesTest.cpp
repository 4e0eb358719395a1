// Damaged fish files: each gives the reader's outcome (the reader's error
// with what came before it kept, or the defaults), and the template it
// leaves makes a pool whose fish spawn and swim frames on the fake stage.
#include "TemplateFixture.h"

#include "engine/core/Exception.h"

#include <gtest/gtest.h>

#include <string>

// Feeds whole and damaged fish files to the template loader, then uses whatever template results
// as the game would. Each case writes its text to a folder that also holds good strips, loads it,
// and compares whether it threw and which class name was kept. The template then goes to the stage
// even after an error, gets its pool, spawns, swims 30 frames of 0.1 s and is drawn once. Those
// last steps have no expectations of their own: they must simply run through.
TEST(BrokenFishFiles, EachDamageGivesTheReadersOutcomeAndThePoolSwims)
{
    const std::string fish = "<fish class=\"" + testClass + "\" animPath=\"%strips/\" size=\"0.3\"/>";
    // The cuts below are measured on this text: its first 6 characters end inside the opening tag,
    // and the last 11 are the closing tag.
    const std::string whole = "<fishFile>" + fish + "<react class=\"Shark\" reaction=\"run\"/></fishFile>";
    const struct {
        const char* what;
        std::string xml; // "%" stands for the folder; empty: no file at all
        bool throws;
        std::string className;
    } cases[] = {
        { "whole", whole, false, testClass },
        { "no file", "", true, "" },
        { "cut in the first tag", whole.substr(0, 6), true, "" },
        { "cut after the fish element", whole.substr(0, whole.find("<react")), true, testClass },
        { "no end tag", whole.substr(0, whole.size() - 11), true, testClass },
        { "unknown elements and attributes",
            "<a><b><fish class=\"" + testClass + "\" animPath=\"%strips/\" fins=\"9\"/></b><shoal/></a>",
            false, testClass },
        { "texts that are no numbers read 0",
            "<f><fish class=\"" + testClass
                + "\" animPath=\"%strips/\" scale=\"big\" maxSpeedX=\"(fast,slow)\" hotSpot=\"a,b\" "
                  "schoolSize=\"many\" sightDist=\"far\" hsvOffset=\"red\"/></f>",
            false, testClass },
        { "absurd numbers",
            "<f><fish class=\"" + testClass
                + "\" animPath=\"%strips/\" scale=\"1e38\" size=\"-1e38\" maxSpeedX=\"(3e38,3e38)\" "
                  "accelRate=\"3e38\" dragRate=\"-3e38\" hotSpot=\"-3e38,-3e38,3e38,3e38\" "
                  "collision=\"-3e38,0,3e38,1e999\" sightDist=\"3e38\" sightAngle=\"1e30\" "
                  "schoolSize=\"(2,1e9)\" schoolDist=\"3e38\" hsvOffset=\"3e38,-3e38,1e999\"/></f>",
            false, testClass },
        { "a missing strip folder", "<f><fish class=\"" + testClass + "\" animPath=\"%none/\"/></f>", false,
            testClass },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateFixture f;
        f.fishFile(""); // the strips
        std::string xml = c.xml;
        // Each "%" becomes the folder and a slash, so "%strips/" names the good strips and
        // "%none/" a folder that was not made.
        for (std::size_t at = xml.find('%'); at != std::string::npos; at = xml.find('%', at))
            xml.replace(at, 1, f.dir.path() + "/");
        const std::string path = xml.empty() ? f.dir.file("none.xml") : f.dir.write("broken.xml", xml);
        auto type = std::make_unique<FishType>();
        bool threw = false;
        try {
            type->load(path, 4);
        } catch (const engine::Exception&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        EXPECT_EQ(type->getName(), c.className);
        FishType& pooled = f.stage.addFishType(std::move(type));
        pooled.createPool();
        // Without a class name there is no fish to make, so the pool stays empty. Otherwise it has
        // the 4 fish asked for in load, even when the error came after the fish element.
        EXPECT_EQ(pooled.pool().size(), c.className.empty() ? 0u : 4u);
        pooled.addSpawnInfo(SpawnBand { 0.0f, 4, 0.0f, 0.2f });
        pooled.spawnInitial(f.stage);
        for (int i = 0; i < 30; ++i)
            f.stage.frame(0.1f);
        RecordingCanvas canvas;
        f.stage.root().draw(canvas);
    }
}
