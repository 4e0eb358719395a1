// The game application on the headless host: the intro, the logo slide, the
// main menu, the stage load and its delay, which stage is current in each
// state, popups, focus loss and the cursor clip, and the files the game
// keeps across a close.
#include "GameAppRun.h"
#include "support/ButtonDamages.h"
#include "support/DeepXml.h"
#include "support/ImageFiles.h"
#include "support/TestOut.h"

#include "engine/audio/SimpleSoundDX.h"
#include "engine/audio/SoundDataSource.h"
#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/MouseCatcher.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/menus/HighScoreEntryScreen.h"
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageStartScreen.h"
#include "host/Files.h"
#include "host/PngWriter.h"
#include "host/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace steps;
using host::FileOperation;

// A single step records one entry a frame until the logo is in, and the checks go through the
// record once the run is over. A wrong order in the intro then shows up as a wrong entry at a
// known frame, and the checks can look back from one entry to the entry before it.
TEST(GameAppIntro, SplashesThenMenuStageThenMainMenuWithTheLogoSlidingIn)
{
    GameAppRun run;
    struct Seen {
        int frame;
        int stepBefore; // as the game's update found it
        int step;
        GameAppState state;
        bool publisher;
        float logoY;
        LogoSlideState logo;
    };
    std::vector<Seen> seen;
    FadeContainer* maker = nullptr;
    // Stays -1 until the menu stage is first seen loaded. The test against < 0 in the step keeps
    // that first frame, as the stage is still loaded in each later one.
    int loadedFrame = -1;
    int stepBefore = 0;
    // Runs ahead of GameApp::update in the same frame, so the value is the step the update starts
    // from. Paired with introStep() read after the update, it tells what one update did; two
    // entries after the update could not tell a step that ran from one that was only reached.
    run.game->beforeFrame = [&] { stepBefore = run.game->introStep(); };
    run.run({
        [&](ProbedGame& game) {
            // ProbedGame counts the frame before it calls the steps, so the first entry carries
            // frame 1. The logo group is read from that entry on and has to exist from the first
            // update.
            seen.push_back({ game.frame, stepBefore, game.introStep(), game.state(),
                game.publisherSplash() != nullptr, game.logoGroup()->getY(), game.logoSlideState() });
            if (game.makerSplash())
                maker = game.makerSplash();
            if (loadedFrame < 0 && game.menuStage() && game.menuStage()->isLoaded())
                loadedFrame = game.frame;
            // Ends the run in the very frame the slide arrives, so the last entry is that frame
            // and the length of the record can be compared exactly further down.
            return game.logoSlideState() == LogoSlideState::in;
        },
    });
    ASSERT_FALSE(seen.empty());
    ASSERT_NE(maker, nullptr);

    // The publisher splash stays until 1.8 s have run down; each update
    // moves the intro on by at most one step (the maker splash's fade end
    // moves it too, in the scene's update).
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.frame);
        // Taken as a pair the two checks allow a difference of 0 or 1 in each frame: an update may
        // leave the intro where it is or move it one step, but neither skip a step nor go back.
        EXPECT_LE(s.step - s.stepBefore, 1);
        EXPECT_GE(s.step, s.stepBefore);
    }
    for (const Seen& s : seen) {
        // Stops a little short of 1.8 s so that rounding of the summed frame times cannot matter.
        // Frame 53 is the last one checked, at 53 x 0.033 = 1.749 s; the time itself runs out
        // between frame 54 (1.782 s) and frame 55 (1.815 s).
        if (static_cast<float>(s.frame) * 0.033f < 1.75f) {
            SCOPED_TRACE(s.frame);
            EXPECT_EQ(s.step, 0);
            EXPECT_TRUE(s.publisher);
        }
    }

    // The frame after the last load step the update finds the stage loaded
    // and moves to step 4; step 4 runs on the next one, entering the main
    // menu with the logo starting its slide.
    std::size_t menu = 0;
    // Finds the first entry in the main menu. Without one, menu ends equal to seen.size() and the
    // assertion after the loop stops the test before anything is read past the end.
    while (menu < seen.size() && seen[menu].state != GameAppState::mainMenu)
        ++menu;
    ASSERT_LT(menu, seen.size());
    // The entry before the main menu's is read next, and menu is unsigned: at 0, menu - 1 would
    // wrap to a huge index.
    ASSERT_GE(menu, 2u);
    EXPECT_EQ(seen[menu - 1].stepBefore, 3);
    EXPECT_EQ(seen[menu - 1].step, 4);
    // The steps see the stage loaded only after the update that loaded it, so the update able to
    // act on that is the next frame's. Loaded in frame L, the intro stands at step 4 after frame L
    // + 1.
    EXPECT_EQ(seen[menu - 1].frame, loadedFrame + 1);
    EXPECT_EQ(seen[menu].stepBefore, 4);
    EXPECT_EQ(seen[menu].logo, LogoSlideState::slidingIn);
    // The frame that starts the slide does not move the logo yet; it still lies at the slide's
    // start, and the first of the expected positions belongs to the frame after.
    EXPECT_FLOAT_EQ(seen[menu].logoY, -80.0f);
    // From (320, -80) to (320, 50) in 0.3 s, frames of 33 ms.
    const float expectedY[] = { -65.7f, -51.4f, -37.1f, -22.8f, -8.5f, 5.8f, 20.1f, 34.4f, 48.7f, 50.0f };
    // The record holds the menu entries before the main menu, the one that enters it and one for
    // each expected position. A slide a frame longer or shorter changes the size and fails here,
    // before the loop pairs positions with the wrong frames.
    ASSERT_EQ(seen.size(), menu + 1 + std::size(expectedY));
    for (std::size_t k = 0; k < std::size(expectedY); ++k) {
        SCOPED_TRACE(k);
        // Each frame covers 130 x 0.033 / 0.3 = 14.3 pixels: -80 becomes -65.7, then -51.4. Nine
        // frames make 0.297 s and 48.7; a tenth full step would give 63, but the slide ends at 50.
        EXPECT_NEAR(seen[menu + 1 + k].logoY, expectedY[k], 1e-3f);
    }
    EXPECT_EQ(seen.back().logo, LogoSlideState::in);
}

} // namespace

namespace {

// The splash has to be timed by the dt the updates receive, not by a number of frames: a stall
// uses up its share of the 1.8 s, and the splash is still up until the sum of all dts gets there.
TEST(GameAppIntro, ALongFirstFrameStillShowsThePublisherSplashForItsTime)
{
    GameAppRun run;
    // A stall of a third of a second before the first frame, its dt.
    run.host.events.schedule(HeadlessHost::startTicks, [&] { run.host.clock.advance(330); });
    std::vector<float> dts;
    float elapsed = 0.0f;
    run.run({ [&](ProbedGame& game) {
        dts.push_back(game.lastDt);
        // Summed in the same order as the frames come, so that the sum can be compared with 1.8
        // without a tolerance. With a first dt of 0.33 and 0.033 after it, 44 more frames give
        // 1.782 and the 45th gives 1.815, which ends the splash.
        elapsed += game.lastDt;
        if (game.introStep() == 0) {
            EXPECT_NE(game.publisherSplash(), nullptr);
            return false;
        }
        // The step that ran out the 1.8 s, no earlier.
        EXPECT_GE(elapsed, 1.8f);
        // Takes the last dt off again: the frame before had not reached 1.8 s, so the splash did
        // not outstay its time either.
        EXPECT_LT(elapsed - game.lastDt, 1.8f);
        EXPECT_EQ(game.introStep(), 1);
        return true;
    } });
    // Guards the access to dts[0], which would read an empty vector had the run ended before its
    // first step.
    ASSERT_FALSE(dts.empty());
    // The stall arrives whole in the first dt. Were it cut down to a normal frame, the checks on
    // the splash would hold without ever having seen a long frame.
    EXPECT_NEAR(dts[0], 0.33f, 0.01f);
}

// The splash has to outlive its role in the game: makerSplash() gives null from the main menu on,
// while the container goes on fading in the window. The first step therefore keeps the pointer and
// the later ones look only at that.
TEST(GameAppIntro, MakerSplashFadesOutOverTheMainMenuAndStaysInTheWindow)
{
    GameAppRun run;
    FadeContainer* maker = nullptr;
    std::vector<float> opacities;
    run.run({
        [&](ProbedGame& game) {
            // Overwritten while the game still has the splash and left alone once it gives null,
            // so the pointer from the last frame that had one remains for the steps that follow.
            if (game.makerSplash())
                maker = game.makerSplash();
            return game.state() == GameAppState::mainMenu;
        },
        [&](ProbedGame& game) {
            EXPECT_EQ(game.makerSplash(), nullptr);
            // The first reading comes in the frame the main menu is entered, since the step before
            // finishes and this one is called in the same frame. The list so covers the fade from
            // its first frame.
            opacities.push_back(maker->getOpacity());
            // The fade-out's end runs the intro's callback once more.
            return game.introStep() == 5;
        },
        frames(3),
        now([&](ProbedGame& game) {
            // Still step 5 three frames later: the end of the fade moved the intro on once and
            // nothing has moved it since.
            EXPECT_EQ(game.introStep(), 5);
            EXPECT_TRUE(childOf(Engine::instance()->getWindow(), maker));
            // The splash remains a child of the window after its fade, so it has to be invisible,
            // or it would go on being drawn over the menu.
            EXPECT_FALSE(maker->isVisible());
            // The menu stage and the main menu, in that order.
            ASSERT_EQ(game.rootGroup()->childCount(), 2u);
            EXPECT_EQ(game.rootGroup()->childAt(0), game.menuStage());
            EXPECT_EQ(game.rootGroup()->childAt(1), static_cast<SceneObject*>(game.mainMenu()));
            EXPECT_EQ(game.currentStageMgr(), game.menuStage());
        }),
    });
    // About a second of frames, each more transparent.
    ASSERT_GE(opacities.size(), 29u);
    // A second of 33 ms frames is 1 / 0.033 = 30.3 frames. The range of 29 to 32 readings leaves
    // room for the frame the fade starts in and the one its end is noticed in.
    EXPECT_LE(opacities.size(), 32u);
    for (std::size_t i = 1; i < opacities.size(); ++i)
        EXPECT_LE(opacities[i], opacities[i - 1]);
}

// Follows a new game from the action to the start screen. The menu stage has to stay the current
// stage through the delay and the whole load, even after the game stage exists, because until then
// nothing else is ready to answer as the current stage.
TEST(GameAppFlow, NewGameLoadsAfterHalfASecondWhileTheMenuStageStaysCurrent)
{
    GameAppRun run;
    int actionFrame = 0;
    int stageFrame = 0;
    std::vector<float> progress;
    run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            now([&](ProbedGame& game) {
                // Noted before the action, so the difference to stageFrame counts the updates that
                // come after the action and nothing else.
                actionFrame = game.frame;
                game.onAction("newGame");
                // The state changes inside onAction itself, with no update in between, and the
                // root group has been emptied down to the load map by the time the call returns.
                EXPECT_EQ(game.state(), GameAppState::loadingStage);
                EXPECT_EQ(game.stageIndex(), 0);
                ASSERT_EQ(game.rootGroup()->childCount(), 1u);
                EXPECT_EQ(game.rootGroup()->childAt(0), static_cast<SceneObject*>(game.loadMap()));
            }),
            [&](ProbedGame& game) {
                EXPECT_EQ(game.currentStageMgr(), game.menuStage());
                // Polled until the delay has run out and the stage is made. The check above it
                // runs in the waiting frames as well, and so covers the delay.
                if (!game.gameStage())
                    return false;
                stageFrame = game.frame;
                // From the frame the game stage appears, the menu stage is hidden and frozen,
                // although it is still the current stage.
                EXPECT_FALSE(game.menuStage()->isVisible());
                EXPECT_TRUE(game.menuStage()->isFrozen());
                return true;
            },
            [&](ProbedGame& game) {
                if (game.state() == GameAppState::loadingStage) {
                    EXPECT_EQ(game.currentStageMgr(), game.menuStage());
                    // The first value is taken in the frame the stage was made, since the step
                    // before returns true and this one is called at once. The frame that leaves
                    // the loading state adds none.
                    progress.push_back(game.stageLoadProgress());
                    return false;
                }
                return true;
            },
            now([&](ProbedGame& game) {
                EXPECT_EQ(game.state(), GameAppState::playing);
                EXPECT_EQ(game.currentStageMgr(), game.gameStage());
                EXPECT_EQ(game.currentStage(), game.gameStage());
                EXPECT_EQ(game.gameStage()->state(), StageState::startScreen);
                // The load map has left the root group; the stage enters it
                // when play starts.
                EXPECT_EQ(game.rootGroup()->childCount(), 0u);
                EXPECT_EQ(game.normalTable().bestStage(), 0);
            }),
        });
    // 15 frames of 33 ms leave 0.005 s; the 16th runs the delay out.
    EXPECT_EQ(stageFrame - actionFrame, 16);
    // The bar rises frame by frame, a tenth a load step.
    ASSERT_GE(progress.size(), 9u);
    // Two neighbours may be equal, when a frame completes no load step, but may not fall or rise
    // by more than one step of a tenth. The 1e-6 takes up the rounding of float differences.
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], progress[i - 1]);
        EXPECT_LE(progress[i] - progress[i - 1], 0.1f + 1e-6f);
    }
    // With the check on the last value this makes sure the record spans the load. A bar that stood
    // still at one value would pass the loop above.
    EXPECT_LT(progress.front(), 0.2f);
    EXPECT_GT(progress.back(), 0.8f);
}

