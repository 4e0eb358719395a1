// The whole game the driven runs play, headless and in a real window: from
// the intro through a new game, the first stage played to its complete
// screen, the second stage started and quit from the pause screen, the name
// typed in, back to the main menu and its "Quit". Each run adds its own
// steps at the route's stops (its checks, its pictures) and ends the run
// after the last step as it ends its runs.
#pragma once

#include "support/DriverSteps.h"
#include "support/GameDriver.h"

#include "game/flow/app/GameApp.h"
#include "game/flow/menus/MainMenuScreen.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageMgr.h"

#include <functional>
#include <vector>

// The steps a run plays at each stop, in order, and what it does each
// frame of the first stage's play.
struct RouteStops {
    // From the start, before the main menu is waited for.
    std::vector<DriverStep> intro;
    // The main menu in, before "New Game".
    std::vector<DriverStep> mainMenu;
    // The stage map on show, before the first start screen is waited for.
    std::vector<DriverStep> loadMap;
    // The first stage's start screen up, before "stageStart".
    std::vector<DriverStep> startScreen;
    // The first stage in play and the player steered after the fish,
    // before its complete screen is waited for.
    std::vector<DriverStep> play;
    // Each frame of that wait.
    std::function<void(GameDriver&)> eachPlayFrame;
    // The complete screen up, the steering off.
    std::vector<DriverStep> completeScreen;
    // The complete screen counted out, before "nextStage".
    std::vector<DriverStep> countedOut;
    // The second stage paused, before "quit".
    std::vector<DriverStep> paused;
    // The name typed, before Enter.
    std::vector<DriverStep> nameEntry;
    // Back at the main menu, before "Quit".
    std::vector<DriverStep> backAtMenu;
};

inline std::vector<DriverStep> wholeGameRoute(GameApp& app, RouteStops stops)
{
    const auto stageState
        = [&app] { return app.gameStage() ? app.gameStage()->state() : StageState::loading; };
    std::vector<DriverStep> steps;
    const auto add
        = [&steps](std::vector<DriverStep> more) { steps.insert(steps.end(), more.begin(), more.end()); };
    add(std::move(stops.intro));
    add({ until([&app] {
        return app.state() == GameAppState::mainMenu && app.logoSlideState() == LogoSlideState::in
            && GameDriver::showing(app.mainMenu());
    }) });
    add(std::move(stops.mainMenu));
    add({ click("newGameBtn"), until([&app] { return GameDriver::showing(app.loadMap()); }) });
    add(std::move(stops.loadMap));
    add({
        until([stageState] { return stageState() == StageState::startScreen; }),
    });
    add(std::move(stops.startScreen));
    add({
        click("stageStart"),
        until([stageState] { return stageState() == StageState::playing; }),
        once([](GameDriver& d) { d.steer(true); }),
    });
    add(std::move(stops.play));
    add({
        [stageState, each = std::move(stops.eachPlayFrame)](GameDriver& d) {
            if (each)
                each(d);
            return stageState() == StageState::completeScreen;
        },
        once([](GameDriver& d) { d.steer(false); }),
    });
    add(std::move(stops.completeScreen));
    add({ until([&app] { return app.gameStage()->completeScreen()->phase() == CompletePhase::idle; }) });
    add(std::move(stops.countedOut));
    add({
        click("nextStage"),
        until(
            [&app, stageState] { return app.stageIndex() == 1 && stageState() == StageState::startScreen; }),
        click("stageStart"),
        until([stageState] { return stageState() == StageState::playing; }),
        waitFrames(30),
        once([](GameDriver& d) { d.pressKey('P'); }),
        until([stageState] { return stageState() == StageState::paused; }),
    });
    add(std::move(stops.paused));
    add({
        click("quit"),
        until([&app] { return app.state() == GameAppState::highScoreEntry; }),
        once([](GameDriver& d) { d.type("TESTER"); }),
        [](GameDriver& d) { return d.idle(); },
    });
    add(std::move(stops.nameEntry));
    add({
        once([](GameDriver& d) { d.pressKey(13); }),
        until(
            [&app] { return app.state() == GameAppState::mainMenu && GameDriver::showing(app.mainMenu()); }),
    });
    add(std::move(stops.backAtMenu));
    add({ click("quitBtn") });
    return steps;
}
