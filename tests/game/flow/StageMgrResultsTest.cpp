// How a stage ends: the goal and the Mermaid's crossing, failing and timing
// out, the result words and the end screens; the splats of play and the
// tallies of the eaten fish.
#include "StageFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/AIFish.h"
#include "game/fish/FishClassRegistry.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/Hud.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageStartScreen.h"
#include "host/CRuntime.h"
#include "host/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// ResultStage registers CountedFish under this name, and the fish file its constructor writes
// spells the name out again, so the two have to change together.
constexpr const char* fishClass = "ResultsFish";

// A computer fish whose eaten count and kind are the test's; it notes being
// told to leave instead of swimming off.
class CountedFish : public AIFish {
public:
    // Writes the inherited fields directly, so a test can have eaten fish without playing a meal.
    // Totals are taken after a recount, which the tally test asks for once the counts are set.
    void setEaten(int count, FishKind kind)
    {
        m_eatenCount = count;
        m_fishKind = kind;
    }
    // Since the call is only counted, the fish stays in play until the test takes it out itself.
    // That lets a test choose the very frame in which the last fish goes.
    void leave() override { ++leaves; }
    int leaves = 0;
};

// Each template lives a time of its own, which tells a spawned splat's
// template.
const char* const scoreSplatsXml = R"xml(<splats>
  <splat name="playerEat" lifeTime="1.1"><resource type="text" font="resources\fonts\sans12.xml"/></splat>
  <splat name="playerEatNegative" lifeTime="1.2"><resource type="text" font="resources\fonts\sans12.xml"/></splat>
  <splat name="bonusSplat" lifeTime="1.3"><resource type="text" font="resources\fonts\sans12.xml"/></splat>
  <splat name="zorvinSplat" lifeTime="1.4"/>
  <splat name="doubleZorvinSplat" lifeTime="1.5"/>
  <splat name="levelUpBurst" lifeTime="1.6"/>
  <splat name="levelUp" lifeTime="1.7"/>
</splats>)xml";

// A small chomp with variant 4 too, which must never be asked for.
const char* const eatSplatsXml = R"xml(<splats>
  <splat name="chompSplatMini1" lifeTime="2.1"/><splat name="chompSplatMini2" lifeTime="2.2"/>
  <splat name="chompSplatMini3" lifeTime="2.3"/>
  <splat name="chompSplatSmall1" lifeTime="3.1"/><splat name="chompSplatSmall2" lifeTime="3.2"/>
  <splat name="chompSplatSmall3" lifeTime="3.3"/><splat name="chompSplatSmall4" lifeTime="3.4"/>
  <splat name="chompSplatLarge1" lifeTime="4.1"/><splat name="chompSplatLarge2" lifeTime="4.2"/>
  <splat name="chompSplatLarge3" lifeTime="4.3"/>
</splats>)xml";

// The keys are the lifeTime values of the two files above in tenths of a second, so 1.1 s is 11
// and 3.4 s is 34. Whole numbers avoid looking up a float by equality. A new template needs a
// lifetime not used yet and an entry here, or spawnedIn reports it as "?".
const std::map<int, std::string> templateByLife = {
    { 11, "playerEat" },
    { 12, "playerEatNegative" },
    { 13, "bonusSplat" },
    { 14, "zorvinSplat" },
    { 15, "doubleZorvinSplat" },
    { 16, "levelUpBurst" },
    { 17, "levelUp" },
    { 21, "chompSplatMini1" },
    { 22, "chompSplatMini2" },
    { 23, "chompSplatMini3" },
    { 31, "chompSplatSmall1" },
    { 32, "chompSplatSmall2" },
    { 33, "chompSplatSmall3" },
    { 34, "chompSplatSmall4" },
    { 41, "chompSplatLarge1" },
    { 42, "chompSplatLarge2" },
    { 43, "chompSplatLarge3" },
};

// A HUD with every object it needs and a bar 40 pixels high.
std::string hudLayout()
{
    // The height of 40 is what the stage later reports as its hudHeight, and the splat tests add
    // it to their expected y. Changing it here shifts those numbers.
    std::string body = "<hud><group name=\"bg\" width=\"640\" height=\"40\"/>";
    for (const char* name : { "scoreText", "timerText", "lifeCountText", "counterText" })
        body += std::string("<text name=\"") + name
            + "\" string=\"0\" font=\"resources\\fonts\\sans12.xml\"/>";
    // The four menuImg groups are the slots in which the icon test looks for the fish pictures.
    // The complete screen built in ResultStage has groups of the same names, so one loop can check
    // both layouts.
    for (const char* name : { "bonusGroup", "bonusBubble2X", "bonusBubbleSpeed", "timerGroup", "counterGroup",
             "hudLifePlug", "menuBubble0", "menuBubble1", "menuBubble2", "menuBubble3", "menuImg0",
             "menuImg1", "menuImg2", "menuImg3" })
        body += std::string("<group name=\"") + name + "\"/>";
    return body + "</hud>";
}

// A splat just spawned: its template, where it is and its text.
struct Spawned {
    std::string name;
    float x, y;
    std::string text;
};

// Lists the splats in child order, which the tests rely on as the order of spawning. Call it
// before the factory is updated: the template is told from the life left, which no longer matches
// once time has passed. A null factory, as on a menu stage, gives an empty list.
std::vector<Spawned> spawnedIn(const SplatFactory* factory)
{
    std::vector<Spawned> out;
    if (!factory)
        return out;
    for (std::size_t i = 0; i < factory->childCount(); ++i) {
        const auto* splat = dynamic_cast<const Splat*>(factory->childAt(i));
        if (!splat)
            continue;
        // Rounding instead of truncating absorbs the float error: 3.3 times 10 may come out just
        // under 33 but still finds chompSplatSmall3.
        const auto life = templateByLife.find(static_cast<int>(std::lround(splat->lifeLeft() * 10.0f)));
        Spawned s { life == templateByLife.end() ? "?" : life->second, splat->getX(), splat->getY(), "" };
        // A splat template with a text resource carries its label as first child. The templates
        // without a resource have none, and their text stays empty.
        if (splat->childCount() > 0) {
            if (const auto* label = dynamic_cast<const TextLabel*>(splat->childAt(0)))
                s.text = label->getText();
        }
        out.push_back(s);
    }
    return out;
}

