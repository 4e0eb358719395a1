// The real game played end to end on the headless host, in fresh game
// folders, by the game driver: clicks on the buttons of the screen on show,
// keys, and steering after the fish. Every run fails on a file that does not
// open (save the user files a fresh folder lacks) and on a sound the bank
// does not hold. A whole game from the intro to the quit, twice, with its
// states and the user files it leaves; every stage of both manifests for
// 20 s of play through the stage runner; a time-attack game that runs out
// of time; and how loud each game stage and the menu play through the
// game's own mixer.
#include "InGameFolder.h"
#include "MixMeter.h"
#include "runner/StageRunner.h"
#include "support/DriverSteps.h"
#include "support/GameDriver.h"
#include "support/HeadlessApplication.h"
#include "support/MissWatch.h"
#include "support/SceneTexts.h"
#include "support/WholeGameRoute.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/ui/ScreenLayout.h"
#include "game/fish/GameFiles.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/GameSession.h"
#include "game/flow/ScoreTable.h"
#include "game/flow/StageList.h"
#include "game/flow/app/GameApp.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageMgr.h"
#include "host/Files.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int framesPerSecond = 30;

std::string join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Every file of the folder, links not followed, by its path inside it.
std::map<std::string, std::string> snapshot(const TempDir& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        if (!entry.is_symlink() && entry.is_regular_file()) {
            const std::string name = fs::relative(entry.path(), folder.path()).string();
            files[name] = folder.read(name);
        }
    return files;
}

TEST(EndToEndWatch, NotesFailedOpensAndUnknownSoundsButNotAMissingUserFile)
{
    InGameFolder in;
    MissWatch watch;
    for (const char* path : { "config\\noSuchFile.xml", gamefiles::options, "noSuchFolder\\a.txt" })
        EXPECT_EQ(host::openFile(path, "rb"), nullptr) << path;
    // A user file that is there but does not open still counts, as does
    // any other file that does not.
    in.folder.dir.write("config/scoreTimed.dat", "");
    host::setFileFaultHook([](host::FileOperation, std::string_view path) {
        return path.find("scoreTimed") != std::string_view::npos
            || path.find("mainMenu") != std::string_view::npos;
    });
    for (const char* path : { gamefiles::timedScores, "config\\mainMenu.xml" })
        EXPECT_EQ(host::openFile(path, "rb"), nullptr) << path;
    host::setFileFaultHook({});
    SoundBank bank;
    bank.play("noSuchSound", 1.0f, 1.0f);
    EXPECT_EQ(join(watch.misses),
        "open config\\noSuchFile.xml\nopen noSuchFolder\\a.txt\nopen config\\scoreTimed.dat\n"
        "open config\\mainMenu.xml\nsound noSuchSound\n");
}

// A game wrapped in the driver, played on the headless host from the fixed
// start of its clock through the test's steps: each is called after every
// frame's update until it says it is done, then the next takes over. A run
// still short of its last step at the bound fails, naming the frame and the
// states it is stuck in.
class DrivenRun {
public:
    using Step = DriverStep;

    DrivenRun(Game& game, GameServices& services, std::function<std::string()> states)
        : driver(new GameDriver(game, services))
        , m_states(std::move(states))
    {
    }

    void run(std::vector<Step> steps, int maxFrames)
    {
        std::size_t next = 0;
        driver->onFrame = [&](GameDriver& d) {
            while (next < steps.size() && steps[next](d))
                ++next;
            if (next == steps.size()) {
                Engine::instance()->quit(0);
            } else if (d.frame() >= maxFrames) {
                ADD_FAILURE() << "step " << next << " not done at frame " << d.frame() << ", " << m_states();
                next = steps.size();
                Engine::instance()->quit(0);
            }
        };
        setNextGame(driver.get());
        EXPECT_EQ(runApplication(nullptr), 0);
        setNextGame(nullptr);
    }

    HeadlessHost host;
    engine::RefPtr<GameDriver> driver;

private:
    std::function<std::string()> m_states;
};

} // namespace

// ---------------------------------------------------------------------------
// Every stage of both manifests through the stage runner.

