/*
 * Plays the results of a stage as a phase machine: setup fills in the fun fact, banks the food and
 * picks a path, and update then works on one phase per call until finish sets idle. Bonus, timed
 * bonus and survival stages count up their statistics; other stages reveal the fish rows one by
 * one, then drain them into the food bank or show the time left. The tickers write the texts
 * through receivers such as onPercent, while update only watches for their end. Bank and session
 * are changed before the counting starts, so the counts are display only.
 */
#include "game/flow/stage/StageCompleteScreen.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/LoadFault.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/GameFiles.h"
#include "game/flow/FlowServices.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/GameSession.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/stage/FishIcon.h"
#include "game/flow/stage/StageMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int factWidth = 370;
// The fixed facts of the first stage, by mode.
constexpr int firstFactNormal = 49;
constexpr int firstFactTimed = 50;
constexpr int pointsPerSecond = 50;
constexpr int sixDigits = 1;

void tick() { playSound("mouseOver", 0.9f, 1.5f); }

// One step of the ticker; whether it has reached its target.
bool counted(CountUpTicker& ticker, const UpdateContext& context)
{
    ticker.update(context);
    return ticker.isFinished();
}

void sound(const char* name) { playSound(name, 1.0f, 1.0f); }

std::string digits(int n) { return std::to_string(n); }

} // namespace

StageCompleteScreen::StageCompleteScreen(StageMgr& stage)
    : StageStartScreen(stage)
{
}

// The tickers disconnect their receivers as they go; the splats lose the
// screen's reference.
StageCompleteScreen::~StageCompleteScreen() = default;

// Mended: complete screen children checked
// A damaged screen file may lack a child or give another kind under its
// name: find gives none then, and each use skips it.
bool StageCompleteScreen::load(const std::string& path)
{
    const bool loaded = StageStartScreen::load(path);
    m_path = path;
    for (std::size_t i = 0; i < m_rowTexts.size(); ++i)
        m_rowTexts[i] = find<TextLabel>("menuText" + std::to_string(i));
    // Mended: the fun fact's font loads with its screen
    // It loaded as the stage's results came, and one that did not load
    // ended the game there, the stage played lost.
    try {
        // showFunFact uses this font without a check, so load has to succeed before setup is
        // called.
        m_factFont = fetchFont(gamefiles::factFont);
    } catch (const engine::Exception& error) {
        throw engine::Exception(error.message() + " (" + path + ": missing fun fact font)");
    }
    return loaded;
}

void StageCompleteScreen::setMenuImage(
    int index, const std::string& imagePath, float size, HsvOffsetFilter* filter)
{
    if (index < 0 || index >= 4)
        return;
    engine::RefPtr<ImageSprite> sprite = makeFishIcon(imagePath, filter);
    if (Group* holder = find<Group>("menuImg" + std::to_string(index)))
        holder->addChild(sprite.get());
    // Kept even when the screen has no holder for the icon, because rowOf and rowCountOf go by the
    // size alone.
    m_rowSizes[static_cast<std::size_t>(index)] = size;
}

void StageCompleteScreen::setText(const std::string& name, const std::string& text) const
{
    if (TextLabel* label = find<TextLabel>(name))
        label->setText(text);
}

void StageCompleteScreen::setPadded(const std::string& name, int number) const
{
    // Without the lower limit a negative number would wrap in the cast, -1 becoming 4294967295.
    if (TextLabel* label = find<TextLabel>(name))
        label->setPaddedNumber(static_cast<unsigned>(std::max(number, 0)), sixDigits);
}

void StageCompleteScreen::setNumber(const std::string& name, int number) const
{
    if (TextLabel* label = find<TextLabel>(name))
        label->setNumber(number);
}

void StageCompleteScreen::setTime(const std::string& name, int seconds, bool forceHours) const
{
    if (TextLabel* label = find<TextLabel>(name))
        label->setTime(seconds, forceHours);
}

// Drops the fraction, so 12.9 s gives 12. The time counts read the clock afresh at each step, so
// their target and what they show agree only while the stage's clock stands still.
int StageCompleteScreen::clockSeconds() const { return static_cast<int>(m_stage.clock()); }