// A stage built straight from a test player, with the splat, bubble and
// screen files of the test, a Mermaid of the test's fish class, a clock of
// 100 s and "outro" as its closing sound. One fish type holds the goal back
// until the test lets it go.
struct ResultStage {
    // Only prepares files, the path hook and the fish class; the stage reads nothing until
    // build(). A test can therefore still overwrite a file, set the stage size or add fish types
    // between the two.
    ResultStage()
    {
        // Splats are kept inside the window.
        engine.window->setSize(640.0f, 480.0f);
        // The keys are the paths as the game asks for them, with backslashes, and the values are
        // where the temporary copies lie. The hook compares whole strings, so a key must match the
        // request exactly.
        m_files["config\\splats.xml"] = dir.write("splats.xml", scoreSplatsXml);
        m_files["config\\eatSplats.xml"] = dir.write("eatSplats.xml", eatSplatsXml);
        m_files["config\\fx\\stageClearBubbles.xml"] = dir.write("bubbles.xml", "<particleSystem/>");
        m_files["config\\gameHud.xml"] = dir.write("gameHud.xml", hudLayout());
        m_files["config\\gameOver.xml"]
            = dir.write("gameOver.xml", "<gameOver>" + buttonsFor(screenactions::gameOver) + "</gameOver>");
        // The count in this text starts at 0, so the "Continues Left: 2" expected later can only
        // come from the stage filling it in.
        m_files["config\\gameOverContinue.xml"] = dir.write("gameOverContinue.xml",
            "<gameOverContinue><text name=\"continueCountText\" string=\"Continues Left: 0\" "
            "font=\"resources\\fonts\\sans12.xml\"/>"
                + buttonsFor(screenactions::gameOverContinue) + "</gameOverContinue>");
        // The hook captures this and reads m_files at each call, so entries may change after it is
        // set, but the ResultStage must stay where it is and the hook must be gone before the map
        // is.
        host::setPathHook([this](std::string_view path) -> std::optional<std::string> {
            const auto it = m_files.find(std::string(path));
            if (it == m_files.end())
                return std::nullopt;
            return it->second;
        });
        // Registered before any fish file is loaded, since both loadMermaid and fishType() read a
        // file that names this class.
        FishClassRegistry::addTestClass(fishClass, [] { return new CountedFish; });
        m_fishFile = dir.write("fish.xml",
            "<fishFile><fish class=\"ResultsFish\" animPath=\"resources\\fish\\smallfry\\\" size=\"5\"/>"
            "</fishFile>");
    }
    ~ResultStage()
    {
        // The hook and the class registry are global and outlive this object. Left in place, the
        // hook would point into a destroyed map and the class would leak into the next test. A
        // destructor's body runs before the members go, so the map still exists here.
        host::setPathHook({});
        FishClassRegistry::removeTestClass(fishClass);
    }

    // Brings the stage from settings to running play: mode, type and clock first, then the player,
    // the Mermaid and the end screens, then init() and startPlay(). Tests that need another clock
    // or head position set it after this call, because the clock is put to 100 here.
    void build(StageType type, GameMode mode = GameMode::normal)
    {
        // The mode is held both by the fake services and by the flow's session, and both are set
        // so that whichever one is asked gives the same answer.
        game.mode = mode;
        flow.session.setMode(mode);
        stage->setStageType(type);
        // The second name is the one the tables below expect as the last sound before the complete
        // screen.
        stage->setSoundFiles("", "outro", "", "");
        stage->setTimeLimit(100.0f);
        stage->setClock(100.0f);
        stage->setPlayerFish(player.get());
        player->addSizeLevel(0.1f, 1.0f, 100);
        stage->loadMermaid(m_fishFile);
        stage->loadEndScreens(dir.write("completeScreen.xml",
            "<completeScreen><group name=\"menuImg0\"/><group name=\"menuImg1\"/><group name=\"menuImg2\"/>"
            "<group name=\"menuImg3\"/>"
                + buttonsFor(screenactions::stageComplete) + "</completeScreen>"));
        // The holder never gets a pool, yet as a counted type it keeps the stage from reaching its
        // goal by itself. Its menu picture is turned off so that it takes none of the four icon
        // slots.
        auto holder = std::make_unique<FishType>();
        holder->setDisplayMenuImage(false);
        // Ownership moves to the stage on the next line, so the plain pointer is taken first. It
        // is how a test later sets the type to uncounted and releases the goal.
        blocker = holder.get();
        stage->addFishType(std::move(holder));
        stage->init();
        stage->startPlay();
    }

    // A pooled template of the test's fish class.
    std::unique_ptr<FishType> fishType(float size, int poolSize, FishTypeMode mode)
    {
        // The finished type belongs to the caller and plays no part until it is handed to
        // addFishType. The pool is made here, so a test can set up its fish through pool() before
        // adding it.
        auto type = std::make_unique<FishType>();
        type->load(m_fishFile, poolSize);
        type->setScaleAndSize(1.0f, size);
        type->setDisplayMenuImage(false);
        type->createPool();
        type->setMode(mode);
        return type;
    }

    FishBase* mermaid() const
    {
        // Her template holds a pool of its own, apart from the stage's fish types. The template is
        // loaded in build(), so this may not be called earlier; an empty pool gives null, which
        // the callers assert against.
        return stage->mermaidType()->pool().empty() ? nullptr : stage->mermaidType()->pool()[0].get();
    }

    // The sounds asked for but the HUD's clock warnings, which are its own.
    std::vector<std::string> sounds() const
    {
        // The cases that start with the clock at 0.05 would otherwise list warnings that have
        // nothing to do with how the stage ends. Tests that want the bare record ask
        // game.soundNames() instead.
        std::vector<std::string> names = game.soundNames();
        std::erase(names, "timerWarning");
        return names;
    }

    // The order of the members matters: they are built top to bottom and destroyed in reverse. The
    // engine comes first so that everything else can be made and released while it exists, and the
    // stage follows the flow it is given by reference and precedes the services that take its
    // pointer.
    WindowEngine engine;
    RecordingFlow flow;
    TempDir dir;
    engine::RefPtr<StageMgr> stage = new StageMgr(flow);
    FakeGameServices game { stage.get() };
    engine::RefPtr<SteeredPlayer> player = new SteeredPlayer;
    // Not owned: null until build(), and afterwards valid only as long as the stage keeps its fish
    // types.
    FishType* blocker = nullptr;

private:
    std::map<std::string, std::string> m_files;
    std::string m_fishFile;
};

// The pointers may be null, as on a menu stage or after teardown, so callers test them. The order
// of the pairs also sets the order in which words showing in the same frame are noted, which is
// why "STAGE" stands before "CLEAR!" in the expectations.
std::vector<std::pair<std::string, BubbleText*>> wordsOf(const StageMgr& stage)
{
    return { { "STAGE", stage.stageWord() }, { "CLEAR!", stage.clearWord() }, { "SORRY", stage.sorryWord() },
        { "PERFECT!", stage.perfectWord() }, { "TIME UP!", stage.timeUpWord() } };
}

// One letter that has not popped is enough, so a half-popped word still counts as shown. A word
// without letters does not, because any_of over an empty range is false.
bool isShown(const BubbleText& word)
{
    return std::any_of(word.letters().begin(), word.letters().end(),
        [](const engine::RefPtr<BubbleLetter>& letter) { return letter->state() != BubbleLetter::Popped; });
}

// Adds each word now showing, with where it stands, the first time it shows.
void noteShownWords(const StageMgr& stage, std::vector<std::string>& seen)
{
    // The position is part of the entry, so a word that came back elsewhere would be listed twice,
    // while one shown again in the same place is not noticed. The cut to whole pixels gives
    // entries such as "SORRY 90,200".
    for (const auto& [name, word] : wordsOf(stage)) {
        if (!word || !isShown(*word))
            continue;
        const std::string entry = name + " " + std::to_string(static_cast<int>(word->getX())) + ","
            + std::to_string(static_cast<int>(word->getY()));
        if (std::find(seen.begin(), seen.end(), entry) == seen.end())
            seen.push_back(entry);
    }
}