namespace {

struct ManifestStage {
    std::string manifest;
    StageInfo info;
};

std::vector<ManifestStage> manifestStages()
{
    std::vector<ManifestStage> stages;
    for (const char* manifest : { gamefiles::stageManifest, gamefiles::saverManifest }) {
        StageList list;
        try {
            list.loadManifest(manifest);
        } catch (const std::exception&) {
            // EveryStage.BothManifestsListStages names the broken manifest.
        }
        for (int i = 0; i < list.stageCount(); ++i)
            stages.push_back(ManifestStage { manifest, list.stageAt(i) });
    }
    return stages;
}

std::string stageTestName(const testing::TestParamInfo<ManifestStage>& param)
{
    std::string name = param.param.manifest == gamefiles::stageManifest ? "game" : "saver";
    name += std::to_string(param.param.info.index) + "_";
    for (char c : param.param.info.path)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

void PrintTo(const ManifestStage& stage, std::ostream* out)
{
    *out << stage.manifest << ": " << stage.info.path;
}

class EveryStage : public testing::TestWithParam<ManifestStage> { };

TEST(EveryStageList, BothManifestsListStages)
{
    for (const char* manifest : { gamefiles::stageManifest, gamefiles::saverManifest }) {
        SCOPED_TRACE(manifest);
        StageList list;
        EXPECT_NO_THROW(list.loadManifest(manifest));
        EXPECT_GT(list.stageCount(), 0);
    }
}

// The runner, hearing the sounds the game plays.
class ListeningRunner : public StageRunner {
public:
    explicit ListeningRunner(const std::string& folder)
        : StageRunner(folder, "")
    {
    }

    void playSound(const std::string& name, float volume, float pitch) override
    {
        heard.push_back(name);
        StageRunner::playSound(name, volume, pitch);
    }

    std::vector<std::string> heard;
};

constexpr int stagePlayFrames = 20 * framesPerSecond;

// What 20 s of a stage's play showed of the player.
struct StagePlay {
    int played = 0; // frames of play
    bool gameStage = false;
    bool hasSpecial = false;
    bool special = false; // the special move was used
};

bool stageStarted(GameDriver& d) { return d.stage() != nullptr; }

// The step that plays the runner's stage for the frames given, or until the
// stage ends itself, the player steered after the fish.
DriverStep playFor(ListeningRunner& runner, StagePlay& play, int frames)
{
    return [&runner, &play, frames](GameDriver& d) {
        PlayerFish* player = d.player();
        play.gameStage = d.stage()->stageType() != StageType::menu;
        if (play.gameStage && player) {
            play.hasSpecial = player->hasSpecial();
            play.special = play.special || player->getState() == PlayerFishState::Special;
            // The john dory's special is at the right button, the other
            // forms' and the plain fish's dash at Ctrl; now and then, as the
            // move's cool-down leaves most presses idle anyway.
            if (play.played % 45 == 15 && d.idle())
                d.rightClick();
            else if (play.played % 45 == 40 && d.idle())
                d.pressKey(17);
        }
        return ++play.played >= frames || runner.stage().state() != StageState::playing;
    };
}

StagePlay playTwentySeconds(ListeningRunner& runner, DrivenRun& run)
{
    StagePlay play;
    run.driver->steer(true);
    run.run({ stageStarted, playFor(runner, play, stagePlayFrames) }, 60 * framesPerSecond);
    return play;
}

TEST_P(EveryStage, LoadsAndPlaysTwentySecondsWithoutAMiss)
{
    InGameFolder in;
    MissWatch watch;
    engine::RefPtr<ListeningRunner> runner = new ListeningRunner(GetParam().info.path);
    DrivenRun run(*runner, *runner,
        [&] { return "stage state " + std::to_string(static_cast<int>(runner->stage().state())); });
    const StagePlay play = playTwentySeconds(*runner, run);
    // Only the stage's own end cuts the 20 s short: its clock or its goal,
    // with lives left.
    if (play.played < stagePlayFrames) {
        EXPECT_GT(runner->lives(), 0) << "the player lost every life after " << play.played << " frames";
        EXPECT_TRUE(runner->stage().state() == StageState::goalReached
            || runner->stage().state() == StageState::results)
            << "the stage stopped playing after " << play.played << " frames";
    }
    if (play.gameStage && play.hasSpecial) {
        EXPECT_TRUE(play.special) << "the player never used its special move";
    } else if (play.gameStage) {
        EXPECT_NE(std::find(runner->heard.begin(), runner->heard.end(), "playerDash"), runner->heard.end())
            << "the player never dashed";
    }
    EXPECT_EQ(join(watch.misses), "");
}

INSTANTIATE_TEST_SUITE_P(Manifests, EveryStage, testing::ValuesIn(manifestStages()), stageTestName);

std::vector<ManifestStage> gameStages()
{
    std::vector<ManifestStage> stages = manifestStages();
    stages.erase(std::remove_if(stages.begin(), stages.end(),
                     [](const ManifestStage& stage) { return stage.manifest != gamefiles::stageManifest; }),
        stages.end());
    return stages;
}

// What a game stage's mix gave over one driven run of it: the loudest
// sample of the whole run and of its end, the samples clipped, whether it
// was a bonus round, and the sounds the game played.
struct RunMix {
    int peak = 0;
    int endPeak = 0;
    std::size_t clipped = 0;
    bool bonusRound = false;
    std::vector<std::string> heard;
};

bool played(const std::vector<std::string>& heard, const std::string& sound)
{
    return std::find(heard.begin(), heard.end(), sound) != heard.end();
}

// A bonus round is played for 90 s, as long as its clock shows, and on
// until a fury has run, its stars and fury bubbles taken before other prey,
// so that the measure hears its pickups pile up and its furies run; any
// other stage for 20 s, as playTwentySeconds plays it.
DriverStep playForTheMix(ListeningRunner& runner, StagePlay& play)
{
    DriverStep twentySeconds = playFor(runner, play, stagePlayFrames);
    DriverStep round = playFor(runner, play, 90 * framesPerSecond);
    return [&runner, &play, twentySeconds, round](GameDriver& d) {
        if (runner.stage().stageType() != StageType::bonus)
            return twentySeconds(d);
        if (play.played == 0)
            d.preferPrey({ "BonusBubbleStar", "BonusBubbleQuillopFury" });
        return round(d)
            && (played(runner.heard, "furyStart") || runner.stage().state() != StageState::playing);
    };
}

// A stage still playing ends as a full-grown player ends it: the player
// takes the bite that grows it full, as soon as it swims.
DriverStep growFull(ListeningRunner& runner)
{
    return [&runner](GameDriver& d) {
        if (runner.stage().state() != StageState::playing)
            return true;
        PlayerFish* player = d.player();
        if (!player || player->isDead() || player->getState() == PlayerFishState::Spawning
            || player->getState() == PlayerFishState::Fury)
            return false;
        const float last = player->getLevelThreshold(player->getSizeLevelCount() - 1);
        player->bite(static_cast<int>(std::ceil(last - player->getGrowthPoints())) + 1);
        return true;
    };
}

// The stage's end is over once the complete screen has counted its results,
// or the game-over screen shows.
bool endShown(StageMgr& stage)
{
    if (stage.state() == StageState::completeScreen)
        return stage.completeScreen()->phase() == CompletePhase::idle;
    return stage.currentPopup() && stage.currentPopup() == stage.gameOverScreen(false);
}

// The stage played for 20 s as playTwentySeconds plays it, in the game mode
// given, the fake clock started at `startTicks` (which seeds the game's
// draws, as the wall clock seeds a real game's), then to its end: the goal
// (the Mermaid, the result words, the music's last chord, the fanfare) and
// the complete screen's count, heard through the game's own mixer. A stage
// that does not get there within the bound fails the run: a player would be
// stuck on it.
RunMix mixOfADrivenRun(const std::string& stage, GameMode mode, std::uint32_t startTicks)
{
    InGameFolder in;
    engine::RefPtr<ListeningRunner> runner = new ListeningRunner(stage);
    runner->gameSession().setMode(mode);
    DrivenRun run(*runner, *runner,
        [&] { return "stage state " + std::to_string(static_cast<int>(runner->stage().state())); });
    run.host.clock.set(startTicks);
    MixMeter play;
    MixMeter end;
    MixMeter* meter = &play;
    run.host.events.heard = [&meter](const std::vector<std::int16_t>& mixed) { meter->hear(mixed); };
    StagePlay played;
    run.driver->steer(true);
    run.run(
        {
            stageStarted,
            playForTheMix(*runner, played),
            once([&](GameDriver&) { meter = &end; }),
            growFull(*runner),
            until([&] { return endShown(runner->stage()); }),
            waitFrames(framesPerSecond),
        },
        200 * framesPerSecond);
    return RunMix { std::max(play.peak(), end.peak()), end.peak(), play.clipped() + end.clipped(),
        runner->stage().stageType() == StageType::bonus, runner->heard };
}

struct StageMixCase {
    ManifestStage stage;
    GameMode mode;
};

void PrintTo(const StageMixCase& c, std::ostream* out)
{
    PrintTo(c.stage, out);
    *out << (c.mode == GameMode::timed ? ", time attack" : "");
}

// How loud a stage plays, heard through the game's own mixer as a recording
// of the game would hear it, in either game mode.
class StageMix : public testing::TestWithParam<StageMixCase> { };

// The loudest moment of each driven run of a game stage's play and end
// (music, ambience, loops and the player's effects together, then the result
// words, the music's last chord, the fanfare and the complete screen's count)
// peaks 3 dB or more below full scale, as a player hears each run: room left
// for a busier player than the driver. The Bubble Bonus, a bonus round, is
// played for 90 s and on to a fury, after its stars and fury bubbles first,
// and each of its runs takes stars and a fury. The loudest of six runs, started a minute apart so that
// each draws its own game, lies within 6 dB of full scale, loud enough at an
// ordinary volume. One run's peak hangs on which effects start together, so
// that the runs spread by 2 to 3 dB. No sample of any run reaches full scale.
TEST_P(StageMix, EachRunsLoudestMomentEndIncludedPeaksThreeDecibelsDownAndNoSampleClips)
{
    constexpr int runs = 6;
    constexpr std::uint32_t minute = 60 * 1000;
    int loudest = 0;
    std::ostringstream each;
    each.precision(3);
    for (int i = 0; i < runs; ++i) {
        const RunMix mix = mixOfADrivenRun(
            GetParam().stage.info.path, GetParam().mode, HeadlessHost::startTicks + i * minute);
        EXPECT_EQ(mix.clipped, 0u) << "run " << i;
        EXPECT_LE(MixMeter::dbfs(mix.peak), -3.0)
            << "run " << i << ", its end " << MixMeter::dbfs(mix.endPeak);
        if (mix.bonusRound) {
            for (const char* pickup : { "starPickup", "furyStart" })
                EXPECT_TRUE(played(mix.heard, pickup)) << "run " << i << " never played " << pickup;
        }
        loudest = std::max(loudest, mix.peak);
        each << " " << MixMeter::dbfs(mix.peak) << " (end " << MixMeter::dbfs(mix.endPeak) << ")";
    }
    EXPECT_GE(MixMeter::dbfs(loudest), -6.0) << "the runs' peaks in dBFS:" << each.str();
}

std::vector<StageMixCase> stageMixCases()
{
    std::vector<StageMixCase> cases;
    for (const GameMode mode : { GameMode::normal, GameMode::timed })
        for (const ManifestStage& stage : gameStages())
            cases.push_back({ stage, mode });
    return cases;
}

std::string stageMixName(const testing::TestParamInfo<StageMixCase>& param)
{
    return stageTestName(testing::TestParamInfo<ManifestStage>(param.param.stage, param.index))
        + (param.param.mode == GameMode::timed ? "_timeAttack" : "");
}

INSTANTIATE_TEST_SUITE_P(GameManifest, StageMix, testing::ValuesIn(stageMixCases()), stageMixName);

} // namespace

// ---------------------------------------------------------------------------
// Whole games of the real application.

namespace {

std::string nameOf(GameAppState state)
{
    switch (state) {
    case GameAppState::intro:
        return "intro";
    case GameAppState::mainMenu:
        return "mainMenu";
    case GameAppState::loadingStage:
        return "loadingStage";
    case GameAppState::playing:
        return "playing";
    case GameAppState::sequenceOver:
        return "sequenceOver";
    case GameAppState::gameWon:
        return "gameWon";
    case GameAppState::highScoreEntry:
        return "highScoreEntry";
    case GameAppState::nextStageRequested:
        return "nextStageRequested";
    default:
        return "saver " + std::to_string(static_cast<int>(state));
    }
}

std::string nameOf(StageState state)
{
    switch (state) {
    case StageState::startScreen:
        return "startScreen";
    case StageState::loading:
        return "loading";
    case StageState::paused:
        return "paused";
    case StageState::playing:
        return "playing";
    case StageState::goalReached:
        return "goalReached";
    case StageState::results:
        return "results";
    case StageState::completeScreen:
        return "completeScreen";
    }
    return "?";
}

// The game's states as one line: the application's, then the game stage's
// while there is one.
std::string statesOf(const GameApp& app)
{
    std::string line = nameOf(app.state());
    if (const StageMgr* stage = app.gameStage())
        line += " / " + nameOf(stage->state());
    return line;
}

// The four user files, in the folder's own spelling.
const char* const userFiles[]
    = { "config/gameOptions.xml", "config/scoreNormal.dat", "config/scoreTimed.dat", "config/foodBank.dat" };

// The real game in a fresh copy of the working directory, wrapped in the
// driver; the run notes each change of the game's states.
class GameRun {
public:
    GameRun()
        : run(*app, *app, [this] { return "frame states " + statesOf(*app); })
    {
        // None of the user files a game started in the build folder may
        // have left in the copy: the test writes what it wants.
        for (const char* file : userFiles)
            fs::remove(in.folder.dir.file(file));
    }