void StageCompleteScreen::setup(StageType type, GameMode mode, SplatFactory* splats)
{
    m_resultType = type;
    m_resultMode = mode;
    // A factory already held is not added a second time; a null one only takes the old one off the
    // screen.
    if (m_splats.get() != splats) {
        if (m_splats)
            removeChild(m_splats.get());
        m_splats = splats;
        if (splats)
            addChild(splats);
    }
    showFunFact();
    // Has to run before the branch below, which reads the m_newSaver it sets.
    bankFood();
    if (m_newSaver)
        showSaverUnlock();
    else
        startResults();
}

void StageCompleteScreen::showFunFact()
{
    const Font& font = *m_factFont;
    const FunFacts& facts = m_stage.flow().funFacts();
    const bool firstStage = m_stage.stageInfo().index <= 1;
    // Quirk: short fun-fact list
    // A list without the first stage's fact shows the list's own text for
    // a fact it lacks.
    const int first = m_resultMode == GameMode::normal ? firstFactNormal : firstFactTimed;
    setText("FunFactText",
        firstStage ? facts.wrapFact(font, first, factWidth) : facts.randomFact(font, factWidth));
}

void StageCompleteScreen::bankFood()
{
    FoodBank& bank = m_stage.flow().foodBank();
    // Both values are read before the food is added: this one to notice a new saver, m_bankShown
    // so the screen can count up from the old total. With 1200 banked and 80 eaten, the bank takes
    // the 80 at once while the text still starts at 1200.
    const int unlockedBefore = bank.saversUnlocked();
    m_bankShown = static_cast<int>(bank.points());
    // A time-attack game banks nothing and leaves the file alone.
    if (m_resultMode == GameMode::normal) {
        bank.add(static_cast<std::uint32_t>(std::max(m_stage.eatenTotal(), 0)));
        bank.save(gamefiles::foodBank);
    }
    m_newSaver = bank.saversUnlocked() > unlockedBefore;
    setPadded("bonusFoodBankText", m_bankShown);
    setPadded("upperFoodBankText", m_bankShown);
}

void StageCompleteScreen::showSaverUnlocked(const ScreenLayout& popup, int saver)
{
    if (TextLabel* title = popup.find<TextLabel>("ssTitle"))
        title->setText("New Screen Saver: " + FoodBank::saverName(saver));
    // Saver 5 counts as the last one and swaps both texts for their "all" versions.
    const bool all = saver >= 5;
    popup.showChild("congrat", !all);
    popup.showChild("helpText", !all);
    popup.showChild("congratAll", all);
    popup.showChild("helpTextAll", all);
}

std::vector<ScreenWaiting<ScreenLayout>> StageCompleteScreen::saverUnlockWaiting()
{
    // Mended: saver popup checked as it waits
    return { [](const ScreenLayout& popup) { showSaverUnlocked(popup, 1); },
        [](const ScreenLayout& popup) { showSaverUnlocked(popup, 5); } };
}

constinit const WaitedScreen<ScreenLayout> StageCompleteScreen::saverUnlockPopup {
    gamefiles::saverUnlockScreen, screenactions::saverUnlock, plainScreen, saverUnlockWaiting
};

std::vector<ScreenWaiting<StageCompleteScreen>> StageCompleteScreen::resultsWaiting(StageType type)
{
    std::vector<ScreenWaiting<StageCompleteScreen>> waiting;
    for (const GameMode mode : gameModes)
        waiting.push_back([played = StageMgr::playedType(type, mode), mode](StageCompleteScreen& complete) {
            // No splat factory is given here; revealRow skips its splat then.
            complete.setup(played, mode, nullptr);
            UpdateContext frame;
            frame.dt = 0.25f;
            // Steps the results on to idle, the state in which the screen waits for the player.
            // The limit of 1000 steps of 0.25 s, 250 s in all, ends the loop even if idle is not
            // reached.
            for (int i = 0; i < 1000 && complete.phase() != CompletePhase::idle; ++i)
                complete.update(frame);
        });
    return waiting;
}