// What the test does to a running stage. Both goal events release the blocker, but goalAfterDeath
// reports a death first, which costs the normal stage its "PERFECT!" and the Mermaid.
enum class Event { goal, goalAfterDeath, clockOut, playerDies, noLifeLeft };
enum class EndScreen { none, complete, gameOver, gameOverContinue };

// Checks the stage's state as well as the popup, so a screen that is up in the wrong state counts
// as none. Both game-over screens leave the stage paused and differ only in which popup is
// current: true picks the one with continues.
EndScreen endScreenOf(const StageMgr& stage)
{
    if (stage.state() == StageState::completeScreen && stage.currentPopup() == stage.completeScreen())
        return EndScreen::complete;
    if (stage.state() == StageState::paused && stage.currentPopup() == stage.gameOverScreen(true))
        return EndScreen::gameOverContinue;
    if (stage.state() == StageState::paused && stage.currentPopup() == stage.gameOverScreen(false))
        return EndScreen::gameOver;
    return EndScreen::none;
}

// What the player fish does as it dies: on the bonus stages the clock runs
// out, elsewhere the death counts and "SORRY" shows (a survival stage
// starts its clock over).
void playerDies(StageMgr& stage)
{
    // The bonus types return early: there a death is not reported and no "SORRY" shows, the stage
    // simply ends as if its time had run out.
    const StageType type = stage.stageType();
    if (type == StageType::bonus || type == StageType::timedBonus) {
        stage.timeUp();
        return;
    }
    stage.onPlayerKilled("Shark");
    stage.showSorry();
    if (type == StageType::survival)
        stage.resetClock();
}

