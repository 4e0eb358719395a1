// The stage complete screen on a scripted clock of quarter-second frames:
// what it banks, which phase runs in which frame, every text it writes and
// every sound it plays, for normal and bonus stages in both game modes.
#include "game/flow/stage/StageCompleteScreen.h"
#include "GameAppRun.h"
#include "ScreenFixture.h"
#include "engine/core/Exception.h"
#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "engine/ui/Splat.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/ScreenActions.h"
#include "support/GameFolder.h"
#include "support/SceneTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// A quarter of a second is exact in binary floating point, so summed frame times carry no rounding
// error and the frame numbers in the expected logs stay stable. A wait of 0.6 s, for instance, has
// 0.5 s behind it after two frames and 0.75 s after three, so it ends in the third.
constexpr float stepSeconds = 0.25f;
constexpr const char* iconFile = "resources\\ui\\checkbox_on.png";

// These names build the layout, tell snapshot() what to read and fix the order of entries in a log
// line. Reordering them changes the expected strings of the tests below. Rows 0 to 3 belong to the
// fish icons and menuText4 to the bonus fish.
const std::vector<std::string> textNames = { "menuText0", "menuText1", "menuText2", "menuText3", "menuText4",
    "bonusRatioText", "congrats", "bonusPercentText", "TimeBonusHeader", "TimeBonusTimeLeft",
    "TimeBonusScore", "TimeBonusFinalScore", "TimeModeTimeLeft", "upperTimeModeTimeLeft", "bonusFoodBankText",
    "upperFoodBankText", "upperFoodBankCategoryText", "FunFactText" };
// Visibility changes are logged for the texts first and then for these groups, in this order.
// There is no menuImg4, because the bonus row takes no icon from setMenuImage().
const std::vector<std::string> groupNames
    = { "menuImg0", "menuImg1", "menuImg2", "menuImg3", "BonusCountGroup", "TimeBonusGroup", "TimeModeGroup",
          "UpperTimeModeGroup", "FunFactGroup", "FoodBankGroup", "UpperFoodBankGroup", "MenuImages",
          "TimeBonusTimeLeftGroup", "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup" };

// The label starts as "-", which serves two purposes: whatever the screen writes shows up as a
// change in the log, and a label the screen must leave alone can be recognised later because it
// still reads "-".
std::string text(const std::string& name)
{
    return "<text name=\"" + name + "\" string=\"-\" font=\"resources\\fonts\\sans12.xml\"/>";
}
std::string group(const std::string& name) { return "<group name=\"" + name + "\"></group>"; }
// The action is the one the popup test clicks and the one the error message names when the button
// is left out. The three have to stay the same string.
const std::string doneButton
    = "<textButton action=\"ssUnlockDone\" string=\"OK\" "
      "font=\"resources\\fonts\\sans12.xml\" overFont=\"resources\\fonts\\sans12.xml\"/>";
std::string image(const std::string& name)
{
    return "<image name=\"" + name + "\" file=\"resources\\ui\\checkbox_on.png\"/>";
}

// The screen's two buttons, at its top left.
const std::string completeButtons = buttonsFor(screenactions::stageComplete);

// Every named child of its kind and the buttons, with the changes; an empty
// element takes the child out.
std::string completeLayout(const std::map<std::string, std::string>& changes = {})
{
    // The elements are keyed by name so that a change replaces the default instead of adding a
    // second child of that name. The buttons sit under a key of their own, which lets a test swap
    // them too.
    std::map<std::string, std::string> elements { { "buttons", completeButtons } };
    for (const std::string& name : textNames)
        elements[name] = text(name);
    for (const std::string& name : groupNames)
        elements[name] = group(name);
    // The changes go in after the defaults, so they win. Passing { "menuImg3", text("menuImg3") }
    // leaves one menuImg3, now a label instead of a group, and a name that is in neither list is
    // simply added.
    for (const auto& [name, element] : changes)
        elements[name] = element;
    // The map hands its elements out sorted by key, so the children follow the byte order of their
    // names, capitals first, and not the order of the name lists.
    std::string xml = "<completeScreen>";
    for (const auto& [name, element] : elements)
        xml += element;
    return xml + "</completeScreen>";
}

const char* phaseName(CompletePhase phase)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // phase added later. The "?" after the switch covers a value outside the enumerators and keeps
    // such a log line readable.
    switch (phase) {
    case CompletePhase::idle:
        return "idle";
    case CompletePhase::bonusWait:
        return "bonusWait";
    case CompletePhase::bonusPercent:
        return "bonusPercent";
    case CompletePhase::timeBonusTime:
        return "timeBonusTime";
    case CompletePhase::timeBonusScore:
        return "timeBonusScore";
    case CompletePhase::wait:
        return "wait";
    case CompletePhase::foodBankCount:
        return "foodBankCount";
    case CompletePhase::timeModeCount:
        return "timeModeCount";
    case CompletePhase::fishRows:
        return "fishRows";
    case CompletePhase::fishRowDrain:
        return "fishRowDrain";
    case CompletePhase::rankTitle:
        return "rankTitle";
    case CompletePhase::funFact:
        return "funFact";
    case CompletePhase::timeLeft:
        return "timeLeft";
    }
    return "?";
}

// A stage later than the first with one fun fact, a bank of 100 points that
// may be saved, a session score of 1000 and a 640-pixel window; the splat
// factory knows the chomp splat of the rows as a still one that lives long.
struct CompleteFixture {
    CompleteFixture()
    {
        engine.window->setSize(640.0f, 480.0f);
        flow.facts.addFact("Fish swim.");
        flow.bank.add(100);
        flow.bank.markLoaded();
        flow.session.addScore(1000);
        // The first stage has a fixed fact, so a later index makes the screen draw from the list.
        // With a single fact in that list the draw can give only "Fish swim.", which the expected
        // logs rely on.
        StageInfo info;
        info.index = 2;
        stage->setStageInfo(info);
        SplatTemplate chomp;
        // A hundred seconds outlast the longest run here, 80 frames or 20 s, so the splats are
        // still children of the factory when a test counts them after the results have ended.
        chomp.lifeTime = 100.0f;
        chomp.startOpacity = chomp.endOpacity = 1.0f;
        splats->addTemplate("chompSplatLevelEnd", chomp);
    }

