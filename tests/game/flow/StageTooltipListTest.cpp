// The stage's tool-tips: which layouts the list keeps, and that none of them
// ever shows, whatever happens in play.
#include "StageFixture.h"

#include "game/flow/stage/StageTooltipList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const readableTip = "<toolTip><group name=\"tip\"></group></toolTip>";

TEST(StageTooltipList, KeepsOnlyTheToolTipsWhoseLayoutsRead)
{
    struct Case {
        const char* name;
        const char* layout; // none: no file at all
        bool kept;
    };
    const Case cases[] = {
        { "readable", readableTip, true },
        { "missing", nullptr, false },
        { "stray group end", "<toolTip></group></toolTip>", false },
        { "not XML", "<toolTip><group", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = c.layout ? dir.write("tip.xml", c.layout) : dir.file("tip.xml");
        StageTooltipList list;
        EXPECT_EQ(list.add(file, ToolTipType::poisoned, 1.5f), c.kept);
        ASSERT_EQ(list.toolTips().size(), c.kept ? 1u : 0u);
        if (!c.kept)
            continue;
        const StageTooltip& tip = *list.toolTips().front();
        ASSERT_NE(tip.layout(), nullptr);
        EXPECT_EQ(tip.layout()->getName(), file);
        EXPECT_NE(tip.layout()->findChild("tip"), nullptr);
        EXPECT_EQ(tip.type(), ToolTipType::poisoned);
        EXPECT_FLOAT_EQ(tip.delay(), 1.5f);
        EXPECT_FALSE(tip.isArmed());
        EXPECT_FALSE(tip.isShown());
    }
}

// The unreadable layout is a fixture of this test, never a file of the game
// data.
TEST(StageTooltipList, AStageFileDropsItsUnreadableToolTipsAndKeepsTheOrder)
{
    StageFixture f;
    const std::string first = f.dir.write("first.xml", readableTip);
    const std::string broken = f.dir.write("broken.xml", "<toolTip></group></toolTip>");
    const std::string last = f.dir.write("last.xml", readableTip);
    f.load(f.writeStage("<playerFish config=\"config\\player\\PlayerFish.xml\"/><size size=\"0.2\"/>"
                        "<toolTip delay=\"2\" type=\"danger\" file=\""
        + first + "\"/><toolTip delay=\"1\" type=\"fishEaten\" file=\"" + broken
        + "\"/><toolTip delay=\"3\" type=\"playerGrow\" file=\"" + f.dir.file("missing.xml")
        + "\"/><toolTip delay=\"0.5\" type=\"poisoned\" file=\"" + last + "\"/>"));

    const auto& tips = f.stage->toolTips()->toolTips();
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0]->layout()->getName(), first);
    EXPECT_EQ(tips[0]->type(), ToolTipType::danger);
    EXPECT_EQ(tips[1]->layout()->getName(), last);
    EXPECT_EQ(tips[1]->type(), ToolTipType::poisoned);
}

// Quirk "no stage-file tool-tip ever shown": every event reaches the list,
// the option is on and the delays run out many times over, yet nothing is
// armed or shown.
TEST(StageTooltipList, NoToolTipIsEverShownInPlay)
{
    StageFixture f;
    f.game.toolTips = true;
    f.build(StageType::normal);
    for (int type = 0; type <= static_cast<int>(ToolTipType::poisoned); ++type)
        ASSERT_TRUE(f.stage->toolTips()->add(f.dir.write("tip" + std::to_string(type) + ".xml", readableTip),
            static_cast<ToolTipType>(type), 0.0f));

    f.stage->showStartScreen();
    f.stage->startPlay();
    for (int type = 0; type <= static_cast<int>(ToolTipType::poisoned); ++type)
        f.stage->toolTipEvent(static_cast<ToolTipType>(type));
    for (int frame = 0; frame < 60; ++frame) {
        UpdateContext context = frameOf(0.1f);
        f.stage->update(context);
    }

    EXPECT_EQ(std::count(f.flow.calls.begin(), f.flow.calls.end(), "showToolTip"), 0);
    for (const auto& tip : f.stage->toolTips()->toolTips()) {
        EXPECT_FALSE(tip->isArmed());
        EXPECT_FALSE(tip->isShown());
    }
}

TEST(StageTooltipList, TeardownLetsEveryToolTipGo)
{
    StageFixture f;
    f.build(StageType::normal);
    ASSERT_TRUE(f.stage->toolTips()->add(f.dir.write("tip.xml", readableTip), ToolTipType::levelStart, 1.0f));
    engine::RefPtr<ScreenLayout> layout = f.stage->toolTips()->toolTips().front()->layout();
    f.stage->teardown();
    EXPECT_TRUE(f.stage->toolTips()->toolTips().empty());
    // Only this test's reference is left.
    EXPECT_EQ(layout->getRefCount(), 1);
}

} // namespace