// Each case builds a new stage, sets its clock, applies one event and runs 30 frames of 0.3 s.
// Those 9 s cover the Mermaid's shortened crossing and the 4 s of the result timer, about 14
// frames, with time to spare in which a second screen or sound would show up.
TEST(StageResults, HowAStageEndsByTypeModeAndEvent)
{
    struct Case {
        const char* name;
        StageType type;
        GameMode mode;
        Event event;
        // Set after build(), in place of its 100 s. The value 0.05 runs out within the first
        // frame.
        float clock;
        // In order of first appearance, each with its position, as noteShownWords writes them.
        std::vector<std::string> words;
        std::vector<std::string> sounds;
        EndScreen screen;
        // Whether she is in play after the first frame. Only a normal stage cleared without a
        // death expects it.
        bool mermaid;
        // The value of timeBonusEarned() at the end, expected only where a timed bonus stage
        // reaches its goal before the clock runs out.
        bool timeBonus;
    };
    const std::vector<std::string> stageClear = { "STAGE 90,200", "CLEAR! 60,310" };
    // The three sounds mark three moments: the result begins, the letters pop, and the complete
    // screen comes.
    const std::vector<std::string> clearSounds = { "stageClear", "playerSpawn", "outro" };
    // The same course as clearSounds up to the end, where the game-over screen and its sound
    // replace the closing one.
    const std::vector<std::string> clearThenOver = { "stageClear", "playerSpawn", "gameOver" };
    const StageType normal = StageType::normal, timeAttack = StageType::timeAttack;
    const StageType timedBonus = StageType::timedBonus, bonus = StageType::bonus;
    const StageType survival = StageType::survival;
    const GameMode plain = GameMode::normal, timed = GameMode::timed;
    // Three rules run through the table. A cleared or timed-out stage ends in game over only in
    // time attack with the clock at 0, and not on a timed bonus stage. A time attack stage out of
    // time fails with "SORRY" instead. Normal and bonus stages ignore the clock in normal mode and
    // play on.
    const Case cases[] = {
        { "normal cleared without a death", normal, plain, Event::goal, 100.0f, { "PERFECT! 5,200" },
            { "mermaid", "stageClear", "playerSpawn", "outro" }, EndScreen::complete, true, false },
        { "normal cleared after a death", normal, plain, Event::goalAfterDeath, 100.0f, stageClear,
            clearSounds, EndScreen::complete, false, false },
        { "time attack cleared", timeAttack, timed, Event::goal, 100.0f, stageClear, clearSounds,
            EndScreen::complete, false, false },
        { "time attack out of time", timeAttack, timed, Event::clockOut, 0.05f, { "SORRY 90,200" },
            { "playerSpawn", "gameOver" }, EndScreen::gameOver, false, false },
        { "timed bonus cleared", timedBonus, plain, Event::goal, 100.0f, stageClear, clearSounds,
            EndScreen::complete, false, true },
        { "timed bonus cleared in time attack", timedBonus, timed, Event::goal, 100.0f, stageClear,
            clearSounds, EndScreen::complete, false, true },
        { "timed bonus out of time", timedBonus, plain, Event::clockOut, 0.05f, { "TIME UP! 5,200" },
            clearSounds, EndScreen::complete, false, false },
        { "timed bonus out of time in time attack", timedBonus, timed, Event::clockOut, 0.05f,
            { "TIME UP! 5,200" }, clearSounds, EndScreen::complete, false, false },
        { "bonus cleared", bonus, plain, Event::goal, 100.0f, stageClear, clearSounds, EndScreen::complete,
            false, false },
        { "bonus cleared in time attack at clock 0", bonus, timed, Event::goal, 0.0f, stageClear,
            clearThenOver, EndScreen::gameOver, false, false },
        { "survival cleared", survival, plain, Event::goal, 100.0f, stageClear, clearSounds,
            EndScreen::complete, false, false },
        { "survival cleared in time attack", survival, timed, Event::goal, 100.0f, stageClear, clearSounds,
            EndScreen::complete, false, false },
        { "survival out of time", survival, plain, Event::clockOut, 0.05f, { "TIME UP! 5,200" }, clearSounds,
            EndScreen::complete, false, false },
        { "survival out of time in time attack", survival, timed, Event::clockOut, 0.05f,
            { "TIME UP! 5,200" }, clearThenOver, EndScreen::gameOver, false, false },
        { "normal out of time plays on", normal, plain, Event::clockOut, 0.05f, {}, {}, EndScreen::none,
            false, false },
        { "bonus out of time plays on", bonus, plain, Event::clockOut, 0.05f, {}, {}, EndScreen::none, false,
            false },
        { "bonus, the player dies", bonus, plain, Event::playerDies, 100.0f, { "TIME UP! 5,200" },
            clearSounds, EndScreen::complete, false, false },
        { "bonus in time attack, the player dies at clock 0", bonus, timed, Event::playerDies, 0.0f,
            { "TIME UP! 5,200" }, clearThenOver, EndScreen::gameOver, false, false },
        { "bonus in time attack, the player dies in time", bonus, timed, Event::playerDies, 100.0f,
            { "TIME UP! 5,200" }, clearSounds, EndScreen::complete, false, false },
        { "timed bonus in time attack, the player dies at clock 0", timedBonus, timed, Event::playerDies,
            0.0f, { "TIME UP! 5,200" }, clearSounds, EndScreen::complete, false, false },
        { "normal, the player dies", normal, plain, Event::playerDies, 100.0f, { "SORRY 90,200" }, {},
            EndScreen::none, false, false },
        { "survival in time attack, the player dies", survival, timed, Event::playerDies, 100.0f,
            { "SORRY 90,200" }, {}, EndScreen::none, false, false },
        { "no life left", normal, plain, Event::noLifeLeft, 100.0f, {}, { "gameOver" },
            EndScreen::gameOverContinue, false, false },
        { "no life left in time attack", timeAttack, timed, Event::noLifeLeft, 100.0f, {}, { "gameOver" },
            EndScreen::gameOver, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage per case, because deaths, sounds and recorded popup calls would otherwise
        // carry over.
        ResultStage s;
        s.build(c.type, c.mode);
        s.stage->setClock(c.clock);
        switch (c.event) {
        case Event::goalAfterDeath:
            // The death has to be reported before the goal is released, since the stage picks
            // between "PERFECT!" and "STAGE CLEAR!" from what has happened by then. The case then
            // goes on as a plain goal.
            s.stage->onPlayerKilled("Shark");
            [[fallthrough]];
        case Event::goal:
            // An uncounted type no longer holds the goal back, so the stage finds the goal in its
            // own update. This tests the detection too, not just onGoalReached().
            s.blocker->setMode(FishTypeMode::uncounted);
            break;
        case Event::clockOut:
            // Nothing to do: the clock of 0.05 s is shorter than the first 0.3 s frame, and the
            // stage has to notice by itself.
            break;
        case Event::playerDies:
            playerDies(*s.stage);
            break;
        case Event::noLifeLeft:
            s.stage->showGameOver();
            break;
        }
        std::vector<std::string> words;
        bool mermaidCrossed = false;
        UpdateContext frame = frameOf(0.3f);
        for (int i = 0; i < 30; ++i) {
            s.stage->update(frame);
            noteShownWords(*s.stage, words);
            FishBase* mermaid = s.mermaid();
            ASSERT_NE(mermaid, nullptr);
            // Looked at only in the first frame, because two frames later the test takes her out
            // by hand. Without that the results would keep waiting for her.
            if (i == 0)
                mermaidCrossed = mermaid->isInPlay();
            // She swims out after a while.
            if (i == 2 && mermaid->isInPlay())
                mermaid->TakeOutOfPlay();
        }
        EXPECT_EQ(mermaidCrossed, c.mermaid);
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(s.sounds(), c.sounds);
        EXPECT_EQ(s.stage->ambientFadeMode(),
            c.words.empty() && !c.mermaid ? AmbientFade::none : AmbientFade::ducked);
        EXPECT_EQ(endScreenOf(*s.stage), c.screen);
        // The loop runs on long after the end screen comes, so a count of exactly 1 also shows
        // that the stage does not put the popup up again in each later frame.
        EXPECT_EQ(std::count(s.flow.calls.begin(), s.flow.calls.end(), "showPopup"),
            c.screen == EndScreen::none ? 0 : 1);
        // This includes the deaths in play: "SORRY" was shown, but the stage itself goes on.
        if (c.screen == EndScreen::none) {
            EXPECT_EQ(s.stage->state(), StageState::playing);
        }
        if (c.screen == EndScreen::gameOverContinue) {
            auto* count
                = dynamic_cast<TextLabel*>(s.stage->gameOverScreen(true)->findChild("continueCountText"));
            ASSERT_NE(count, nullptr);
            // The layout file says 0, so the number must have been written when the screen was
            // shown.
            EXPECT_EQ(count->getText(), "Continues Left: 2");
        }
        EXPECT_EQ(s.stage->timeBonusEarned(), c.timeBonus);
    }
}

// A head left of the middle starts her at x -300 swimming right; a head at or past the middle
// starts her at the stage's width swimming left. Her y is the head's minus 100, held between 0 and
// the height minus 300. A head at 250 gives 150, one at 60 gives -40 and so 0, one at 400 gives
// 300 and so 180.
TEST(StageResults, TheMermaidStartsOnTheFarSideOfTheHeadWithinTheStage)
{
    struct Case {
        int width, height;
        Vec2 head;
        float x, y, vx;
    };
    const Case cases[] = {
        { 640, 480, { 100.0f, 250.0f }, -300.0f, 150.0f, 100.0f },
        { 640, 480, { 320.0f, 250.0f }, 640.0f, 150.0f, -100.0f },
        { 640, 480, { 319.5f, 250.0f }, -300.0f, 150.0f, 100.0f },
        // The half is an integer one: 640 on a stage 1281 wide.
        { 1281, 480, { 640.5f, 250.0f }, 1281.0f, 150.0f, -100.0f },
        { 1281, 480, { 639.5f, 250.0f }, -300.0f, 150.0f, 100.0f },
        // Raised to the top, lowered to 300 above the bottom.
        { 640, 480, { 100.0f, 60.0f }, -300.0f, 0.0f, 100.0f },
        { 640, 480, { 100.0f, 400.0f }, -300.0f, 180.0f, 100.0f },
        { 640, 480, { 100.0f, 280.0f }, -300.0f, 180.0f, 100.0f },
        { 1280, 960, { 900.0f, 900.0f }, 1280.0f, 660.0f, -100.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", head "
            + std::to_string(c.head.x) + "," + std::to_string(c.head.y));
        ResultStage s;
        // Set before build(), so the stage is initialised with its final size.
        s.stage->setStageSize(c.width, c.height);
        s.build(StageType::normal);
        s.player->head = c.head;
        // Called directly and followed by no update, so the position read below is the starting
        // one, before she has moved.
        s.stage->onGoalReached();
        EXPECT_EQ(s.stage->state(), StageState::goalReached);
        FishBase* mermaid = s.mermaid();
        ASSERT_NE(mermaid, nullptr);
        EXPECT_TRUE(mermaid->isInPlay());
        EXPECT_FLOAT_EQ(mermaid->getX(), c.x);
        EXPECT_FLOAT_EQ(mermaid->getY(), c.y);
        EXPECT_FLOAT_EQ(mermaid->getVelocity().x, c.vx);
        EXPECT_FLOAT_EQ(mermaid->getVelocity().y, 0.0f);
        EXPECT_EQ(s.game.soundNames(), (std::vector<std::string> { "mermaid" }));
        EXPECT_EQ(s.stage->ambientFadeMode(), AmbientFade::ducked);
    }
}

TEST(StageResults, TheResultTimerWaitsUntilTheMermaidHasLeft)
{
    ResultStage s;
    s.build(StageType::normal);
    s.stage->onGoalReached();
    UpdateContext frame = frameOf(0.5f);
    // Ten frames of 0.5 s are 5 s, longer than the whole result timer. That it still reads 4
    // afterwards shows it is held, not merely slow.
    for (int i = 0; i < 10; ++i) {
        s.stage->update(frame);
        EXPECT_EQ(s.stage->state(), StageState::goalReached);
        EXPECT_FALSE(s.stage->resultShown());
        EXPECT_FLOAT_EQ(s.stage->resultTimer(), 4.0f);
    }
    EXPECT_FALSE(isShown(*s.stage->perfectWord()));
    s.mermaid()->TakeOutOfPlay();
    // A single update notices that she is gone, shows the words and already takes its 0.5 s off
    // the timer.
    s.stage->update(frame);
    EXPECT_EQ(s.stage->state(), StageState::results);
    EXPECT_TRUE(s.stage->resultShown());
    EXPECT_TRUE(isShown(*s.stage->perfectWord()));
    EXPECT_TRUE(s.stage->clearBubbles()->isRunning());
    // Counted from the frame the words appear.
    EXPECT_FLOAT_EQ(s.stage->resultTimer(), 3.5f);
    // The Mermaid is gone from the fish list too.
    EXPECT_EQ(s.stage->fishList(), (std::vector<FishBase*> { s.player.get() }));
}

// Before the results, a second goal plays the Mermaid's sound again and puts the timer at its full
// 4 s. Once the results run, it has to leave the state, the timer and the sounds alone, or a late
// call could hold up the end of the stage.
TEST(StageResults, TheGoalAgainRestartsTheCrossingButNotTheResults)
{
    ResultStage s;
    s.build(StageType::normal);
    s.stage->onGoalReached();
    UpdateContext frame = frameOf(0.5f);
    s.stage->update(frame);
    // In goalReached: the crossing again (her one fish is out already).
    s.stage->onGoalReached();
    EXPECT_EQ(s.stage->state(), StageState::goalReached);
    EXPECT_EQ(s.stage->result(), StageResult::cleared);
    EXPECT_FLOAT_EQ(s.stage->resultTimer(), 4.0f);
    EXPECT_EQ(s.game.soundNames(), (std::vector<std::string> { "mermaid", "mermaid" }));
    s.mermaid()->TakeOutOfPlay();
    // The first update enters the results and counts the timer to 3.5, the second takes it to 3,
    // the value that must survive the next goal call.
    s.stage->update(frame);
    s.stage->update(frame);
    ASSERT_EQ(s.stage->state(), StageState::results);
    // In results: nothing changes.
    s.game.sounds.clear();
    s.stage->onGoalReached();
    EXPECT_EQ(s.stage->state(), StageState::results);
    EXPECT_TRUE(s.stage->resultShown());
    EXPECT_FLOAT_EQ(s.stage->resultTimer(), 3.0f);
    EXPECT_TRUE(s.game.soundNames().empty());
}

// The clock is judged when the result timer ends. At 0 or below, time attack gives game over on
// survival and bonus stages; a timed bonus stage and normal mode go on to the complete screen.
TEST(StageResults, TheResultTimerEndsInGameOverOnlyInTimeAttackWithTheClockAtZero)
{
    struct Case {
        StageType type;
        GameMode mode;
        // The 0.01 case expects the complete screen after 4.5 s of frames, so the clock must stand
        // still during the results. If it ran on, it would pass 0 in the first frame.
        float clock;
        EndScreen screen;
    };
    const Case cases[] = {
        { StageType::survival, GameMode::timed, 0.0f, EndScreen::gameOver },
        { StageType::survival, GameMode::timed, 0.01f, EndScreen::complete },
        { StageType::bonus, GameMode::timed, -1.0f, EndScreen::gameOver },
        { StageType::timedBonus, GameMode::timed, 0.0f, EndScreen::complete },
        { StageType::survival, GameMode::normal, 0.0f, EndScreen::complete },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.mode == GameMode::timed ? " timed " : " ")
            + std::to_string(c.clock));
        ResultStage s;
        s.build(c.type, c.mode);
        // The result is started first, while the clock still reads 100, and only then is the clock
        // set, so that the case's value is in place when the timer ends.
        s.stage->timeUp();
        s.stage->setClock(c.clock);
        UpdateContext frame = frameOf(0.5f);
        // Eight frames bring the timer from 4 to exactly 0, which does not end it yet; the ninth
        // takes it to -0.5 and the screen comes.
        for (int i = 0; i < 8; ++i)
            s.stage->update(frame);
        // 4 s are up only below 0.
        EXPECT_EQ(endScreenOf(*s.stage), EndScreen::none);
        s.stage->update(frame);
        EXPECT_EQ(endScreenOf(*s.stage), c.screen);
    }
}