    // Loads the layout; the icons' sizes, 0 for none.
    void load(const std::string& xml, const std::vector<float>& iconSizes)
    {
        const std::string path = folder.dir.write("completeScreen.xml", xml);
        screen->load(path);
        for (std::size_t i = 0; i < iconSizes.size(); ++i) {
            // A size of 0 skips the call, so that row has no icon at all. With { 1, 2, 0, 0 } the
            // reveals go from row 1 straight to the bonus row, without a pause for rows 2 and 3.
            if (iconSizes[i] != 0.0f)
                screen->setMenuImage(int(i), iconFile, iconSizes[i], nullptr);
        }
        // The baseline is taken after loading and before setup(), so frame 0 of the log holds what
        // setup() itself changed and none of the layout's starting state. load() therefore has to
        // run before setup().
        snapshot(m_last);
    }

    void setup(StageType type, GameMode mode)
    {
        // Whatever setup() does at once is logged as frame 0. The frame counter does not move, so
        // the first update afterwards is frame 1.
        screen->setup(type, mode, splats.get());
        note(0);
    }

    // The frames from the next one up to and including the last.
    void runTo(int last, float dt = stepSeconds)
    {
        // The target is an absolute frame number, so calls build on each other: runTo(14) followed
        // by runTo(34) runs twenty more frames. A target already reached runs none.
        while (m_frame < last) {
            UpdateContext context;
            context.dt = dt;
            screen->update(context);
            note(++m_frame);
        }
    }

    int frame() const { return m_frame; }

    // What could be seen of the screen after one frame. A name without a child of the right kind
    // has no entry, which keeps a missing child apart from an empty text or a hidden child.
    struct State {
        std::map<std::string, std::string> texts;
        std::map<std::string, bool> shown;
        CompletePhase phase = CompletePhase::idle;
    };

    // Entries are added or overwritten but not removed, so the caller passes a fresh State. The
    // cast gives null for a missing child as well as for one of another kind, and both are left
    // out of the texts.
    void snapshot(State& state) const
    {
        for (const std::string& name : textNames) {
            if (const auto* label = dynamic_cast<const TextLabel*>(screen->findChild(name)))
                state.texts[name] = label->getText();
        }
        // Visibility is read from a child of whatever kind, unlike the texts above, so a group
        // standing in for a label still has its showing and hiding logged.
        for (const auto* names : { &textNames, &groupNames }) {
            for (const std::string& name : *names) {
                if (const SceneObject* child = screen->findChild(name))
                    state.shown[name] = child->isVisible();
            }
        }
        state.phase = screen->phase();
    }

    // One line for a frame in which anything changed: "F<frame>", the new
    // phase, the sounds ("tick" for the tick), the texts changed and the
    // children shown (+) or hidden (-), each in the order of the name lists.
    void note(int frame)
    {
        State now;
        snapshot(now);
        std::string line;
        // Phases are compared from one frame's end to the next. A phase entered and left within
        // one update would not appear.
        if (now.phase != m_last.phase)
            line += std::string(" ->") + phaseName(now.phase);
        // The services keep every sound in one growing list, and m_sounds marks the first one not
        // yet logged. Clearing that list in a test without resetting the mark would make later
        // sounds vanish from the log.
        for (; m_sounds < game.sounds.size(); ++m_sounds) {
            const auto& s = game.sounds[m_sounds];
            // The counting tick is the mouseOver sound played quieter and higher. Its volume and
            // pitch are checked here for every test, so the log can shorten it to "tick"; other
            // sounds must play at plain volume and pitch.
            if (s.name == "mouseOver") {
                line += " tick";
                EXPECT_EQ(s.volume, 0.9f) << "frame " << frame;
                EXPECT_EQ(s.pitch, 1.5f) << "frame " << frame;
            } else {
                line += " " + s.name;
                EXPECT_EQ(s.volume, 1.0f) << s.name << " in frame " << frame;
                EXPECT_EQ(s.pitch, 1.0f) << s.name << " in frame " << frame;
            }
        }
        for (const std::string& name : textNames) {
            // Looking up a missing label adds an empty string on both sides, so the two compare
            // equal and nothing is logged.
            if (now.texts[name] != m_last.texts[name])
                line += " " + name + "=" + now.texts[name];
        }
        for (const auto* names : { &textNames, &groupNames }) {
            for (const std::string& name : *names) {
                // The count comes first because the lookup after it would insert a false entry.
                // Without it, a child that was visible and has since been removed would be logged
                // as hidden.
                if (now.shown.count(name) && now.shown[name] != m_last.shown[name])
                    line += (now.shown[name] ? " +" : " -") + name;
            }
        }
        // A frame without changes leaves no line, so the gaps between frame numbers in an expected
        // log are checked as well: "F19" followed by "F22" demands two silent frames.
        if (!line.empty())
            log.push_back("F" + std::to_string(frame) + line);
        m_last = now;
    }

    // The leading colons reach the free helper. Without them the name would find this member,
    // which takes one argument and not two.
    std::string textOf(const std::string& name) const { return ::textOf(screen.get(), name); }

    // The order of the members matters. The working directory needs the folder, the stage keeps a
    // reference into the flow's record, and the services and the screen are built from the stage.
    // Destruction runs backwards, so the screen goes while the stage, the flow and the engine
    // still exist.
    WindowEngine engine;
    GameFolder folder;
    // The screen writes "config\foodBank.dat" and reads "config\ssUnlock.xml"
    // in the working directory.
    InFolder inFolder { folder.dir.path() };
    RecordingFlow flow;
    engine::RefPtr<ResultsStage> stage = new ResultsStage(flow);
    FakeGameServices game { stage.get() };
    engine::RefPtr<SplatFactory> splats = new SplatFactory;
    engine::RefPtr<StageCompleteScreen> screen = new StageCompleteScreen(*stage);
    std::vector<std::string> log;

private:
    // The state after the last frame noted, which the next note() compares with. Together with the
    // frame number and the sound mark it is what carries over from one frame to the next.
    State m_last;
    int m_frame = 0;
    std::size_t m_sounds = 0;
};