constinit const StageWaitedScreen<StageCompleteScreen> StageCompleteScreen::completePopup {
    "completeScreen.xml", screenactions::stageComplete,
    [](StageMgr& stage) { return engine::RefPtr<StageCompleteScreen>(new StageCompleteScreen(stage)); },
    resultsWaiting
};

void StageCompleteScreen::showSaverUnlock()
{
    // The count of unlocked savers serves as the number of the newest, so a stage that unlocks two
    // at once announces the higher one only.
    const int saver = m_stage.flow().foodBank().saversUnlocked();
    // Mended: popup buttons checked
    // As the saver unlocked, one of its ways of waiting.
    engine::RefPtr<ScreenLayout> popup
        = openScreen(saverUnlockPopup.make(), saverUnlockPopup.file, saverUnlockPopup.actions, this,
            { [saver](const ScreenLayout& shown) { showSaverUnlocked(shown, saver); } });
    // Mended: saver popup blocks clicks
    // Over the screen's own buttons: a click on it must not reach them.
    popup->setEnabled(true);
    addChild(popup.get());
    m_unlockPopup = popup;
    sound("extraLife");
}

void StageCompleteScreen::onAction(std::string action)
{
    // Once the popup pointer is cleared below, a repeated action ends here, so the results cannot
    // be started twice by it.
    if (!m_unlockPopup || action != "ssUnlockDone")
        return;
    m_unlockPopup->fade(false, 0.2f, 1.0f, true);
    m_unlockPopup = nullptr;
    startResults();
}

void StageCompleteScreen::startResults()
{
    // These types have a time bonus and a fish ratio to show instead of the rows of fish eaten.
    if (m_resultType == StageType::timedBonus || m_resultType == StageType::bonus
        || m_resultType == StageType::survival) {
        startBonusResults();
        return;
    }
    const bool normal = m_resultMode == GameMode::normal;
    for (const char* name : { "BonusCountGroup", "TimeBonusGroup", "TimeModeGroup", "UpperTimeModeGroup",
             "FoodBankGroup", "upperFoodBankCategoryText" })
        showChild(name, false);
    // Hidden at first because the funFact phase fades it in at the end of this path.
    if (FadeContainer* facts = find<FadeContainer>("FunFactGroup"))
        facts->setVisible(false);
    showChild("UpperFoodBankGroup", normal);
    showChild("MenuImages", true);
    m_rowIndex = 0;
    waitThen(0.6f, CompletePhase::fishRows);
    // Replaces the session's time with what the clock has left, where a bonus stage adds to it.
    if (!normal)
        m_stage.flow().gameSession().setTime(m_stage.clock());
}

void StageCompleteScreen::startBonusResults()
{
    GameSession& session = m_stage.flow().gameSession();
    const float clock = m_stage.clock();
    // A clock that ran past zero counts as no time left, in the texts and in the points.
    const float left = std::max(clock, 0.0f);
    const bool normal = m_resultMode == GameMode::normal;
    const bool earned = m_stage.timeBonusEarned();
    if (!normal)
        setTime("TimeModeTimeLeft", static_cast<int>(left), false);
    showChild("BonusCountGroup", true);
    showChild("TimeBonusGroup", true);
    showChild("FoodBankGroup", normal);
    for (const char* name : { "TimeModeGroup", "UpperTimeModeGroup", "UpperFoodBankGroup", "MenuImages" })
        showChild(name, false);
    // This path goes to finish without passing the funFact phase, so the fact stays hidden.
    if (FadeContainer* facts = find<FadeContainer>("FunFactGroup"))
        facts->setVisible(false);

    const int eaten = m_stage.bonusFishEaten();
    const int total = m_stage.bonusFishTotal();
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%02d / %02d", eaten, total);
    setText("bonusRatioText", ratio);
    setText("congrats", "Bonus Stats");
    // Read before the time bonus is added below, so that the final score can count up from the old
    // total.
    m_finalScoreBase = session.score();
    setText("TimeBonusFinalScore", digits(m_finalScoreBase));
    setTime("TimeBonusTimeLeft", static_cast<int>(left), false);
    for (const char* name :
        { "TimeBonusHeader", "TimeBonusTimeLeftGroup", "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup" })
        showChild(name, false);
    // Mended: time-mode count from the banked time
    // The count adds this stage's time to what was banked before it, so it
    // ends at the banked total.
    m_timeBankBase = static_cast<int>(session.time());
    // The points are given at once, fraction included: 12.5 s left earns 625.
    if (earned)
        session.addScore(static_cast<int>(left * static_cast<float>(pointsPerSecond)));
    else
        setText("TimeBonusHeader", "No Time Bonus");
    // Rounded down, so 7 of 9 gives 77; a stage with no bonus fish gives 0 instead of dividing by
    // zero.
    const int percent
        = total > 0 ? static_cast<int>(static_cast<float>(eaten) / static_cast<float>(total) * 100.0f) : 0;
    // Armed now but not advanced until bonusPercent, since a ticker moves on only when update
    // passes it to counted.
    arm(m_percentTicker, 0, percent, 0.05f, true, &StageCompleteScreen::onPercent);
    m_phase = CompletePhase::bonusWait;
    m_wait = 0.8f;
    if (!normal && earned)
        session.addTime(clock);
}

