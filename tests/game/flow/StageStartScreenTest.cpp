// The stage's start screen (and the game-over and complete screens, which
// share its buttons): what each button does, and no clicks while the options
// screen is open over it.
#include "game/flow/stage/StageStartScreen.h"
#include "ScreenFixture.h"
#include "game/flow/stage/StageCompleteScreen.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The member order matters: the stage is built on the flow and the game services on the stage, so
// each must be declared after what it takes. Destruction runs the other way round.
struct StartScreenFixture {
    WindowEngine engine;
    LogoFlow flow;
    TempDir dir;
    engine::RefPtr<ResultsStage> stage = new ResultsStage(flow);
    FakeGameServices game { stage.get() };
};

// The action names go straight to buttonClicked, without a layout or a mouse. The recorded calls
// are compared as a whole list, so an extra call or a changed order fails too: "stageStart" must
// slide the logo out before it starts play.
TEST(StageStartScreen, EachButtonMovesTheStageOnAndOptionsTurnsTheInputOff)
{
    const struct {
        const char* action;
        std::vector<std::string> calls;
        // Also true for names that match no action: "StageStart" differs from "stageStart" only in
        // its capital, calls nothing and leaves the input on.
        bool inputAfter;
    } cases[] = {
        { "stageStart", { "slideLogoOut", "startPlay" }, true },
        { "quitGame", { "quitGame" }, true },
        { "continueGame", { "continueGame" }, true },
        { "nextStage", { "nextStage" }, true },
        { "options", { "options" }, false },
        { "ssUnlockDone", {}, true },
        { "StageStart", {}, true },
        { "", {}, true },
    };
    // The complete screen's buttons go the same way.
    const std::function<engine::RefPtr<StageStartScreen>(StageMgr&)> makers[] = {
        [](StageMgr& stage) { return engine::RefPtr<StageStartScreen>(new StageStartScreen(stage)); },
        [](StageMgr& stage) { return engine::RefPtr<StageStartScreen>(new StageCompleteScreen(stage)); },
    };
    for (const auto& make : makers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.action);
            // Built anew for each of the 16 runs, since the flow's calls add up and "options"
            // leaves its screen's input off.
            StartScreenFixture f;
            engine::RefPtr<StageStartScreen> screen = make(*f.stage);
            screen->buttonClicked(c.action);
            EXPECT_EQ(f.flow.calls, c.calls);
            EXPECT_EQ(screen->inputEnabled(), c.inputAfter);
        }
    }
}

TEST(StageStartScreen, NothingInItIsPickedWhileItsInputIsOff)
{
    StartScreenFixture f;
    const std::string path = f.dir.write("startScreen.xml",
        "<startScreen><imageButton name=\"go\" action=\"stageStart\" upImg=\"resources\\ui\\button_up.png\" "
        "x=\"100\" y=\"100\"/></startScreen>");
    engine::RefPtr<StageStartScreen> screen = new StageStartScreen(*f.stage);
    ASSERT_TRUE(screen->load(path));
    screen->computeBounds();
    SceneObject* button = screen->findChild("go");
    ASSERT_NE(button, nullptr);
    const Rect bounds = button->getBounds();
    // One unit in from the top left corner, so that the pick doesn't hang on how the edge itself
    // counts.
    const Float2 inside(bounds.left + 1.0f, bounds.top + 1.0f);

    // Set again before each pick, so that none depends on what an earlier one left in the
    // variable.
    Float2 point = inside;
    EXPECT_EQ(screen->pick(SceneObject::TakesMouse, point), button);
    screen->buttonClicked("options");
    point = inside;
    EXPECT_EQ(screen->pick(SceneObject::TakesMouse, point), nullptr);
    screen->enableInput();
    point = inside;
    EXPECT_EQ(screen->pick(SceneObject::TakesMouse, point), button);
    // Called directly, this must block the pick just as the "options" click did.
    screen->disableInput();
    point = inside;
    EXPECT_EQ(screen->pick(SceneObject::TakesMouse, point), nullptr);
}

} // namespace
