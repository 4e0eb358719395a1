#include "tools/validate/GameNames.h"

#include "engine/core/Exception.h"
#include "engine/core/UpdateContext.h"
#include "game/fish/GameFiles.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/NoGameFlow.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/menus/MainMenuScreen.h"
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

// The game's own screen, opened in each of the ways it waits.
template <class Screen>
ScreenOpening opening(
    std::function<engine::RefPtr<Screen>()> make, std::vector<ScreenWaiting<Screen>> waiting)
{
    return [make, waiting](const std::string& path, std::span<const char* const> actions) {
        openScreen(make(), path, actions, nullptr, waiting);
    };
}

// The game the map asks: a new one, over the manifest's stages.
class ManifestMapGame : public MapGame {
public:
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
    int bestStage() const override { return 0; }
    int stageIndex() const override { return 0; }
    float stageLoadProgress() const override { return 0.0f; }
    void hidePopup(ScreenLayout*, float) override { }
    void startGame(int) override { }

private:
    StageList m_stages;
};

// The stage map's two screens, each as it shows: the chooser with the
// file's actions, then the load map, which reads the same file, with its
// own.
ScreenOpening mapOpening()
{
    const auto game = std::make_shared<ManifestMapGame>(readManifest(gamefiles::stageManifest));
    const auto map = [game](bool chooseMode) {
        return opening<MapScreen>(
            [game, chooseMode] { return engine::RefPtr<MapScreen>(new MapScreen(*game, chooseMode)); },
            { [chooseMode](MapScreen& shown) {
                shown.refresh();
                if (!chooseMode)
                    shown.showLoading(true);
            } });
    };
    return [chooser = map(true), loadMap = map(false)](
               const std::string& path, std::span<const char* const> actions) {
        chooser(path, actions);
        loadMap(path, screenactions::loadMap);
    };
}

// The actions a screen handles, when they are those it cannot do without.
std::set<std::string> setOf(std::span<const char* const> actions)
{
    return { actions.begin(), actions.end() };
}

engine::RefPtr<ScreenLayout> plainLayout() { return new ScreenLayout; }

std::vector<LookedUp> startScreenChildren()
{
    return { { "title", Holds::text }, { "NoTimeObjective", Holds::shown }, { "TimeObjective", Holds::shown },
        { "timeObjectiveLine1Time", Holds::text }, { "timeObjectiveLine2Header", Holds::shown },
        { "timeObjectiveLine2Time", Holds::text } };
}

