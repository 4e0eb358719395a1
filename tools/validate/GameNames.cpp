/*
 * Builds the tables that the screen and glyph checks work from: which children and actions each
 * screen file must offer, a function that opens it, and which strings the code writes into which
 * text. Rows for stages come from the stage manifest, the others are fixed here. Building a table
 * opens no screen; that happens when a caller runs a row's opening function, which refers to the
 * game's own screen table and owns the substitute map game or stage it needs. The manifest is read
 * anew by each function that needs it, so nothing is remembered between calls and a changed folder
 * shows at the next one.
 */
#include "tools/validate/GameNames.h"

#include "engine/core/Exception.h"
#include "game/fish/GameFiles.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/NoGameFlow.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/app/GameScreens.h"
#include "game/flow/menus/MapScreen.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageMgr.h"
#include "game/flow/stage/StageReader.h"
#include "game/flow/stage/StageStartScreen.h"
#include "host/Files.h"
#include "tools/validate/DataCheck.h"

#include <memory>
#include <optional>
#include <span>

// The manifest's entries up to any fault in it.
StageList readManifest(const std::string& path)
{
    // Declared outside the try, so the entries added before loadManifest throws are still there to
    // return. A missing file gives an empty list, and the loops up to stageCount below then add no
    // rows.
    StageList list;
    try {
        if (host::fileExists(path))
            list.loadManifest(path);
    } catch (const engine::Exception&) {
        // The references check reports a file that does not parse.
    }
    return list;
}

