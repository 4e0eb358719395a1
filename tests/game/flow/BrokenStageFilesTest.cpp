// Damaged stage files and what they name: each damage either ends the load
// with its message or leaves a stage that builds and plays.
#include "StageFixture.h"

#include "engine/core/Exception.h"

#include <gtest/gtest.h>

namespace {

const std::string playerXml = "<playerFish config=\"config\\player\\PlayerFish.xml\"/><size size=\"0.2\"/>";

TEST(BrokenStageFiles, EachDamageEndsTheLoadWithItsMessageOrThePlayGoesOn)
{
    struct Case {
        const char* damage;
        std::string stage; // the stage file's text; none: no file
        std::string message; // the load's error; empty: it builds and plays
        std::string playerFault = ""; // said first, the message after it in brackets
        std::string fish = ""; // fish.xml in the stage's folder; empty: none
    };
    const Case cases[] = {
        // The XML reader's own message: a missing file reads as empty.
        { "no stage file", "", "missing end tag" },
        { "cut off in a tag", "<stage><stage type=\"menu", "missing end tag" },
        // The stage has every end tag and more: the first that closes
        // nothing keeps the document from ending.
        { "end tags that close nothing before the root", "</z>\n</z><stage>" + playerXml + "</stage>",
            "End tag </z> closes nothing at line 1" },
        { "no player fish", "<stage><size/></stage>", "Stage has no player fish: " },
        { "a missing player file", "<stage><playerFish config=\"config\\player\\None.xml\"/><size/></stage>",
            "Stage has no player fish: ", "config\\player\\None.xml: does not exist" },
        { "no size level", "<stage><playerFish config=\"config\\player\\PlayerFish.xml\"/></stage>",
            "Stage has no player size level: " },
        // A fish file's fault and a fish picture's name the stage file too.
        { "a missing fish file",
            "<stage>" + playerXml + "<enemyFish template=\"config\\fish\\None.xml\"/></stage>",
            "config\\fish\\None.xml: does not exist (an enemy fish of %\\stage.xml)" },
        { "a broken fish file", "<stage>" + playerXml + "<enemyFish template=\"%/fish.xml\"/></stage>",
            "%/fish.xml: missing end tag (an enemy fish of %\\stage.xml)", "", "<fishFile>" },
        { "a missing fish picture", "<stage>" + playerXml + "<enemyFish template=\"%/fish.xml\"/></stage>",
            "%/none.png: does not exist (the picture of %/fish.xml, an enemy fish of %\\stage.xml)", "",
            "<fishFile><fish class=\"BrineShrimp\"/><menuImage onImage=\"%/none.png\"/></fishFile>" },
        { "missing layouts, music and ambient sound",
            "<stage>" + playerXml
                + "<environment bgLayout=\"none.xml\" fgLayout=\"none.xml\" mgLayout=\"none.xml\"/>"
                  "<music gameMusic=\"none.xml\" ambientSound=\"none.wav\"/></stage>",
            "" },
        { "a huge pool",
            "<stage>" + playerXml
                + "<enemyFish template=\"config\\fish\\BrineShrimp.xml\" poolSize=\"99999999\">"
                  "<spawnInfo maxCount=\"2000\" respawnFreq=\"0\"/></enemyFish></stage>",
            "" },
        { "numbers that are no numbers",
            "<stage><stage stageWidth=\"wide\" stageHeight=\"-40\" time=\"soon\" type=\"?\"/>" + playerXml
                + "<bubbleJet startZone=\"a,b\" endZone=\"1e40,2,,\" onDuration=\"(\"/></stage>",
            "" },
        { "a stage smaller than the view",
            "<stage><stage stageWidth=\"100\" stageHeight=\"50\"/>" + playerXml + "</stage>", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StageFixture f;
        const std::string folder = f.dir.file("stage");
        f.writeScreens();
        // "%" stands for the stage's folder.
        const auto inFolder = [&](std::string text) {
            for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
                text.replace(at, 1, folder);
            return text;
        };
        if (!c.stage.empty())
            f.dir.write("stage/stage.xml", inFolder(c.stage));
        if (!c.fish.empty())
            f.dir.write("stage/fish.xml", inFolder(c.fish));
        std::string error;
        try {
            f.load(folder);
            f.stage->init();
        } catch (const engine::Exception& e) {
            error = e.what();
        }
        // A message ending in ": " names the stage file after it.
        const bool namesFile = c.message.size() > 2 && c.message.compare(c.message.size() - 2, 2, ": ") == 0;
        const std::string told = inFolder(namesFile ? c.message + folder + "\\stage.xml" : c.message);
        EXPECT_EQ(error, c.playerFault.empty() ? told : c.playerFault + " (" + told + ")");
        if (!error.empty())
            continue;
        f.stage->showStartScreen();
        f.stage->startPlay();
        UpdateContext frame = frameOf(1.0f / 30.0f);
        for (int i = 0; i < 60; ++i)
            f.stage->update(frame);
        f.stage->teardown();
    }
}

} // namespace
