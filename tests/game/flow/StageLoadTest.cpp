// Loading a stage one step per frame, the stage file's reader, and what a
// stage file must give.
#include "StageFixture.h"
#include "support/DeepXml.h"

#include "engine/core/Exception.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerLion.h"
#include "game/flow/stage/BubbleJet.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageReader.h"
#include "game/flow/stage/StageTooltipList.h"
#include "host/Files.h"

#include <gtest/gtest.h>

namespace {

// The four edges in the order the zone attributes give them, as one vector, so that a single
// comparison checks and prints them all. The comparison is exact, which the small whole numbers
// used here allow.
std::vector<float> edgesOf(const CollisionRect& rect)
{
    const Rect& r = rect.getRect();
    return { r.left, r.top, r.right, r.bottom };
}

// The same for a point, or for a range, which is also held as two numbers.
std::vector<float> pairOf(const Vec2& v) { return { v.x, v.y }; }

// The least a stage file must give for its load to go on. The player element stands first because
// a size level read before it is dropped.
const std::string playerXml = "<playerFish config=\"config\\player\\PlayerFish.xml\"/><size size=\"0.2\"/>";

// A template element closed in its own tag, so nothing written after it in the body belongs to it.
// The extra text becomes further attributes and needs its own quotes.
std::string fishOf(const std::string& file, const std::string& extra = "")
{
    return "<enemyFish template=\"config\\fish\\" + file + ".xml\" " + extra + "/>";
}

// gtest makes a new fixture for each test, so the engine, flow, folder and stage are never shared
// between two tests. Tests with several loads make further stages on the same flow, one per case.
class StageLoadTest : public ::testing::Test, public StageFixture { };

TEST_F(StageLoadTest, ProgressRisesATenthAStepAndWaitsAtHalfForEachPool)
{
    struct Case {
        const char* type;
        int types;
        std::vector<float> progress; // after each step
    };
    const Case cases[] = {
        { "normal", 0, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f } },
        { "normal", 2, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f } },
        { "menu", 1, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f, 1.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.types) + " types");
        std::string body = std::string("<stage type=\"") + c.type + "\"/>" + playerXml;
        for (int i = 0; i < c.types; ++i)
            body += fishOf("AngelFish", "poolSize=\"2\"");
        engine::RefPtr<StageMgr> fresh = new StageMgr(flow);
        // The folder is named after the type and the count ("normal0", "normal2"), which keeps the
        // two normal cases apart.
        fresh->beginLoad(writeStage(body, std::string(c.type) + std::to_string(c.types)));
        EXPECT_EQ(fresh->state(), StageState::loading);
        EXPECT_FLOAT_EQ(fresh->loadProgress(), 0.0f);
        for (std::size_t i = 0; i < c.progress.size(); ++i) {
            // Asked before the step, so a load that ends too early fails at the step where it
            // happens.
            EXPECT_FALSE(fresh->isLoaded());
            fresh->loadStep();
            EXPECT_FLOAT_EQ(fresh->loadProgress(), c.progress[i]) << "after step " << i + 1;
        }
        EXPECT_TRUE(fresh->isLoaded());
        // A step on a stage that is already loaded has to leave the progress at 1.
        fresh->loadStep();
        EXPECT_FLOAT_EQ(fresh->loadProgress(), 1.0f);
        // The type alone decides this: writeStage() put both screen files into the menu stage's
        // folder too, yet they are not used.
        const bool menu = std::string(c.type) == "menu";
        EXPECT_EQ(fresh->mermaidType() == nullptr, menu);
        EXPECT_EQ(fresh->startScreen() == nullptr, menu);
        EXPECT_EQ(fresh->completeScreen() == nullptr, menu);
        // The mermaid's pool holds one fish, so this loop also shows that her type is kept apart
        // from the stage's list.
        for (const auto& type : fresh->fishTypes())
            EXPECT_EQ(type->pool().size(), 2u);
    }
}

TEST_F(StageLoadTest, TheMermaidHasAPoolOfOneAndSpawnsOnlyOnRequest)
{
    // No enemyFish element names the mermaid; the stage brings her template itself.
    load(writeStage("<stage/>" + playerXml));
    ASSERT_NE(stage->mermaidType(), nullptr);
    EXPECT_EQ(stage->mermaidType()->getName(), "Mermaid");
    EXPECT_EQ(stage->mermaidType()->getPoolSize(), 1);
    EXPECT_EQ(stage->mermaidType()->pool().size(), 1u);
    EXPECT_EQ(stage->mermaidType()->mode(), FishTypeMode::manual);
    EXPECT_FALSE(stage->mermaidType()->displayMenuImage());
}