// At 0.3 s a frame, eight frames make 2.4 s and nine make 2.7, so the letters pop in the ninth. At
// 0.7 s, three make 2.1 and four 2.8. At 0.5 s the fifth frame lands on 2.5 exactly, which is the
// case without a pop.
TEST(StageResults, TheWordsPopOnceTwoAndAHalfSecondsAfterTheyShow)
{
    struct Case {
        float dt;
        int popFrame; // 0: never
    };
    // The timer counts only while above 0: landing on 0 exactly, it stops
    // there and the letters stay.
    const Case cases[] = { { 0.3f, 9 }, { 0.7f, 4 }, { 0.5f, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        ResultStage s;
        s.build(StageType::timeAttack, GameMode::timed);
        s.stage->failStage();
        EXPECT_EQ(s.stage->state(), StageState::results);
        EXPECT_EQ(s.stage->result(), StageResult::failed);
        UpdateContext frame = frameOf(c.dt);
        int popped = 0;
        // Short of the result timer's end.
        for (int i = 1; i * c.dt < 4.0f; ++i) {
            s.stage->update(frame);
            // Keeps the first frame in which the word is gone. Frames count from 1, which leaves 0
            // free to mean that it never popped.
            if (!popped && !isShown(*s.stage->sorryWord()))
                popped = i;
        }
        EXPECT_EQ(popped, c.popFrame);
        // The pop has a sound of its own. Comparing the whole list shows that it plays once, and
        // not at all when the letters stay.
        EXPECT_EQ(s.game.soundNames(),
            c.popFrame ? std::vector<std::string> { "playerSpawn" } : std::vector<std::string> {});
    }
}

// "SORRY" during play is only a display: the stage stays in playing, and hideSorry() clears the
// word at once, without an update and without the sound of popping letters. The ambient sound is
// ducked while the word is up and raised when it goes.
TEST(StageResults, SorryShowsUntilThePlayerRespawns)
{
    ResultStage s;
    s.build(StageType::normal);
    s.stage->showSorry();
    EXPECT_EQ(s.stage->ambientFadeMode(), AmbientFade::ducked);
    EXPECT_TRUE(s.stage->clearBubbles()->isRunning());
    EXPECT_FLOAT_EQ(s.stage->sorryWord()->getX(), 90.0f);
    EXPECT_FLOAT_EQ(s.stage->sorryWord()->getY(), 200.0f);
    UpdateContext frame = frameOf(1.0f);
    s.stage->update(frame); // every letter in
    ASSERT_TRUE(isShown(*s.stage->sorryWord()));
    s.stage->hideSorry();
    EXPECT_FALSE(isShown(*s.stage->sorryWord()));
    EXPECT_EQ(s.stage->ambientFadeMode(), AmbientFade::raised);
    EXPECT_EQ(s.stage->state(), StageState::playing);
    EXPECT_TRUE(s.game.soundNames().empty());
}

TEST(StageResults, TheCompleteScreenTakesTheChompsFromThePlayGroup)
{
    ResultStage s;
    s.build(StageType::normal);
    // Taken before the screens change, so the test can follow this same object from one parent to
    // the other.
    SplatFactory* chomps = s.stage->eatSplats();
    ASSERT_EQ(chomps->getParent(), s.stage->playGroup());
    // Puts a popup up first, so that showCompleteScreen() has one to replace. The calls recorded
    // so far are then cleared to leave just the replacement.
    s.stage->showGameOver();
    ASSERT_EQ(s.stage->currentPopup(), s.stage->gameOverScreen(true));
    s.flow.calls.clear();
    s.stage->showCompleteScreen();
    EXPECT_EQ(s.stage->state(), StageState::completeScreen);
    // The game-over screen goes first, then the complete screen comes.
    EXPECT_EQ(s.flow.calls, (std::vector<std::string> { "hidePopup", "showPopup" }));
    EXPECT_EQ(s.stage->currentPopup(), s.stage->completeScreen());
    const Group* play = s.stage->playGroup();
    // The parent pointer alone would not show that the old group has let go. The group's child
    // list is searched as well, because a factory left in both would be updated and drawn twice.
    bool inPlay = false;
    for (std::size_t i = 0; i < play->childCount(); ++i)
        inPlay = inPlay || play->childAt(i) == chomps;
    EXPECT_FALSE(inPlay);
    EXPECT_EQ(chomps->getParent(), s.stage->completeScreen());
    // The stage still spawns its chomps into the same splats.
    EXPECT_EQ(s.stage->eatSplats(), chomps);
    s.stage->spawnChompSplat(0, 10.0f, 20.0f);
    EXPECT_EQ(spawnedIn(chomps).size(), 1u);
}

// The points are cut to a whole number for both text and score, but the template is chosen by the
// sign before the cut. So 12.7 reads "+12" and counts 12, while -0.5 takes the negative template,
// reads "0" and counts nothing.
TEST(StageResults, ScoreSplatsShowThePointsAndCountThemWhenTheyEnd)
{
    struct Case {
        float points;
        const char* name;
        const char* text;
        int score;
    };
    const Case cases[] = {
        { 12.7f, "playerEat", "+12", 12 },
        { 0.0f, "playerEat", "+0", 0 },
        { -5.0f, "playerEatNegative", "-5", -5 },
        // Below 0 but truncated to 0.
        { -0.5f, "playerEatNegative", "0", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        ResultStage s;
        s.stage->setStageSize(1280, 960);
        s.build(StageType::normal);
        ASSERT_FLOAT_EQ(s.stage->hudHeight(), 40.0f);
        // With the camera at 100, 50 and the head at 300, 200, the splat belongs at x 300 - 100 =
        // 200 and y 200 - 50 + 40 = 190, the 40 being the height of the bar.
        s.stage->setCamera(100.0f, 50.0f);
        s.player->head = Vec2(300.0f, 200.0f);
        // Starting from 1000 makes a deduction as visible as a gain.
        s.game.score = 1000;
        s.stage->showScoreSplat(c.points);
        const std::vector<Spawned> splats = spawnedIn(s.stage->scoreSplats());
        ASSERT_EQ(splats.size(), 1u);
        EXPECT_EQ(splats[0].name, c.name);
        EXPECT_EQ(splats[0].text, c.text);
        // At the head on the screen, below the 40-pixel bar.
        EXPECT_FLOAT_EQ(splats[0].x, 200.0f);
        EXPECT_FLOAT_EQ(splats[0].y, 190.0f);
        // The splat lives 1.1 s and leaves at the update after.
        UpdateContext frame = frameOf(1.0f);
        // The first update leaves 0.1 s of life and the second takes it below 0, but the splat is
        // still there and the score unchanged. Only the third removes it and counts the points.
        for (int i = 0; i < 2; ++i) {
            s.stage->scoreSplats()->update(frame);
            EXPECT_EQ(s.game.score, 1000);
        }
        s.stage->scoreSplats()->update(frame);
        EXPECT_EQ(s.game.score, 1000 + c.score);
    }
}

TEST(StageResults, WithoutTheScoreSplatNoPointsCount)
{
    ResultStage s;
    // Overwrites the file before build() reads it, leaving out both templates that carry points.
    s.dir.write("splats.xml", "<splats><splat name=\"bonusSplat\"/></splats>");
    s.build(StageType::normal);
    s.stage->showScoreSplat(50.0f);
    EXPECT_TRUE(spawnedIn(s.stage->scoreSplats()).empty());
    // Long enough for a splat to have ended, had there been one. The points travel with the splat
    // and are lost without it.
    UpdateContext frame = frameOf(5.0f);
    s.stage->scoreSplats()->update(frame);
    EXPECT_EQ(s.game.score, 0);
}

// The whole 5.9 s go onto the clock, 10 + 5.9 = 15.9, while the text shows the seconds cut to 5.
// Both splats stand at the head's x and at its y plus the bar, 200 + 40 = 240.
TEST(StageResults, BonusTextsAndTheTimeBonusShowAtThePlayer)
{
    ResultStage s;
    s.build(StageType::normal);
    s.player->head = Vec2(300.0f, 200.0f);
    s.stage->setClock(10.0f);
    // A stage without a clock of its own takes the seconds all the same.
    s.stage->addTimeBonus(5.9f);
    EXPECT_FLOAT_EQ(s.stage->clock(), 15.9f);
    s.stage->showBonusSplat("Extra Life!");
    const std::vector<Spawned> splats = spawnedIn(s.stage->scoreSplats());
    ASSERT_EQ(splats.size(), 2u);
    EXPECT_EQ(splats[0].name, "bonusSplat");
    EXPECT_EQ(splats[0].text, "+5 sec");
    EXPECT_EQ(splats[1].text, "Extra Life!");
    for (const Spawned& splat : splats) {
        EXPECT_FLOAT_EQ(splat.x, 300.0f);
        EXPECT_FLOAT_EQ(splat.y, 240.0f);
    }
}

// Level-up splats stand half the collision box's width from the head: to its left when the head's
// x is above 0, to its right when it is 0 or less. The Zorvin splats come out at x 320 in every
// case, whatever the head's x.
TEST(StageResults, ZorvinAndLevelUpSplats)
{
    struct Case {
        float headX;
        bool inward; // half the collision box's width back from the head
    };
    // Which way the splats stand off the head goes by the head's side of 0.
    const Case cases[] = { { 300.0f, true }, { 0.0f, false }, { -10.0f, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headX);
        ResultStage s;
        s.build(StageType::normal);
        s.player->head = Vec2(c.headX, 200.0f);
        CollisionRect box;
        box.set(100.0f, 100.0f, 160.0f, 120.0f);
        s.player->setCollisionRect(box);
        // The width is read back from the player instead of worked out from the box set above, so
        // the expectation follows whatever the player makes of it.
        const float width = s.player->getCollisionRect().getRect().width();
        ASSERT_GT(width, 0.0f);
        s.stage->showLevelUp();
        s.stage->showZorvinSplat();
        s.stage->showDoubleZorvinSplat();
        const std::vector<Spawned> splats = spawnedIn(s.stage->scoreSplats());
        // Three calls give four splats, because showLevelUp() spawns the burst and then the text.
        ASSERT_EQ(splats.size(), 4u);
        EXPECT_EQ(splats[0].name, "levelUpBurst");
        EXPECT_EQ(splats[1].name, "levelUp");
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(splats[i].x, c.inward ? c.headX - width / 2.0f : c.headX + width / 2.0f);
            EXPECT_FLOAT_EQ(splats[i].y, 240.0f);
        }
        EXPECT_EQ(splats[2].name, "zorvinSplat");
        EXPECT_EQ(splats[3].name, "doubleZorvinSplat");
        for (int i = 2; i < 4; ++i) {
            EXPECT_FLOAT_EQ(splats[i].x, 320.0f);
            EXPECT_FLOAT_EQ(splats[i].y, 240.0f);
        }
    }
}

// Sizes of 0 and below take the mini chomps, 1 the small and 2 and above the large ones. The
// factory would have a fourth small variant to give, so an exact list of three names shows that
// the choice stops at 3.
TEST(StageResults, ChompSplatsBySizeClassWithVariantsOneToThree)
{
    struct Case {
        int sizeClass;
        const char* stem;
    };
    // Class 3 and above, which big players' eats give, show large chomps.
    const Case cases[] = { { -1, "chompSplatMini" }, { 0, "chompSplatMini" }, { 1, "chompSplatSmall" },
        { 2, "chompSplatLarge" }, { 3, "chompSplatLarge" }, { 7, "chompSplatLarge" } };
    // A fixed seed makes every run draw the same variants. It is set once for all the cases, so
    // they share one sequence and reordering them changes what each one draws.
    host::srand(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeClass);
        ResultStage s;
        s.build(StageType::normal);
        // With three equally likely variants, 40 draws miss a given one with a chance of (2/3) to
        // the 40th, about one in ten million.
        for (int i = 0; i < 40; ++i)
            s.stage->spawnChompSplat(c.sizeClass, 500.0f, 300.0f);
        std::vector<std::string> names;
        for (const Spawned& splat : spawnedIn(s.stage->eatSplats())) {
            // At the stage point: the splats lie in the play group.
            EXPECT_FLOAT_EQ(splat.x, 500.0f);
            EXPECT_FLOAT_EQ(splat.y, 300.0f);
            if (std::find(names.begin(), names.end(), splat.name) == names.end())
                names.push_back(splat.name);
        }
        // The variants first appear in random order, so the names are sorted before the
        // comparison.
        std::sort(names.begin(), names.end());
        const std::string stem = c.stem;
        EXPECT_EQ(names, (std::vector<std::string> { stem + "1", stem + "2", stem + "3" }));
    }
}