void StageCompleteScreen::arm(CountUpTicker& ticker, int from, int to, float stepDelay, bool accelerate,
    void (StageCompleteScreen::*receiver)(int))
{
    // m_timeTicker serves two counts, onTimeBonusTime and later onTimeMode; with the old receiver
    // still connected, the second count would also rewrite the time bonus texts.
    ticker.disconnectAll();
    ticker.init(from, to, stepDelay, accelerate);
    ticker.connect(this, receiver);
    ticker.start();
}

void StageCompleteScreen::waitThen(float seconds, CompletePhase next)
{
    // Callers may arm a ticker before or after this call, because nothing advances it until the
    // wait is over and its own phase begins.
    m_phase = CompletePhase::wait;
    m_wait = seconds;
    m_nextPhase = next;
}

bool StageCompleteScreen::waitedOut(float dt)
{
    m_wait -= dt;
    // The test is strict: a wait that lands on exactly 0 lasts one more update.
    return m_wait < 0.0f;
}

void StageCompleteScreen::update(UpdateContext& context)
{
    // Comes before the input check, so the base screen still updates while the results are held.
    StageStartScreen::update(context);
    // The options screen over this one holds the results where they are.
    if (!m_inputEnabled)
        return;
    switch (m_phase) {
    case CompletePhase::idle:
        break;
    case CompletePhase::bonusWait:
        if (waitedOut(context.dt))
            m_phase = CompletePhase::bonusPercent;
        break;
    case CompletePhase::bonusPercent:
        if (counted(m_percentTicker, context))
            afterPercent();
        break;
    case CompletePhase::timeBonusTime:
        if (counted(m_timeTicker, context))
            afterTimeBonusTime();
        break;
    case CompletePhase::timeBonusScore:
        if (counted(m_scoreTicker, context))
            afterTimeBonusScore();
        break;
    case CompletePhase::wait:
        // The switch has been entered already, so the next phase does its first work on the
        // following update.
        if (waitedOut(context.dt))
            m_phase = m_nextPhase;
        break;
    case CompletePhase::foodBankCount:
        if (counted(m_foodTicker, context))
            finish();
        break;
    case CompletePhase::timeModeCount:
        if (counted(m_timeTicker, context))
            finish();
        break;
    case CompletePhase::fishRows:
        // waitThen leaves m_wait below zero, so the first row appears on the first update in this
        // phase; revealRow then sets the pause before the next.
        if (waitedOut(context.dt))
            revealRow();
        break;
    case CompletePhase::fishRowDrain:
        if (counted(m_rowTicker, context))
            afterDrain();
        break;
    case CompletePhase::rankTitle:
        // Runs once, because showRank itself moves on to a wait; if it stayed in this phase, its
        // sound would start again on every update. showTimeLeft works the same way.
        showRank();
        break;
    case CompletePhase::funFact:
        if (FadeContainer* facts = find<FadeContainer>("FunFactGroup"))
            facts->fade(true, 0.4f, 1.0f, false);
        finish();
        break;
    case CompletePhase::timeLeft:
        showTimeLeft();
        break;
    }
}