// The path hook gives each bad file in turn in place of the mermaid's. None of them may stop the
// load: it has to reach its end with a mermaid type that exists but has no fish in its pool.
TEST_F(StageLoadTest, AMissingOrBrokenMermaidLeavesATemplateThatNeverSpawns)
{
    const std::string broken = dir.write("Mermaid.xml", "<fish><fish class=\"Mermaid\"");
    // Below the root and 299 groups her element lies 301 deep.
    const std::string deep
        = dir.write("deepMermaid.xml", "<fishFile>\n" + repeated("<g>", 299) + "<fish class=\"Mermaid\"/>");
    const struct {
        std::string file;
        std::string said; // on standard error
    } cases[] = {
        { dir.file("none.xml"), "" },
        { broken, "" },
        // The refusal is said, as the other quiet loads say it.
        { deep, tooDeepNotice("config\\fish\\Mermaid.xml", 2) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Only the mermaid's path is exchanged. The others get nullopt, so the stage file, its
        // screens and the player are still read from where they are.
        host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
            if (path == "config\\fish\\Mermaid.xml")
                return c.file;
            return std::nullopt;
        });
        engine::RefPtr<StageMgr> fresh = new StageMgr(flow);
        fresh->beginLoad(writeStage("<stage/>" + playerXml, "mermaid"));
        // The capture spans the whole load, so the test does not depend on which step reads the
        // mermaid's file.
        testing::internal::CaptureStderr();
        while (!fresh->isLoaded())
            fresh->loadStep();
        // The hook refers to the loop's current case and holds for the whole process, so it is
        // taken off before the case ends and before another test loads its files.
        host::setPathHook({});
        // Compared whole: the missing and the broken file must leave standard error empty. The
        // notice names the path that was asked for, not the file the hook gave in its place, and
        // the line on which the nesting went too deep.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        ASSERT_NE(fresh->mermaidType(), nullptr);
        EXPECT_TRUE(fresh->mermaidType()->pool().empty());
        EXPECT_EQ(fresh->mermaidType()->mode(), FishTypeMode::manual);
    }
}

TEST_F(StageLoadTest, AnEmptyStageElementGivesTheDefaults)
{
    // The three elements are present but have no attributes. The player and its size level are
    // added only because the load would fail without them.
    load(writeStage("<stage/><environment/><music/>" + playerXml));
    EXPECT_EQ(stage->friendlyName(), "No Name Stage");
    EXPECT_EQ(stage->nextStageName(), "end");
    EXPECT_EQ(stage->nextLevelAt(), 1000);
    EXPECT_EQ(stage->stageWidth(), 640);
    EXPECT_EQ(stage->stageHeight(), 480);
    EXPECT_EQ(stage->stageType(), StageType::normal);
    EXPECT_FLOAT_EQ(stage->timeLimit(), 0.0f);
    EXPECT_EQ(stage->bgLayoutFile(), "NO BACKGROUND");
    EXPECT_EQ(stage->fgLayoutFile(), "");
    EXPECT_EQ(stage->mgLayoutFile(), "");
    // A missing ambientSound attribute gives this file, while an empty one gives an empty name, as
    // EnvironmentMusicToolTipsAndJets shows. The two cases must stay distinct.
    EXPECT_EQ(stage->ambientSoundFile(), "config\\sound\\ambience1.xml");
    EXPECT_EQ(stage->musicFile(), "");
    // An empty foreground or mid-ground name makes no layout; the background
    // layout is always made.
    ASSERT_NE(stage->bgLayout(), nullptr);
    EXPECT_EQ(stage->bgLayout()->getName(), "BgLayout");
    // The background carries an effect although nothing in the stage file asks for one.
    ASSERT_NE(stage->bgLayout()->getEffect(), nullptr);
    EXPECT_EQ(stage->fgLayout(), nullptr);
    EXPECT_EQ(stage->mgLayout(), nullptr);
}

// Records the types the stage file sets.
class TypeRecordingStage : public StageMgr {
public:
    using StageMgr::StageMgr;

    // Notes the type before passing it on, so a call that sets the type the stage already has is
    // seen as well; stageType() alone could not tell such a call from none.
    void setStageType(StageType type) override
    {
        typesSet.push_back(type);
        StageMgr::setStageType(type);
    }