TEST(StageResults, AFullyGrownPlayerEndsTheStageOnceTheLastFishHasLeft)
{
    ResultStage s;
    // A bonus stage goes straight from the goal to its results, with no Mermaid crossing in
    // between to wait for.
    s.build(StageType::bonus);
    // This reference is bound to the holder from build() and stays with it. After the next line,
    // index 0 names the newly added type instead, which the size check confirms.
    FishType& type = *s.stage->fishTypes()[0];
    s.stage->addFishType(s.fishType(1.0f, 2, FishTypeMode::normal));
    FishType& shoal = *s.stage->fishTypes()[0];
    ASSERT_FLOAT_EQ(shoal.size(), 1.0f);
    std::vector<CountedFish*> fish;
    for (int i = 0; i < 2; ++i)
        fish.push_back(
            dynamic_cast<CountedFish*>(shoal.spawnAt(*s.stage, false, 100.0f, 100.0f, 0.0f, 0.0f)));
    ASSERT_NE(fish[1], nullptr);
    // Stops every type and tells each fish in play to leave. The holder is stopped as well and has
    // no fish, so it no longer blocks the goal and need not be set to uncounted here.
    s.stage->onPlayerFullyGrown();
    EXPECT_EQ(type.mode(), FishTypeMode::stopped);
    EXPECT_EQ(shoal.mode(), FishTypeMode::stopped);
    EXPECT_EQ(fish[0]->leaves, 1);
    EXPECT_EQ(fish[1]->leaves, 1);
    EXPECT_EQ(s.game.soundNames(), (std::vector<std::string> { "starPickup" }));
    UpdateContext frame = frameOf(0.1f);
    s.stage->update(frame);
    fish[0]->TakeOutOfPlay();
    s.stage->update(frame);
    // One fish is still out, so the stopped types alone must not end the stage.
    EXPECT_EQ(s.stage->state(), StageState::playing);
    fish[1]->TakeOutOfPlay();
    s.stage->update(frame);
    EXPECT_EQ(s.stage->state(), StageState::results);
    EXPECT_EQ(s.stage->result(), StageResult::cleared);
}