std::vector<LookedUp> completeScreenChildren()
{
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
// (the game's default when the file gives none or does not parse), for its
// complete screen to count out nothing on.
struct ResultsStage {
    explicit ResultsStage(const std::string& folder)
    {
        for (const DataElement& e : elementsOf(folder + "\\stage.xml"))
            if (e.name == "stage")
                if (const std::optional<StageType> type = StageReader::stageTypeOf(e.attributes))
                    stage->setStageType(*type);
    }
    NoGameFlow flow;
    engine::RefPtr<StageMgr> stage = new StageMgr(flow);
};

constexpr GameMode gameModes[] = { GameMode::normal, GameMode::timed };

// The start screen as it waits in either mode, its objective that of the
// stage's type.
ScreenOpening startOpening(StageType type)
{
    std::vector<ScreenWaiting<ScreenLayout>> waiting;
    for (const GameMode mode : gameModes)
        waiting.push_back(
            [type, mode](ScreenLayout& start) { StageStartScreen::showObjective(start, type, mode); });
    return opening<ScreenLayout>(plainLayout, waiting);
}

// The complete screen as it waits in either mode once the results of the
// stage's type have counted out, the time bonus not earned (it only shows
// more).
ScreenOpening completeOpening(const std::shared_ptr<ResultsStage>& results)
{
    const StageType type = results->stage->stageType();
    std::vector<ScreenWaiting<StageCompleteScreen>> waiting;
    for (const GameMode mode : gameModes)
        waiting.push_back([played = StageMgr::playedType(type, mode), mode](StageCompleteScreen& complete) {
            complete.setup(played, mode, nullptr);
            UpdateContext frame;
            frame.dt = 0.25f;
            for (int i = 0; i < 1000 && complete.phase() != CompletePhase::idle; ++i)
                complete.update(frame);
        });
    return opening<StageCompleteScreen>(
        [results] { return engine::RefPtr<StageCompleteScreen>(new StageCompleteScreen(*results->stage)); },
        waiting);
}

std::vector<ScreenFile> stageScreenFiles()
{
    const std::set<std::string> stageActions { "stageStart", "quitGame", "continueGame", "nextStage",
        "options" };
    std::vector<ScreenFile> screens {
        { gamefiles::gameOverScreen, {}, screenactions::gameOver, stageActions },
        { gamefiles::gameOverContinueScreen, { { "continueCountText", Holds::text } },
            screenactions::gameOverContinue, stageActions },
        { gamefiles::saverUnlockScreen,
            { { "ssTitle", Holds::text }, { "congrat", Holds::shown }, { "congratAll", Holds::shown },
                { "helpText", Holds::shown }, { "helpTextAll", Holds::shown } },
            screenactions::saverUnlock, setOf(screenactions::saverUnlock), true,
            opening<ScreenLayout>(plainLayout, StageCompleteScreen::saverUnlockWaiting()) },
    };
    const StageList list = readManifest(gamefiles::stageManifest);
    for (int i = 0; i < list.stageCount(); ++i) {
        const std::string folder = list.stageAt(i).path;
        const auto results = std::make_shared<ResultsStage>(folder);
        screens.push_back({ folder + "\\startScreen.xml", startScreenChildren(), screenactions::stageStart,
            stageActions, true, startOpening(results->stage->stageType()) });
        screens.push_back({ folder + "\\completeScreen.xml", completeScreenChildren(),
            screenactions::stageComplete, stageActions, true, completeOpening(results) });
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
    for (int r = 0; r < 10; ++r)
        for (const char* column : { "scoreRank", "scoreName", "score" })
            scores.push_back({ column + std::to_string(r), Holds::text });
    std::set<std::string> mapHandled = setOf(screenactions::mapChooser);
    mapHandled.insert(screenactions::loadMap[0]);
    // The characters' buttons are never clickable.
    mapHandled.insert("showCharacter");
    std::vector<ScreenFile> screens {
        { gamefiles::mainMenuScreen,
            { { "newGameHelper", Holds::group }, { "timedGameHelper", Holds::group } },
            screenactions::mainMenu, setOf(screenactions::mainMenu), false,
            opening<MainMenuScreen>([] { return engine::RefPtr<MainMenuScreen>(new MainMenuScreen); },
                { [](MainMenuScreen& menu) { menu.open(); } }) },
        { gamefiles::mapScreen, map, screenactions::mapChooser, mapHandled, true, mapOpening() },
        { gamefiles::optionsScreen, options, screenactions::options, setOf(screenactions::options) },
        { gamefiles::highScoreScreen, scores, screenactions::highScores, setOf(screenactions::highScores) },
        { gamefiles::highScoreEntryScreen, { { "scoreText", Holds::text }, { "nameText", Holds::text } },
            screenactions::nameEntry, setOf(screenactions::nameEntry) },
        { gamefiles::gameWonScreen,
            { { "timedMode", Holds::shown }, { "timedHeader", Holds::shown }, { "timedText", Holds::shown },
                { "helpText", Holds::shown }, { "helpHeader", Holds::shown } },
            screenactions::gameWon, setOf(screenactions::gameWon), true,
            opening<ScreenLayout>(plainLayout,
                { [](ScreenLayout& won) { showGameWonTexts(won, false); },
                    [](ScreenLayout& won) { showGameWonTexts(won, true); } }) },
        { gamefiles::pauseScreen, {}, screenactions::pause, setOf(screenactions::pause) },
        { gamefiles::creditsScreen, {}, screenactions::credits, setOf(screenactions::credits) },
    };
    // The heads-up display lies over the stage's top; the combo's texts are
    // there or none of them.
    std::vector<LookedUp> hud { { "bg", Holds::shown }, { "bonusGroup", Holds::shown },
        { "bonusBubble2X", Holds::shown }, { "bonusBubbleSpeed", Holds::shown },
        { "timerGroup", Holds::shown }, { "counterGroup", Holds::shown }, { "hudLifePlug", Holds::shown } };
    for (const char* text : { "scoreText", "timerText", "lifeCountText", "counterText", "zorvinText",
             "zorvinText2x", "zorvinMultText" })
        hud.push_back({ text, Holds::text });
    screens.push_back({ gamefiles::hudScreen, hud, {}, {}, false });
    for (const char* codec :
        { gamefiles::missingMp3Screen, gamefiles::missingAdpcmScreen, gamefiles::missingBothCodecsScreen })
        screens.push_back({ codec, {}, screenactions::codecNotice, setOf(screenactions::codecNotice) });
    return screens;
}

} // namespace

std::vector<ScreenFile> gameScreenFiles()
{
    std::vector<ScreenFile> screens = stageScreenFiles();
    for (ScreenFile& menu : menuScreenFiles())
        screens.push_back(std::move(menu));
    return screens;
}

std::vector<CodeText> codeTexts()
{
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
        { gamefiles::gameOverContinueScreen, "continueCountText", { "Continues Left: " + digits } },
    };
    const StageList game = readManifest(gamefiles::stageManifest);
    CodeText nextUp { gamefiles::mapScreen, "nextStageText", {} };
    for (int i = 0; i < game.stageCount(); ++i)
        nextUp.texts.push_back("Next up:\\nStage " + std::to_string(i + 1) + ": " + game.stageAt(i).name);
    texts.push_back(nextUp);
    CodeText ranks { gamefiles::highScoreScreen, "foodBankRank", {} };
    std::vector<std::string> sentences;
    FoodBank bank;
    for (std::uint32_t points = 0; points <= 10000; points += 50, bank.add(50))
        if (ranks.texts.empty() || ranks.texts.back() != bank.rankTitle()) {
            ranks.texts.push_back(bank.rankTitle());
            sentences.push_back("You've earned the rank of: " + bank.rankTitle() + "!");
        }
    texts.push_back(ranks);
    CodeText saverTitles { gamefiles::saverUnlockScreen, "ssTitle", {} };
    for (int i = 0; i <= 5; ++i)
        saverTitles.texts.push_back("New Screen Saver: " + FoodBank::saverName(i));
    texts.push_back(saverTitles);
    FunFacts facts;
    std::vector<std::string> factTexts { "NO FACTS LOADED" };
    if (host::fileExists(gamefiles::funFacts) && facts.load(gamefiles::funFacts))
        factTexts.insert(factTexts.end(), facts.facts().begin(), facts.facts().end());
    for (int i = 0; i < game.stageCount(); ++i) {
        const std::string folder = game.stageAt(i).path;
        texts.push_back({ folder + "\\startScreen.xml", "title",
            { "Stage " + std::to_string(i + 1) + ": " + game.stageAt(i).name } });
        texts.push_back({ folder + "\\completeScreen.xml", "upperFoodBankCategoryText", sentences });
        texts.push_back({ folder + "\\completeScreen.xml", "FunFactText", factTexts });
    }
    return texts;
}