    // In the order of the calls. A call by the qualified name StageMgr::setStageType() passes by
    // the override and is not noted.
    std::vector<StageType> typesSet;
};

TEST_F(StageLoadTest, StageAttributesAndKeywords)
{
    struct Case {
        const char* attributes;
        StageType type;
        float time;
        // Whether reading the element sets a type at all.
        bool typeSet;
    };
    // The time is minutes and seconds: "2:30" gives 2 * 60 + 30 = 150. The bare "90" in the last
    // case has no colon and gives 0, not 90 seconds.
    const Case cases[] = {
        { "type=\"timedBonus\" time=\"2:30\"", StageType::timedBonus, 150.0f, true },
        { "type=\"bonus\" time=\"0:05\"", StageType::bonus, 5.0f, true },
        { "type=\"survival\"", StageType::survival, 0.0f, true },
        { "type=\"menu\"", StageType::menu, 0.0f, true },
        { "time=\"1:00\"", StageType::normal, 60.0f, true },
        // Another text, a capital letter too, sets no type: the stage keeps
        // the one it had.
        { "type=\"Bonus\" time=\"90\"", StageType::menu, 0.0f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        engine::RefPtr<TypeRecordingStage> fresh = new TypeRecordingStage(flow);
        // Starting from menu, which is not the default, separates two cases: a missing type
        // attribute sets normal, while an unknown text leaves menu in place. The qualified call
        // keeps this first setting out of the record.
        fresh->StageMgr::setStageType(StageType::menu);
        fresh->beginLoad(writeStage(std::string("<stage ") + c.attributes
                + " friendlyName=\"Reef\" nextStage=\"b\" nextLevelAt=\"7\" stageWidth=\"900\" "
                  "stageHeight=\"700\"/>"
                + playerXml,
            c.attributes));
        // The stage file is read by the second step, so the test stops there. Later parts of the
        // load can change what was read: in a timed game a normal stage turns into time attack and
        // its limit grows.
        fresh->loadStep();
        fresh->loadStep();
        EXPECT_EQ(fresh->stageType(), c.type);
        EXPECT_EQ(fresh->typesSet, c.typeSet ? std::vector<StageType> { c.type } : std::vector<StageType> {});
        EXPECT_FLOAT_EQ(fresh->timeLimit(), c.time);
        EXPECT_EQ(fresh->friendlyName(), "Reef");
        EXPECT_EQ(fresh->nextStageName(), "b");
        EXPECT_EQ(fresh->nextLevelAt(), 7);
        EXPECT_EQ(fresh->stageWidth(), 900);
        EXPECT_EQ(fresh->stageHeight(), 700);
    }
}

TEST_F(StageLoadTest, FishTemplatesTheirBandsStaticSpawnsAndModes)
{
    // Bands stand in three places: before any template, inside an open one and after one closed in
    // its own tag. Only the two inside the open template may be kept.
    load(writeStage("<stage/>" + playerXml
        + "<spawnInfo maxCount=\"9\"/>"
          "<enemyFish template=\"config\\fish\\AngelFish.xml\" mode=\"uncounted\" displayMenuImage=\"false\">"
          "<spawnInfo playerSize=\"0.3\" maxCount=\"4\" respawnFreq=\"3\"/><spawnInfo/>"
          "<staticSpawn pos=\"10,20\" doRespawn=\"true\"/><staticSpawn/></enemyFish>"
        + fishOf("AngelFish", "mode=\"onlyUneaten\"") + "<spawnInfo maxCount=\"5\"/>"
        + fishOf("AngelFish", "mode=\"Uncounted\"")));
    // All three templates come from the same fish file and so have the same size. The list runs by
    // size but keeps equal ones in file order, which is why the indexes below match the file.
    ASSERT_EQ(stage->fishTypes().size(), 3u);
    const FishType& first = *stage->fishTypes()[0];
    EXPECT_EQ(first.mode(), FishTypeMode::uncounted);
    EXPECT_FALSE(first.displayMenuImage());
    // The template gives no poolSize, so this is the default.
    EXPECT_EQ(first.getPoolSize(), 10);
    ASSERT_EQ(first.bands().size(), 2u);
    EXPECT_FLOAT_EQ(first.bands()[0].playerSize, 0.3f);
    EXPECT_EQ(first.bands()[0].maxCount, 4);
    // A single number for respawnFreq sets both ends of the range. Without the attribute, as in
    // the second band, the range is 0 to 5.
    EXPECT_FLOAT_EQ(first.bands()[0].respawnMin, 3.0f);
    EXPECT_FLOAT_EQ(first.bands()[0].respawnMax, 3.0f);
    // A spawnInfo without attributes is still added as a band, with a maxCount of 0.
    EXPECT_EQ(first.bands()[1].maxCount, 0);
    EXPECT_FLOAT_EQ(first.bands()[1].respawnMin, 0.0f);
    EXPECT_FLOAT_EQ(first.bands()[1].respawnMax, 5.0f);
    ASSERT_EQ(first.staticSpawns().size(), 2u);
    EXPECT_FLOAT_EQ(first.staticSpawns()[0].x, 10.0f);
    EXPECT_FLOAT_EQ(first.staticSpawns()[0].y, 20.0f);
    EXPECT_TRUE(first.staticSpawns()[0].doRespawn);
    // Without a position the spawn lies at half the default stage size of 640 x 480.
    EXPECT_FLOAT_EQ(first.staticSpawns()[1].x, 320.0f);
    EXPECT_FLOAT_EQ(first.staticSpawns()[1].y, 240.0f);
    EXPECT_FALSE(first.staticSpawns()[1].doRespawn);
    // An empty enemyFish tag is handed over at once: the band after it is
    // outside every template.
    EXPECT_EQ(stage->fishTypes()[1]->mode(), FishTypeMode::onlyUneaten);
    EXPECT_TRUE(stage->fishTypes()[1]->bands().empty());
    // Mode keywords are matched with their exact case: "Uncounted" is unknown and leaves the
    // default mode.
    EXPECT_EQ(stage->fishTypes()[2]->mode(), FishTypeMode::normal);
}

TEST_F(StageLoadTest, PoolSizesAreHeldWithinNoneToAThousand)
{
    // Both limits, a value between them and one beyond each: -5 is raised to 0, and 2000000000,
    // which still fits an int, is lowered to 1000.
    const std::pair<const char*, int> cases[]
        = { { "-5", 0 }, { "0", 0 }, { "7", 7 }, { "1000", 1000 }, { "2000000000", 1000 } };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        engine::RefPtr<StageMgr> fresh = new StageMgr(flow);
        fresh->beginLoad(writeStage(playerXml + fishOf("AngelFish", std::string("poolSize=\"") + text + "\""),
            std::string("pool") + text));
        // Two steps read the file and stop before the steps that fill the pools, so the size is
        // checked without making a thousand fish.
        fresh->loadStep();
        fresh->loadStep();
        ASSERT_EQ(fresh->fishTypes().size(), 1u);
        EXPECT_EQ(fresh->fishTypes()[0]->getPoolSize(), size);
    }
}