void StageCompleteScreen::afterPercent()
{
    const bool earned = m_stage.timeBonusEarned();
    if (earned) {
        showChild("TimeBonusScoreGroup", true);
        // Counts up from 0 to the whole seconds left; the receiver turns that into falling time
        // and rising points.
        arm(m_timeTicker, 0, clockSeconds(), 0.05f, false, &StageCompleteScreen::onTimeBonusTime);
        waitThen(0.8f, CompletePhase::timeBonusTime);
    } else {
        // With no time bonus there is nothing to convert, so both time bonus counts are skipped.
        startFoodBankCount();
    }
    // Shown in either case: startBonusResults has already changed its text to "No Time Bonus"
    // where none was earned.
    showChild("TimeBonusHeader", true);
    if (earned) {
        sound("starPickup");
        showChild("TimeBonusTimeLeftGroup", true);
    } else {
        sound("playerDie");
    }
}

void StageCompleteScreen::afterTimeBonusTime()
{
    showChild("TimeBonusFinalScoreGroup", true);
    // Steps of up to a thousand points.
    m_scoreTicker.setMaxStepDigits(4);
    // Quirk: time bonus counted in whole seconds
    // The score got the fraction's points too; the count shows whole
    // seconds' worth.
    arm(m_scoreTicker, 0, clockSeconds() * pointsPerSecond, 0.05f, true,
        &StageCompleteScreen::onTimeBonusScore);
    waitThen(0.8f, CompletePhase::timeBonusScore);
}

void StageCompleteScreen::afterTimeBonusScore()
{
    if (m_resultMode == GameMode::normal)
        startFoodBankCount();
    else
        startTimeModeCount();
}

void StageCompleteScreen::startFoodBankCount()
{
    // Counts only this stage's food; onFoodBank adds the total from before the stage.
    arm(m_foodTicker, 0, m_stage.eatenTotal(), 0.03f, false, &StageCompleteScreen::onFoodBank);
    waitThen(0.6f, CompletePhase::foodBankCount);
}

void StageCompleteScreen::startTimeModeCount()
{
    showChild("TimeModeGroup", true);
    // The time ticker counted the time bonus before: its earlier receiver
    // goes.
    arm(m_timeTicker, 0, clockSeconds(), 0.05f, true, &StageCompleteScreen::onTimeMode);
    // startBonusResults put this stage's own time here. The count starts from the time banked
    // before, so that has to show during the wait: 90 s banked and 12 s left run from 1:30 to
    // 1:42.
    setTime("TimeModeTimeLeft", m_timeBankBase, false);
    waitThen(0.6f, CompletePhase::timeModeCount);
}

void StageCompleteScreen::finish()
{
    sound("playerSpawn");
    m_phase = CompletePhase::idle;
    // Mended: buttons counted where drawn and picked
    // The results have shown and hidden their groups: the screen waits so.
    // Mended: complete screen's check names its file
    // The file it was loaded from, whatever the object is named since.
    requireButtons(*this, m_path, screenactions::stageComplete);
}

int StageCompleteScreen::rowOf(int row) const
{
    // A size of 0 ends the icon rows and jumps to row 4, the bonus fish: sizes 10, 20, 0 and 30
    // show rows 0, 1 and 4, and row 3 is passed over.
    return m_rowSizes[static_cast<std::size_t>(row)] == 0.0f ? 4 : row;
}

int StageCompleteScreen::rowCountOf(int row) const
{
    if (row == 4)
        return m_stage.bonusEatenTotal();
    const float size = m_rowSizes[static_cast<std::size_t>(row)];
    // Mended: equal-size icon rows
    // The earlier row of the same size holds every fish of that size.
    for (int earlier = 0; earlier < row; ++earlier) {
        // The drain adds up the rows, so a second row of the same size must count 0. Two rows of
        // one size with 30 fish eaten show 30 and 0, not 30 twice.
        if (m_rowSizes[static_cast<std::size_t>(earlier)] == size)
            return 0;
    }
    return m_stage.foodEatenOfSize(size);
}