// Focus loss reaches the window as two messages, and each could pause the game and let the cursor
// go. The counts kept by the headless cursor show whether that happened once: they would be higher
// had the second message done the work again.
TEST(GameAppFlow, FocusLossPausesOnceAndReleasesTheCursorOnce)
{
    GameAppRun run;
    run.run(toPlay()
        + std::vector<GameAppRun::Step> {
            frames(2),
            now([&](ProbedGame& game) {
                // Confined to the client area and hidden once play runs.
                EXPECT_TRUE(game.cursorClipped());
                // An assertion and not an expectation, as the first confine is read next. It
                // leaves only this step, which then counts as done, so the run still goes on to
                // the next steps.
                ASSERT_EQ(run.host.cursor.confines().size(), 1u);
                EXPECT_EQ(run.host.cursor.confines()[0], (host::Rect { 0, 0, 640, 480 }));
                // Win32 keeps a count for the cursor and shows it at 0 or above. -1 is hidden by
                // exactly one call; hiding it in each frame would push the count down further, and
                // one call to show it would no longer bring it back.
                EXPECT_EQ(run.host.cursor.displayCount(), -1);
                EXPECT_EQ(game.logoSlideState(), LogoSlideState::slidingOut);
                // Focus loss comes as deactivation and then the lost keyboard.
                run.host.script(run.soon(), host::MessageType::Activate, host::Inactive);
                // Both messages carry the same tick, so they come in the same frame's batch,
                // before the game updates between them. The pause has to cope with the second
                // arriving when the first has already been handled.
                run.host.script(run.soon(), host::MessageType::KillFocus);
            }),
            frames(2),
            now([&](ProbedGame& game) {
                EXPECT_EQ(game.gameStage()->state(), StageState::paused);
                EXPECT_FALSE(game.cursorClipped());
                // Back to 0, not above it: the cursor was shown once for the one time it was
                // hidden.
                EXPECT_EQ(run.host.cursor.displayCount(), 0);
                EXPECT_EQ(run.host.cursor.arrowSets(), 1);
                EXPECT_FALSE(run.host.cursor.confinedTo());
                EXPECT_TRUE(childOf(game.popupGroup(), game.pauseScreen()));
                EXPECT_TRUE(game.pauseScreen()->isEnabled());
                // The logo comes back for the pause.
                EXPECT_NE(game.logoSlideState(), LogoSlideState::slidingOut);
                EXPECT_NE(game.logoSlideState(), LogoSlideState::out);
                // Given as an action and not as a click, so the next frame is already the one to
                // look at, without the frames a click needs for its down and up.
                game.onAction("pauseResume");
            }),
            frames(1),
            now([&](ProbedGame& game) {
                EXPECT_EQ(game.gameStage()->state(), StageState::playing);
                EXPECT_FALSE(game.pauseScreen()->isEnabled());
                EXPECT_EQ(game.logoSlideState(), LogoSlideState::slidingOut);
                // Clipped again, once more.
                EXPECT_TRUE(game.cursorClipped());
                // One confine from when play began and one from the resume. Clipping again in each
                // frame of play would have raised the count.
                EXPECT_EQ(run.host.cursor.confines().size(), 2u);
                EXPECT_EQ(run.host.cursor.displayCount(), -1);
            }),
        });
}

// Each way a game can end gets a run of its own. The state right after the request, the states of
// the next three frames and the current stage are compared, so a late change of state and a change
// that does not hold both fail.
TEST(GameAppFlow, CurrentStageIsTheMenuStageOnceTheGameHasEnded)
{
    // Ended by a quit from the pause, with a score that qualifies, and past
    // the last stage: the menu stage is current from the end of the game on.
    struct Case {
        const char* name;
        int score;
        bool pastTheEnd;
        GameAppState after;
    };
    const Case cases[] = {
        { "quit, no points", 0, false, GameAppState::mainMenu },
        // Taken unsigned it would top the table.
        { "quit, below nothing", -500, false, GameAppState::mainMenu },
        { "quit, qualifying", 5000, false, GameAppState::highScoreEntry },
        { "past the last stage", 0, true, GameAppState::gameWon },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameAppRun run;
        std::vector<GameAppState> states;
        run.run(toPlay()
            + std::vector<GameAppRun::Step> {
                now([&](ProbedGame& game) {
                    // Added just before the end is asked for, so the score alone decides between
                    // name entry and main menu. 5000 lies above even the highest default of the
                    // table, 3000; 0 and -500 qualify for nothing.
                    game.gameSession().addScore(c.score);
                    if (c.pastTheEnd)
                        game.goToStage(game.stageCount());
                    else
                        game.onAction("pauseQuit");
                    // Checked in the same step as the request, before another update: the menu
                    // stage takes over with the call and not with the next frame.
                    EXPECT_EQ(game.state(), GameAppState::sequenceOver);
                    EXPECT_EQ(game.currentStageMgr(), game.menuStage());
                }),
                frames(1),
                [&](ProbedGame& game) {
                    // Collects the states of three frames in a row, the first of them one frame
                    // after the request. The step is done when the third is in the list.
                    states.push_back(game.state());
                    EXPECT_EQ(game.currentStageMgr(), game.menuStage());
                    EXPECT_EQ(game.gameStage(), nullptr);
                    return states.size() == 3;
                },
            });
        // All three have to be the expected one: it is entered by the first update after the
        // request and not left again on its own.
        EXPECT_EQ(states, std::vector<GameAppState>(3, c.after));
    }
}

// The game stage in the root group with its mouse catcher, which takes the
// presses; none when no game stage is in the scene.
StageMgr* stageTakingPresses(const ProbedGame& game)
{
    // The root group may be null here, which the loop's condition allows for; the function then
    // finds no stage and returns null.
    const Group* root = game.rootGroup();
    for (std::size_t i = 0; root && i < root->childCount(); ++i) {
        auto* stage = dynamic_cast<StageMgr*>(root->childAt(i));
        // The menu stage lies in the root group too and is passed over by its type, so that only a
        // stage of the game is reported.
        if (!stage || stage->stageType() == StageType::menu)
            continue;
        // The catcher is looked for among the stage's direct children only. A stage without one
        // takes no presses and does not count.
        for (std::size_t j = 0; j < stage->childCount(); ++j)
            if (dynamic_cast<MouseCatcher*>(stage->childAt(j)))
                return stage;
    }
    return nullptr;
}

TEST(GameAppFlow, AStageTakingPressesIsTheCurrentStageWhileTheGamePlays)
{
    // The window hands the presses on between frames. Through the start
    // screen, play, the pause and the next stage, the stage whose catcher
    // takes them is the current stage. Once the next stage or the end of the
    // game is asked for, the menu stage is current while the ended stage is
    // still in the scene, until the game's next update takes it out before
    // anything updates or draws it.
    GameAppRun run;
    // The states in which a stage was found, without repeats of neighbours. It proves at the end
    // that the hook met each situation the test is about; with no stage ever found, the checks in
    // the hook would pass by not running.
    std::vector<GameAppState> statesWithAStage;
    // The hook runs after the window's messages and ahead of the game's update, the moment at
    // which a press would just have been handed on. A look after the update would miss the time
    // between a request and the update that acts on it.
    run.game->beforeFrame = [&] {
        StageMgr* stage = stageTakingPresses(*run.game);
        if (!stage)
            return;
        const GameAppState state = run.game->state();
        if (statesWithAStage.empty() || statesWithAStage.back() != state)
            statesWithAStage.push_back(state);
        SCOPED_TRACE(static_cast<int>(state));
        // Only in the playing state may the game's stage answer as the current one. In any other
        // state with the stage still in the scene, after a request made in the last frame's steps,
        // the menu stage has to.
        if (state == GameAppState::playing)
            EXPECT_EQ(currentStage(), static_cast<StageServices*>(stage));
        else
            EXPECT_EQ(currentStage(), static_cast<StageServices*>(run.game->menuStage()));
    };
    // The steps run after the game's update, several in one frame: the
    // first of each frame looks.
    int checkedFrame = -1;
    // Wraps a step so that the first one called in a frame looks at the scene before it acts. A
    // later step of the same frame may run after one that has just asked for the next stage, where
    // a stage in another state is as it should be.
    auto afterUpdate = [&checkedFrame](GameAppRun::Step step) -> GameAppRun::Step {
        return [step, &checkedFrame](ProbedGame& game) {
            if (game.frame != checkedFrame && stageTakingPresses(game)) {
                EXPECT_EQ(game.state(), GameAppState::playing);
            }
            // Set in each call, found stage or not, so that later steps in the frame skip the
            // check. The variable is shared by all the wrapped steps and has to live until the run
            // is over.
            checkedFrame = game.frame;
            return step(game);
        };
    };
    auto startNextStage = [](ProbedGame& game) {
        // Called each frame until the next stage is loaded and its start screen is really in the
        // popup group. A click given before that would be undone as the popup comes up.
        if (!game.gameStage() || game.gameStage()->state() != StageState::startScreen
            || !childOf(game.popupGroup(), game.gameStage()->startScreen()))
            return false;
        game.gameStage()->startScreen()->buttonClicked("stageStart");
        return true;
    };
    std::vector<GameAppRun::Step> script = toPlay()
        + std::vector<GameAppRun::Step> {
              frames(3),
              now([](ProbedGame& game) { game.pauseGame(); }),
              frames(3),
              now([](ProbedGame& game) { game.onAction("pauseResume"); }),
              frames(3),
              now([](ProbedGame& game) { game.nextStage(); }),
              startNextStage,
              [](ProbedGame& game) { return game.gameStage()->state() == StageState::playing; },
              frames(3),
              now([](ProbedGame& game) { game.onAction("pauseQuit"); }),
              until(GameAppState::mainMenu),
          };
    // The step is copied into its wrapper before the result is assigned back, so the wrapper holds
    // the unwrapped step and not itself.
    for (GameAppRun::Step& step : script)
        step = afterUpdate(step);
    run.run(script);
    // The second playing entry is the next stage. While it loads, no game stage is in the root
    // group and the hook adds nothing. The pause adds nothing either: it is a state of the stage,
    // and the game stays in the playing state.
    EXPECT_EQ(statesWithAStage,
        (std::vector<GameAppState> { GameAppState::playing, GameAppState::nextStageRequested,
            GameAppState::playing, GameAppState::sequenceOver }));
}

} // namespace