TEST_F(StageLoadTest, TemplatesRunFromTheLargestSizeAndEqualSizesKeepTheirOrder)
{
    // The fish classes' sizes, from their fish files.
    load(writeStage(playerXml + fishOf("BrineShrimp", "poolSize=\"0\"") + fishOf("Shark", "poolSize=\"0\"")
        + fishOf("AngelFish", "poolSize=\"0\" mode=\"uncounted\"") + fishOf("AngelFish", "poolSize=\"0\"")));
    ASSERT_EQ(stage->fishTypes().size(), 4u);
    // Only the order of the sizes is checked, not their values, so a fish file may change its size
    // without failing here as long as the order holds.
    for (std::size_t i = 1; i < stage->fishTypes().size(); ++i)
        EXPECT_GE(stage->fishTypes()[i - 1]->size(), stage->fishTypes()[i]->size());
    EXPECT_EQ(stage->fishTypes().front()->getName(), "Shark");
    EXPECT_EQ(stage->fishTypes().back()->getName(), "BrineShrimp");
    // The two AngelFish differ only in their mode. The uncounted one was first in the file and
    // must still be first, which a sort that is not stable could upset.
    EXPECT_EQ(stage->fishTypes()[1]->mode(), FishTypeMode::uncounted);
    EXPECT_EQ(stage->fishTypes()[2]->mode(), FishTypeMode::normal);
}