void StageCompleteScreen::revealRow()
{
    // m_rowIndex is only the row to try next; rowOf may turn it into 4.
    const int row = rowOf(m_rowIndex);
    if (TextLabel* text = m_rowTexts[static_cast<std::size_t>(row)])
        text->setText(digits(rowCountOf(row)));
    // The rows stand 76 apart, so row 2 gets its splat at x = 307 and row 4 at 459.
    if (m_splats)
        m_splats->spawn("chompSplatLevelEnd", static_cast<float>(155 + 76 * row), 200.0f);
    sound("bite1");
    if (row < 4) {
        // The phase stays fishRows, so setting the wait is enough to bring the next row. Row 4 is
        // the last and leaves the phase through waitThen.
        m_rowIndex = row + 1;
        m_wait = 0.5f;
    } else if (m_resultMode == GameMode::normal) {
        // Goes back to the first row, which is drained first once the wait is over.
        prepareDrain(0);
        waitThen(0.6f, CompletePhase::fishRowDrain);
    } else {
        waitThen(0.6f, CompletePhase::timeLeft);
    }
}

void StageCompleteScreen::prepareDrain(int row)
{
    m_rowIndex = rowOf(row);
    // Kept beside the ticker because the ticker runs down to 0, while onRowDrain needs the
    // starting count to tell how much has moved.
    m_rowCount = rowCountOf(m_rowIndex);
    arm(m_rowTicker, m_rowCount, 0, 0.05f, true, &StageCompleteScreen::onRowDrain);
}

void StageCompleteScreen::afterDrain()
{
    if (m_rowIndex < 4) {
        // Takes the finished row into the base before prepareDrain overwrites m_rowCount;
        // otherwise the bank text would fall back as the next row starts. Row 4 needs no such
        // step, as no drain follows it.
        m_bankShown += m_rowCount;
        prepareDrain(m_rowIndex + 1);
        return;
    }
    sound("starPickup");
    waitThen(0.6f, CompletePhase::rankTitle);
}

void StageCompleteScreen::showRank()
{
    // The food was banked in setup, so the rank already takes this stage into account.
    setText("upperFoodBankCategoryText",
        "You've earned the rank of: " + m_stage.flow().foodBank().rankTitle() + "!");
    showChild("upperFoodBankCategoryText", true);
    sound("bite4");
    waitThen(0.75f, CompletePhase::funFact);
}

void StageCompleteScreen::showTimeLeft()
{
    showChild("UpperTimeModeGroup", true);
    setTime("upperTimeModeTimeLeft", clockSeconds(), true);
    sound("starPickup");
    waitThen(0.75f, CompletePhase::funFact);
}

void StageCompleteScreen::onPercent(int value)
{
    setText("bonusPercentText", digits(value) + " %");
    tick();
}

void StageCompleteScreen::onTimeBonusTime(int value)
{
    // The count rises while the time shown falls: with 12 s left, a value of 5 shows 7 s and 250
    // points.
    setTime("TimeBonusTimeLeft", clockSeconds() - value, false);
    setNumber("TimeBonusScore", value * pointsPerSecond);
    tick();
}

void StageCompleteScreen::onTimeBonusScore(int value)
{
    // Moves points from the bonus to the final score, their sum staying the same: of 600 points, a
    // value of 200 leaves 400 and adds 200 to the base.
    setNumber("TimeBonusScore", std::max(0, clockSeconds() * pointsPerSecond - value));
    setNumber("TimeBonusFinalScore", m_finalScoreBase + value);
    tick();
}

void StageCompleteScreen::onFoodBank(int value)
{
    setPadded("bonusFoodBankText", m_bankShown + value);
    tick();
}

void StageCompleteScreen::onTimeMode(int value)
{
    setTime("TimeModeTimeLeft", m_timeBankBase + value, false);
    tick();
}

void StageCompleteScreen::onRowDrain(int value)
{
    // Rows without a text in the screen file still drain into the bank below.
    if (TextLabel* text = m_rowTexts[static_cast<std::size_t>(m_rowIndex)])
        text->setText(digits(value));
    // The value is what the row has left, so the bank gains the difference: 1200 shown, a row of
    // 30 and a value of 10 give 1220.
    setPadded("upperFoodBankText", m_bankShown + m_rowCount - value);
    tick();
}