namespace {

// A popup asked for is only noted and goes into the popup group with the next update. There is
// room for one such note, so two requests in the same frame leave the later one; a hide, too,
// takes the popup out only in the next update.
TEST(GameAppPopups, OnlyTheLastAskedForShowsAndAZeroHideGoesWithoutAFade)
{
    GameAppRun run;
    ScreenLayout* options = nullptr;
    ScreenLayout* credits = nullptr;
    run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            now([&](ProbedGame& game) {
                options = game.optionsScreen();
                credits = game.creditsScreen();
                // Set up so that the effects can be told apart: options starts disabled to show
                // that the request enabled it, and credits starts transparent to have something to
                // fade in from.
                options->setEnabled(false);
                credits->setOpacity(0.0f);
                game.showPopup(options, 0.2f);
                game.showPopup(credits, 0.2f);
                // The second request has taken the place of the first, before any update had a
                // chance to show either.
                EXPECT_EQ(game.pendingPopup(), credits);
            }),
            frames(1),
            now([&](ProbedGame& game) {
                EXPECT_TRUE(childOf(game.popupGroup(), credits));
                // The first popup never reached the group, although its request had already
                // enabled it. Code that reads isEnabled() as on show would be wrong for it.
                EXPECT_FALSE(childOf(game.popupGroup(), options));
                // Enabled, never shown.
                EXPECT_TRUE(options->isEnabled());
                EXPECT_EQ(game.pendingPopup(), nullptr);
                EXPECT_TRUE(credits->isFadingIn());
                game.hidePopup(credits, 0.0f);
                // Disabled by the call itself, while it leaves the group in the next frame. In
                // between it is still on the window but takes no more input.
                EXPECT_FALSE(credits->isEnabled());
            }),
            frames(1),
            now([&](ProbedGame& game) {
                EXPECT_FALSE(childOf(game.popupGroup(), credits));
                // No fade-out ran.
                EXPECT_TRUE(credits->isFadingIn());
            }),
        });
}

// A slide that turns round has to start from the position reached and need only the time already
// spent, instead of jumping to the far end and taking the full 0.3 s.
TEST(GameAppLogo, SlideReversesFromWhereItIsAndAnInLogoStaysPut)
{
    GameAppRun run;
    std::vector<float> ys;
    run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            now([&](ProbedGame& game) {
                // Asked to slide in when it is in, the logo has to keep its state; a slide started
                // afresh would make it jump up to -80 first.
                game.slideLogoIn();
                EXPECT_EQ(game.logoSlideState(), LogoSlideState::in);
                game.slideLogoOut();
            }),
            // Four frames out: a = 1 - 4 x 0.033 / 0.3.
            frames(4),
            now([&](ProbedGame& game) {
                // The share of the way left is 1 - 0.132 / 0.3 = 0.56, and 0.56 x 130 = 72.8 above
                // the hidden position gives y = -7.2.
                EXPECT_NEAR(game.logoGroup()->getY(), -80.0f + 130.0f * (1.0f - 0.132f / 0.3f), 1e-3f);
                game.slideLogoIn();
                EXPECT_EQ(game.logoSlideState(), LogoSlideState::slidingIn);
            }),
            [&](ProbedGame& game) {
                // The first reading is made in the frame of the turn, before another update, and
                // so repeats the position the slide turned at.
                ys.push_back(game.logoGroup()->getY());
                return game.logoSlideState() == LogoSlideState::in;
            },
        });
    // From where it turned, back in over the 0.132 s it had gone out.
    std::vector<float> expected;
    // The time still left to the end at each reading. The positions come to -7.2, 7.1, 21.4, 35.7
    // and 50: five readings, four frames of movement, the same four it took to go out.
    for (float left : { 0.132f, 0.099f, 0.066f, 0.033f, 0.0f })
        expected.push_back(-80.0f + 130.0f * (1.0f - left / 0.3f));
    ASSERT_EQ(ys.size(), expected.size());
    for (std::size_t i = 0; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i], expected[i], 1e-3f);
}

TEST(GameAppLogo, CarriesAFaintTrademarkBesideItsTopRight)
{
    GameAppRun run;
    run.run(toMainMenu() + std::vector<GameAppRun::Step> { now([](ProbedGame& game) {
        Group* logo = game.logoGroup();
        ASSERT_EQ(logo->childCount(), 2u);
        // The cast gives null for a child that is not a label, and the assertion after it stops
        // the step before the pointer is used.
        auto* mark = dynamic_cast<TextLabel*>(logo->childAt(1));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getText(), "TM");
        // Compares the font objects and not their names: asked for the same path again, the engine
        // has to hand out the same font.
        EXPECT_EQ(mark->getFont(), Engine::instance()->getFont("resources\\menus\\infoText14.xml"));
        EXPECT_EQ(mark->getX(), 105.0f);
        EXPECT_EQ(mark->getY(), 24.0f);
        EXPECT_EQ(mark->getOpacity(), 0.6f);
    }) });
}

TEST(GameAppFiles, CloseDuringTheSplashLeavesScoresAndFoodBankAsTheyWere)
{
    GameAppRun run;
    // Bytes no table or bank would write: a save would change them.
    const std::string normal = std::string("\xED\xFE\0\0\2\0\0\0\5\0\0\0tail", 16);
    const std::string timed = "not a score file at all";
    // The length is given because the bytes contain zeros; built from the bare literal, the string
    // would end at the first of them and the comparison after the run would be with a shorter
    // text.
    const std::string food = std::string("\x39\x30\0\0", 4);
    run.write("config/scoreNormal.dat", normal);
    run.write("config/scoreTimed.dat", timed);
    run.write("config/foodBank.dat", food);
    // 200 ms after the start is deep inside the splash's 1.8 s, before the menus load. The scores
    // and the food bank have not been read by then, so whatever the game holds for them in memory
    // must not be written over the files.
    run.host.script(HeadlessHost::startTicks + 200, host::MessageType::Close);
    int lastStep = -1;
    const int code = run.run({ [&](ProbedGame& game) {
        lastStep = game.introStep();
        // The step is never done, so only the Close message can end the run. Did it not, the run
        // would reach its limit of frames and report a failure.
        return false;
    } });
    EXPECT_EQ(code, 0);
    // Shows the close came while the splash was still up. Any later step would mean the files
    // might have been loaded, and the comparisons would say nothing.
    EXPECT_EQ(lastStep, 0);
    EXPECT_EQ(run.bytes("config/scoreNormal.dat"), normal);
    EXPECT_EQ(run.bytes("config/scoreTimed.dat"), timed);
    EXPECT_EQ(run.bytes("config/foodBank.dat"), food);
    // The options were read at the start and are written as they are.
    EXPECT_NE(run.bytes("config/gameOptions.xml"), "missing");
}

TEST(GameAppFiles, CloseAfterTheMenusLoadedWritesAllFourFiles)
{
    GameAppRun run;
    // The steps end at the main menu and the run then quits by itself, so the files are written by
    // the ordinary end of a game that has loaded its menus.
    const int code = run.run(toMainMenu());
    EXPECT_EQ(code, 0);
    for (const char* file : { "config/scoreNormal.dat", "config/scoreTimed.dat", "config/foodBank.dat",
             "config/gameOptions.xml" }) {
        SCOPED_TRACE(file);
        EXPECT_NE(run.bytes(file), "missing");
    }
    // With no stage played the bank is written as four zero bytes. The count is needed in the
    // constructor, as in any string here that holds zeros.
    EXPECT_EQ(run.bytes("config/foodBank.dat"), std::string(4, '\0'));
}

} // namespace

namespace {

// Drives the game with the pointer and the keys through the window, so that hit tests, fades and
// the order of popups take part as they do for a player. The pauses of 12 frames, about 0.4 s,
// give each click its three frames and the popup time to settle before the next look.
TEST(GameAppScript, NewPlayerGoesThroughTheMenusIntoAStageAndQuits)
{
    GameAppRun run;
    const std::string pictures = testOutFile("gameapp_");
    // Makes a step that writes the screen as it stands at the end of the frame. The name and the
    // folder are copied into the step, which runs long after this function has returned; only the
    // run is held by reference.
    const auto picture = [&](const char* name) {
        return now([&run, pictures, name](
                       ProbedGame&) { host::writePng(pictures + name + ".png", run.host.display.screen()); });
    };
    const auto menu = [](ProbedGame& game) -> const ScreenLayout* { return game.mainMenu(); };
    std::vector<float> bar;
    bool enteredName = false;
    const int code = run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            frames(10),
            picture("mainMenu"),
            click(run, menu, "optionsBtn"),
            frames(12),
            now([](ProbedGame& game) {
                EXPECT_TRUE(childOf(game.popupGroup(), game.optionsScreen()));
                EXPECT_TRUE(game.optionsScreen()->isEnabled());
            }),
            picture("options"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.optionsScreen(); },
                "optionsDone"),
            frames(12),
            now([](ProbedGame& game) { EXPECT_FALSE(game.optionsScreen()->isEnabled()); }),
            click(run, menu, "highScoresBtn"),
            frames(12),
            now([](ProbedGame& game) {
                EXPECT_FALSE(game.mainMenu()->isVisible());
                EXPECT_FALSE(game.highScoreScreen()->showsTimed());
            }),
            picture("highScores"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.highScoreScreen(); },
                "nextPage"),
            frames(4),
            now([](ProbedGame& game) { EXPECT_TRUE(game.highScoreScreen()->showsTimed()); }),
            picture("highScoresTimed"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.highScoreScreen(); }, "done"),
            frames(12),
            now([](ProbedGame& game) { EXPECT_TRUE(game.mainMenu()->isVisible()); }),
            click(run, menu, "creditsBtn"),
            frames(12),
            picture("credits"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.creditsScreen(); }, "done"),
            frames(12),
            click(run, menu, "newGameBtn"),
            until(GameAppState::loadingStage),
            [&](ProbedGame& game) {
                // Notes the bar in each loading frame, beginning with the one that entered the
                // state, and is done with the first frame in another state.
                if (game.state() != GameAppState::loadingStage)
                    return true;
                bar.push_back(game.loadMap()->progressBar()->fraction());
                // Taken once, at the twentieth reading. The delay before the load fills the first
                // 16 or so, so by then the bar has begun to move.
                if (bar.size() == 20)
                    host::writePng(pictures + "loadMap.png", run.host.display.screen());
                return false;
            },
            startScreen(),
            frames(20),
            picture("startScreen"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.gameStage()->startScreen(); },
                "stageStart"),
            [](ProbedGame& game) { return game.gameStage()->state() == StageState::playing; },
            frames(60),
            picture("play"),
            now([&](ProbedGame&) { run.host.script(run.soon(), host::MessageType::KeyDown, 'P'); }),
            frames(12),
            now([](ProbedGame& game) {
                EXPECT_EQ(game.gameStage()->state(), StageState::paused);
                EXPECT_TRUE(childOf(game.popupGroup(), game.pauseScreen()));
            }),
            picture("pause"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.pauseScreen(); }, "quit"),
            [&](ProbedGame& game) {
                // Looks in each frame on the way from the quit to the menu and keeps what it has
                // once seen: a name entry that came and went would otherwise leave no trace in the
                // final state.
                enteredName = enteredName || game.state() == GameAppState::highScoreEntry;
                return game.state() == GameAppState::mainMenu;
            },
            now([&](ProbedGame& game) {
                // Below the lowest default score: no name entry.
                EXPECT_LT(game.gameSession().score(), 1200);
                EXPECT_FALSE(enteredName);
            }),
            frames(12),
            picture("backToMenu"),
            click(run, menu, "quitBtn"),
            // The quit ends the run.
            frames(100),
            now([](ProbedGame&) { ADD_FAILURE() << "quit did not end the run"; }),
        });
    // Reached through the Quit button. The step after the 100 frames reports a failure if it is
    // ever called, as the steps running out would also end the run with 0.
    EXPECT_EQ(code, 0);
    // The bar rose frame by frame and the whole load was seen.
    ASSERT_GE(bar.size(), 20u);
    // The bar stands at 0 during the half second before the load begins, which is also why 20
    // readings and more are expected.
    EXPECT_EQ(bar.front(), 0.0f);
    for (std::size_t i = 1; i < bar.size(); ++i)
        EXPECT_GE(bar[i], bar[i - 1]);
    EXPECT_GE(bar.back(), 0.8f);
    for (const char* file : { "config/scoreNormal.dat", "config/scoreTimed.dat", "config/foodBank.dat" })
        EXPECT_NE(run.bytes(file), "missing") << file;
}

} // namespace