TEST_F(StageLoadTest, EnvironmentMusicToolTipsAndJets)
{
    // A tool tip's layout is named after its file, so two files of the same content but different
    // paths are enough to tell the tips apart.
    const std::string tip = dir.write("tip.xml", "<toolTip/>");
    const std::string otherTip = dir.write("other.xml", "<toolTip/>");
    load(writeStage(playerXml
        + "<environment bgLayout=\"bg.xml\" fgLayout=\"fg.xml\" mgLayout=\"mg.xml\"/>"
          "<music introSound=\"stageIntro\" outroSound=\"stageOutro\" gameMusic=\"\" ambientSound=\"\"/>"
          "<toolTip delay=\"2\" type=\"danger\" file=\""
        + tip + "\"/><toolTip type=\"other\" file=\"" + otherTip
        + "\"/>"
          "<bubbleJet startZone=\"1,2,3,4\" endZone=\"5,6\" zoneGrowTime=\"3\" onDuration=\"2\" "
          "offDelay=\"(5,6)\" force=\"1,-2\" effect=\"fx.xml\" effectPos=\"7,8\" sound=\"s.wav\" "
          "turnOffWait=\"0.5\"/><bubbleJet/>"));
    EXPECT_EQ(stage->bgLayoutFile(), "bg.xml");
    EXPECT_EQ(stage->fgLayoutFile(), "fg.xml");
    EXPECT_EQ(stage->mgLayoutFile(), "mg.xml");
    ASSERT_NE(stage->fgLayout(), nullptr);
    EXPECT_EQ(stage->fgLayout()->getName(), "FgLayout");
    ASSERT_NE(stage->mgLayout(), nullptr);
    EXPECT_EQ(stage->mgLayout()->getName(), "MgLayout");
    EXPECT_EQ(stage->introSound(), "stageIntro");
    EXPECT_EQ(stage->outroSound(), "stageOutro");
    EXPECT_EQ(stage->ambientSoundFile(), "");

    const auto& tips = stage->toolTips()->toolTips();
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0]->layout()->getName(), tip);
    EXPECT_EQ(tips[0]->type(), ToolTipType::danger);
    EXPECT_FLOAT_EQ(tips[0]->delay(), 2.0f);
    EXPECT_EQ(tips[1]->layout()->getName(), otherTip);
    // An unknown type text falls back to levelStart, and a missing delay is 0.
    EXPECT_EQ(tips[1]->type(), ToolTipType::levelStart);
    EXPECT_FLOAT_EQ(tips[1]->delay(), 0.0f);

    ASSERT_EQ(stage->bubbleJets().size(), 2u);
    const BubbleJet& jet = *stage->bubbleJets()[0];
    EXPECT_EQ(edgesOf(jet.startZone()), (std::vector<float> { 1.0f, 2.0f, 3.0f, 4.0f }));
    // The numbers a rectangle does not give read 0.
    EXPECT_EQ(edgesOf(jet.endZone()), (std::vector<float> { 5.0f, 6.0f, 0.0f, 0.0f }));
    EXPECT_FLOAT_EQ(jet.zoneGrowTime(), 3.0f);
    // A single number makes a range with equal ends, "2" becoming 2 to 2. A pair gives both ends
    // and may stand in brackets, as "(5,6)" does for the delay.
    EXPECT_EQ(pairOf(jet.onDuration()), (std::vector<float> { 2.0f, 2.0f }));
    EXPECT_EQ(pairOf(jet.offDelay()), (std::vector<float> { 5.0f, 6.0f }));
    EXPECT_EQ(pairOf(jet.force()), (std::vector<float> { 1.0f, -2.0f }));
    EXPECT_EQ(jet.effectFile(), "fx.xml");
    EXPECT_EQ(pairOf(jet.effectPos()), (std::vector<float> { 7.0f, 8.0f }));
    EXPECT_EQ(jet.sound(), "s.wav");
    EXPECT_FLOAT_EQ(jet.turnOffWait(), 0.5f);
    // A bubbleJet element without attributes still makes a jet, so its defaults can be read here.
    const BubbleJet& plain = *stage->bubbleJets()[1];
    EXPECT_EQ(edgesOf(plain.startZone()), (std::vector<float> { 0.0f, 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ(edgesOf(plain.endZone()), (std::vector<float> { 0.0f, 0.0f, 0.0f, 0.0f }));
    EXPECT_FLOAT_EQ(plain.zoneGrowTime(), 1.0f);
    EXPECT_EQ(pairOf(plain.onDuration()), (std::vector<float> { 1.0f, 2.0f }));
    EXPECT_EQ(pairOf(plain.offDelay()), (std::vector<float> { 2.0f, 4.0f }));
    EXPECT_EQ(pairOf(plain.force()), (std::vector<float> { 0.0f, 200.0f }));
}

TEST_F(StageLoadTest, SizeLevelsGoToThePlayerAndAreIgnoredWithoutOne)
{
    load(writeStage("<size size=\"0.9\"/><playerFish config=\"config\\player\\PlayerFish.xml\"/>"
                    "<size size=\"0.2\" scale=\"0.5\" targetScore=\"40\"/><size/>"));
    PlayerFish* player = stage->playerFish();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getName(), "PlayerFish");
    // The 0.9 level stands before the player element, when there is nobody to take it. The 0.2
    // level and the empty element, which counts as a level too, make 2.
    EXPECT_EQ(player->getSizeLevelCount(), 2);
}

TEST_F(StageLoadTest, ASecondPlayerElementReplacesTheFirst)
{
    load(writeStage("<playerFish config=\"config\\player\\PlayerFish.xml\"/>"
                    "<playerFish config=\"config\\player\\LionPlayer.xml\"/><size/>"));
    EXPECT_NE(dynamic_cast<LionPlayer*>(stage->playerFish()), nullptr);
    // The one level is read after both player elements and must go to the second player.
    EXPECT_EQ(stage->playerFish()->getSizeLevelCount(), 1);
}

TEST_F(StageLoadTest, APlayerFileOverrideReplacesTheStagesOwn)
{
    // Set before the load, because the player is made while the stage file is read. The element's
    // own config is "NONE", so a lion can come only from the override.
    stage->setPlayerFileOverride("config\\player\\LionPlayer.xml");
    load(writeStage("<playerFish config=\"NONE\"/><size/>"));
    EXPECT_NE(dynamic_cast<LionPlayer*>(stage->playerFish()), nullptr);
}

TEST_F(StageLoadTest, WhatAStageFileMustGive)
{
    // "%" in a body or a player file's fault stands for the test's folder.
    struct Case {
        const char* name;
        std::string body;
        std::string message; // empty: the load goes on
        std::string playerFault = ""; // said first, the message after it in brackets
        std::string said = ""; // on standard error
    };
    // What matters is whether a player file fails before or after its player element is complete.
    // The broken and the too deep files fail before it, so there is no player and the load throws.
    // The last two cases fail after it: the player stands and the load goes on.
    const Case cases[] = {
        { "no player element", "<stage/><size/>", "Stage has no player fish: " },
        { "a missing player file", "<playerFish config=\"none.xml\"/><size/>",
            "Stage has no player fish: ", "none.xml: does not exist" },
        { "a broken player file", "<playerFish config=\"%/broken.xml\"/><size/>",
            "Stage has no player fish: ", "%/broken.xml: missing end tag" },
        { "a player file nested 257 deep", "<playerFish config=\"%/deep.xml\"/><size/>",
            "Stage has no player fish: ", "%/deep.xml: Elements nested more than 256 deep at line 2" },
        { "a player file nested 80,000 deep", "<playerFish config=\"%/deeper.xml\"/><size/>",
            "Stage has no player fish: ", "%/deeper.xml: Elements nested more than 256 deep at line 3" },
        { "no size level", "<playerFish config=\"config\\player\\PlayerFish.xml\"/>",
            "Stage has no player size level: " },
        // Each player element is read on its own: the first one's fault is
        // not the second one's.
        { "a broken player file before one without a player",
            "<playerFish config=\"%/broken.xml\"/><playerFish config=\"%/noPlayer.xml\"/><size/>",
            "Stage has no player fish: " },
        { "a player file broken after its player",
            "<playerFish config=\"%/late.xml\"/><size/>" + fishOf("AngelFish"), "" },
        { "a player file nested 257 deep after its player",
            "<playerFish config=\"%/lateDeep.xml\"/><size/>" + fishOf("AngelFish"), "", "",
            tooDeepNotice("%/lateDeep.xml", 3) },
    };
    // Replaces each "%" with the folder's path, which is known only at run time. The search goes
    // on from the replaced place, so the path itself must hold no "%".
    const auto inFolder = [&](std::string text) {
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
            text.replace(at, 1, dir.path());
        return text;
    };
    const std::string player = "<playerFish class=\"PlayerFish\"/>";
    dir.write("broken.xml", "<player><playerFish class=\"PlayerFish\"");
    dir.write("noPlayer.xml", "<player/>");
    // The player element below the root and 255 groups lies 257 deep.
    dir.write("deep.xml", "<player>\n" + repeated("<g>", 255) + player + repeated("</g>", 255) + "</player>");
    dir.write("deeper.xml", "<player>\n\n" + repeated("<g>", 80000) + player);
    // The player element is complete before the tag that breaks off.
    dir.write("late.xml", "<player><playerFish class=\"PlayerFish\"/><oops");
    dir.write("lateDeep.xml", "<player>" + player + "\n\n" + repeated("<g>", 256) + "</player>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = inFolder(c.body);
        engine::RefPtr<StageMgr> fresh = new StageMgr(flow);
        const std::string folder = writeStage(body, c.name);
        fresh->beginLoad(folder);
        // The first step lies outside the try and the capture, as the stage file, and the player
        // file with it, is read by the second.
        fresh->loadStep();
        testing::internal::CaptureStderr();
        // Stays empty when nothing is thrown, which is what the cases that go on expect.
        std::string thrown;
        try {
            fresh->loadStep();
        } catch (const engine::Exception& e) {
            thrown = e.what();
        }
        // A depth fault is told in one place only: on standard error when the load goes on, in the
        // exception when it fails. So the failing cases expect no output.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), inFolder(c.said));
        if (c.message.empty()) {
            EXPECT_EQ(thrown, "");
            ASSERT_NE(fresh->playerFish(), nullptr);
            // The elements after the broken player file are still read.
            EXPECT_EQ(fresh->fishTypes().size(), 1u);
            continue;
        }
        const std::string told = c.message + folder + "\\stage.xml";
        // With a fault in the player file the text reads "none.xml: does not exist (Stage has no
        // player fish: ...)", otherwise just the part in the brackets.
        EXPECT_EQ(thrown, c.playerFault.empty() ? told : inFolder(c.playerFault) + " (" + told + ")");
    }
}

TEST_F(StageLoadTest, AStageScreenChildMissingOrOfAnotherKindIsSkipped)
{
    // Time attack on a normal stage: the banked time joins the limit.
    game.mode = GameMode::timed;
    flow.session.setTime(30.0f);
    const std::string folder = writeStage("<stage time=\"1:00\"/>" + playerXml);
    // Written after writeStage(), which would otherwise put its plain screen over this one.
    // "title" and "timeObjectiveLine2Time" are groups here where texts are expected, and the
    // complete screen keeps nothing but its buttons, so its groups are missing.
    dir.write("stage/startScreen.xml",
        "<s><group name=\"TimeObjective\"/><group name=\"NoTimeObjective\"/>"
        "<text name=\"timeObjectiveLine1Time\" string=\"x\" font=\"resources\\fonts\\sans12.xml\"/>"
        "<group name=\"timeObjectiveLine2Header\"/>"
        "<group name=\"timeObjectiveLine2Time\"/><group name=\"title\"/>"
            + buttonsFor(screenactions::stageStart) + "</s>");
    stage->setStageInfo(StageInfo { "Reef", "", 2, {} });
    load(folder);
    EXPECT_EQ(stage->stageType(), StageType::timeAttack);
    // One minute from the file and the 30 banked seconds make 90. The session's bank is then
    // empty, so the seconds cannot be used twice.
    EXPECT_FLOAT_EQ(stage->timeLimit(), 90.0f);
    EXPECT_FLOAT_EQ(stage->clock(), 90.0f);
    EXPECT_FLOAT_EQ(flow.session.time(), 0.0f);
    ScreenLayout* start = stage->startScreen();
    EXPECT_FALSE(start->findChild("NoTimeObjective")->isVisible());
    EXPECT_TRUE(start->findChild("TimeObjective")->isVisible());
    // The one time label that is a text is still filled although its neighbours are of the wrong
    // kind. It shows the stage's own minute, without the banked seconds.
    EXPECT_EQ(dynamic_cast<TextLabel*>(start->findChild("timeObjectiveLine1Time"))->getText(), "0:01:00");
}

} // namespace