// The rows of icons of sizes 1 and 2 (the third and fourth have none):
// two fish of size 1, one of size 2, three bonus fish, six in all.
void eatRows(ResultsStage& stage)
{
    stage.bySize = { { 1.0f, 2 }, { 2.0f, 1 } };
    stage.bonusRow = 3;
    // The total equals the sum of the rows, 2 + 1 + 3. The total is what goes into the bank and
    // the rows are what the screen counts, so the text ends on the banked number, 106, only if the
    // two agree.
    stage.eaten = 6;
}

const std::string bankedNothingYet
    = " bonusFoodBankText=000,100 upperFoodBankText=000,100 FunFactText=Fish swim.";

// What a normal stage's results leave behind: the bank, its file and the
// session.
struct Outcome {
    std::uint32_t bank;
    // The file holds the bank as four bytes, lowest first, so 106 is 6a 00 00 00. The expected
    // strings pass their length explicitly, since a literal with zeros in it would otherwise be
    // cut at the first one.
    std::string file; // empty: not written
    int score;
    float sessionTime;
};

void expectOutcome(const CompleteFixture& f, const Outcome& outcome)
{
    EXPECT_EQ(f.flow.bank.points(), outcome.bank);
    if (!outcome.file.empty()) {
        EXPECT_EQ(f.folder.dir.read("config/foodBank.dat"), outcome.file);
    } else {
        EXPECT_FALSE(std::filesystem::exists(f.folder.dir.file("config/foodBank.dat")));
    }
    EXPECT_EQ(f.flow.session.score(), outcome.score);
    // The times are compared exactly, which works because values such as 75.5 and 23 have no
    // rounding error as floats. A case with a time like 0.1 would need a tolerance.
    EXPECT_EQ(f.flow.session.time(), outcome.sessionTime);
}