// The total of 6 is every fish of the two onlyUneaten types, 2 + 4, and 4 of them count as eaten:
// 1 + 0 + 3. All eaten fish but the 5 hazards make 2 + 1 + 1 + 3, plus the Mermaid's 1, which is
// 8. Those of kind bonus are 1 + 1 + 1 = 3.
TEST(StageResults, TalliesOfTheEatenFish)
{
    ResultStage s;
    s.build(StageType::normal);
    struct Eaten {
        int count;
        FishKind kind;
    };
    struct TypeCase {
        float size;
        FishTypeMode mode;
        std::vector<Eaten> fish;
    };
    // Kind and mode are mixed on purpose: the third type is onlyUneaten but holds food, so the
    // totals by mode and those by kind come out different. Food of size 1 is 2, as the bonus fish
    // of that size are left out, and of size 2 it is 3.
    const TypeCase types[] = {
        { 1.0f, FishTypeMode::normal,
            { { 2, FishKind::food }, { 0, FishKind::food }, { 1, FishKind::bonus } } },
        { 1.0f, FishTypeMode::onlyUneaten, { { 1, FishKind::bonus }, { 0, FishKind::bonus } } },
        { 2.0f, FishTypeMode::onlyUneaten,
            { { 3, FishKind::food }, { 0, FishKind::food }, { 0, FishKind::food }, { 0, FishKind::food } } },
        { 2.0f, FishTypeMode::normal, { { 5, FishKind::hazard } } },
    };
    for (const TypeCase& t : types) {
        // The pool gets exactly as many fish as the case lists, so that each can be given its own
        // count and kind by index.
        std::unique_ptr<FishType> type = s.fishType(t.size, static_cast<int>(t.fish.size()), t.mode);
        for (std::size_t i = 0; i < t.fish.size(); ++i)
            dynamic_cast<CountedFish&>(*type->pool()[i]).setEaten(t.fish[i].count, t.fish[i].kind);
        s.stage->addFishType(std::move(type));
    }
    dynamic_cast<CountedFish&>(*s.mermaid()).setEaten(1, FishKind::bonus);
    // Her template is separate from the list of fish types, so it is counted by a call of its own.
    // Both recounts come after the fish have been given their numbers.
    s.stage->mermaidType()->countFish();
    s.stage->recountFishTypes();
    // Full growth stops every template; the bonus fish stay the bonus fish.
    for (const bool fullyGrown : { false, true }) {
        SCOPED_TRACE(fullyGrown ? "after full growth" : "in play");
        if (fullyGrown)
            s.stage->onPlayerFullyGrown();
        EXPECT_EQ(s.stage->bonusFishTotal(), 6);
        EXPECT_EQ(s.stage->bonusFishEaten(), 4);
        // Food and bonus fish, not the hazards, and the Mermaid's bonus.
        EXPECT_EQ(s.stage->eatenTotal(), 8);
        EXPECT_EQ(s.stage->bonusEatenTotal(), 3);
        EXPECT_EQ(s.stage->foodEatenOfSize(1.0f), 2);
        EXPECT_EQ(s.stage->foodEatenOfSize(2.0f), 3);
        EXPECT_EQ(s.stage->foodEatenOfSize(1.5f), 0);
    }
}