    // Runs the steps, noting the states after every frame.
    void play(std::vector<DrivenRun::Step> steps, int maxFrames)
    {
        run.run(wrap(std::move(steps)), maxFrames);
    }

    void note()
    {
        const std::string now = statesOf(*app);
        if (states.empty() || states.back() != now)
            states.push_back(now);
    }

    const TempDir& folder() const { return in.folder.dir; }

    InGameFolder in;
    MissWatch watch;
    engine::RefPtr<GameApp> app = new GameApp;
    DrivenRun run;
    std::vector<std::string> states;

private:
    // Each step also notes the states, every frame it is called.
    std::vector<DrivenRun::Step> wrap(std::vector<DrivenRun::Step> steps)
    {
        for (DrivenRun::Step& step : steps)
            step = [this, step](GameDriver& d) {
                note();
                return step(d);
            };
        return steps;
    }
};

} // namespace

namespace {

// What one whole game leaves: its states and the four user files.
struct GameRecord {
    std::vector<std::string> states;
    std::map<std::string, std::string> files;
};

bool operator==(const GameRecord& a, const GameRecord& b)
{
    return a.states == b.states && a.files == b.files;
}

// The words of a text, its label line breaks ("\\n") as blanks.
std::vector<std::string> words(std::string text)
{
    for (std::size_t at; (at = text.find("\\n")) != std::string::npos;)
        text.replace(at, 2, " ");
    std::istringstream in(text);
    std::vector<std::string> list;
    for (std::string word; in >> word;)
        list.push_back(word);
    return list;
}

bool hasFishOfClass(const StageServices* stage, const std::string& name)
{
    if (!stage)
        return false;
    for (const FishBase* fish : stage->fishList())
        if (fish->className() == name && fish->isInPlay())
            return true;
    return false;
}

// The word is up: on show with a letter standing grown (its letters stay in
// the scene, waiting, while no result is shown).
bool wordShown(const BubbleText* word)
{
    if (!GameDriver::showing(word))
        return false;
    for (std::size_t i = 0; i < word->childCount(); ++i) {
        const auto* letter = dynamic_cast<const BubbleLetter*>(word->childAt(i));
        if (letter && letter->state() == BubbleLetter::Shown)
            return true;
    }
    return false;
}

// The whole game's route (support/WholeGameRoute.h): a new game, the first
// stage played to its goal, the Mermaid and "PERFECT!", the complete screen
// counted out, the second stage started and quit from the pause screen, the
// name typed in, and the quit from the main menu.
GameRecord playWholeGame()
{
    GameRun game;
    ScoreTable tens;
    for (int i = 0; i < ScoreTable::maxEntries; ++i)
        tens.insert("Ten", 10);
    tens.markLoaded();
    tens.save(gamefiles::normalScores);
    const std::map<std::string, std::string> before = snapshot(game.folder());

    GameApp& app = *game.app;
    bool sawLoadMap = false, sawMermaid = false, sawPerfect = false, sawEntry = false, quitDone = false;
    int eaten = -1, foodBankAtStart = -1;
    std::uint32_t sessionScore = 0;
    std::string fact;
    RouteStops stops;
    stops.loadMap = { once([&](GameDriver&) { sawLoadMap = true; }) };
    stops.startScreen
        = { once([&](GameDriver&) { foodBankAtStart = static_cast<int>(app.foodBank().points()); }) };
    stops.play = { once([&](GameDriver&) {
        EXPECT_FALSE(wordShown(app.gameStage()->perfectWord())) << "the word is up before the goal";
    }) };
    stops.eachPlayFrame = [&](GameDriver& d) {
        sawMermaid = sawMermaid || hasFishOfClass(d.stage(), "Mermaid");
        sawPerfect = sawPerfect || wordShown(app.gameStage()->perfectWord());
        EXPECT_FALSE(d.player() && d.player()->isDead()) << "frame " << d.frame();
    };
    stops.completeScreen = { once([&](GameDriver&) { eaten = app.gameStage()->eatenTotal(); }) };
    stops.countedOut
        = { once([&](GameDriver&) { fact = textOf(app.gameStage()->completeScreen(), "FunFactText"); }) };
    stops.paused = { once(
        [&](GameDriver&) { sessionScore = static_cast<std::uint32_t>(app.gameSession().score()); }) };
    stops.nameEntry = { once([&](GameDriver&) { sawEntry = true; }) };
    std::vector<DriverStep> steps = wholeGameRoute(app, std::move(stops));
    steps.push_back([&](GameDriver&) {
        quitDone = true;
        return false;
    });
    game.play(std::move(steps), 240 * framesPerSecond);
    EXPECT_EQ(join(game.watch.misses), "");
    EXPECT_TRUE(quitDone);
    EXPECT_TRUE(sawLoadMap);
    EXPECT_TRUE(sawMermaid);
    EXPECT_TRUE(sawPerfect);
    EXPECT_TRUE(sawEntry);
    EXPECT_EQ(foodBankAtStart, 0);
    // Below the first saver's 500 points: no unlock popup on the way.
    EXPECT_GT(eaten, 0);
    EXPECT_LT(eaten, 500);
    const std::string fact49
        = app.funFacts().facts().size() > 49 ? app.funFacts().facts()[49] : "<no fact 49>";
    EXPECT_EQ(words(fact), words(fact49));

    GameRecord record { game.states, {} };
    std::map<std::string, std::string> after = snapshot(game.folder());
    for (const char* file : userFiles) {
        record.files[file] = after[file];
        after.erase(file);
    }
    std::map<std::string, std::string> unchanged = before;
    unchanged.erase("config/scoreNormal.dat");
    EXPECT_EQ(after, unchanged) << "files other than the four user files changed, or a new one";

    EXPECT_EQ(record.files["config/gameOptions.xml"],
        "<gameOptions> \n\t<options soundEnabled=\"true\" musicEnabled=\"true\" fullScreenEnabled=\"true\" "
        "toolTipsEnabled=\"true\" defaultScoreName=\"TESTER\" mouseSensitivity=\"1\" />\n</gameOptions>");
    ScoreTable normal, timed;
    normal.load(gamefiles::normalScores);
    timed.load(gamefiles::timedScores);
    EXPECT_EQ(normal.bestStage(), 1);
    EXPECT_GT(sessionScore, 10u);
    EXPECT_EQ(normal.nameAt(0), "TESTER");
    EXPECT_EQ(normal.scoreAt(0), sessionScore);
    for (int i = 1; i < ScoreTable::maxEntries; ++i) {
        EXPECT_EQ(normal.nameAt(i), "Ten");
        EXPECT_EQ(normal.scoreAt(i), 10);
    }
    for (int i = 0; i < ScoreTable::maxEntries; ++i) {
        EXPECT_EQ(timed.nameAt(i), "Mirk");
        EXPECT_EQ(timed.scoreAt(i), 3000 - 200 * i);
    }
    const std::string bank = record.files["config/foodBank.dat"];
    std::uint32_t banked = 0;
    for (std::size_t i = bank.size(); i-- > 0;)
        banked = banked << 8 | static_cast<unsigned char>(bank[i]);
    EXPECT_EQ(bank.size(), 4u);
    EXPECT_EQ(banked, static_cast<std::uint32_t>(eaten));
    return record;
}

TEST(EndToEnd, AWholeGameFromTheIntroToTheQuitTwiceAlike)
{
    const GameRecord first = playWholeGame();
    EXPECT_EQ(join(first.states),
        join({ "intro", "mainMenu", "loadingStage", "loadingStage / loading", "playing / startScreen",
            "playing / playing", "playing / goalReached", "playing / results", "playing / completeScreen",
            "loadingStage", "loadingStage / loading", "playing / startScreen", "playing / playing",
            "playing / paused", "highScoreEntry", "mainMenu" }));
    const GameRecord second = playWholeGame();
    EXPECT_EQ(first.states, second.states);
    EXPECT_TRUE(first == second) << "the second run left other files";
}

// A time-attack game in which the player never steers: it stays alive until
// the clock runs out, "SORRY" shows, then the game-over screen without
// continues; its score is below the lowest time-attack default, so the quit
// goes straight back to the main menu.
TEST(EndToEnd, ATimeAttackGameLeftAloneRunsOutOfTimeAndQuitsToTheMenu)
{
    GameRun game;
    GameApp& app = *game.app;
    const auto stageState
        = [&app] { return app.gameStage() ? app.gameStage()->state() : StageState::loading; };
    bool sawSorry = false, sawEntry = false;
    std::uint32_t score = 0;
    game.play(
        {
            until([&] {
                return app.state() == GameAppState::mainMenu && app.logoSlideState() == LogoSlideState::in;
            }),
            click("timeGameBtn"),
            until([&] { return stageState() == StageState::startScreen; }),
            click("stageStart"),
            until([&] { return stageState() == StageState::playing; }),
            [&](GameDriver& d) {
                EXPECT_FALSE(d.player()
                    && (d.player()->isDead() || d.player()->getState() == PlayerFishState::BeingEaten))
                    << "frame " << d.frame();
                sawSorry = sawSorry || GameDriver::showing(app.gameStage()->sorryWord());
                return GameDriver::showing(app.gameStage()->gameOverScreen(false));
            },
            once([&](GameDriver&) {
                EXPECT_FALSE(GameDriver::showing(app.gameStage()->gameOverScreen(true)));
                score = static_cast<std::uint32_t>(app.gameSession().score());
            }),
            click("quitGame"),
            until([&] {
                sawEntry = sawEntry || app.state() == GameAppState::highScoreEntry;
                return app.state() == GameAppState::mainMenu;
            }),
        },
        300 * framesPerSecond);
    EXPECT_EQ(join(game.watch.misses), "");
    EXPECT_TRUE(sawSorry);
    EXPECT_FALSE(sawEntry);
    EXPECT_LT(score, app.timedTable().scoreAt(ScoreTable::maxEntries - 1));
    EXPECT_EQ(app.timedTable().nameAt(ScoreTable::maxEntries - 1), "Mirk");
    EXPECT_EQ(join(game.states),
        join({ "intro", "mainMenu", "loadingStage", "loadingStage / loading", "playing / startScreen",
            "playing / playing", "playing / results", "playing / paused", "mainMenu" }));
}

// The mixer clips a sum to +32767 or -32768, so the meter counts a sample
// there as clipped, and none inside them: not +32766, nor -32767, which is
// as far from 0 as +32767 but a sum the mixer has not clipped.
TEST(MixMeter, CountsAsClippedTheSamplesAtTheMixersBoundsOnly)
{
    const struct {
        std::int16_t sample;
        std::size_t clipped;
        int peak;
    } cases[] = {
        { 0, 0, 0 },
        { 32766, 0, 32766 },
        { 32767, 1, 32767 },
        { -32767, 0, 32767 },
        { -32768, 1, 32768 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        MixMeter meter;
        meter.hear({ 100, c.sample, -100 });
        EXPECT_EQ(meter.clipped(), c.clipped);
        EXPECT_EQ(meter.peak(), std::max(100, c.peak));
    }
}

// The menu tune over one whole loop (16 beats at 120 a minute) once the main
// menu is in, the pointer still: 0.09 of full scale RMS, the level it was
// made at, within 2 dB (0.07 to 0.11).
TEST(MenuMix, MusicPlaysAtAboutATenthOfFullScale)
{
    GameRun game;
    GameApp& app = *game.app;
    MixMeter meter;
    bool listening = false;
    game.run.host.events.heard = [&](const std::vector<std::int16_t>& mixed) {
        if (listening)
            meter.hear(mixed);
    };
    game.play(
        {
            until([&app] {
                return app.state() == GameAppState::mainMenu && app.logoSlideState() == LogoSlideState::in;
            }),
            once([&](GameDriver&) { listening = true; }),
            waitFrames(8 * framesPerSecond),
        },
        60 * framesPerSecond);
    EXPECT_EQ(join(game.watch.misses), "");
    EXPECT_GE(meter.rms(), 0.07);
    EXPECT_LE(meter.rms(), 0.11);
}

} // namespace