// The rows of eatRows with 75.5 s left and 10 s banked before.
TEST(StageCompleteScreen, ANormalStageRevealsTheRowsThenDrainsThemOrShowsTheTimeCarriedOn)
{
    // The part of frame 0 that both modes share, in the order of the name lists: the one text
    // first, then the groups. Time attack also hides UpperFoodBankGroup, which comes last in that
    // order and can simply be appended.
    const std::string hidden = " -upperFoodBankCategoryText -BonusCountGroup -TimeBonusGroup -TimeModeGroup"
                               " -UpperTimeModeGroup -FunFactGroup -FoodBankGroup";
    // A wait of 0.6 s, then the rows: the first in the rows' first frame,
    // then one every 0.5 s.
    const std::vector<std::string> reveals
        = { "F3 ->fishRows", "F4 bite1 menuText0=2", "F7 bite1 menuText1=1", "F10 ->wait bite1 menuText4=3" };
    // Both modes share the reveals, so a case gives only frame 0 and what follows frame 10. In the
    // normal game the drain moves one fish per frame: six frames, 14 to 19, take the rows from 2,
    // 1 and 3 to zero while the bank text climbs from 100 to 106.
    const struct {
        const char* what;
        GameMode mode;
        std::vector<std::string> first;
        std::vector<std::string> rest;
        Outcome outcome;
    } cases[] = {
        { "normal game", GameMode::normal, { "F0 ->wait" + bankedNothingYet + hidden },
            {
                "F13 ->fishRowDrain",
                "F14 tick menuText0=1 upperFoodBankText=000,101",
                "F15 tick menuText0=0 upperFoodBankText=000,102",
                "F16 tick menuText1=0 upperFoodBankText=000,103",
                "F17 tick menuText4=2 upperFoodBankText=000,104",
                "F18 tick menuText4=1 upperFoodBankText=000,105",
                "F19 ->wait tick starPickup menuText4=0 upperFoodBankText=000,106",
                "F22 ->rankTitle",
                "F23 ->wait bite4 upperFoodBankCategoryText=You've earned the rank of: Bottom Feeder!"
                " +upperFoodBankCategoryText",
                "F27 ->funFact",
                "F28 ->idle playerSpawn +FunFactGroup",
            },
            { 106, std::string("\x6a\0\0\0", 4), 1000, 10.0f } },
        // The time left becomes the time banked; nothing goes into the bank.
        { "time attack", GameMode::timed,
            { "F0 ->wait" + bankedNothingYet + hidden + " -UpperFoodBankGroup" },
            {
                "F13 ->timeLeft",
                "F14 ->wait starPickup upperTimeModeTimeLeft=0:01:15 +UpperTimeModeGroup",
                "F18 ->funFact",
                "F19 ->idle playerSpawn +FunFactGroup",
            },
            { 100, "", 1000, 75.5f } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompleteFixture f;
        eatRows(*f.stage);
        f.stage->clockLeft = 75.5f;
        // The 10 s tell the modes apart. A normal game must leave them untouched, while time
        // attack replaces them with the 75.5 s on the clock; it does not add them up to 85.5.
        f.flow.session.setTime(10.0f);
        f.load(completeLayout(), { 1.0f, 2.0f, 0.0f, 0.0f });
        f.setup(StageType::normal, c.mode);
        // The later of the two sequences ends in frame 28. The extra frames make sure nothing more
        // happens once the screen is idle, because a late sound or text would add a line to the
        // log.
        f.runTo(40);
        std::vector<std::string> expected = c.first;
        expected.insert(expected.end(), reveals.begin(), reveals.end());
        expected.insert(expected.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(f.log, expected);
        expectOutcome(f, c.outcome);

        // The chomp of each row revealed, at the row's place.
        ASSERT_EQ(f.splats->getParent(), f.screen.get());
        // The splats are children in the order of the reveals. Rows stand 76 pixels apart from
        // 155, so rows 0, 1 and 4 give 155, 231 and 155 + 4 x 76 = 459; the rows without icons
        // keep their space.
        std::vector<float> xs;
        for (std::size_t i = 0; i < f.splats->childCount(); ++i) {
            const SceneObject* splat = f.splats->childAt(i);
            EXPECT_EQ(splat->getPosition().y, 200.0f);
            xs.push_back(splat->getPosition().x);
        }
        EXPECT_EQ(xs, (std::vector<float> { 155.0f, 231.0f, 459.0f }));
    }
}

TEST(StageCompleteScreen, TheFishRowsComeSixTenthsOfASecondAfterTheStart)
{
    // Frames of 0.08 s: 0.56 s have passed after the seventh, 0.64 s after
    // the eighth.
    CompleteFixture f;
    eatRows(*f.stage);
    f.load(completeLayout(), { 1.0f, 2.0f, 0.0f, 0.0f });
    f.setup(StageType::normal, GameMode::normal);
    // Quarter-second frames show only that the wait ends between 0.5 and 0.75 s. The finer step
    // narrows that down to between 0.56 and 0.64 s.
    f.runTo(7, 0.08f);
    EXPECT_EQ(f.screen->phase(), CompletePhase::wait);
    f.runTo(8, 0.08f);
    EXPECT_EQ(f.screen->phase(), CompletePhase::fishRows);
}

// The bonus results with the time bonus earned, 3 s left and three of four
// bonus fish eaten, up to the end of the points counted into the score.
std::vector<std::string> bonusResultsEarned()
{
    // A phase begins its work in the frame after the one that enters it, so the percentage is
    // entered in frame 4 and first counts in frame 5.
    std::vector<std::string> log = { "F4 ->bonusPercent" };
    // Tens while more than ten away, then ones.
    const int percents[] = { 10, 20, 30, 40, 50, 60, 70, 71, 72, 73, 74 };
    // Three of four is 75 %. From 60 the goal is 15 away, so one more ten gives 70, and from there
    // single steps follow. The eleven values fill frames 5 to 15, and 75 has a line of its own
    // because reaching it also ends the phase.
    int frame = 5;
    for (int p : percents)
        log.push_back("F" + std::to_string(frame++) + " tick bonusPercentText=" + std::to_string(p) + " %");
    log.push_back("F16 ->wait tick starPickup bonusPercentText=75 % +TimeBonusHeader +TimeBonusTimeLeftGroup"
                  " +TimeBonusScoreGroup");
    log.push_back("F20 ->timeBonusTime");
    // Each tick takes one second off the clock and adds 50 points, so 3 s become 150 points in
    // three frames.
    log.push_back("F21 tick TimeBonusTimeLeft=0:02 TimeBonusScore=50");
    log.push_back("F22 tick TimeBonusTimeLeft=0:01 TimeBonusScore=100");
    log.push_back("F23 ->wait tick TimeBonusTimeLeft=0:00 TimeBonusScore=150 +TimeBonusFinalScoreGroup");
    log.push_back("F27 ->timeBonusScore");
    // 150 points: a hundred, then tens, then ones.
    const int points[] = { 100, 110, 120, 130, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149 };
    // Fourteen values fill frames 28 to 41, and what is added to the score is taken off the bonus:
    // at 140 the texts read 10 and 1,140. The step to 150 is left to the callers, because that
    // line differs between the modes.
    frame = 28;
    // Every value in the list has three digits, so it can follow "1," without padding.
    for (int p : points)
        log.push_back("F" + std::to_string(frame++) + " tick TimeBonusScore=" + std::to_string(150 - p)
            + " TimeBonusFinalScore=1," + std::to_string(p));
    return log;
}

// Sets the bonus fish and the time only. The number of fish eaten in all, which goes into the
// bank, is left to the test.
void eatBonusFish(ResultsStage& stage, bool earned, float clock)
{
    stage.earned = earned;
    stage.clockLeft = clock;
    stage.bonusTotal = 4;
    stage.bonusEaten = 3;
}

// The bonus is in the score before the counting, which only shows it. In a
// normal game the eaten fish then count into the bank; in time attack the
// time-mode count starts from the time banked before this stage and ends at
// the banked total, and the time ticker's earlier receiver (the time-bonus
// texts) hears none of it.
TEST(StageCompleteScreen, ABonusStageWithTheTimeBonusCountsTheTimeIntoPointsThenTheBankOrTheTime)
{
    // TimeBonusScore is absent because setup does not write it; it keeps its "-" until the first
    // second is counted.
    const std::string shown = " bonusRatioText=03 / 04 congrats=Bonus Stats TimeBonusTimeLeft=0:03"
                              " TimeBonusFinalScore=1000";
    const struct {
        const char* what;
        StageType type;
        GameMode mode;
        std::string first;
        std::vector<std::string> rest;
        Outcome outcome;
    } cases[] = {
        { "normal game", StageType::bonus, GameMode::normal,
            "F0 ->bonusWait" + shown + bankedNothingYet
                + " -TimeBonusHeader -TimeModeGroup -UpperTimeModeGroup -FunFactGroup -UpperFoodBankGroup"
                  " -MenuImages -TimeBonusTimeLeftGroup -TimeBonusScoreGroup -TimeBonusFinalScoreGroup",
            {
                "F42 ->wait tick TimeBonusScore=0 TimeBonusFinalScore=1,150",
                "F45 ->foodBankCount",
                "F46 tick bonusFoodBankText=000,101",
                "F47 tick bonusFoodBankText=000,102",
                "F48 tick bonusFoodBankText=000,103",
                "F49 tick bonusFoodBankText=000,104",
                "F50 ->idle tick playerSpawn bonusFoodBankText=000,105",
            },
            { 105, std::string("\x69\0\0\0", 4), 1150, 20.0f } },
        { "time attack", StageType::timedBonus, GameMode::timed,
            "F0 ->bonusWait" + shown + " TimeModeTimeLeft=0:03" + bankedNothingYet
                + " -TimeBonusHeader -TimeModeGroup -UpperTimeModeGroup -FunFactGroup -FoodBankGroup"
                  " -UpperFoodBankGroup -MenuImages -TimeBonusTimeLeftGroup -TimeBonusScoreGroup"
                  " -TimeBonusFinalScoreGroup",
            {
                "F42 ->wait tick TimeBonusScore=0 TimeBonusFinalScore=1,150 TimeModeTimeLeft=0:20 "
                "+TimeModeGroup",
                "F45 ->timeModeCount",
                "F46 tick TimeModeTimeLeft=0:21",
                "F47 tick TimeModeTimeLeft=0:22",
                "F48 ->idle tick playerSpawn TimeModeTimeLeft=0:23",
            },
            { 100, "", 1150, 23.0f } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompleteFixture f;
        eatBonusFish(*f.stage, true, 3.0f);
        f.stage->eaten = 5;
        // Here the time left is added to the time banked before, 20 + 3 = 23 s, whereas a normal
        // stage in time attack replaces it. In a normal game the 20 s must come through unchanged.
        f.flow.session.setTime(20.0f);
        f.load(completeLayout(), {});
        f.setup(c.type, c.mode);
        // Checked before the first update: 1000 + 3 x 50 is in the session score as soon as
        // setup() returns, so leaving the screen in the middle of the count loses no points.
        EXPECT_EQ(f.flow.session.score(), 1150);
        f.runTo(60);
        std::vector<std::string> expected = { c.first };
        const std::vector<std::string> counted = bonusResultsEarned();
        expected.insert(expected.end(), counted.begin(), counted.end());
        expected.insert(expected.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(f.log, expected);
        expectOutcome(f, c.outcome);
    }
}

TEST(StageCompleteScreen, ABonusStageWithoutTheTimeBonusGoesFromThePercentageToTheBank)
{
    // The stage's bonus fish stay at zero of zero. The ratio has to read 00 / 00 and the
    // percentage 0, with no division by the empty total.
    CompleteFixture f;
    // A negative clock must not reach the player or the score: the text shows 0:00 and the session
    // stays at 1000.
    f.stage->clockLeft = -1.0f; // the time ran out
    f.stage->eaten = 2;
    f.load(completeLayout(), {});
    // A timed bonus stage in a normal game. The mode and not the stage type decides what is
    // counted last, so the fish go into the bank and no time-mode text is written.
    f.setup(StageType::timedBonus, GameMode::normal);
    f.runTo(30);
    const std::vector<std::string> expected = {
        "F0 ->bonusWait bonusRatioText=00 / 00 congrats=Bonus Stats TimeBonusHeader=No Time Bonus"
        " TimeBonusTimeLeft=0:00 TimeBonusFinalScore=1000"
            + bankedNothingYet
            + " -TimeBonusHeader -TimeModeGroup -UpperTimeModeGroup -FunFactGroup -UpperFoodBankGroup "
              "-MenuImages"
              " -TimeBonusTimeLeftGroup -TimeBonusScoreGroup -TimeBonusFinalScoreGroup",
        "F4 ->bonusPercent",
        // No bonus fish: 0 %, shown once.
        "F5 ->wait tick playerDie bonusPercentText=0 % +TimeBonusHeader",
        "F8 ->foodBankCount",
        "F9 tick bonusFoodBankText=000,101",
        "F10 ->idle tick playerSpawn bonusFoodBankText=000,102",
    };
    EXPECT_EQ(f.log, expected);
    expectOutcome(f, { 102, std::string("\x66\0\0\0", 4), 1000, 0.0f });
}

// A fraction of a second left is worth its points in the score; the count
// shows whole seconds only.
TEST(StageCompleteScreen, TheTimeBonusCountShowsWholeSecondsOfAFractionalClock)
{
    CompleteFixture f;
    // The score gets 1.5 x 50 = 75 points, while the count takes off one whole second and shows
    // 50. It therefore ends at 1,050 although the session holds 1075, and it must still reach idle
    // instead of waiting for the half second.
    eatBonusFish(*f.stage, true, 1.5f);
    f.load(completeLayout(), {});
    f.setup(StageType::bonus, GameMode::normal);
    EXPECT_EQ(f.flow.session.score(), 1075);
    f.runTo(60);
    EXPECT_EQ(f.textOf("TimeBonusTimeLeft"), "0:00");
    EXPECT_EQ(f.textOf("TimeBonusScore"), "0");
    EXPECT_EQ(f.textOf("TimeBonusFinalScore"), "1,050");
    EXPECT_EQ(f.screen->phase(), CompletePhase::idle);
}

TEST(StageCompleteScreen, TheFirstStageShowsItsFixedFactAndAShortListItsOwnText)
{
    // The fixed facts are numbers 49 and 50, counted from zero. Fifty facts end at "fact 49",
    // enough for a normal game but one short for time attack. The case of a later stage uses a
    // list of one, so that its draw is certain.
    const struct {
        const char* what;
        int index;
        GameMode mode;
        int facts; // "fact 0" to "fact <facts - 1>"
        const char* shown;
    } cases[] = {
        { "first stage", 1, GameMode::normal, 51, "fact 49" },
        { "first stage in time attack", 1, GameMode::timed, 51, "fact 50" },
        { "no place in the list counts as first", 0, GameMode::normal, 51, "fact 49" },
        { "fifty facts", 1, GameMode::normal, 50, "fact 49" },
        { "fifty facts in time attack", 1, GameMode::timed, 50, "NO FACTS LOADED" },
        { "ten facts", 1, GameMode::normal, 10, "NO FACTS LOADED" },
        { "no facts", 1, GameMode::normal, 0, "NO FACTS LOADED" },
        { "a later stage draws from the list", 3, GameMode::normal, 1, "fact 0" },
        { "a later stage without facts", 3, GameMode::timed, 0, "NO FACTS LOADED" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompleteFixture f;
        // The fixture's own fact would otherwise take place 0 and shift the others by one, so that
        // a fact's text no longer named its place.
        f.flow.facts = FunFacts();
        for (int i = 0; i < c.facts; ++i)
            f.flow.facts.addFact("fact " + std::to_string(i));
        StageInfo info;
        info.index = c.index;
        f.stage->setStageInfo(info);
        f.load(completeLayout(), {});
        // No frame has to run: the text is chosen in setup(), long before its group is shown.
        f.setup(StageType::normal, c.mode);
        EXPECT_EQ(f.textOf("FunFactText"), c.shown);
    }
}

TEST(StageCompleteScreen, ANewScreenSaverHoldsTheResultsUntilItsPopupIsDone)
{
    const struct {
        const char* what;
        std::uint32_t bank;
        const char* shownBank;
        const char* title;
        bool all;
    } cases[] = {
        { "the first saver", 490, "000,490", "New Screen Saver: Starfish Reef", false },
        { "the fourth", 3990, "003,990", "New Screen Saver: Lost City", false },
        { "the last", 9990, "009,990", "New Screen Saver: Shark Reef", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompleteFixture f;
        // The fixture's bank already holds 100 points, so it is replaced to start from an exact
        // total. The new one needs its own markLoaded(), since the earlier mark went with the old
        // bank.
        f.flow.bank = FoodBank();
        f.flow.bank.add(c.bank);
        f.flow.bank.markLoaded();
        // Twenty fish take the bank from 490 to 510, from 3990 to 4010 and from 9990 to 10010, and
        // each of these steps unlocks one saver.
        f.stage->eaten = 20;
        // The popup's layout is read from the working directory during setup(), so it has to be
        // written before that call. It carries both pairs of texts, one for an ordinary saver and
        // one for the last, to show that exactly one pair is visible.
        f.folder.dir.write("config/ssUnlock.xml",
            "<ssUnlock>" + text("ssTitle") + text("congrat") + text("congratAll") + text("helpText")
                + text("helpTextAll") + doneButton + "</ssUnlock>");
        f.load(completeLayout(), {});
        f.setup(StageType::normal, GameMode::normal);
        ScreenLayout* popup = f.screen->unlockPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), f.screen.get());
        EXPECT_TRUE(popup->isEnabled()) << "clicks on it would reach the buttons under it";
        EXPECT_EQ(f.game.soundNames(), std::vector<std::string> { "extraLife" });
        const auto* title = dynamic_cast<const TextLabel*>(popup->findChild("ssTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getText(), c.title);
        EXPECT_EQ(popup->findChild("congrat")->isVisible(), !c.all);
        EXPECT_EQ(popup->findChild("helpText")->isVisible(), !c.all);
        EXPECT_EQ(popup->findChild("congratAll")->isVisible(), c.all);
        EXPECT_EQ(popup->findChild("helpTextAll")->isVisible(), c.all);
        // Banked before the popup; the texts show the total before the stage.
        EXPECT_EQ(f.textOf("upperFoodBankText"), c.shownBank);
        EXPECT_EQ(f.flow.bank.points(), c.bank + 20);

        // Five seconds pass with the popup open, far longer than the 0.6 s wait before the rows.
        // BonusCountGroup is still visible, although a normal stage hides it in frame 0, which
        // shows that the results have not been set up yet.
        f.runTo(20);
        EXPECT_EQ(f.screen->phase(), CompletePhase::idle);
        EXPECT_EQ(f.screen->findChild("BonusCountGroup")->isVisible(), true) << "no results yet";
        popup->buttonClicked("somethingElse");
        EXPECT_EQ(f.screen->unlockPopup(), popup);
        // The click starts the results at once, without an update: the popup is no longer
        // reported, the phase is wait and the groups are hidden before the next frame runs.
        popup->buttonClicked("ssUnlockDone");
        EXPECT_EQ(f.screen->unlockPopup(), nullptr);
        EXPECT_EQ(f.screen->phase(), CompletePhase::wait);
        EXPECT_EQ(f.screen->findChild("BonusCountGroup")->isVisible(), false);
        // Gone once faded out over 0.2 s.
        f.runTo(22);
        // The pointer is only compared here and not followed, because the popup may already have
        // been destroyed.
        for (std::size_t i = 0; i < f.screen->childCount(); ++i)
            EXPECT_NE(f.screen->childAt(i), popup);
        // A second "done" does nothing more.
        f.screen->onAction("ssUnlockDone");
        // Two frames, 0.5 s, have run since the click, less than the 0.6 s wait, so the phase is
        // still wait. Running more frames before this check would move on to the rows.
        EXPECT_EQ(f.screen->phase(), CompletePhase::wait);
    }
}

TEST(StageCompleteScreen, ASaverPopupWithoutItsButtonStopsTheResultsNamingItsFile)
{
    // Over the complete screen's buttons, it would leave the player no way on.
    CompleteFixture f;
    f.flow.bank = FoodBank();
    f.flow.bank.add(490);
    f.flow.bank.markLoaded();
    f.stage->eaten = 20;
    f.folder.dir.write("config/ssUnlock.xml", "<ssUnlock>" + text("ssTitle") + "</ssUnlock>");
    f.load(completeLayout(), {});
    // The exception has to come out of setup() itself. If setup() returned normally, the test
    // fails explicitly instead of passing without a check.
    try {
        f.setup(StageType::normal, GameMode::normal);
        ADD_FAILURE() << "the results went on";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.message(), "config\\ssUnlock.xml: missing button \"ssUnlockDone\"");
    }
}

TEST(StageCompleteScreen, TheOptionsHoldTheCountingWhereItIsUntilTheInputReturns)
{
    CompleteFixture f;
    eatRows(*f.stage);
    f.load(completeLayout(), { 1.0f, 2.0f, 0.0f, 0.0f });
    f.setup(StageType::normal, GameMode::normal);
    f.runTo(14); // the first fish of row 0 drained
    // The click is passed to the flow, which only records it here, and the screen stops counting
    // until enableInput() is called.
    f.screen->buttonClicked("options");
    EXPECT_EQ(f.flow.calls, std::vector<std::string> { "options" });
    const std::size_t before = f.log.size();
    // Twenty frames, or 5 s, must leave no line in the log, although the drain would have finished
    // in frame 19.
    f.runTo(34);
    EXPECT_EQ(f.log.size(), before) << f.log.back();
    f.screen->enableInput();
    f.runTo(35);
    ASSERT_EQ(f.log.size(), before + 1);
    // The count resumes with the very next fish, 101 to 102, and does not catch up on the time
    // spent in the options.
    EXPECT_EQ(f.log.back(), "F35 tick menuText0=0 upperFoodBankText=000,102");
}

// Two icon types of one size: the second row shows none and drains nothing,
// so the bank shows every fish once.
TEST(StageCompleteScreen, ARowOfTheSameSizeAsAnEarlierOneCountsNone)
{
    CompleteFixture f;
    f.stage->bySize = { { 2.0f, 4 }, { 1.0f, 1 } };
    f.stage->eaten = 5;
    // Rows 0 and 1 both stand for size 2. If each counted its four fish, the drain would add 4 + 4
    // + 1 = 9 and show 109, while the bank received only the five fish eaten.
    f.load(completeLayout(), { 2.0f, 2.0f, 1.0f, 0.0f });
    f.setup(StageType::normal, GameMode::normal);
    f.runTo(60);
    EXPECT_EQ(f.textOf("menuText0"), "0");
    EXPECT_EQ(f.textOf("menuText1"), "0");
    EXPECT_EQ(f.textOf("menuText2"), "0");
    EXPECT_EQ(f.textOf("menuText4"), "0");
    EXPECT_EQ(f.textOf("upperFoodBankText"), "000,105");
    // The first two lines are frame 0 and the change to fishRows, so the four reveals follow at
    // places 2 to 5. A row that counts none is still revealed, with its sound and its pause.
    const std::vector<std::string> reveals(f.log.begin() + 2, f.log.begin() + 6);
    EXPECT_EQ(reveals,
        (std::vector<std::string> { "F4 bite1 menuText0=4", "F7 bite1 menuText1=0", "F10 bite1 menuText2=1",
            "F13 ->wait bite1 menuText4=0" }));
    EXPECT_EQ(f.screen->phase(), CompletePhase::idle);
}

// The icons: recoloured once for the HUD and the screen alike, each under its
// holder, the raw image where there is no filter.
TEST(StageCompleteScreen, EachIconGoesUnderItsHolderAndARecolouredImageIsMadeOnce)
{
    CompleteFixture f;
    f.load(completeLayout({ { "menuImg3", text("menuImg3") } }), {});
    HsvOffsetFilter filter;
    // The cache name is made from these values: -90 + 180 = 90, 1.25 x 100 = 125 and 0.5 x 100 =
    // 50. Rows 0 and 1 use the same filter and so must end up with the same surface.
    filter.set(-90.0f, 0.25f, -0.5f);
    f.screen->setMenuImage(0, iconFile, 2.0f, &filter);
    f.screen->setMenuImage(1, iconFile, 1.0f, &filter);
    f.screen->setMenuImage(2, iconFile, 0.5f, nullptr);
    f.screen->setMenuImage(3, iconFile, 0.25f, nullptr); // its holder is a text
    f.screen->setMenuImage(4, iconFile, 9.0f, nullptr); // no such icon
    f.screen->setMenuImage(-1, iconFile, 9.0f, nullptr);
    // |hue + 180|, |(saturation + 1) x 100|, |(value + 1) x 100|.
    Surface* recoloured = f.engine.findImage(std::string(iconFile) + "_H_90_S_125_V_50");
    ASSERT_NE(recoloured, nullptr);
    Surface* raw = f.engine.findImage(iconFile);
    ASSERT_NE(raw, nullptr);
    EXPECT_NE(raw, recoloured);
    // Four icons are set but the file is loaded only twice. The count holds because this layout
    // has no image element; a child made by image() names the same file and could add a load.
    EXPECT_EQ(std::count(f.engine.loads.begin(), f.engine.loads.end(), iconFile), 2)
        << "one recoloured, one raw";
    const Surface* expected[] = { recoloured, recoloured, raw };
    // Row 3 is left out because its holder is a label and cannot take a sprite. Exactly one child
    // in each of the others means that no icon was added twice.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* holder = dynamic_cast<const Group*>(f.screen->findChild("menuImg" + std::to_string(i)));
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->childCount(), 1u);
        const auto* sprite = dynamic_cast<const ImageSprite*>(holder->childAt(0));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->image(), expected[i]);
    }
    // Row 3 has its size though its icon had nowhere to go: its count shows
    // in the bonus row's place of the sequence, after rows 0 to 2.
    f.stage->bySize = { { 2.0f, 7 }, { 1.0f, 6 }, { 0.5f, 5 }, { 0.25f, 4 } };
    f.stage->bonusRow = 3;
    f.setup(StageType::normal, GameMode::normal);
    // Five rows are revealed in frames 4, 7, 10, 13 and 16, so this is the first frame by which
    // all of them have appeared, and the drain has not begun.
    f.runTo(16);
    for (const char* row : { "menuText0=7", "menuText1=6", "menuText2=5", "menuText3=4", "menuText4=3" }) {
        EXPECT_NE(std::find_if(f.log.begin(), f.log.end(),
                      [&](const std::string& line) { return line.find(row) != std::string::npos; }),
            f.log.end())
            << row;
    }
}

// A damaged screen file: the children of another kind and the missing ones
// are skipped, and the results still run to their end.
TEST(StageCompleteScreen, ChildrenMissingOrOfAnotherKindAreSkipped)
{
    const struct {
        const char* what;
        std::map<std::string, std::string> changes;
        StageType type;
    } cases[] = {
        { "texts as groups and images, groups as texts",
            { { "menuText0", group("menuText0") }, { "upperFoodBankText", image("upperFoodBankText") },
                { "FunFactText", group("FunFactText") },
                { "upperFoodBankCategoryText", image("upperFoodBankCategoryText") },
                { "FunFactGroup", text("FunFactGroup") }, { "menuImg0", text("menuImg0") },
                { "menuImg1", image("menuImg1") } },
            StageType::normal },
        { "bonus texts as images",
            { { "bonusPercentText", image("bonusPercentText") },
                { "TimeBonusScore", group("TimeBonusScore") },
                { "TimeBonusHeader", group("TimeBonusHeader") } },
            StageType::bonus },
        { "no children", {}, StageType::normal },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompleteFixture f;
        eatRows(*f.stage);
        eatBonusFish(*f.stage, true, 3.0f);
        // An empty map would give the full layout, so it is used here to mark the case with no
        // children. The buttons stay even then, because results that wait without a Next Stage
        // button end in an exception.
        const std::string xml = c.changes.empty() ? "<completeScreen>" + completeButtons + "</completeScreen>"
                                                  : completeLayout(c.changes);
        f.load(xml, { 1.0f, 2.0f, 0.0f, 0.0f });
        f.setup(c.type, GameMode::normal);
        f.runTo(80);
        EXPECT_EQ(f.screen->phase(), CompletePhase::idle);
        EXPECT_EQ(f.game.soundNames().back(), "playerSpawn");
        // Where a label stands in for the group, it must still read "-", so the screen has not
        // written into it. In the other cases the cast gives null and there is nothing to check.
        if (auto* label = dynamic_cast<TextLabel*>(f.screen->findChild("FunFactGroup"))) {
            EXPECT_EQ(label->getText(), "-");
        }
        if (auto* label = dynamic_cast<TextLabel*>(f.screen->findChild("menuImg0"))) {
            EXPECT_EQ(label->getText(), "-");
        }
    }
}

TEST(StageCompleteScreen, DestructionMidCountReleasesTheSplatsAndTheTickers)
{
    // Counted outside the inner scope, so that everything the fixture makes has to be gone again
    // when the count is repeated at the end.
    const long before = engine::Object::liveCount();
    {
        CompleteFixture f;
        eatRows(*f.stage);
        f.load(completeLayout(), { 1.0f, 2.0f, 0.0f, 0.0f });
        f.setup(StageType::normal, GameMode::normal);
        // The drain runs from frame 13 to 19, so the screen is destroyed with its tickers and
        // splats in use, which is when a reference cycle or a forgotten release would show.
        f.runTo(16);
        ASSERT_EQ(f.screen->phase(), CompletePhase::fishRowDrain);
        const SplatFactory* splats = f.splats.get();
        // Drops the test's own reference and leaves the screen's as the one keeping the factory
        // alive. The raw pointer above stays valid only until the screen is released.
        f.splats = nullptr;
        EXPECT_EQ(splats->getParent(), f.screen.get()) << "the screen holds the splats";
        f.screen = nullptr;
    }
    EXPECT_EQ(engine::Object::liveCount(), before);
}

TEST(StageCompleteScreen, ResultsThatHideTheNextStageButtonStopTheGameOnceTheyWait)
{
    // The usual pair of buttons is split: Options stays at the top level and Next Stage goes into
    // the group under test, so whether the player can go on depends on that group alone.
    const std::string nextStage = buttonsFor(std::vector<const char*> { "nextStage" });
    const std::string options = buttonsFor(std::vector<const char*> { "options" });
    // The same group gives both answers depending on the stage: BonusCountGroup is hidden by a
    // normal stage and kept by a bonus stage, and TimeBonusScoreGroup appears only when the time
    // bonus was earned.
    const struct {
        const char* group; // holds Next Stage
        StageType type;
        GameMode mode;
        bool earned;
        bool waits;
    } cases[] = {
        { "BonusCountGroup", StageType::normal, GameMode::normal, true, false },
        { "BonusCountGroup", StageType::bonus, GameMode::normal, true, true },
        { "MenuImages", StageType::normal, GameMode::normal, true, true },
        { "MenuImages", StageType::bonus, GameMode::normal, true, false },
        { "FunFactGroup", StageType::normal, GameMode::normal, true, true },
        { "FunFactGroup", StageType::survival, GameMode::normal, true, false },
        { "TimeBonusScoreGroup", StageType::timedBonus, GameMode::normal, true, true },
        { "TimeBonusScoreGroup", StageType::timedBonus, GameMode::normal, false, false },
        { "UpperFoodBankGroup", StageType::normal, GameMode::normal, true, true },
        { "UpperFoodBankGroup", StageType::normal, GameMode::timed, true, false },
        { "UpperTimeModeGroup", StageType::normal, GameMode::timed, true, true },
        { "TimeModeGroup", StageType::bonus, GameMode::normal, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + (c.waits ? " shown" : " hidden") + " by the results");
        CompleteFixture f;
        eatRows(*f.stage);
        eatBonusFish(*f.stage, c.earned, 3.0f);
        f.load(completeLayout({ { "buttons", options },
                   { c.group, "<group name=\"" + std::string(c.group) + "\">" + nextStage + "</group>" } }),
            { 1.0f, 2.0f, 0.0f, 0.0f });
        // Named apart from its file, which the message names.
        f.screen->setName("completeScreen");
        // Outside the try block on purpose: an exception here would fail the test. FunFactGroup,
        // for example, is hidden at setup and shown only at the very end, so the button can be
        // judged no earlier than when the results wait.
        f.setup(c.type, c.mode);
        try {
            f.runTo(80);
            // Reached only if no exception came, which is right just for the cases that show the
            // button. The handler checks the opposite, so either outcome is tested in every case.
            EXPECT_TRUE(c.waits) << "no word said";
            EXPECT_EQ(f.screen->phase(), CompletePhase::idle);
        } catch (const engine::Exception& e) {
            EXPECT_FALSE(c.waits) << e.message();
            EXPECT_EQ(e.message(), f.folder.dir.path() + "/completeScreen.xml: missing button \"nextStage\"");
        }
    }
}

} // namespace