// In the first case the shown sizes 2, 1, 1, 3 and 4 are sorted to 1, 1, 2 and 3 for the four
// slots, and size 4 is left over. In the second only 0.2 and 2 are shown, and the last two slots
// stay empty.
TEST(StageResults, FishIconsGoSmallestFirstToTheHudAndTheCompleteScreen)
{
    struct Icon {
        float size;
        bool shown;
        const char* image;
    };
    struct Case {
        const char* name;
        std::vector<Icon> types;
        std::vector<std::string> slots; // "" for an empty slot
    };
    // These strings must be declared before the cases and live as long, since the table keeps bare
    // c_str() pointers into them. Each type has a picture of its own, which tells the types apart
    // in the slots.
    const std::string on = "resources\\ui\\checkbox_on.png", off = "resources\\ui\\checkbox_off.png";
    const std::string up = "resources\\ui\\button_up.png", down = "resources\\ui\\button_down.png";
    const std::string over = "resources\\ui\\button_over.png", shade = "resources\\ui\\overlay.png";
    const Case cases[] = {
        // A tie goes to the first in the list; a hidden type and a fifth
        // type get none.
        { "five shown, one hidden",
            { { 2.0f, true, on.c_str() }, { 1.0f, true, off.c_str() }, { 1.0f, true, up.c_str() },
                { 0.5f, false, down.c_str() }, { 3.0f, true, over.c_str() }, { 4.0f, true, shade.c_str() } },
            { off, up, on, over } },
        { "two shown",
            { { 2.0f, true, on.c_str() }, { 0.5f, false, down.c_str() }, { 0.2f, true, up.c_str() } },
            { up, on, "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultStage s;
        // Plain pointers in the order of the case, kept because the stage takes the types over.
        // They are needed at the end to ask each type whether it got a slot.
        std::vector<FishType*> types;
        for (const Icon& icon : c.types) {
            auto type = std::make_unique<FishType>();
            type->setScaleAndSize(1.0f, icon.size);
            type->setDisplayMenuImage(icon.shown);
            type->setMenuImage(icon.image);
            types.push_back(type.get());
            // Added before build(), so the types are already in the list when the stage is
            // initialised and the slots are filled.
            s.stage->addFishType(std::move(type));
        }
        s.build(StageType::normal);
        // The same icons in the HUD and on the complete screen.
        for (ScreenLayout* layout :
            { s.stage->hud()->layout(), static_cast<ScreenLayout*>(s.stage->completeScreen()) }) {
            for (std::size_t slot = 0; slot < 4; ++slot) {
                SCOPED_TRACE(layout->getName() + " slot " + std::to_string(slot));
                auto* group = dynamic_cast<Group*>(layout->findChild("menuImg" + std::to_string(slot)));
                ASSERT_NE(group, nullptr);
                // An empty name expects the group to exist but hold nothing, so the check ends
                // there.
                if (c.slots[slot].empty()) {
                    EXPECT_EQ(group->childCount(), 0u);
                    continue;
                }
                ASSERT_EQ(group->childCount(), 1u);
                auto* sprite = dynamic_cast<ImageSprite*>(group->childAt(0));
                ASSERT_NE(sprite, nullptr);
                EXPECT_EQ(sprite->image(), Engine::instance()->findImage(c.slots[slot]));
            }
        }
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            // A type's picture found among the expected slots means that the type must report an
            // icon. The hidden types and the fifth shown one must report none.
            const bool placed = std::find(c.slots.begin(), c.slots.end(), c.types[i].image) != c.slots.end();
            EXPECT_EQ(types[i]->iconAssigned(), placed) << c.types[i].image;
        }
    }
}

// The effect calls have to do nothing on a stage without splats and words. The timer runs without
// letters as well: ten frames of 0.5 s pass its 4 s, and the sound of popping letters is absent
// from the list.
TEST(StageResults, AMenuStageHasNoScoreSplatsNorResultWords)
{
    ResultStage s;
    s.build(StageType::menu);
    EXPECT_EQ(s.stage->scoreSplats(), nullptr);
    for (const auto& [name, word] : wordsOf(*s.stage))
        EXPECT_EQ(word, nullptr) << name;
    s.stage->showScoreSplat(10.0f);
    s.stage->showBonusSplat("Tail Bite!");
    s.stage->showLevelUp();
    s.stage->showZorvinSplat();
    s.stage->showSorry();
    s.stage->timeUp();
    UpdateContext frame = frameOf(0.5f);
    for (int i = 0; i < 10; ++i)
        s.stage->update(frame);
    // No letters to pop; the results end all the same.
    EXPECT_EQ(s.sounds(), (std::vector<std::string> { "stageClear", "outro" }));
    EXPECT_EQ(s.stage->state(), StageState::completeScreen);
}

TEST(StageResults, TeardownLetsTheEffectsGo)
{
    // Counted before the stage exists and again after the inner scope has destroyed it. An equal
    // count shows that no object was kept alive, such as by two that hold each other.
    const long before = engine::Object::liveCount();
    {
        ResultStage s;
        s.build(StageType::normal);
        // Puts words, bubbles and the moved chomps into use first, so teardown has to release
        // effects that are running and a factory that now hangs under the complete screen.
        s.stage->showStageClear();
        s.stage->showCompleteScreen();
        s.stage->teardown();
        EXPECT_EQ(s.stage->scoreSplats(), nullptr);
        EXPECT_EQ(s.stage->eatSplats(), nullptr);
        EXPECT_EQ(s.stage->clearBubbles(), nullptr);
        for (const auto& [name, word] : wordsOf(*s.stage))
            EXPECT_EQ(word, nullptr) << name;
        EXPECT_EQ(s.stage->childCount(), 4u); // backdrop, hud offset, mouse catcher, pause hint
    }
    EXPECT_EQ(engine::Object::liveCount(), before);
}

} // namespace
