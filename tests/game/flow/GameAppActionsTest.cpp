// The menu actions on the running game: each text of the table and what it
// does, from the screen it is reached from.
#include "GameAppRun.h"

#include "engine/audio/SoundManager.h"
#include "engine/ui/CheckBox.h"
#include "game/flow/menus/HighScoreEntryScreen.h"
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageStartScreen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace steps;

// Where an action is tried.
enum class From { mainMenu, startScreen, play, pause };

// Returns the steps that lead to the place and runs nothing itself; the test appends its own steps
// to the list and runs them all in one go.
std::vector<GameAppRun::Step> reach(From from)
{
    switch (from) {
    case From::mainMenu:
        return toMainMenu();
    case From::startScreen:
        // On a fresh game newGame skips the chooser and loads the first stage, so this path needs
        // no click on a stage.
        return toMainMenu()
            + std::vector<GameAppRun::Step> { now([](ProbedGame& game) { game.onAction("newGame"); }),
                  startScreen() };
    case From::play:
        return toPlay();
    case From::pause:
        // The frame after pauseGame lets the pause take hold before the first action is sent.
        return toPlay()
            + std::vector<GameAppRun::Step> { now([](ProbedGame& game) { game.pauseGame(); }), frames(1) };
    }
    // Reached only by a value that is none of the enumerators; it gives every path a return.
    return {};
}

bool checked(ScreenLayout* screen, const char* name)
{
    // The cast gives null both for a missing child and for one that is no check box. Either one
    // fails the test here, so a caller that expects false cannot pass because of a wrong name.
    auto* box = dynamic_cast<CheckBox*>(screen->findChild(name));
    EXPECT_NE(box, nullptr) << name;
    return box && box->isChecked();
}

// One row of the table. The test reaches from, calls before, sends the actions one by one, lets
// framesAfter frames pass and then calls check, all within a single run of the game.
struct ActionCase {
    const char* name;
    From from;
    // Run before the actions, in the same frame.
    std::function<void(ProbedGame&, GameAppRun&)> before;
    // May be empty: the rows that end a game first need a screen that opens some frames later, so
    // they send their action from check.
    std::vector<const char*> actions; // one a frame
    // With 0 the check still comes one frame after the last action, because each action brings a
    // frame of its own. Without actions this is the whole wait.
    int framesAfter; // after the frame that follows the last action
    std::function<void(ProbedGame&, GameAppRun&)> check;
};

// Fills before in rows that need no preparation. The test calls before without testing it, and an
// empty std::function would throw.
void nothing(ProbedGame&, GameAppRun&) { }