namespace {

// Stands a missing file in for each of the sounds while it lives.
class MissingFiles {
public:
    // Only one hook can be set for the whole host, so only one of these may live at a time; a
    // second would replace the first. The list is copied into the hook and does not depend on the
    // caller's vector.
    explicit MissingFiles(std::vector<std::string> paths)
    {
        host::setPathHook([paths](std::string_view path) -> std::optional<std::string> {
            // The whole path has to match, letter case and kind of slash included, exactly as the
            // game spells it when it opens the file. Two places that spell the same file
            // differently can so be made to fail one without the other.
            for (const std::string& p : paths)
                if (path == p)
                    return std::string("/nonexistent/") + p;
            // No answer means the path is used as it stands; an empty list therefore changes
            // nothing.
            return std::nullopt;
        });
    }
    ~MissingFiles() { host::setPathHook({}); }
    // A copy would clear the hook when it goes, while the object it was copied from still counts
    // on it.
    MissingFiles(const MissingFiles&) = delete;
    MissingFiles& operator=(const MissingFiles&) = delete;
};

// Each of the two sounds stands for one codec, and which of them got no handle decides the screen.
// With no sound system there are no handles at all, and that must not be taken for missing codecs.
TEST(GameAppCodecs, ScreenForTheSoundsWithoutAHandleShowsOnceOverTheFirstMainMenu)
{
    const std::string music = "resources\\music\\menuMusic.wav";
    const std::string spawn = "resources\\sounds\\playerSpawn.wav";
    struct Case {
        const char* name;
        std::vector<std::string> missing;
        bool sound;
        const char* screen; // the layout shown, or none
    };
    const Case cases[] = {
        { "both", { music, spawn }, true, "config\\missingBothCodecs.xml" },
        { "music", { music }, true, "config\\missingMP3.xml" },
        { "spawn", { spawn }, true, "config\\missingADPCM.xml" },
        { "neither", {}, true, nullptr },
        { "no sound system", { music, spawn }, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the run is made, so that the files are already gone when the game loads its
        // sounds, and cleared after the run has been taken down.
        MissingFiles missing(c.missing);
        GameAppRun run(c.sound);
        ScreenLayout* shown = nullptr;
        run.run(toMainMenu()
            + std::vector<GameAppRun::Step> {
                now([&](ProbedGame& game) {
                    // Kept for the later step, which compares it with what the game reports after
                    // a whole stage has come and gone.
                    shown = game.codecScreenOnShow();
                    if (!c.screen) {
                        EXPECT_EQ(shown, nullptr);
                        EXPECT_EQ(game.popupGroup()->childCount(), 0u);
                        // Leaves only this step. The steps after it run for these cases too, and
                        // find no codec screen at the second main menu either.
                        return;
                    }
                    ASSERT_NE(shown, nullptr);
                    // Layouts are named after their files.
                    EXPECT_EQ(shown->getName(), c.screen);
                    EXPECT_TRUE(childOf(game.popupGroup(), shown));
                    game.onAction("codecMissingOK");
                    EXPECT_FALSE(shown->isEnabled());
                }),
                // Gone once faded, and not shown again over a later main menu.
                frames(10),
                now([&](ProbedGame& game) {
                    EXPECT_EQ(game.popupGroup()->childCount(), 0u);
                    // Starts a stage only to come back to the main menu a second time, the moment
                    // at which a screen tied to entering the menu would show again.
                    game.onAction("newGame");
                }),
                startScreen(),
                now([](ProbedGame& game) { game.onAction("pauseQuit"); }),
                until(GameAppState::mainMenu),
                frames(2),
                now([&](ProbedGame& game) {
                    // The game keeps reporting the screen after it has gone, so the pointer alone
                    // does not tell whether it is up. That is read from the popup group.
                    EXPECT_EQ(game.codecScreenOnShow(), shown);
                    if (shown) {
                        EXPECT_FALSE(childOf(game.popupGroup(), shown));
                    }
                }),
            });
    }
}

// A WAV file of a format no decoder here takes (Windows Media Audio).
std::string undecodableWav()
{
    // Writes a number low byte first, as RIFF files store them: 0x0161 in two bytes becomes 61 01.
    const auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    // The six fields of the format chunk: tag, channels, samples a second, bytes a second, block
    // size and bits a sample. They take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the chunk size written
    // in front of them; a field more or less needs that number changed too.
    const std::string format = le(0x0161, 2) + le(1, 2) + le(22050, 4) + le(4000, 4) + le(64, 2) + le(16, 2);
    const std::string data(640, '\x55');
    // The sizes written have to agree with the bytes that follow, so that the file is refused for
    // its format and not for being cut short. The data is ten blocks of 64 bytes.
    const std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + format + "data" + le(640, 4) + data;
    // The size after RIFF counts what comes after it: 4 + 8 + 16 + 8 + 640 = 676 bytes here.
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST(GameAppCodecs, ASoundNoDecoderTakesShowsTheScreenOfItsKind)
{
    // What the check is for: the files are there, in a format that cannot
    // be decoded, so no handle is made.
    const std::string music = "resources\\music\\menuMusic.wav";
    const std::string spawn = "resources\\sounds\\playerSpawn.wav";
    struct Case {
        std::vector<std::string> undecodable;
        const char* screen;
    };
    const Case cases[] = {
        { { music }, "config\\missingMP3.xml" },
        { { spawn }, "config\\missingADPCM.xml" },
        { { music, spawn }, "config\\missingBothCodecs.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        GameAppRun run;
        run.write("undecodable.wav", undecodableWav());
        // A path from the run's own folder, so the file goes away with the run, and each run
        // writes its own copy.
        const std::string stand = run.folder.dir.path() + "/undecodable.wav";
        // Holds the case and the path by reference. It has to be cleared inside the same turn of
        // the loop, before either goes out of scope.
        host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
            for (const std::string& p : c.undecodable)
                if (path == p)
                    return stand;
            return std::nullopt;
        });
        // Stays like this when no codec screen came up, and the comparison then fails with a
        // readable word instead of an access through a null pointer.
        std::string shown = "none";
        run.run(toMainMenu() + std::vector<GameAppRun::Step> { now([&](ProbedGame& game) {
            if (ScreenLayout* codec = game.codecScreenOnShow())
                shown = codec->getName();
        }) });
        host::setPathHook({});
        EXPECT_EQ(shown, c.screen);
    }
}

// What the boxes show and what the options keep are two things here. Without sound the boxes are
// off and locked, but the choice in the file has to survive the run, so that the player finds it
// again once there is a sound device.
TEST(GameAppSound, WithoutASoundSystemTheBoxesShowOffButTheFileKeepsTheChoice)
{
    GameAppRun run(false);
    const std::string options = "<gameOptions>\n\t<options soundEnabled=\"true\" musicEnabled=\"false\" "
                                "fullScreenEnabled=\"false\" />\n</gameOptions>";
    // The file has sound on and music off, so each box and each option has a value of its own to
    // be compared with. Sound is the telling one: on in the options, off in its box.
    run.write("config/gameOptions.xml", options);
    run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            now([](ProbedGame& game) {
                EXPECT_EQ(Engine::soundSystem(), nullptr);
                ScreenLayout* screen = game.optionsScreen();
                ASSERT_NE(screen->findChild("soundErrorText"), nullptr);
                EXPECT_TRUE(screen->findChild("soundErrorText")->isVisible());
                for (const char* name : { "soundCheck", "musicCheck" }) {
                    SCOPED_TRACE(name);
                    auto* box = dynamic_cast<CheckBox*>(screen->findChild(name));
                    ASSERT_NE(box, nullptr);
                    EXPECT_FALSE(box->isChecked());
                    EXPECT_FALSE(box->isEnabled());
                }
                EXPECT_TRUE(game.options().sound);
                EXPECT_FALSE(game.options().music);
                // The toggles still change the choice kept.
                game.onAction("optionToggleMusic");
                EXPECT_TRUE(game.options().music);
                EXPECT_FALSE(dynamic_cast<CheckBox*>(screen->findChild("musicCheck"))->isChecked());
            }),
        });
    // Read after the run, as the options are written when the game closes. Sound is still as the
    // file had it and music carries the toggle.
    const std::string saved = run.bytes("config/gameOptions.xml");
    EXPECT_NE(saved.find("soundEnabled=\"true\" musicEnabled=\"true\""), std::string::npos) << saved;
}

} // namespace

