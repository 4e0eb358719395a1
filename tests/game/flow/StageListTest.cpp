/*
 * Feeds small manifest files, written to a temporary folder, to a stage list and checks which
 * stages, fish changes and version it keeps. The cases cover complete and missing attributes,
 * lookup by exact name, and a file that breaks off inside an element. Each test makes its own list
 * and folder, so nothing carries over between them.
 */
#include "game/flow/StageList.h"

#include "engine/core/Exception.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(StageList, ReadsStagesFishChangesAndVersionAnywhereInTheFile)
{
    TempDir dir;
    StageList list;
    list.loadManifest(dir.write("manifest.xml",
        "<root><fishChange name=\"Sephi\"/>"
        "<group><stage name=\"Reef\" path=\"Reef\" mapPos=\"12.5,40\"/></group>"
        "<gameInfo version=\"1.2\"/><other name=\"x\"/>"
        "<stage name=\"Deep\" path=\"DeepStage\" mapPos=\"7\"/>"
        "<fishChange name=\"JD\"/><fishChange name=\"JD\"/><stage/></root>"));
    ASSERT_EQ(list.stageCount(), 3);
    const struct {
        const char* name;
        const char* path;
        Vec2 mapPos;
    } stages[] = {
        { "Reef", "config\\stages\\Reef", Vec2(12.5f, 40.0f) },
        // A number the text lacks is 0, and so are the missing ones.
        { "Deep", "config\\stages\\DeepStage", Vec2(7.0f, 0.0f) },
        { "NO NAME", "config\\stages\\NO NAME", Vec2(0.0f, 0.0f) },
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.stageAt(i).name, stages[i].name);
        EXPECT_EQ(list.stageAt(i).path, stages[i].path);
        // The index counts from 1 while stageAt() counts from 0: "Reef" is stageAt(0) with index
        // 1.
        EXPECT_EQ(list.stageAt(i).index, i + 1);
        EXPECT_EQ(list.stageAt(i).mapPos.x, stages[i].mapPos.x) << i;
        EXPECT_EQ(list.stageAt(i).mapPos.y, stages[i].mapPos.y) << i;
    }
    EXPECT_EQ(list.version(), "1.2");

    // A change before any stage takes over from the first; the first of a
    // name is the one found, and only by its exact name.
    ASSERT_EQ(list.fishChanges().size(), 3u);
    ASSERT_NE(list.findFishChange("Sephi"), nullptr);
    EXPECT_EQ(list.findFishChange("Sephi")->firstStage, 0);
    // Both "JD" entries come after the same two stages, so only the address tells which of them
    // was returned.
    EXPECT_EQ(list.findFishChange("JD"), &list.fishChanges()[1]);
    // firstStage is the number of stages read before the change: "Reef" and "Deep" make 2.
    EXPECT_EQ(list.findFishChange("JD")->firstStage, 2);
    EXPECT_EQ(list.findFishChange("jd"), nullptr);
    EXPECT_EQ(list.findFishChange("JD "), nullptr);
}

TEST(StageList, MissingAttributesTakeTheirDefaults)
{
    TempDir dir;
    StageList list;
    list.loadManifest(dir.write("manifest.xml", "<m><gameInfo/><fishChange/></m>"));
    EXPECT_EQ(list.version(), "NoVersionInfo");
    EXPECT_EQ(list.fishChanges().at(0).name, "NO NAME");
    EXPECT_EQ(list.stageCount(), 0);
}

TEST(StageList, ASyntaxErrorThrowsAfterTheEntriesBeforeIt)
{
    TempDir dir;
    StageList list;
    // The second stage is cut off inside its attribute, so only "A" is complete when the reading
    // fails.
    EXPECT_THROW(list.loadManifest(dir.write("manifest.xml", "<m><stage name=\"A\"/><stage name=\"B")),
        engine::Exception);
    ASSERT_EQ(list.stageCount(), 1);
    EXPECT_EQ(list.stageAt(0).name, "A");
}

} // namespace