namespace {

TEST(StageScreens, TheStartAndCompleteScreensFollowTheModeAndTheStageType)
{
    struct Case {
        const char* type;
        GameMode mode;
        StageType becomes;
        float limit; // after the banked 30 seconds are offered
        float banked;
        const char* line1; // "" when hidden or untouched
        const char* line2;
        std::vector<const char*> shown, hidden;
    };
    // Only the normal stage in the timed game becomes time attack and takes the banked time: 60 +
    // 30 = 90, leaving 0. The other three keep their 60 seconds and leave the 30 in the bank. The
    // timed bonus stage also writes its minute in the shorter form "01:00".
    const Case cases[] = {
        { "normal", GameMode::timed, StageType::timeAttack, 90.0f, 0.0f, "0:01:00", "0:01:30",
            { "TimeObjective", "timeObjectiveLine2Header", "FunFactGroup", "TimeModeGroup" },
            { "NoTimeObjective", "TimeBonusGroup" } },
        { "timedBonus", GameMode::timed, StageType::timedBonus, 60.0f, 30.0f, "01:00", "",
            { "TimeObjective", "FunFactGroup", "TimeModeGroup" },
            { "NoTimeObjective", "timeObjectiveLine2Header", "timeObjectiveLine2Time", "TimeBonusGroup" } },
        { "normal", GameMode::normal, StageType::normal, 60.0f, 30.0f, "", "",
            { "NoTimeObjective", "FunFactGroup" }, { "TimeObjective", "TimeModeGroup", "TimeBonusGroup" } },
        { "timedBonus", GameMode::normal, StageType::timedBonus, 60.0f, 30.0f, "", "",
            { "NoTimeObjective", "TimeBonusGroup" }, { "TimeObjective", "FunFactGroup", "TimeModeGroup" } },
    };
    // Each label starts as "-", so one that still reads "-" was not written to by the load.
    const std::string label = "font=\"resources\\fonts\\sans12.xml\" string=\"-\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.mode == GameMode::timed ? " timed" : " normal"));
        // A whole fixture for each case, as a load can empty the session's bank and the next case
        // counts on its 30 seconds.
        StageFixture f;
        // The mode and the bank must be set before the load, which uses both to settle the stage's
        // type and limit.
        f.game.mode = c.mode;
        f.flow.session.setTime(30.0f);
        // writeStage() also writes plain screens, which the two writes below replace. The new ones
        // must bring the action buttons again, since the screens cannot do without them.
        const std::string folder
            = f.writeStage(std::string("<stage type=\"") + c.type + "\" time=\"1:00\"/>" + playerXml);
        f.dir.write("stage/startScreen.xml",
            "<s><group name=\"TimeObjective\"/><group name=\"NoTimeObjective\"/><text name=\"title\" " + label
                + "/><text name=\"timeObjectiveLine1Time\" " + label
                + "/><text name=\"timeObjectiveLine2Header\" " + label
                + "/><text name=\"timeObjectiveLine2Time\" " + label + "/>"
                + buttonsFor(screenactions::stageStart) + "</s>");
        f.dir.write("stage/completeScreen.xml",
            "<s><group name=\"FunFactGroup\"/><group name=\"TimeModeGroup\"/><group "
            "name=\"TimeBonusGroup\"/>"
                + buttonsFor(screenactions::stageComplete) + "</s>");
        f.stage->setStageInfo(StageInfo { "Kelp", "", 3, {} });
        f.load(folder);
        EXPECT_EQ(f.stage->stageType(), c.becomes);
        EXPECT_FLOAT_EQ(f.stage->timeLimit(), c.limit);
        // The clock starts at the full limit, banked seconds included.
        EXPECT_FLOAT_EQ(f.stage->clock(), c.limit);
        EXPECT_FLOAT_EQ(f.flow.session.time(), c.banked);
        ScreenLayout* start = f.stage->startScreen();
        ScreenLayout* complete = f.stage->completeScreen();
        // Looks on the start screen first and then on the complete screen, so a case can list
        // children of both in one go. Each name in the cases is on one of the two; the loops below
        // use the result without a check.
        auto find = [&](const char* name) {
            SceneObject* child = start->findChild(name);
            return child ? child : complete->findChild(name);
        };
        for (const char* name : c.shown)
            EXPECT_TRUE(find(name)->isVisible()) << name;
        for (const char* name : c.hidden)
            EXPECT_FALSE(find(name)->isVisible()) << name;
        // Reads labels of the start screen only, and relies on the file above declaring them as
        // text elements.
        auto text
            = [&](const char* name) { return dynamic_cast<TextLabel*>(start->findChild(name))->getText(); };
        // An empty text in the case means the label was left alone, so it must still show the
        // file's "-".
        EXPECT_EQ(text("timeObjectiveLine1Time"), *c.line1 ? c.line1 : "-");
        EXPECT_EQ(text("timeObjectiveLine2Time"), *c.line2 ? c.line2 : "-");
        // The number and name come from the StageInfo, not from the stage file, which gives no
        // friendlyName here. The title is the same in both modes.
        EXPECT_EQ(text("title"), "Stage 3: Kelp");
    }
}

} // namespace