const ActionCase actionCases[] = {
    { "another case does nothing", From::mainMenu, nothing, { "NewGame", "newgame", "" }, 20,
        [](ProbedGame& game, GameAppRun&) {
            // The texts are matched exactly, case included. Twenty frames go by before the check,
            // so a late reaction would show as well.
            EXPECT_EQ(game.state(), GameAppState::mainMenu);
            EXPECT_EQ(game.popupGroup()->childCount(), 0u);
            EXPECT_EQ(game.gameStage(), nullptr);
        } },
    { "newGame with no stage reached starts the first", From::mainMenu, nothing, { "newGame" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_EQ(game.state(), GameAppState::loadingStage);
            EXPECT_EQ(game.gameMode(), GameMode::normal);
            EXPECT_EQ(game.stageIndex(), 0);
            // The chooser must stay closed here; the next row opens it by raising the best stage
            // to 1.
            EXPECT_FALSE(childOf(game.popupGroup(), game.stageChooser()));
        } },
    { "newGame past the first stage opens the chooser", From::mainMenu,
        [](ProbedGame& game, GameAppRun&) {
            game.normalTable().updateBestStage(1);
            // A score is set up beforehand so that the 0 checked below proves a reset and is not
            // just the starting value.
            game.gameSession().addScore(500);
        },
        { "newGame" }, 20,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_EQ(game.state(), GameAppState::mainMenu);
            EXPECT_TRUE(childOf(game.popupGroup(), game.stageChooser()));
            EXPECT_EQ(game.gameSession().score(), 0);
            EXPECT_EQ(game.gameStage(), nullptr);
        } },
    { "timeGame starts the first stage timed", From::mainMenu, nothing, { "timeGame" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_EQ(game.state(), GameAppState::loadingStage);
            EXPECT_EQ(game.gameMode(), GameMode::timed);
            // The mode is held by both the game and its session, and the two must agree.
            EXPECT_EQ(game.gameSession().mode(), GameMode::timed);
        } },
    { "options shows the options", From::mainMenu, nothing, { "options" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_TRUE(childOf(game.popupGroup(), game.optionsScreen()));
            EXPECT_TRUE(game.optionsScreen()->isEnabled());
        } },
    { "credits show and go", From::mainMenu, nothing, { "showCredits", "creditsDone" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            // Only one frame has passed since creditsDone, so the screen is still fading out:
            // already disabled, but still in the popup group with fade time left.
            EXPECT_TRUE(childOf(game.popupGroup(), game.creditsScreen()));
            EXPECT_FALSE(game.creditsScreen()->isEnabled());
            EXPECT_FALSE(game.creditsScreen()->isFadingIn());
            EXPECT_GT(game.creditsScreen()->fadeTimeLeft(), 0.0f);
        } },
    { "sound toggles off and mutes the effects", From::mainMenu, nothing, { "optionToggleSound" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.options().sound);
            EXPECT_TRUE(game.options().music);
            // Category 0 carries the effects and category 1 the music. Both are read, so a toggle
            // that muted the wrong one, or both, fails.
            EXPECT_EQ(Engine::soundSystem()->getCategoryVolume(0), 0.0f);
            EXPECT_EQ(Engine::soundSystem()->getCategoryVolume(1), 1.0f);
            EXPECT_FALSE(checked(game.optionsScreen(), "soundCheck"));
        } },
    { "music toggles off and mutes the music", From::mainMenu, nothing, { "optionToggleMusic" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.options().music);
            EXPECT_EQ(Engine::soundSystem()->getCategoryVolume(1), 0.0f);
            EXPECT_EQ(Engine::soundSystem()->getCategoryVolume(0), 1.0f);
            EXPECT_FALSE(checked(game.optionsScreen(), "musicCheck"));
        } },
    { "sound toggled twice is back on", From::mainMenu, nothing, { "optionToggleSound", "optionToggleSound" },
        0,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_TRUE(game.options().sound);
            EXPECT_EQ(Engine::soundSystem()->getCategoryVolume(0), 1.0f);
            EXPECT_TRUE(checked(game.optionsScreen(), "soundCheck"));
        } },
    { "full screen toggles the display", From::mainMenu, nothing, { "optionToggleFullScreen" }, 0,
        [](ProbedGame& game, GameAppRun& run) {
            // The game starts in full screen, so one toggle leads to a window. The option, the
            // engine, the display and the check box each have to follow.
            EXPECT_FALSE(game.options().fullScreen);
            EXPECT_FALSE(Engine::instance()->isFullScreen());
            EXPECT_EQ(run.host.display.displayModeBits(), 0);
            EXPECT_FALSE(checked(game.optionsScreen(), "fullScreenCheck"));
        } },
    { "full screen twice ends where it began", From::mainMenu, nothing,
        { "optionToggleFullScreen", "optionToggleFullScreen" }, 0,
        [](ProbedGame& game, GameAppRun& run) {
            EXPECT_TRUE(game.options().fullScreen);
            EXPECT_TRUE(Engine::instance()->isFullScreen());
            EXPECT_NE(run.host.display.displayModeBits(), 0);
        } },
    { "tool-tips toggle", From::mainMenu, nothing, { "optionToggleToolTips" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.options().toolTips);
            EXPECT_FALSE(game.toolTipsOn());
            EXPECT_FALSE(checked(game.optionsScreen(), "toolTipsCheck"));
        } },
    { "optionMouse3 checks its box alone", From::mainMenu, nothing, { "optionMouse3" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            // The stored value counts from 0 while the texts count from 1: optionMouse3 stores 2,
            // which gives the factor 1.3.
            EXPECT_EQ(game.options().mouseSensitivity, 2);
            EXPECT_FLOAT_EQ(game.mouseSpeedFactor(), 1.3f);
            // All four boxes are compared at once, so a box left checked from the earlier choice
            // fails as well as a wrong one.
            const std::vector<bool> boxes { checked(game.optionsScreen(), "Mouse1"),
                checked(game.optionsScreen(), "Mouse2"), checked(game.optionsScreen(), "Mouse3"),
                checked(game.optionsScreen(), "Mouse4") };
            EXPECT_EQ(boxes, (std::vector<bool> { false, false, true, false }));
        } },
    { "optionMouse1 and optionMouse4", From::mainMenu, nothing, { "optionMouse4", "optionMouse1" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            // optionMouse4 goes first, so the 0 and the cleared Mouse4 box come from the second
            // action and not from the starting options.
            EXPECT_EQ(game.options().mouseSensitivity, 0);
            EXPECT_TRUE(checked(game.optionsScreen(), "Mouse1"));
            EXPECT_FALSE(checked(game.optionsScreen(), "Mouse4"));
        } },
    { "pauseResume plays on", From::pause, nothing, { "pauseResume" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_EQ(game.gameStage()->state(), StageState::playing);
            EXPECT_FALSE(game.pauseScreen()->isEnabled());
        } },
    { "pauseOptions swaps the pause for the options", From::pause, nothing, { "pauseOptions" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.pauseScreen()->isEnabled());
            EXPECT_TRUE(childOf(game.popupGroup(), game.optionsScreen()));
            // The options replace only the pause screen; the stage under them stays paused.
            EXPECT_EQ(game.gameStage()->state(), StageState::paused);
        } },
    { "doOptionsDone over a pause brings the pause back", From::pause, nothing,
        { "pauseOptions", "doOptionsDone" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.optionsScreen()->isEnabled());
            // What doOptionsDone returns to depends on where the options were opened: here the
            // pause screen, in the next row the start screen, with no pause screen showing.
            EXPECT_TRUE(game.pauseScreen()->isEnabled());
            EXPECT_TRUE(childOf(game.popupGroup(), game.pauseScreen()));
        } },
    { "doOptionsDone over the start screen gives it its clicks back", From::startScreen,
        [](ProbedGame& game, GameAppRun&) { game.gameStage()->startScreen()->buttonClicked("options"); },
        { "doOptionsDone" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.pauseScreen()->isEnabled());
            EXPECT_FALSE(childOf(game.popupGroup(), game.pauseScreen()));
            EXPECT_TRUE(game.gameStage()->startScreen()->inputEnabled());
        } },
    { "pauseQuit ends the game", From::pause, nothing, { "pauseQuit" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_EQ(game.state(), GameAppState::mainMenu);
            EXPECT_EQ(game.gameStage(), nullptr);
        } },
    { "toolTipDone resumes the stage", From::play,
        [](ProbedGame& game, GameAppRun&) { game.showToolTip(game.creditsScreen()); }, { "toolTipDone" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            // The credits screen merely plays the tool-tip in this row, which is why it is the one
            // that must end up disabled.
            EXPECT_EQ(game.currentToolTip(), nullptr);
            EXPECT_EQ(game.gameStage()->state(), StageState::playing);
            EXPECT_FALSE(game.creditsScreen()->isEnabled());
        } },
    { "toolTipDone without a tool-tip does nothing", From::pause, nothing, { "toolTipDone" }, 1,
        [](ProbedGame& game, GameAppRun&) { EXPECT_EQ(game.gameStage()->state(), StageState::paused); } },
    { "highScores hides the menu and shows the mode's table", From::mainMenu, nothing, { "highScores" }, 1,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_FALSE(game.mainMenu()->isVisible());
            EXPECT_TRUE(childOf(game.popupGroup(), game.highScoreScreen()));
            // The normal table comes first. The next row flips from there three times, to timed,
            // normal and timed, so going back a page is a flip like going forward.
            EXPECT_FALSE(game.highScoreScreen()->showsTimed());
        } },
    { "the pages toggle the table", From::mainMenu, nothing,
        { "highScores", "highScoreNextPage", "highScoreNextPage", "highScorePrevPage" }, 0,
        [](ProbedGame& game, GameAppRun&) { EXPECT_TRUE(game.highScoreScreen()->showsTimed()); } },
    { "highScoreDone shows the menu again", From::mainMenu, nothing, { "highScores", "highScoreDone" }, 0,
        [](ProbedGame& game, GameAppRun&) {
            EXPECT_TRUE(game.mainMenu()->isVisible());
            EXPECT_FALSE(game.highScoreScreen()->isEnabled());
        } },
    { "highScoreEntryDone in timed mode writes only the timed table", From::play,
        [](ProbedGame& game, GameAppRun& run) {
            // These bytes are no real table, so any write of the normal table would replace them
            // and show up in the check.
            run.write("config/scoreNormal.dat", "normal bytes");
            game.startGame(GameMode::timed, 0);
            // 2500 falls between two default scores of the timed table, so the name lands at index
            // 3, the fourth place. A score equal to a default would leave the place to the rule
            // for ties.
            game.gameSession().addScore(2500);
            game.endGame();
        },
        {}, 2,
        [](ProbedGame& game, GameAppRun& run) {
            // Inside a lambda ASSERT leaves only the lambda: the failure is recorded and the test
            // goes on, but the lines below are not run on a wrong screen.
            ASSERT_EQ(game.state(), GameAppState::highScoreEntry);
            game.highScoreEntryScreen()->keyDown('Q');
            game.highScoreEntryScreen()->keyDown('Z');
            // Sent from here because the entry screen has to be open and the name typed first. The
            // state, tables and files are checked with no frame in between, so the action must do
            // all its work before it returns.
            game.onAction("highScoreEntryDone");
            EXPECT_EQ(game.state(), GameAppState::mainMenu);
            EXPECT_EQ(run.bytes("config/scoreNormal.dat"), "normal bytes");
            EXPECT_NE(run.bytes("config/scoreTimed.dat"), "missing");
            EXPECT_EQ(game.highScoreEntryScreen()->enteredName(), "QZ");
            // Between the defaults of 2600 and 2400.
            EXPECT_EQ(game.timedTable().nameAt(3), "QZ");
            // The typed name also becomes the default for the next entry, both in the options in
            // memory and in the saved options file.
            EXPECT_EQ(game.options().defaultScoreName, game.highScoreEntryScreen()->enteredName());
            EXPECT_NE(run.bytes("config/gameOptions.xml")
                          .find("defaultScoreName=\"" + game.highScoreEntryScreen()->enteredName() + "\""),
                std::string::npos);
            // The key listener is gone: a key now changes nothing.
            Engine::instance()->getWindow()->onKeyDown('X');
            // QZ has no X, so an X in the name could only come from the key just sent to the
            // window.
            EXPECT_EQ(game.highScoreEntryScreen()->enteredName().find('X'), std::string::npos);
        } },
    { "gameWonDone with an eleventh score goes to the menu", From::play,
        [](ProbedGame& game, GameAppRun&) {
            game.gameSession().addScore(1100);
            // Stage indices count from 0, so stageCount() is one past the last stage, and going
            // there wins the game.
            game.goToStage(game.stageCount());
        },
        {}, 2,
        [](ProbedGame& game, GameAppRun&) {
            ASSERT_EQ(game.state(), GameAppState::gameWon);
            EXPECT_TRUE(childOf(game.popupGroup(), game.gameWonScreen()));
            game.onAction("gameWonDone");
            // 1100 points are too few for the table, so the name entry is skipped; the next row
            // gets in with 1300.
            EXPECT_EQ(game.state(), GameAppState::mainMenu);
            EXPECT_FALSE(game.gameWonScreen()->isEnabled());
        } },
    { "gameWonDone with a tenth score opens the name entry", From::play,
        [](ProbedGame& game, GameAppRun&) {
            game.gameSession().addScore(1300);
            game.goToStage(game.stageCount());
        },
        {}, 2,
        [](ProbedGame& game, GameAppRun&) {
            ASSERT_EQ(game.state(), GameAppState::gameWon);
            game.onAction("gameWonDone");
            EXPECT_EQ(game.state(), GameAppState::highScoreEntry);
        } },
};