namespace {

// The game the map asks: a new one, over the manifest's stages.
class ManifestMapGame : public MapGame {
public:
    // Takes the list by value and moves it in, so the game owns its stages and the references it
    // hands out stay good after the caller's list is gone.
    explicit ManifestMapGame(StageList stages)
        : m_stages(std::move(stages))
    {
    }
    int stageCount() const override { return m_stages.stageCount(); }
    const StageInfo& stageAt(int i) const override { return m_stages.stageAt(i); }
    const FishChange* findFishChange(const std::string& name) const override
    {
        return m_stages.findFishChange(name);
    }
    // A best stage, current stage and load progress of zero are the state of a game just begun, so
    // the map opens without any saved progress.
    int bestStage() const override { return 0; }
    int stageIndex() const override { return 0; }
    float stageLoadProgress() const override { return 0.0f; }
    // Empty, like startGame, so a map screen that calls back while it opens neither closes a popup
    // nor starts a stage.
    void hidePopup(ScreenLayout*, float) override { }
    void startGame(int) override { }

private:
    StageList m_stages;
};

// The stage map's two screens, each as it shows: the chooser, then the
// load map, which reads the same file.
ScreenOpening mapOpening()
{
    // The manifest is read once, when the opening is built, not at each opening. The shared
    // pointer lets copies of the returned function use one game, which lives until the last copy
    // is gone.
    const auto game = std::make_shared<ManifestMapGame>(readManifest(gamefiles::stageManifest));
    return [game](const std::string&, std::span<const char* const>) {
        gamescreens::stageChooser.open(nullptr, *game);
        gamescreens::loadMap.open(nullptr, *game);
    };
}

// The screen of the game's table, opened as the game opens it.
template <class Screen> ScreenOpening opened(const WaitedScreen<Screen>& screen)
{
    // The screen is captured by reference: pass only an object that outlives the returned
    // function, such as an entry of the game's screen table. A temporary would dangle.
    return [&screen](const std::string&, std::span<const char* const>) { screen.open(nullptr); };
}

// The actions a screen handles, when they are those it cannot do without.
std::set<std::string> setOf(std::span<const char* const> actions)
{
    // Turns the C strings into std::string, so that later lookups compare the text and not the
    // pointers.
    return { actions.begin(), actions.end() };
}

std::vector<LookedUp> startScreenChildren()
{
    // The same list is asked of every stage's start screen whatever the stage's type, so a file
    // must hold both NoTimeObjective and TimeObjective.
    return { { "title", Holds::text }, { "NoTimeObjective", Holds::shown }, { "TimeObjective", Holds::shown },
        { "timeObjectiveLine1Time", Holds::text }, { "timeObjectiveLine2Header", Holds::shown },
        { "timeObjectiveLine2Time", Holds::text } };
}

std::vector<LookedUp> completeScreenChildren()
{
    // The two numbered runs differ in length: menuText0 to menuText4 are five texts, menuImg0 to
    // menuImg3 four groups. Change a bound only together with the code that looks the names up.
    std::vector<LookedUp> children;
    for (int i = 0; i < 5; ++i)
        children.push_back({ "menuText" + std::to_string(i), Holds::text });
    for (int i = 0; i < 4; ++i)
        children.push_back({ "menuImg" + std::to_string(i), Holds::group });
    for (const char* group : { "BonusCountGroup", "TimeBonusGroup", "TimeModeGroup", "UpperTimeModeGroup",
             "FunFactGroup", "FoodBankGroup", "UpperFoodBankGroup", "MenuImages", "TimeBonusTimeLeftGroup",
             "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup" })
        children.push_back({ group, Holds::group });
    for (const char* text :
        { "upperFoodBankCategoryText", "bonusRatioText", "congrats", "bonusPercentText", "TimeBonusHeader",
            "TimeBonusTimeLeft", "TimeBonusScore", "TimeBonusFinalScore", "TimeModeTimeLeft",
            "upperTimeModeTimeLeft", "bonusFoodBankText", "upperFoodBankText", "FunFactText" })
        children.push_back({ text, Holds::text });
    return children;
}

// Mended: validator sets each stage's screens by its type
// A stage of no game, of the type its stage file gives as the game reads it
// (the game's default when the file gives none or does not parse, or there
// is no folder), for its screens to be made for and its complete screen to
// count out nothing on.
struct NoGameStage {
    explicit NoGameStage(const std::string& folder = "")
    {
        if (folder.empty())
            return;
        // Runs after the member initializers, so the stage already exists. A file that does not
        // parse gives no elements, and the stage keeps its default type; if several stage elements
        // give a type, the last one stands.
        for (const DataElement& e : elementsOf(folder + "\\stage.xml"))
            if (e.name == "stage")
                if (const std::optional<StageType> type = StageReader::stageTypeOf(e.attributes))
                    stage->setStageType(*type);
    }
    // Must stay declared before stage, whose StageMgr is constructed with it. Members are
    // destroyed in reverse order, so the stage's reference is also let go before the flow.
    NoGameFlow flow;
    engine::RefPtr<StageMgr> stage = new StageMgr(flow);
};

// The screen of the game-over rows, opened as the stage opens it.
ScreenOpening opened(const WaitedScreen<StageStartScreen, StageMgr>& screen)
{
    // Made without a folder, so the stage has the default type. It is created here once and kept
    // by the closure, so repeated openings work on the same stage.
    const auto noGame = std::make_shared<NoGameStage>();
    return [&screen, noGame](
               const std::string&, std::span<const char* const>) { screen.open(nullptr, *noGame->stage); };
}

// The stage's own screen in each of the ways it waits on a stage of its
// type.
template <class Screen>
ScreenOpening opened(const StageWaitedScreen<Screen>& screen, const std::shared_ptr<NoGameStage>& noGame,
    const std::string& folder)
{
    // The folder is copied and the stage shared, so both outlast the loop that builds the rows;
    // only the screen is held by reference. The type is asked at opening time from the same stage
    // that is passed in, so the two cannot disagree.
    return [&screen, noGame, folder](const std::string&, std::span<const char* const>) {
        screen.open(*noGame->stage, folder, noGame->stage->stageType());
    };
}

std::vector<ScreenFile> stageScreenFiles()
{
    // One set serves the game-over, start and complete rows, so a button on any of these may send
    // any of the five actions. The saver screen is held to its own actions instead.
    const std::set<std::string> stageActions { "stageStart", "quitGame", "continueGame", "nextStage",
        "options" };
    std::vector<ScreenFile> screens {
        { gamescreens::gameOver.file, {}, gamescreens::gameOver.actions, stageActions, true,
            opened(gamescreens::gameOver) },
        { gamescreens::gameOverContinue.file, { { "continueCountText", Holds::text } },
            gamescreens::gameOverContinue.actions, stageActions, true,
            opened(gamescreens::gameOverContinue) },
        { gamescreens::saverUnlock.file,
            { { "ssTitle", Holds::text }, { "congrat", Holds::shown }, { "congratAll", Holds::shown },
                { "helpText", Holds::shown }, { "helpTextAll", Holds::shown } },
            gamescreens::saverUnlock.actions, setOf(gamescreens::saverUnlock.actions), true,
            opened(gamescreens::saverUnlock) },
    };
    const StageList list = readManifest(gamefiles::stageManifest);
    for (int i = 0; i < list.stageCount(); ++i) {
        const std::string folder = list.stageAt(i).path;
        // The start and complete rows of a stage share this one object, so its stage.xml is read
        // once for both, and what one opening changes in the stage the other sees.
        const auto noGame = std::make_shared<NoGameStage>(folder);
        screens.push_back(
            { gamescreens::stageStart.file(folder), startScreenChildren(), gamescreens::stageStart.actions,
                stageActions, true, opened(gamescreens::stageStart, noGame, folder) });
        screens.push_back({ gamescreens::stageComplete.file(folder), completeScreenChildren(),
            gamescreens::stageComplete.actions, stageActions, true,
            opened(gamescreens::stageComplete, noGame, folder) });
    }
    return screens;
}

// The menus and popups of the game: the main menu, the stage map (the
// chooser and the load map), the options, the high scores and the name
// entry, the end of the game, the pause, the three sound warnings and the
// credits.
std::vector<ScreenFile> menuScreenFiles()
{
    std::vector<LookedUp> map { { "loadBarGroup", Holds::group }, { "loadingTextGroup", Holds::shown },
        { "doneBtnGroup", Holds::shown }, { "doneBtn", Holds::button }, { "loadingText", Holds::text },
        { "nextStageText", Holds::text }, { "stageLabel", Holds::text }, { "chooseHeader", Holds::shown },
        { "backBtnGrp", Holds::shown }, { "backBtn", Holds::button } };
    // Each key gives three names: "angel" asks for angelNormalImg, angelDarkImg and angelButton.
    // The five keys add 15 entries to the 10 above.
    for (const char* key : { "angel", "lion", "angler", "jd", "orca" }) {
        map.push_back({ std::string(key) + "NormalImg", Holds::shown });
        map.push_back({ std::string(key) + "DarkImg", Holds::shown });
        map.push_back({ std::string(key) + "Button", Holds::button });
    }
    std::vector<LookedUp> options { { "soundErrorText", Holds::shown } };
    for (const char* box : { "soundCheck", "musicCheck", "fullScreenCheck", "toolTipsCheck", "Mouse1",
             "Mouse2", "Mouse3", "Mouse4" })
        options.push_back({ box, Holds::checkBox });
    std::vector<LookedUp> scores { { "modeText", Holds::text }, { "foodBankGrp", Holds::shown },
        { "foodBankTotal", Holds::text }, { "foodBankRank", Holds::text } };
    // Ten rows of three columns, numbered from 0: scoreRank0, scoreName0 and score0 up to
    // scoreRank9, scoreName9 and score9, 30 texts in all.
    for (int r = 0; r < 10; ++r)
        for (const char* column : { "scoreRank", "scoreName", "score" })
            scores.push_back({ column + std::to_string(r), Holds::text });
    // The chooser and the load map read one file and so share one row. Its buttons may send what
    // either screen handles; with the chooser's actions alone, a button meant for the load map
    // would count as unhandled.
    std::set<std::string> mapHandled = setOf(gamescreens::stageChooser.actions);
    mapHandled.insert(gamescreens::loadMap.actions.begin(), gamescreens::loadMap.actions.end());
    // The characters' buttons are never clickable.
    mapHandled.insert("showCharacter");
    std::vector<ScreenFile> screens {
        { gamescreens::mainMenu.file,
            { { "newGameHelper", Holds::group }, { "timedGameHelper", Holds::group } },
            gamescreens::mainMenu.actions, setOf(gamescreens::mainMenu.actions), false,
            opened(gamescreens::mainMenu) },
        { gamescreens::stageChooser.file, map, gamescreens::stageChooser.actions, mapHandled, true,
            mapOpening() },
        { gamescreens::options.file, options, gamescreens::options.actions,
            setOf(gamescreens::options.actions), true, opened(gamescreens::options) },
        { gamescreens::highScores.file, scores, gamescreens::highScores.actions,
            setOf(gamescreens::highScores.actions), true,
            [](const std::string&, std::span<const char* const>) {
                // A new bank with nothing added, made at each opening, so no score carries over
                // from one opening to the next.
                const FoodBank bank;
                gamescreens::highScores.open(nullptr, bank);
            } },
        { gamescreens::nameEntry.file, { { "scoreText", Holds::text }, { "nameText", Holds::text } },
            gamescreens::nameEntry.actions, setOf(gamescreens::nameEntry.actions), true,
            opened(gamescreens::nameEntry) },
        { gamescreens::gameWon.file,
            { { "timedMode", Holds::shown }, { "timedHeader", Holds::shown }, { "timedText", Holds::shown },
                { "helpText", Holds::shown }, { "helpHeader", Holds::shown } },
            gamescreens::gameWon.actions, setOf(gamescreens::gameWon.actions), true,
            opened(gamescreens::gameWon) },
        { gamescreens::pause.file, {}, gamescreens::pause.actions, setOf(gamescreens::pause.actions), true,
            opened(gamescreens::pause) },
        { gamescreens::credits.file, {}, gamescreens::credits.actions, setOf(gamescreens::credits.actions),
            true, opened(gamescreens::credits) },
    };
    // The heads-up display lies over the stage's top; the combo's texts are
    // there or none of them.
    std::vector<LookedUp> hud { { "bg", Holds::shown }, { "bonusGroup", Holds::shown },
        { "bonusBubble2X", Holds::shown }, { "bonusBubbleSpeed", Holds::shown },
        { "timerGroup", Holds::shown }, { "counterGroup", Holds::shown }, { "hudLifePlug", Holds::shown } };
    for (const char* text : { "scoreText", "timerText", "lifeCountText", "counterText", "zorvinText",
             "zorvinText2x", "zorvinMultText" })
        hud.push_back({ text, Holds::text });
    // This row has no actions and no opening function, so code that runs the openings must allow
    // for a row without one.
    screens.push_back({ gamefiles::hudScreen, hud, {}, {}, false });
    // The loop variable is a pointer and opened gets the object behind it, so the captured
    // reference stays valid after the loop ends.
    for (const WaitedScreen<ScreenLayout>* codec :
        { &gamescreens::mp3Codec, &gamescreens::adpcmCodec, &gamescreens::bothCodecs })
        screens.push_back({ codec->file, {}, codec->actions, setOf(codec->actions), true, opened(*codec) });
    return screens;
}

} // namespace