namespace {

// A normal game that ends with a qualifying score and a name entered.
std::vector<GameAppRun::Step> qualifyingGame()
{
    return toPlay()
        + std::vector<GameAppRun::Step> {
              now([](ProbedGame& game) {
                  // Above every default score, so the name ends up in the first place of the
                  // table, where the last check looks for it.
                  game.gameSession().addScore(5000);
                  game.onAction("pauseQuit");
              }),
              until(GameAppState::highScoreEntry),
              now([](ProbedGame& game) {
                  // The key goes straight to the screen and not through the window; these tests
                  // are about the files and need a name, not the way it was typed.
                  game.highScoreEntryScreen()->keyDown('A');
                  game.onAction("highScoreEntryDone");
                  // The entry is finished inside the action: the game is back in the main menu and
                  // the table has the name before the call returns. The file is another matter,
                  // and the callers look at it after the run.
                  EXPECT_EQ(game.state(), GameAppState::mainMenu);
                  EXPECT_EQ(game.normalTable().nameAt(0), "A");
              }),
          };
}

TEST(GameAppFiles, ScoreFileOfAnotherVersionAndAnUnopenableFoodBankSurviveAGame)
{
    namespace fs = std::filesystem;
    GameAppRun run;
    // Differs from the score files the other tests write in its fifth byte, 3 instead of 2. The
    // length of 8 keeps the zeros; the text after it would be lost if the game wrote its own table
    // over the file.
    const std::string version3 = std::string("\xED\xFE\0\0\3\0\0\0", 8) + "a later layout";
    run.write("config/scoreNormal.dat", version3);
    // A link that loops: the name exists and cannot be opened.
    const fs::path bank = run.folder.dir.path() + "/config/foodBank.dat";
    // The target is relative to the folder of the link, so the link names itself. Following it
    // never ends and the system refuses to open it, though the directory has an entry of that
    // name.
    fs::create_symlink("foodBank.dat", bank);
    EXPECT_EQ(run.run(qualifyingGame()), 0);
    EXPECT_EQ(run.bytes("config/scoreNormal.dat"), version3);
    // The link itself has to be left, not only something of its name. A save that put a new file
    // in its place would pass a mere check for existence.
    EXPECT_TRUE(fs::is_symlink(bank));
    EXPECT_EQ(fs::read_symlink(bank), "foodBank.dat");
    // The other files are written as usual.
    EXPECT_NE(run.bytes("config/scoreTimed.dat"), "missing");
}

TEST(GameAppFiles, ScoreFileOfAnotherCaseIsReplacedNotDoubled)
{
    namespace fs = std::filesystem;
    GameAppRun run;
    // Spelled with a capital S, where the game's own name begins with a small one. The disk the
    // test runs on may keep both apart, and then a save by the game's spelling would leave two
    // files.
    run.write("config/ScoreNormal.dat", std::string("\xED\xFE\0\0\2\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(run.run(qualifyingGame()), 0);
    int scoreFiles = 0;
    // Lists the folder instead of opening a name, since opening could find the file under either
    // spelling.
    for (const auto& entry : fs::directory_iterator(run.folder.dir.path() + "/config")) {
        const std::string name = entry.path().filename().string();
        if (name == "ScoreNormal.dat")
            ++scoreFiles;
        // No other spelling, and no temporary left beside it.
        EXPECT_NE(name, "scoreNormal.dat");
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    EXPECT_EQ(scoreFiles, 1);
    // The entered name is in the file found under the old spelling, so the save did go there. The
    // twelve bytes written at the start contain no such letter.
    EXPECT_NE(run.bytes("config/ScoreNormal.dat").find('A'), std::string::npos);
}

TEST(GameAppFiles, FailedWritesLeaveTheOldFilesWholeAndNoTemporary)
{
    namespace fs = std::filesystem;
    const std::string scores = std::string("\xED\xFE\0\0\2\0\0\0\0\0\0\0", 12);
    const struct {
        const char* name;
        std::string old;
    } files[] = {
        { "scoreNormal.dat", scores },
        { "scoreTimed.dat", scores },
        { "foodBank.dat", "\1\2\3\4" },
        { "gameOptions.xml", "<gameOptions><options toolTipsEnabled=\"false\"/></gameOptions>" },
    };
    // The two moments a save can fail at: while the new bytes are written and when the finished
    // file takes the old one's place. Either way the old file has to be whole and nothing may be
    // left beside it.
    for (FileOperation failing : { FileOperation::write, FileOperation::rename }) {
        SCOPED_TRACE(static_cast<int>(failing));
        GameAppRun run;
        for (const auto& file : files)
            run.write(std::string("config/") + file.name, file.old);
        // Every save of the game's own files fails, the options' too.
        host::setFileFaultHook([failing](FileOperation operation, std::string_view path) {
            if (operation != failing)
                return false;
            // The files, their temporaries beside them, and the folder's sync.
            if (path.find(".dat") != std::string_view::npos
                || path.find("gameOptions.xml") != std::string_view::npos)
                return true;
            // The length is compared first: for a path shorter than six characters the subtraction
            // would wrap, and substr would throw for a position past the end.
            return path.size() >= 6 && path.substr(path.size() - 6) == "config";
        });
        // Standard error is caught from here to the end of the run, so the messages of all four
        // saves are in one text. The text is fetched before the hook is cleared and the checks
        // begin.
        testing::internal::CaptureStderr();
        const int code = run.run(qualifyingGame());
        const std::string said = testing::internal::GetCapturedStderr();
        host::setFileFaultHook({});
        // A failed save does not change how the game ends.
        EXPECT_EQ(code, 0);
        for (const auto& file : files) {
            SCOPED_TRACE(file.name);
            EXPECT_EQ(run.bytes(std::string("config/") + file.name), file.old);
            // Mended: failed saves said
            const std::string line
                = std::string("config\\") + file.name + ": cannot be saved (Input/output error)\n";
            // Looked for inside the whole text rather than compared with it, as the order of the
            // saves and anything else said in the run do not matter here.
            EXPECT_NE(said.find(line), std::string::npos) << said;
        }
        for (const auto& entry : fs::directory_iterator(run.folder.dir.path() + "/config"))
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
    }
}

} // namespace

namespace {

TEST(GameAppStart, MissingStageManifestEndsTheStartWithItsName)
{
    GameAppRun run;
    std::filesystem::remove(run.folder.dir.path() + "/config/Stages/stageManifest.xml");
    bool ran = false;
    // The step notes that it was called and is done. It must not be called at all: the start fails
    // before the first frame, and the run gives -1.
    EXPECT_EQ(run.run({ [&](ProbedGame&) { return ran = true; } }), -1);
    EXPECT_FALSE(ran);
    ASSERT_EQ(run.host.boxes.boxes().size(), 1u);
    EXPECT_EQ(run.host.boxes.boxes()[0].text, "Cannot open config\\stages\\stageManifest.xml");
    // The game is held by the run and can still be asked after its loop has ended. No stage was
    // taken over from the manifest.
    EXPECT_EQ(run.game->stageCount(), 0);
}

// The intro to the main menu, on into the first stage's load when asked,
// then a step that sets past.
std::vector<GameAppRun::Step> throughTheStart(bool toAStage, bool& past)
{
    // Built for both kinds of case, so the callers differ only in how far the run goes. The steps
    // hold past by reference, and the caller's variable has to live until the run is over.
    std::vector<GameAppRun::Step> steps = toMainMenu();
    if (toAStage)
        steps = steps
            + std::vector<GameAppRun::Step> { now([](ProbedGame& game) { game.onAction("newGame"); }),
                  startScreen() };
    // Reached only when nothing before it stopped the start. Assigning inside the return sets the
    // flag and finishes the step in one go.
    steps.push_back([&past](ProbedGame&) { return past = true; });
    return steps;
}

// The texts of the boxes the run showed.
std::vector<std::string> boxTexts(const GameAppRun& run)
{
    // Gathers the texts so that a test can compare the whole list at once: a box too many fails as
    // well as a wrong text, and no box is an empty list.
    std::vector<std::string> texts;
    for (const auto& box : run.host.boxes.boxes())
        texts.push_back(box.text);
    return texts;
}

TEST(GameAppStart, BrokenDataTellsThePlayerTheFileBeingRead)
{
    using namespace std::string_literals;
    // Bytes of no document, the same every run.
    std::mt19937 draws(23);
    // The generator's numbers are laid down by the C++ standard for a given seed, so the same
    // bytes come on each platform and a failure can be repeated.
    std::string noise(2048, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(draws() & 0xFF);
    const struct {
        const char* damage;
        const char* file;
        // Takes the file as the build folder has it and returns what to write in its place, so a
        // case damages the real data in one spot and leaves the rest to load.
        std::function<std::string(const std::string&)> damaged;
        bool toAStage; // the error comes loading the first stage, else at the start
        std::string told; // empty: what the manifest's reader says about the noise, after its path
    } cases[] = {
        { "the first stage's file cut short", "config/Stages/NurseryStage/stage.xml",
            [](const std::string& text) { return text.substr(0, text.size() / 2); }, true,
            "config\\stages\\NurseryStage\\stage.xml: missing end tag" },
        { "the menu stage names a fish file that does not exist", "config/Stages/MenuStage/stage.xml",
            [](const std::string& text) {
                std::string named = text;
                const std::string fish = "config\\fish\\AngelFish.xml";
                // If the file no longer names that fish, find gives npos and replace throws
                // out_of_range; the case ends with an error instead of passing on undamaged data.
                named.replace(named.find(fish), fish.size(), "config\\fish\\NoSuchFish.xml");
                return named;
            },
            false,
            "config\\fish\\NoSuchFish.xml: does not exist (an enemy fish of "
            "config\\Stages\\MenuStage\\stage.xml)" },
        { "random bytes for the stage manifest", "config/Stages/stageManifest.xml",
            [&](const std::string&) { return noise; }, false, "" },
        // 256 groups around the main menu, on line 6: the last lies 257 deep.
        { "the main menu nested too deep", "config/mainMenu.xml",
            [](const std::string& text) {
                std::string deep = text;
                std::string open = "\n";
                std::string close;
                for (int i = 0; i < 256; ++i) {
                    open += "<group>";
                    close += "</group>";
                }
                // Closing tags go in before the root's end tag, opening ones right after its start
                // tag, 10 being the length of <mainMenu>. The document stays well formed, so the
                // depth alone is what is refused: the root and 256 groups make 257.
                deep.insert(deep.find("</mainMenu>"), close);
                deep.insert(deep.find("<mainMenu>") + 10, open);
                return deep;
            },
            false, "config\\mainMenu.xml: Elements nested more than 256 deep at line 6" },
        // Refused at the 256th group, on the line of the root's end tag, the
        // file's last.
        { "the main menu's depth behind stray end tags", "config/mainMenu.xml",
            [](const std::string& text) { return behindStrayEndTags(text, "mainMenu"); }, false,
            "config\\mainMenu.xml: Elements nested more than 256 deep at line 39" },
        { "the credits' depth behind stray end tags", "config/credits.xml",
            [](const std::string& text) { return behindStrayEndTags(text, "credits"); }, false,
            "config\\credits.xml: Elements nested more than 256 deep at line 19" },
        // 256 groups around the player element, on line 4: the last lies 257 deep.
        { "the menu stage's player file nested too deep", "config/player/PlayerFish.xml",
            [](const std::string& text) {
                std::string deep = text;
                const std::size_t at = deep.find("<playerFish ");
                // The closing tags are put in first. They lie behind the element, so the position
                // at stays right for the opening tags, which are inserted next.
                deep.insert(deep.find("/>", at) + 2, repeated("</g>", 256));
                deep.insert(at, repeated("<g>", 256));
                return deep;
            },
            false,
            "config\\player\\PlayerFish.xml: Elements nested more than 256 deep at line 4 (Stage has no "
            "player "
            "fish: config\\Stages\\MenuStage\\stage.xml)" },
        { "a fish file with a long entity of bytes that are no text", "config/fish/AngelFish.xml",
            [](const std::string& text) {
                std::string named = text;
                // An entity of 100002 bytes. The message may not grow with it: it spells out the
                // two control bytes, shows 52 of the letters and ends in dots.
                named.insert(named.find("<fish "), "&\x01\x02" + std::string(100000, 'z') + ";");
                return named;
            },
            false,
            "config\\fish\\AngelFish.xml: Unknown entity: &\\x01\\x02" + std::string(52, 'z')
                + "...; (an enemy fish of config\\Stages\\MenuStage\\stage.xml)" },
        // The box shows the whole text, the bytes that are no text spelled out.
        { "an image path of the main menu holding a NUL", "config/mainMenu.xml",
            [](const std::string& text) {
                std::string named = text;
                const std::string panel = "resources\\menus\\menuPanel.png";
                // The suffix makes a string that keeps the zero byte in its middle; from a plain
                // literal everything behind it would be cut off and the case would only test a
                // shorter name.
                named.replace(named.find(panel), panel.size(), "resources\\menus\\menu\0Panel.png"s);
                return named;
            },
            false,
            "resources\\menus\\menu\\x00Panel.png: does not exist (config\\mainMenu.xml: missing button "
            "\"newGame\")" },
        { "the menu stage's player path holding a NUL and bytes of no UTF-8",
            "config/Stages/MenuStage/stage.xml",
            [](const std::string& text) {
                std::string named = text;
                const std::string player = "config\\player\\PlayerFish.xml";
                named.replace(named.find(player), player.size(), "config\\player\\Player\0Fish\xFF\x01.xml"s);
                return named;
            },
            false,
            "config\\player\\Player\\x00Fish\\xFF\\x01.xml: does not exist (Stage has no player fish: "
            "config\\Stages\\MenuStage\\stage.xml)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        GameAppRun run;
        // The copy in the run's folder is read, damaged and written back, so the next case starts
        // again from whole data.
        run.write(c.file, c.damaged(run.bytes(c.file)));
        std::string told = c.told;
        // Only the random bytes leave this empty. What the reader objects to first depends on
        // those bytes, so the expected message is fetched from the reader itself, on the same
        // file, with a handler that does nothing.
        if (told.empty()) {
            XmlHandler nothing;
            FileInputStream stream(run.folder.dir.file(c.file));
            try {
                parseXml(nothing, stream);
                // Reached only if the reader accepts the bytes. There would then be no message to
                // expect and the case would test nothing.
                ADD_FAILURE() << "the noise reads as a document";
            } catch (const engine::Exception& e) {
                told = "config\\stages\\stageManifest.xml: " + e.message();
            }
        }
        bool past = false;
        EXPECT_EQ(run.run(throughTheStart(c.toAStage, past)), -1);
        EXPECT_FALSE(past);
        // One box for one error: the file and the thing that needed it are told together. The
        // assertion guards the accesses after it.
        ASSERT_EQ(run.host.boxes.boxes().size(), 1u);
        EXPECT_EQ(run.host.boxes.boxes()[0].caption, "Exception");
        EXPECT_EQ(run.host.boxes.boxes()[0].text, told);
    }
}

TEST(GameAppStart, AMenuThatLostAButtonStopsTheStartNamingTheLayoutAndTheButton)
{
    // Each layout loses its buttons with its panel (reading stops at the
    // first image that does not load, which the message names first), or
    // one button on its own.
    const auto withoutPanel = [](const char* layout, std::string panel) {
        // The layout and the panel are copied into the function returned, which is called only
        // once the run of the case exists. It points the layout at an image that is not there and
        // leaves the image itself alone.
        return [layout, panel](GameAppRun& run) {
            std::string text = run.bytes(layout);
            text.replace(text.find(panel), panel.size(), "resources\\menus\\noPanel.png");
            run.write(layout, text);
        };
    };
    const std::string menuPanel = "resources\\menus\\menuPanel.png";
    const std::string popupPanel = "resources\\menus\\popupPanel.png";
    const struct {
        const char* damage;
        std::function<void(GameAppRun&)> damageIt;
        std::string image; // the image or font a file of the test stands in for; empty: none
        std::string standIn;
        const char* told;
    } cases[] = {
        { "the main menu's panel missing", nullptr, menuPanel, "missing.png",
            "resources\\menus\\menuPanel.png: does not exist (config\\mainMenu.xml: missing button "
            "\"newGame\")" },
        { "the main menu's panel damaged", nullptr, menuPanel, "damaged.png",
            // libpng's words for the bytes it read as the first chunk's type.
            "resources\\menus\\menuPanel.png: [20]a[20]p: invalid chunk type (config\\mainMenu.xml: missing "
            "button \"newGame\")" },
        { "the main menu's panel of 60000 x 60000", nullptr, menuPanel, "large.png",
            "resources\\menus\\menuPanel.png: image too large (config\\mainMenu.xml: missing button "
            "\"newGame\")" },
        // The reader says why only in its detail: the message keeps it.
        { "the main menu's panel no PNG", nullptr, menuPanel, "text.png",
            "resources\\menus\\menuPanel.png: not a PNG file (config\\mainMenu.xml: missing button "
            "\"newGame\")" },
        { "the main menu without its last button",
            [](GameAppRun& run) {
                std::string text = run.bytes("config/mainMenu.xml");
                const std::size_t at = text.find("<textButton name=\"quitBtn\"");
                // Takes out the whole element, from its opening bracket to the end of the next
                // closing mark. The second argument is a length, hence the subtraction of at.
                text.erase(at, text.find("/>", at) + 2 - at);
                run.write("config/mainMenu.xml", text);
            },
            "", "", "config\\mainMenu.xml: missing button \"quit\"" },
        { "the options screen without its panel",
            withoutPanel("config/optionScreen.xml", "resources\\menus\\popupPanel.png"), "", "",
            "resources\\menus\\noPanel.png: does not exist (config\\optionScreen.xml: missing button "
            "\"optionToggleSound\")" },
        { "the popup panel missing", nullptr, popupPanel, "missing.png",
            "resources\\menus\\popupPanel.png: does not exist (config\\optionScreen.xml: missing button "
            "\"optionToggleSound\")" },
        { "the pause screen without its panel",
            withoutPanel("config/pauseScreen.xml", "resources\\menus\\pausePanel.png"), "", "",
            "resources\\menus\\noPanel.png: does not exist (config\\pauseScreen.xml: missing button "
            "\"pauseResume\")" },
        // A font cut short names itself before what its layout lost.
        { "the main menu's button font cut short", nullptr, "resources\\fonts\\sansBold20.xml", "bold.xml",
            "resources\\fonts\\sansBold20.xml: missing end tag (config\\mainMenu.xml: missing button "
            "\"newGame\")" },
        { "the HUD's font cut short", nullptr, "resources\\fonts\\sans12.xml", "sans.xml",
            "resources\\fonts\\sans12.xml: missing end tag (config\\gameHud.xml: missing HUD object "
            "\"scoreText\")" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        GameAppRun run;
        if (c.damageIt)
            c.damageIt(run);
        const std::string standIn = run.folder.dir.file(c.standIn);
        // The eight bytes of a PNG signature, then plain text. The reader takes the first four
        // bytes after it, a space and \"not\", as a chunk's length and the next four, \" a p\", as
        // its type: the [20]a[20]p of the message, 20 being the space in hexadecimal.
        run.folder.dir.write("damaged.png", "\x89PNG\r\n\x1a\n not a picture");
        run.folder.dir.write("text.png", "a line of text, longer than a PNG signature");
        // A real picture of one pixel whose header is changed afterwards. Only the size claimed is
        // large, so the refusal has to come from the header, before memory for 60000 x 60000
        // pixels is asked for.
        fixtures::Png grey;
        grey.width = grey.height = 1;
        grey.colorType = 0;
        grey.rows = { { 0 } };
        fixtures::writePng(run.folder.dir.file("large.png"), grey);
        std::vector<char> large = fixtures::readBytes(run.folder.dir.file("large.png"));
        fixtures::forgePngSize(large, 60000, 60000);
        fixtures::writeBytes(run.folder.dir.file("large.png"), large);
        const std::pair<const char*, const char*> cutFonts[]
            = { { "sansBold20", "bold.xml" }, { "sans12", "sans.xml" } };
        // The first three fifths of each font, too short to hold the end tag. The cut copies get
        // names of their own, and the fonts in the folder stay whole for the cases that do not ask
        // for them.
        for (const auto& [font, cut] : cutFonts) {
            const std::string text = run.bytes(std::string("resources/fonts/") + font + ".xml");
            run.folder.dir.write(cut, text.substr(0, text.size() * 3 / 5));
        }
        if (!c.image.empty())
            host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
                if (path == c.image)
                    return standIn;
                return std::nullopt;
            });
        bool past = false;
        EXPECT_EQ(run.run(toMainMenu()
                      + std::vector<GameAppRun::Step> { [&](ProbedGame&) { return past = true; } }),
            -1);
        host::setPathHook({});
        EXPECT_FALSE(past);
        EXPECT_EQ(boxTexts(run), std::vector<std::string> { c.told });
    }
}

TEST(GameAppStart, ALayoutWithoutAButtonAPlayerCanClickStopsTheStartOrTheStageNamingItAndTheButton)
{
    // Each cut copy ends just before the element that makes the button, or
    // the include that brings it in: the reading stops there, the rest
    // unmade.
    const auto cutBefore = [](std::string mark) {
        return [mark](const std::string& text) {
            const std::size_t at = text.find(mark);
            EXPECT_NE(at, std::string::npos) << mark;
            // The mark may be an attribute in the middle of a tag; the search backwards finds the
            // bracket that opens it, so the copy ends between two elements. A mark that starts
            // with the bracket finds itself.
            return at == std::string::npos ? text : text.substr(0, text.rfind('<', at));
        };
    };
    const auto replace = [](std::string what, std::string with) {
        return [what, with](const std::string& text) {
            std::string damaged = text;
            const std::size_t at = damaged.find(what);
            EXPECT_NE(at, std::string::npos) << what;
            // A mark that is not in the file has already failed the case above. The text goes back
            // unchanged then, as a replacement at npos would throw.
            return at == std::string::npos ? text : damaged.replace(at, what.size(), with);
        };
    };
    // The element that starts at the mark, taken out and put in just after
    // the place, or left out when the place is empty.
    const auto move = [](std::string mark, std::string place) {
        return [mark, place](const std::string& text) {
            std::string damaged = text;
            const std::size_t at = damaged.find(mark);
            EXPECT_NE(at, std::string::npos) << mark;
            if (at == std::string::npos)
                return text;
            // Made for elements that close themselves: the first closing mark after at is taken
            // for the element's end.
            const std::size_t end = damaged.find("/>", at) + 2;
            const std::string element = damaged.substr(at, end - at);
            damaged.erase(at, end - at);
            // The place is searched for after the element has been taken out, so its position is
            // right for the shortened text.
            if (!place.empty())
                damaged.insert(damaged.find(place) + place.size(), element);
            return damaged;
        };
    };
    // The element that starts at the mark, put inside a group that opens so.
    const auto wrap = [](std::string mark, std::string group) {
        return [mark, group](const std::string& text) {
            std::string damaged = text;
            const std::size_t at = damaged.find(mark);
            EXPECT_NE(at, std::string::npos) << mark;
            if (at == std::string::npos)
                return text;
            // The end tag goes in first, behind the element, and leaves at pointing to the
            // element's start, where the group is opened next.
            damaged.insert(damaged.find("/>", at) + 2, "</group>");
            return damaged.insert(at, group);
        };
    };
    const struct {
        const char* damage;
        const char* file;
        std::function<std::string(const std::string&)> damaged;
        bool toAStage; // checked as the first stage loads, else at the start
        const char* told;
    } cases[] = {
        { "the credits' Done control characters", "config/credits.xml",
            replace("string=\"Done\"", "string=\"\x01\x02\""), false,
            "config\\credits.xml: missing button \"creditsDone\"" },
        // Found by that name once the chooser shows, the Back is retired.
        { "the map's Back named as its Play, after it", "config/mapLayout.xml",
            [&](const std::string& text) {
                // Two changes in a row: the Back button is taken out where it was, then one with
                // the same action but the Play button's name is added at the end of the layout.
                return replace("</mapLayout>",
                    "<textButton name=\"doneBtn\" action=\"abortNewGame\" string=\"Back\" x=\"90\" y=\"452\" "
                    "xAlign=\"center\" yAlign=\"middle\" font=\"resources\\fonts\\sansBold20.xml\" "
                    "overFont=\"resources\\fonts\\outlined24.xml\"/>"
                    "</mapLayout>")(move("<textButton name=\"backBtn\"", "")(text));
            },
            false, "config\\mapLayout.xml: missing button \"abortNewGame\"" },
        { "the Start in a group of opacity 0", "config/stageStartScreen.xml",
            wrap("<textButton name=\"stageStart\"", "<group opacity=\"0\">"), true,
            "config\\stages\\NurseryStage\\startScreen.xml: missing button \"stageStart\"" },
        { "the map cut", "config/mapLayout.xml", cutBefore("action=\"abortNewGame\""), false,
            "config\\mapLayout.xml: missing button \"abortNewGame\"" },
        { "the high scores cut", "config/HighScore.xml", cutBefore("action=\"highScorePrevPage\""), false,
            "config\\HighScore.xml: missing button \"highScoreNextPage\"" },
        { "the name entry cut", "config/highScoreEntry.xml", cutBefore("action=\"highScoreEntryDone\""),
            false, "config\\highScoreEntry.xml: missing button \"highScoreEntryDone\"" },
        { "the game won cut", "config/gameWon.xml", cutBefore("action=\"gameWonDone\""), false,
            "config\\gameWon.xml: missing button \"gameWonDone\"" },
        // The normal game hides the time attack's badge.
        { "the game won's Continue with the time attack's badge", "config/gameWon.xml",
            move("<textButton name=\"done\"", "<group name=\"timedMode\">"), false,
            "config\\gameWon.xml: missing button \"gameWonDone\"" },
        { "the ADPCM notice cut", "config/missingADPCM.xml", cutBefore("<include"), false,
            "config\\missingADPCM.xml: missing button \"codecMissingOK\"" },
        { "the MP3 notice cut", "config/missingMP3.xml", cutBefore("<include"), false,
            "config\\missingMP3.xml: missing button \"codecMissingOK\"" },
        { "the two codecs notice cut", "config/missingBothCodecs.xml", cutBefore("<include"), false,
            "config\\missingBothCodecs.xml: missing button \"codecMissingOK\"" },
        { "the credits cut", "config/credits.xml", cutBefore("action=\"creditsDone\""), false,
            "config\\credits.xml: missing button \"creditsDone\"" },
        // Shown only over the complete screen of the stage that unlocks a
        // saver, it is checked with the others.
        { "the saver unlock popup cut", "config/ssUnlock.xml", cutBefore("action=\"ssUnlockDone\""), false,
            "config\\ssUnlock.xml: missing button \"ssUnlockDone\"" },
        { "the credits' Done without its text", "config/credits.xml",
            replace("string=\"Done\"", "string=\"\""), false,
            "config\\credits.xml: missing button \"creditsDone\"" },
        { "the credits' Done off the window", "config/credits.xml",
            replace("x=\"320\" y=\"440\"", "x=\"-2000\" y=\"440\""), false,
            "config\\credits.xml: missing button \"creditsDone\"" },
        { "the stage's start screen cut", "config/Stages/NurseryStage/startScreen.xml", cutBefore("<include"),
            true, "config\\stages\\NurseryStage\\startScreen.xml: missing button \"stageStart\"" },
        { "the start screens cut before their options", "config/stageStartScreen.xml",
            cutBefore("action=\"options\""), true,
            "config\\stages\\NurseryStage\\startScreen.xml: missing button \"options\"" },
        // The normal game hides the time objective.
        { "the Start button among the time objective's lines", "config/stageStartScreen.xml",
            move("<textButton name=\"stageStart\"", "<group name=\"TimeObjective\">"), true,
            "config\\stages\\NurseryStage\\startScreen.xml: missing button \"stageStart\"" },
        { "the stage's complete screen cut", "config/Stages/NurseryStage/completeScreen.xml",
            cutBefore("<include"), true,
            "config\\stages\\NurseryStage\\completeScreen.xml: missing button \"nextStage\"" },
        { "the complete screens without their options", "config/stageCompleteScreen.xml",
            move("<textButton name=\"options\"", ""), true,
            "config\\stages\\NurseryStage\\completeScreen.xml: missing button \"options\"" },
        { "the continue screen cut", "config/gameOverContinue.xml", cutBefore("action=\"continueGame\""),
            true, "config\\gameOverContinue.xml: missing button \"continueGame\"" },
        { "the continue screen cut before its quit", "config/gameOverContinue.xml",
            cutBefore("action=\"quitGame\""), true,
            "config\\gameOverContinue.xml: missing button \"quitGame\"" },
        { "the game over cut", "config/gameOver.xml", cutBefore("action=\"quitGame\""), true,
            "config\\gameOver.xml: missing button \"quitGame\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        GameAppRun run;
        run.write(c.file, c.damaged(run.bytes(c.file)));
        bool past = false;
        EXPECT_EQ(run.run(throughTheStart(c.toAStage, past)), -1);
        // The start, or the stage's load, has to stop before the last step. A game that went on
        // would leave the player on a screen with no way out of it.
        EXPECT_FALSE(past);
        EXPECT_EQ(boxTexts(run), std::vector<std::string> { c.told });
    }
    // Those the validator tells too, and those neither tells.
    for (const buttondamages::Damage& d : buttondamages::damages()) {
        SCOPED_TRACE(d.damage);
        GameAppRun run;
        for (const buttondamages::FileEdit& edit : d.edits)
            run.write(edit.file, edit.damaged(run.bytes(edit.file)));
        bool past = false;
        // The exit code is left alone here, since it depends on the case: some of these damages
        // stop the start and some do not.
        run.run(throughTheStart(false, past));
        // An empty text marks a damage the game is expected to start with. The run then has to get
        // past the main menu without a box; for the others it stops with exactly the one told.
        EXPECT_EQ(past, d.told.empty());
        EXPECT_EQ(boxTexts(run),
            d.told.empty() ? std::vector<std::string> {} : std::vector<std::string> { d.told });
    }
}

} // namespace

namespace {

TEST(GameAppOptions, ClickedSpeedBoxesLeaveExactlyOneChecked)
{
    // A clicked box has already toggled itself when its action comes; the
    // options then set all four, so a click on the checked one keeps it.
    GameAppRun run;
    const auto options = [](ProbedGame& game) -> const ScreenLayout* { return game.optionsScreen(); };
    const auto boxes = [](ProbedGame& game) {
        std::string seen;
        for (const char* name : { "Mouse1", "Mouse2", "Mouse3", "Mouse4" }) {
            auto* box = dynamic_cast<CheckBox*>(game.optionsScreen()->findChild(name));
            // One character a box, in the order of the names, so a whole row compares as one text.
            // A box that cannot be found reads as unchecked.
            seen += box && box->isChecked() ? 'x' : '.';
        }
        return seen;
    };
    std::vector<std::string> seen;
    const auto look = [&](ProbedGame& game) {
        seen.push_back(boxes(game));
        // Done at once and keeps no count of its own, so the same step can stand in the list
        // several times. A step from frames() could not: its copies share one counter.
        return true;
    };
    run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            now([](ProbedGame& game) { game.onAction("options"); }),
            frames(10),
            look,
            click(run, options, "Mouse3"),
            frames(4),
            look,
            click(run, options, "Mouse3"),
            frames(4),
            look,
            click(run, options, "Mouse1"),
            frames(4),
            look,
            now([](ProbedGame& game) { EXPECT_EQ(game.options().mouseSensitivity, 0); }),
        });
    // The row as it was at first, after the third box, after the third again and after the first.
    // The second click on the third would leave an empty row if the box's own toggle were the last
    // word.
    EXPECT_EQ(seen, (std::vector<std::string> { ".x..", "..x.", "..x.", "x..." }));
}

} // namespace

namespace {

// A quit can find the stages and sounds at any point of being loaded, and the end of the run has
// to take down whatever exists by then. Each case waits for one such point and quits in that same
// frame.
TEST(GameAppFiles, ACloseAtAnyMomentEndsTheRunCleanly)
{
    // The run ends with the frame in which the moment is seen.
    struct Case {
        const char* name;
        // Asked once a frame, and true ends the run. Some of these also drive the game: they start
        // a new game when they find the main menu, which leaves that state at once, so it is
        // started only once.
        std::function<bool(ProbedGame&)> moment;
    };
    const Case cases[] = {
        { "the menu stage made, not yet loading",
            [](ProbedGame& g) { return g.menuStage() && g.menuStage()->loadProgress() == 0.0f; } },
        { "the menu stage half loaded",
            [](ProbedGame& g) { return g.menuStage() && g.menuStage()->loadProgress() >= 0.5f; } },
        { "the load map waits",
            [](ProbedGame& g) {
                if (g.state() == GameAppState::mainMenu)
                    g.onAction("newGame");
                return g.state() == GameAppState::loadingStage;
            } },
        { "the game stage begins to load",
            [](ProbedGame& g) {
                if (g.state() == GameAppState::mainMenu)
                    g.onAction("newGame");
                return g.gameStage() != nullptr;
            } },
        { "the start screen",
            [](ProbedGame& g) {
                if (g.state() == GameAppState::mainMenu)
                    g.onAction("newGame");
                return g.gameStage() && g.gameStage()->state() == StageState::startScreen;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameAppRun run;
        bool closed = false;
        const int code = run.run({ [&](ProbedGame& game) {
            // Holds the last answer. It stays false if the moment never came, for then the run
            // ended by its limit of frames.
            closed = c.moment(game);
            return closed;
        } });
        EXPECT_TRUE(closed);
        EXPECT_EQ(code, 0);
        // The sound system has to be gone after the run, whatever was being loaded, or the next
        // run in this process would begin with the old one.
        EXPECT_EQ(Engine::soundSystem(), nullptr);
    }
}

} // namespace

namespace {

// The two sounds are told apart by length alone: the click lasts under 0.1 s, the spawn sound over
// 0.6 s. A spawn sound as short as the click would mean the bank's file had won.
TEST(GameAppSound, TheSpawnSoundIsTheGamesFileWhicheverFileTheBankNames)
{
    // The game loads "playerSpawn" from its own file before the bank reads
    // its definitions, and a name once loaded keeps its file: the bank's
    // "playerSpawn" is the game's file, not the short click named here.
    GameAppRun run;
    run.write("config/globalSounds.xml",
        "<sounds>\n"
        "  <sound name=\"click\" file=\"resources\\sounds\\click.wav\"/>\n"
        "  <sound name=\"playerSpawn\" file=\"resources\\sounds\\click.wav\" vol=\"0.8\"/>\n"
        "</sounds>");
    run.run(toMainMenu() + std::vector<GameAppRun::Step> { now([](ProbedGame&) {
        // The interface has no search by name for a source, so the concrete class is asked for. A
        // null from the cast stops the step.
        auto* sound = dynamic_cast<SimpleSoundDX*>(Engine::soundSystem());
        ASSERT_NE(sound, nullptr);
        SoundDataSource* click = sound->findSource("click");
        SoundDataSource* spawn = sound->findSource("playerSpawn");
        ASSERT_NE(click, nullptr);
        ASSERT_NE(spawn, nullptr);
        EXPECT_LT(click->getDuration(), 0.1f);
        // The spawn run of 0.6 s, in whole ADPCM blocks.
        EXPECT_GE(spawn->getDuration(), 0.6f);
        EXPECT_LT(spawn->getDuration(), 0.7f);
    }) });
}

// Keys pressed and let go one after another in the next frames, through
// the window.
GameAppRun::Step keyPresses(GameAppRun& run, std::vector<int> codes)
{
    return now([&run, codes](ProbedGame&) {
        // Taken when the step runs, not when the list of steps is built; the clock has moved on a
        // long way by then, and ticks from the start would lie in the past.
        std::uint32_t t = run.soon();
        for (int code : codes) {
            run.host.script(t, host::MessageType::KeyDown, code);
            // Let go after 10 ms, with the next key 40 ms after the last press, more than a 33 ms
            // frame. Four keys are through after 130 ms. The step itself is done at once, so the
            // caller has to wait the frames before it looks.
            run.host.script(t + 10, host::MessageType::KeyUp, code);
            t += 40;
        }
    });
}

TEST(GameAppScript, AWonGameEndsOnItsScreenAndTakesTheNameTypedAtTheKeyboard)
{
    // The last stage played to its complete screen and left for the next:
    // the game-won screen, then, for a score that makes the table, the name
    // typed key by key through the window and ended with Enter, whose
    // action takes the entry off the window's key listeners in the middle
    // of their dispatch.
    GameAppRun run;
    const std::string pictures = testOutFile("gameapp_");
    const auto picture = [&](const char* name) {
        return now([&run, pictures, name](
                       ProbedGame&) { host::writePng(pictures + name + ".png", run.host.display.screen()); });
    };
    const int score = 4321;
    run.run(toMainMenu()
        + std::vector<GameAppRun::Step> {
            now([](ProbedGame& game) { game.startGame(GameMode::normal, game.stageCount() - 1); }),
            startScreen(),
            frames(20),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.gameStage()->startScreen(); },
                "stageStart"),
            [](ProbedGame& game) { return game.gameStage()->state() == StageState::playing; },
            now([score](ProbedGame& game) {
                // The score has to be there before the goal is reached, as the stage goes on to
                // its complete screen from there.
                game.gameSession().addScore(score);
                game.gameStage()->onGoalReached();
            }),
            // The complete screen once it has counted, then on.
            [](ProbedGame& game) {
                // Waits for the count to finish as well as for the screen. Only in the idle phase
                // is the button for the next stage expected to do its work.
                return game.gameStage()->state() == StageState::completeScreen
                    && game.gameStage()->completeScreen()->phase() == CompletePhase::idle;
            },
            frames(15),
            now([](ProbedGame& game) { game.gameStage()->completeScreen()->buttonClicked("nextStage"); }),
            until(GameAppState::gameWon),
            frames(12),
            now([](ProbedGame& game) {
                // The stage is gone by the time the game-won screen shows, so that screen may not
                // rely on anything the stage owned.
                EXPECT_EQ(game.gameStage(), nullptr);
                // The only popup.
                ASSERT_EQ(game.popupGroup()->childCount(), 1u);
                EXPECT_TRUE(childOf(game.popupGroup(), game.gameWonScreen()));
                EXPECT_TRUE(game.gameWonScreen()->isEnabled());
                // The texts for the normal game. The assertion ahead of the check keeps a renamed
                // child from being used as a null pointer.
                for (const char* name : { "helpHeader", "helpText" }) {
                    SCOPED_TRACE(name);
                    ASSERT_NE(game.gameWonScreen()->findChild(name), nullptr);
                    EXPECT_TRUE(game.gameWonScreen()->findChild(name)->isVisible());
                }
            }),
            picture("gameWon"),
            click(
                run, [](ProbedGame& game) -> const ScreenLayout* { return game.gameWonScreen(); }, "done"),
            until(GameAppState::highScoreEntry),
            frames(12),
            now([](ProbedGame& game) {
                EXPECT_TRUE(childOf(game.popupGroup(), game.highScoreEntryScreen()));
                EXPECT_FALSE(game.gameWonScreen()->isEnabled());
            }),
            // Q, Z, X, a backspace taking the X off, and Enter.
            keyPresses(run, { 'Q', 'Z', 'X', 8 }),
            frames(8),
            picture("nameEntry"),
            keyPresses(run, { 13 }),
            until(GameAppState::mainMenu),
            // A key after the entry has gone reaches it no more.
            keyPresses(run, { 'W' }),
            frames(12),
            now([score](ProbedGame& game) {
                // Shows three things at once: the backspace took the X off, Enter added nothing,
                // and the W pressed after the entry had gone did not arrive.
                EXPECT_EQ(game.highScoreEntryScreen()->enteredName(), "QZ");
                // Above the highest default, 3000.
                EXPECT_EQ(game.normalTable().nameAt(0), "QZ");
                EXPECT_EQ(game.normalTable().scoreAt(0), score);
                // The former first entry has moved down one place instead of being replaced.
                EXPECT_EQ(game.normalTable().nameAt(1), "Sephi");
                EXPECT_FALSE(game.highScoreEntryScreen()->isEnabled());
                EXPECT_EQ(game.popupGroup()->childCount(), 0u);
                EXPECT_TRUE(game.mainMenu()->isVisible());
            }),
            picture("afterNameEntry"),
        });
    // The name goes into two files: the table, and the options as the name to offer the next time.
    EXPECT_NE(run.bytes("config/scoreNormal.dat").find("QZ"), std::string::npos);
    EXPECT_NE(run.bytes("config/gameOptions.xml").find("defaultScoreName=\"QZ\""), std::string::npos);
}

} // namespace

namespace {

TEST(GameAppPopups, AClickOnAPopupNeverReachesTheMainMenuBehindIt)
{
    // Each popup lies above the main menu, over the whole window, so it
    // takes the clicks meant for the menu's buttons under it, the hidden
    // menu's too (without a popup the first click would quit).
    for (const char* popup : { "options", "highScores", "showCredits" }) {
        SCOPED_TRACE(popup);
        GameAppRun run;
        const auto menu = [](ProbedGame& game) -> const ScreenLayout* { return game.mainMenu(); };
        // Set by the last step. The exit code cannot tell a click that got through to Quit from a
        // run that did all its steps, since both give 0.
        bool after = false;
        const int code = run.run(toMainMenu()
            + std::vector<GameAppRun::Step> {
                now([popup](ProbedGame& game) { game.onAction(popup); }),
                frames(12),
                click(run, menu, "quitBtn"),
                frames(6),
                click(run, menu, "newGameBtn"),
                frames(6),
                click(run, menu, "timeGameBtn"),
                frames(6),
                now([&](ProbedGame& game) {
                    after = true;
                    EXPECT_EQ(game.state(), GameAppState::mainMenu);
                    EXPECT_EQ(game.gameStage(), nullptr);
                    // The popup asked for is still the only one: the clicks neither closed it nor
                    // opened another above it.
                    EXPECT_EQ(game.popupGroup()->childCount(), 1u);
                }),
            });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(after);
    }
}

} // namespace

namespace {

TEST(GameAppFlow, TheGameWonScreenShowsTheTextsOfItsMode)
{
    for (GameMode mode : { GameMode::normal, GameMode::timed }) {
        const bool timed = mode == GameMode::timed;
        SCOPED_TRACE(timed ? "timed" : "normal");
        GameAppRun run;
        // Name and visibility are kept together and in order, so a failure shows the whole screen
        // at once and says which text was wrong.
        std::vector<std::pair<std::string, bool>> shown;
        run.run(toMainMenu()
            + std::vector<GameAppRun::Step> {
                now([mode](ProbedGame& game) { game.startGame(mode, 0); }),
                startScreen(),
                now([](ProbedGame& game) { game.goToStage(game.stageCount()); }),
                until(GameAppState::gameWon),
                now([&](ProbedGame& game) {
                    for (const char* name :
                        { "timedMode", "timedHeader", "timedText", "helpHeader", "helpText" }) {
                        SceneObject* child = game.gameWonScreen()->findChild(name);
                        // A child that is not in the layout counts as hidden. For the texts of the
                        // mode played that fails the comparison.
                        shown.emplace_back(name, child && child->isVisible());
                    }
                }),
            });
        // The same order as the names are asked for in. The badge and the texts of the time attack
        // go together, those of the normal game are their opposite.
        const std::vector<std::pair<std::string, bool>> expected { { "timedMode", timed },
            { "timedHeader", timed }, { "timedText", timed }, { "helpHeader", !timed },
            { "helpText", !timed } };
        EXPECT_EQ(shown, expected);
    }
}

} // namespace

namespace {

// Out of lives, the game offers a continue while one is left, and each one
// taken is spent for three fresh lives: the third time the lives run out the
// game is over.
TEST(GameAppScript, EachContinueTakenIsSpentUntilTheGameIsOver)
{
    GameAppRun run;
    // Gives a function that asks the stage for the screen each time it is called. The screen is
    // looked up when the click or the look happens, not when the list of steps is made, at which
    // time there is no stage.
    const auto gameOver = [](bool withContinue) {
        return [withContinue](ProbedGame& game) -> const ScreenLayout* {
            return game.gameStage()->gameOverScreen(withContinue);
        };
    };
    const auto onShow = [](ProbedGame& game, const ScreenLayout* screen) {
        // All three are needed: the screen may not be made yet, may not have come into the popup
        // group, or may still be there, disabled, as it fades out after a click.
        return screen && childOf(game.popupGroup(), screen) && screen->isEnabled();
    };
    // The fish dies whenever it swims, until a game-over screen is up.
    const auto outOfLives = [&](ProbedGame& game) {
        // Looks first, so the fish is left alone once the screen is up. Either of the two screens
        // ends the step, as it is the next one that tells which it was.
        if (onShow(game, gameOver(true)(game)) || onShow(game, gameOver(false)(game)))
            return true;
        PlayerFish* player = game.gameStage()->playerFish();
        // The states in which the fish swims, with or without its protection after a spawn. In the
        // states between, a death is already under way or the fish is not back yet, and the step
        // only waits.
        if (player->getState() == PlayerFishState::Swim || player->getState() == PlayerFishState::Invincible)
            player->die();
        return false;
    };
    // What each game-over screen offers, and the lives after it.
    std::vector<std::string> offers;
    const auto noteOffer = now([&](ProbedGame& game) {
        const ScreenLayout* screen = gameOver(true)(game);
        // The screen with the continue is not up, and the step before waited for one of the two,
        // so it is the plain game over.
        if (!onShow(game, screen)) {
            offers.push_back("game over");
            return;
        }
        const auto* count = dynamic_cast<const TextLabel*>(screen->findChild("continueCountText"));
        offers.push_back(count ? count->getText() : "no count");
    });
    const auto continued = [&](ProbedGame& game) {
        // The lives are read in the first frame the stage plays again, before the fish can lose
        // one of them.
        if (game.gameStage()->state() != StageState::playing)
            return false;
        offers.push_back("lives " + std::to_string(game.gameSession().lives()));
        return true;
    };
    const int code = run.run(toPlay()
            + std::vector<GameAppRun::Step> {
                outOfLives,
                frames(12),
                noteOffer,
                click(run, gameOver(true), "continueGame"),
                continued,
                outOfLives,
                frames(12),
                noteOffer,
                click(run, gameOver(true), "continueGame"),
                continued,
                outOfLives,
                frames(12),
                noteOffer,
                click(run, gameOver(false), "quitGame"),
                until(GameAppState::mainMenu),
            },
        6000);
    EXPECT_EQ(code, 0);
    // Offer and lives alternate, so the list shows that each continue was spent once and gave
    // three lives, and that the third time no further one was offered.
    EXPECT_EQ(offers,
        (std::vector<std::string> {
            "Continues Left: 2", "lives 3", "Continues Left: 1", "lives 3", "game over" }));
}

// P and Esc pause; the pause panel goes only with a click on its Resume, and
// P, Esc, Space and Return pressed on it leave it up.
TEST(GameAppPause, NoKeyResumesOnlyAClickOnResumeDoes)
{
    GameAppRun run;
    const auto panel = [](ProbedGame& game) -> const ScreenLayout* { return game.pauseScreen(); };
    std::vector<std::string> seen;
    const auto note = [&](const std::string& after) {
        return now([&seen, after](ProbedGame& game) {
            // The panel has to be in the group and enabled: during its fade-out it is still a
            // child but no longer takes clicks, and counts as gone.
            const bool up = childOf(game.popupGroup(), game.pauseScreen()) && game.pauseScreen()->isEnabled();
            const bool paused = game.gameStage()->state() == StageState::paused;
            seen.push_back(after + (paused ? ": paused" : ": playing") + (up ? ", panel up" : ", no panel"));
        });
    };
    struct Key {
        const char* name;
        int code;
    };
    const Key pauses[] = { { "P", 'P' }, { "Esc", host::keys::escape } };
    const Key tried[] = { { "P", 'P' }, { "Esc", host::keys::escape }, { "Space", host::keys::space },
        { "Return", host::keys::enter } };
    // Built in loops: each way of pausing is followed by all the keys in turn and then by the
    // click. That gives 2 x (1 + 4 + 1) = 12 notes, one for each expected text.
    std::vector<GameAppRun::Step> steps = toPlay();
    for (const Key& pause : pauses) {
        steps.push_back(keyPresses(run, { pause.code }));
        steps.push_back(frames(12));
        steps.push_back(note(pause.name));
        for (const Key& key : tried) {
            // The panel stays up from key to key. A key that did resume would therefore spoil its
            // own note and those after it, and the first wrong one names the key.
            steps.push_back(keyPresses(run, { key.code }));
            steps.push_back(frames(12));
            steps.push_back(note(std::string(pause.name) + " then " + key.name));
        }
        // Ends the pause of this turn, so that the next way of pausing starts from a stage in
        // play.
        steps.push_back(click(run, panel, "resume"));
        steps.push_back(frames(12));
        steps.push_back(note(std::string(pause.name) + " then a click on Resume"));
    }
    EXPECT_EQ(run.run(steps), 0);
    const std::vector<std::string> expected {
        "P: paused, panel up",
        "P then P: paused, panel up",
        "P then Esc: paused, panel up",
        "P then Space: paused, panel up",
        "P then Return: paused, panel up",
        "P then a click on Resume: playing, no panel",
        "Esc: paused, panel up",
        "Esc then P: paused, panel up",
        "Esc then Esc: paused, panel up",
        "Esc then Space: paused, panel up",
        "Esc then Return: paused, panel up",
        "Esc then a click on Resume: playing, no panel",
    };
    EXPECT_EQ(seen, expected);
}

} // namespace

namespace {

TEST(GameAppPlay, WhatPlaySwitchesToLoadsWithItsOwnerAndASplatsFaultDropsOnlyThatSplat)
{
    // A font a button or the HUD switches to stops the start as its up font
    // does; a splat's drops its splat with one line, and the stage plays on
    // through the splat's spawn.
    const auto fontOf = [](const char* layout, std::string replaced, std::string with) {
        return [layout, replaced, with](GameAppRun& run) {
            // Works on the run's copy of the layout. The font is only named wrongly here; the font
            // files themselves stay as they are.
            std::string text = run.bytes(layout);
            text.replace(text.find(replaced), replaced.size(), with);
            run.write(layout, text);
        };
    };
    const std::string over = "overFont=\"resources\\fonts\\outlined24.xml\"";
    const struct {
        const char* damage;
        std::function<void(GameAppRun&)> damageIt;
        // The paths as the game spells them. The green combo font appears twice among the cases,
        // with different slashes and letter case: the first spelling is the HUD's and the second
        // the splats', so each can lose the font while the other still has it.
        std::vector<std::string> missing;
        const char* told; // the box; none: the stage plays
        const char* said; // on standard error, when the stage plays (a box may go there too)
    } cases[] = {
        { "the credits' Done's over font",
            fontOf("config/credits.xml", over, "overFont=\"resources\\fonts\\none.xml\""), {},
            "resources\\fonts\\none.xml: does not exist (config\\credits.xml: missing button "
            "\"creditsDone\")",
            "" },
        { "the pause Resume's active font",
            fontOf("config/pauseScreen.xml", over, over + " activeFont=\"resources\\fonts\\none.xml\""), {},
            "resources\\fonts\\none.xml: does not exist (config\\pauseScreen.xml: missing button "
            "\"pauseResume\")",
            "" },
        { "the HUD's green combo font", nullptr, { "resources/hud/zorvinFontGreen.xml" },
            "resources/hud/zorvinFontGreen.xml: does not exist (config\\gameHud.xml: missing HUD combo font)",
            "" },
        // Refused as the stage loads, not as its results come.
        { "the fun fact's font", nullptr, { "resources/menus/infoText14.xml" },
            "resources/menus/infoText14.xml: does not exist "
            "(config\\stages\\NurseryStage\\completeScreen.xml: "
            "missing fun fact font)",
            "" },
        { "the splats' green font", nullptr, { "resources\\Hud\\zorvinFontGreen.xml" }, nullptr,
            "config\\splats.xml: resources\\Hud\\zorvinFontGreen.xml: does not exist; the splat "
            "\"bonusSplat\" is "
            "dropped\n"
            "config\\splats.xml: resources\\Hud\\zorvinFontGreen.xml: does not exist; the splat "
            "\"zorvinSplat\" is "
            "dropped\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        GameAppRun run;
        if (c.damageIt)
            c.damageIt(run);
        // Made after the run but before the game starts, and gone before the run is. The hook so
        // covers all of the game's loading.
        MissingFiles missing(c.missing);
        bool played = false;
        testing::internal::CaptureStderr();
        run.run(toMainMenu()
            + std::vector<GameAppRun::Step> { now([](ProbedGame& game) { game.onAction("newGame"); }),
                startScreen(), now([](ProbedGame& game) { game.gameStage()->startPlay(); }),
                [](ProbedGame& game) { return game.gameStage()->state() == StageState::playing; },
                now([](ProbedGame& game) {
                    // Asks for both splats by name, the ones dropped in the last case too. A
                    // request for a dropped splat has to pass without ending the game, and the 30
                    // frames after it give any trouble time to show.
                    game.gameStage()->showBonusSplat("+500");
                    game.gameStage()->showZorvinSplat();
                }),
                frames(30), [&played](ProbedGame&) { return played = true; } });
        const std::string said = testing::internal::GetCapturedStderr();
        // Standard error is compared whole, and only where play was reached: two lines for the two
        // splats dropped and nothing else.
        if (!c.told) {
            EXPECT_EQ(said, c.said);
        }
        // The case says it by having a box text or not: with one the game stops before play,
        // without one it plays to the last step.
        EXPECT_EQ(played, c.told == nullptr);
        EXPECT_EQ(boxTexts(run), c.told ? std::vector<std::string> { c.told } : std::vector<std::string> {});
    }
}

} // namespace