class GameActions : public testing::TestWithParam<ActionCase> { };

TEST_P(GameActions, DoWhatTheirTextsSay)
{
    const ActionCase& c = GetParam();
    GameAppRun run;
    // Guards against an empty pass: if the run ended before the last step, it could still return 0
    // with nothing checked.
    bool checkedIt = false;
    auto script = reach(c.from);
    // Captures by reference are fine here because the script runs further down in this same
    // function, while c and run are alive.
    script.push_back(now([&](ProbedGame& game) { c.before(game, run); }));
    // Sent as a screen's button sends it.
    for (const std::string action : c.actions) {
        // The text is captured by value: the loop variable is gone by the time the step runs, so a
        // reference would dangle.
        script.push_back(now([action](ProbedGame& game) { game.onAction(action); }));
        script.push_back(frames(1));
    }
    script.push_back(frames(c.framesAfter));
    script.push_back(now([&](ProbedGame& game) {
        c.check(game, run);
        checkedIt = true;
    }));
    // The steps collected so far are only carried out here; 0 is the exit code of a run that ended
    // normally.
    EXPECT_EQ(run.run(script), 0);
    EXPECT_TRUE(checkedIt);
}

// The case's name as a test name.
std::string caseName(const testing::TestParamInfo<ActionCase>& info)
{
    // GoogleTest takes only letters, digits and underscores in these names, so other characters
    // are dropped and the next letter is raised: "tool-tips toggle" becomes ToolTipsToggle. Names
    // must also be unique, so two rows may not differ in punctuation alone.
    std::string name;
    bool upper = true;
    for (const char* p = info.param.name; *p; ++p) {
        // The cast matters because isalnum and toupper are undefined for negative values, which a
        // plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, GameActions, testing::ValuesIn(actionCases), caseName);

TEST(GameActionQuit, EndsTheRunAndSavesTheFiles)
{
    GameAppRun run;
    // Set by a step placed after the quit, so it stays false only if the run really stops within
    // the five frames before it.
    bool after = false;
    const int code = run.run(toMainMenu()
        + std::vector<GameAppRun::Step> { now([](ProbedGame& game) { game.onAction("quit"); }), frames(5),
            now([&](ProbedGame&) { after = true; }) });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(after);
    // Nothing in this script asks for a save, so the score file has to come from the way out of
    // the game.
    EXPECT_NE(run.bytes("config/scoreNormal.dat"), "missing");
}

} // namespace