// Puts the stage rows first, then the menu rows. There are 15 fixed rows, 3 from the stages'
// function and 12 from the menus', and two more for each manifest stage: 20 stages give 55 rows,
// no manifest gives 15.
std::vector<ScreenFile> gameScreenFiles()
{
    std::vector<ScreenFile> screens = stageScreenFiles();
    // The returned vector lives until the loop ends, so its rows can be moved out rather than
    // copied.
    for (ScreenFile& menu : menuScreenFiles())
        screens.push_back(std::move(menu));
    return screens;
}

std::vector<CodeText> codeTexts()
{
    // All ten digits stand for any number, since the check looks at characters and not values:
    // digits + "X" covers 2X as well as 10X.
    const std::string digits = "0123456789";
    std::vector<CodeText> texts {
        // The bubble words and the combo's multiplier.
        { gamefiles::letterFont, "", { "STAGE", "CLEAR!", "SORRY", "PERFECT!", "TIME UP!", digits + "X" } },
        { gamefiles::comboFontGreen, "", { digits + "X" } },
        { gamefiles::comboFontWhite, "", { digits + "X" } },
        { gamefiles::hudScreen, "zorvinText", { "ZORVIN!" } },
        { gamefiles::hudScreen, "zorvinText2x", { "ZORVIN!" } },
        { gamefiles::scoreSplats, "bonusSplat",
            { "Extra Life!", "Golden Minnow!", "Black Pearl!", "Tail Bite!", "Poisoned!", "School Bonus!",
                "2X Bonus!", "Speed Bonus", "+" + digits + " sec" } },
        { gamefiles::scoreSplats, "playerEat", { "+" + digits } },
        { gamefiles::scoreSplats, "playerEatNegative", { "-" + digits } },
        { gamescreens::gameOverContinue.file, "continueCountText", { "Continues Left: " + digits } },
    };
    const StageList game = readManifest(gamefiles::stageManifest);
    CodeText nextUp { gamefiles::mapScreen, "nextStageText", {} };
    // Stages are shown counted from 1, so index 0 reads "Stage 1". The double backslash puts a
    // backslash and an n into the string, not a line feed; a reader that did not take the pair as
    // a line break would ask the font for a backslash.
    for (int i = 0; i < game.stageCount(); ++i)
        nextUp.texts.push_back("Next up:\\nStage " + std::to_string(i + 1) + ": " + game.stageAt(i).name);
    texts.push_back(nextUp);
    CodeText ranks { gamefiles::highScoreScreen, "foodBankRank", {} };
    std::vector<std::string> sentences;
    FoodBank bank;
    // The bank grows in step with points, so 201 totals from 0 to 10000 are asked for their rank.
    // A title is kept only when it differs from the last one kept, which gives each run of equal
    // titles one entry; a rank lying wholly between two steps of 50 would be missed. The empty
    // test must come first, as back() on an empty vector is undefined.
    for (std::uint32_t points = 0; points <= 10000; points += 50, bank.add(50))
        if (ranks.texts.empty() || ranks.texts.back() != bank.rankTitle()) {
            ranks.texts.push_back(bank.rankTitle());
            sentences.push_back("You've earned the rank of: " + bank.rankTitle() + "!");
        }
    texts.push_back(ranks);
    CodeText saverTitles { gamefiles::saverUnlockScreen, "ssTitle", {} };
    // The bound is inclusive: savers 0 to 5 give six titles. A further saver needs a higher bound
    // here, or its name goes unchecked.
    for (int i = 0; i <= 5; ++i)
        saverTitles.texts.push_back("New Screen Saver: " + FoodBank::saverName(i));
    texts.push_back(saverTitles);
    FunFacts facts;
    // The fallback sentence stays in the list even when facts load, so its characters are checked
    // on every run. When the file is absent or load returns false, it is the only entry.
    std::vector<std::string> factTexts { "NO FACTS LOADED" };
    if (host::fileExists(gamefiles::funFacts) && facts.load(gamefiles::funFacts))
        factTexts.insert(factTexts.end(), facts.facts().begin(), facts.facts().end());
    // Every stage has a complete screen file of its own, so the rank sentences and facts are
    // repeated for each one. Both lists must be finished before this loop, because each row takes
    // them as they stand.
    for (int i = 0; i < game.stageCount(); ++i) {
        const std::string folder = game.stageAt(i).path;
        const std::string complete = gamescreens::stageComplete.file(folder);
        texts.push_back({ gamescreens::stageStart.file(folder), "title",
            { "Stage " + std::to_string(i + 1) + ": " + game.stageAt(i).name } });
        texts.push_back({ complete, "upperFoodBankCategoryText", sentences });
        texts.push_back({ complete, "FunFactText", factTexts });
    }
    return texts;
}
