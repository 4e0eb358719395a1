// The high-score popup's texts and rows, and the name entry's keys.
#include "game/flow/menus/HighScoreScreen.h"
#include "game/flow/menus/HighScoreEntryScreen.h"

#include "ScoreFolder.h"
#include "engine/core/Window.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/FoodBank.h"
#include "game/flow/ScoreTable.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The text starts as "-", so a test can tell one that was never written from one written empty.
std::string label(const std::string& name)
{
    return "<text name=\"" + name + "\" string=\"-\" font=\"resources\\fonts\\sans12.xml\"/>";
}

std::string group(const std::string& name) { return "<group name=\"" + name + "\"/>"; }

// Every object of the high-score layout, each of its kind: a text, or the
// food bank's group.
std::map<std::string, std::string> highScoreObjects()
{
    // Keyed by name, so that a test can swap one element for another or blank it without touching
    // the others.
    std::map<std::string, std::string> objects;
    for (const char* name : { "modeText", "foodBankTotal", "foodBankRank" })
        objects[name] = label(name);
    objects["foodBankGrp"] = group("foodBankGrp");
    // Object names count rows from 0 while the shown ranks count from 1: row 0 has scoreRank0,
    // scoreName0 and score0 and shows "1.".
    for (int row = 0; row < 10; ++row)
        for (const char* name : { "scoreRank", "scoreName", "score" })
            objects[name + std::to_string(row)] = label(name + std::to_string(row));
    return objects;
}

std::string layoutFile(const std::map<std::string, std::string>& objects)
{
    // A blank element adds nothing to the text, which is how a test leaves an object out of the
    // layout.
    std::string xml = "<layout>";
    for (const auto& [name, element] : objects)
        xml += element;
    return xml + "</layout>";
}

class HighScores : public ::testing::Test {
protected:
    // The two tables differ in length, three entries against two, so switching between them has to
    // hide and show the third row.
    HighScores()
    {
        normal.insert("Ann", 1234);
        normal.insert("Bob", 500);
        normal.insert("Cy", 7);
        timed.insert("Mirk", 2000);
        timed.insert("Dee", 123);
        bank.add(123);
    }

    // The popup loaded from the objects, its tables set and nothing shown.
    engine::RefPtr<HighScoreScreen> screen(
        const std::map<std::string, std::string>& objects = highScoreObjects())
    {
        engine::RefPtr<HighScoreScreen> made = new HighScoreScreen(bank);
        // A failed load is reported with EXPECT because ASSERT returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(made->load(folder.dir.write("config/HighScore.xml", layoutFile(objects))));
        made->setTables(normal, timed);
        return made;
    }

    // Returns "(none)" for a missing child and for one that is not a text, so a check fails
    // instead of reading through null.
    static std::string text(const ScreenLayout& layout, const std::string& name)
    {
        auto* found = dynamic_cast<TextLabel*>(layout.findChild(name));
        return found ? found->getText() : "(none)";
    }
    // The child has to exist, since the result of findChild is used directly; rows() therefore
    // needs a layout with all ten rows complete.
    static bool visible(const ScreenLayout& layout, const std::string& name)
    {
        return layout.findChild(name)->isVisible();
    }
    // Each row as "rank name score", or "hidden" when none of its three
    // shows; a row partly shown is "mixed".
    static std::vector<std::string> rows(const ScreenLayout& layout)
    {
        std::vector<std::string> all;
        for (int row = 0; row < 10; ++row) {
            const std::string i = std::to_string(row);
            // Adds three bools, so 0 is a hidden row, 3 a full one and 1 or 2 a row that was only
            // partly switched.
            const int shown = visible(layout, "scoreRank" + i) + visible(layout, "scoreName" + i)
                + visible(layout, "score" + i);
            all.push_back(shown == 0 ? "hidden"
                    : shown == 3 ? text(layout, "scoreRank" + i) + " " + text(layout, "scoreName" + i) + " "
                        + text(layout, "score" + i)
                                 : "mixed");
        }
        return all;
    }

    ScoreFolder folder;
    // The member shares its name with the engine namespace. Writing engine::RefPtr still works in
    // the tests, because the lookup of a name before :: considers only namespaces and types.
    StubEngine engine { MemorySurface::fromFile };
    FoodBank bank;
    ScoreTable normal;
    ScoreTable timed;
};

TEST_F(HighScores, TheNormalTableShowsTheFoodBankAndOneRowAnEntry)
{
    engine::RefPtr<HighScoreScreen> popup = screen();
    EXPECT_FALSE(popup->showsTimed());
    EXPECT_EQ(text(*popup, "modeText"), "-") << "setting the tables fills nothing";
    popup->refresh();
    EXPECT_EQ(text(*popup, "modeText"), "Normal Mode");
    EXPECT_TRUE(visible(*popup, "foodBankGrp"));
    // The bank's total is padded to six digits, 123 giving 000,123, while scores in the rows are
    // not padded.
    EXPECT_EQ(text(*popup, "foodBankTotal"), "000,123");
    EXPECT_EQ(text(*popup, "foodBankRank"), "Bottom Feeder");
    const std::vector<std::string> expected = { "1. Ann 1,234", "2. Bob 500", "3. Cy 7", "hidden", "hidden",
        "hidden", "hidden", "hidden", "hidden", "hidden" };
    EXPECT_EQ(rows(*popup), expected);
}

TEST_F(HighScores, TheTimeAttackTableHidesTheFoodBankAndEachPageTogglesTheTable)
{
    engine::RefPtr<HighScoreScreen> popup = screen();
    // Fills the texts itself; no refresh is needed after it, unlike after setTables.
    popup->showTable(true);
    EXPECT_TRUE(popup->showsTimed());
    EXPECT_EQ(text(*popup, "modeText"), "Time Attack");
    EXPECT_FALSE(visible(*popup, "foodBankGrp"));
    EXPECT_EQ(text(*popup, "foodBankTotal"), "-") << "the food bank is left alone";
    EXPECT_EQ(text(*popup, "foodBankRank"), "-");
    const std::vector<std::string> timedRows = { "1. Mirk 2,000", "2. Dee 123", "hidden", "hidden", "hidden",
        "hidden", "hidden", "hidden", "hidden", "hidden" };
    EXPECT_EQ(rows(*popup), timedRows);

    // Back to the normal table: its third row shows again.
    popup->toggleTable();
    EXPECT_FALSE(popup->showsTimed());
    EXPECT_EQ(text(*popup, "modeText"), "Normal Mode");
    EXPECT_TRUE(visible(*popup, "foodBankGrp"));
    EXPECT_EQ(rows(*popup)[2], "3. Cy 7");
    popup->toggleTable();
    EXPECT_EQ(rows(*popup), timedRows);

    // Setting the tables again goes back to the normal one.
    popup->setTables(normal, timed);
    EXPECT_FALSE(popup->showsTimed());
}

TEST_F(HighScores, AFullTableShowsTenRowsWithItsOwnTexts)
{
    // The defaults join Ann, Bob and Cy, who are already in the table. With the big score there
    // are more entries than the ten rows, and Cy's 7 drops off the end.
    fillDefaultScores(normal, timed);
    normal.insert("ABCDEFGHIJKLMNOP", 1234567);
    engine::RefPtr<HighScoreScreen> popup = screen();
    popup->refresh();
    const std::vector<std::string> expected = { "1. ABCDEFGHIJKLMNOP 1,234,567", "2. Sephi 3,000",
        "3. Sephi 2,800", "4. Sephi 2,600", "5. Sephi 2,400", "6. Sephi 2,200", "7. Sephi 2,000",
        "8. Sephi 1,800", "9. Ann 1,234", "10. Bob 500" };
    EXPECT_EQ(rows(*popup), expected);
}

TEST_F(HighScores, AScoreAboveTheSignedRangeShowsAsItsSignedValue)
{
    // The table ranks the score as unsigned, so it comes first, but the row prints the same 32
    // bits as signed: 0xffffffff becomes -1.
    normal.insert("Max", 0xffffffffu);
    engine::RefPtr<HighScoreScreen> popup = screen();
    popup->refresh();
    EXPECT_EQ(rows(*popup)[0], "1. Max -1");
}

TEST_F(HighScores, AChildMissingOrOfAnotherKindIsSkipped)
{
    const struct {
        const char* name;
        std::string element; // empty: no such object
    } cases[] = {
        { "modeText", "" },
        { "modeText", group("modeText") },
        { "foodBankTotal", group("foodBankTotal") },
        { "foodBankRank", "" },
        { "foodBankGrp", "" },
        { "score1", "" },
        { "scoreName0", group("scoreName0") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.element.empty() ? " missing" : " a group"));
        std::map<std::string, std::string> objects = highScoreObjects();
        objects[c.name] = c.element;
        engine::RefPtr<HighScoreScreen> popup = screen(objects);
        popup->refresh();
        // Two toggles go through the timed table and back, so the hiding and the filling both meet
        // the gap.
        popup->toggleTable();
        popup->toggleTable();
        // What is there is filled.
        EXPECT_EQ(text(*popup, "scoreRank1"), "2.");
        EXPECT_EQ(text(*popup, "score0"), "1,234");
        // In the case where the total is a group, text() gives "(none)" instead.
        if (std::string(c.name) != "foodBankTotal") {
            EXPECT_EQ(text(*popup, "foodBankTotal"), "000,123");
        }
        if (!c.element.empty()) {
            // A group under a text's name is shown, and never written to.
            EXPECT_TRUE(visible(*popup, c.name));
        }
    }
}

// Records the actions the name entry hands on.
class RecordingListener : public ActionListener {
public:
    void onAction(std::string action) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

class NameEntry : public ::testing::Test {
protected:
    NameEntry()
    {
        EXPECT_TRUE(entry->load(folder.dir.write(
            "config/highScoreEntry.xml", "<layout>" + label("nameText") + label("scoreText") + "</layout>")));
    }

    // Needs nameText to be a text, as the fixture's layout makes it, because the cast is not
    // checked.
    std::string shownName() const
    {
        return dynamic_cast<TextLabel*>(entry->findChild("nameText"))->getText();
    }

    ScoreFolder folder;
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<HighScoreEntryScreen> entry = new HighScoreEntryScreen;
};

TEST_F(NameEntry, SetupShowsTheOfferedNameAndTheScoreWithCommas)
{
    const struct {
        // Unsigned and printed as such, so the largest value reads 4,294,967,295 here, not -1 as
        // in the popup.
        std::uint32_t score;
        const char* shown;
    } cases[] = { { 0, "0" }, { 999, "999" }, { 1234, "1,234" }, { 1234567, "1,234,567" },
        { 4294967295u, "4,294,967,295" } };
    for (const auto& c : cases) {
        entry->setup("Sephi", c.score);
        EXPECT_EQ(dynamic_cast<TextLabel*>(entry->findChild("scoreText"))->getText(), c.shown);
    }
    EXPECT_EQ(entry->enteredName(), "Sephi");
    EXPECT_EQ(shownName(), "Sephi");
    // A longer name from the options is offered whole; the table cuts it.
    entry->setup(std::string(20, 'Q'), 1);
    // The limit of 16 characters applies to typing, not to the name passed to setup.
    EXPECT_EQ(entry->enteredName(), std::string(20, 'Q'));
}

TEST_F(NameEntry, EveryCodeFromTheSpaceTo135AddsItsOwnCharacter)
{
    // The key code itself becomes the character, with no translation: the left arrow is 37 and
    // adds '%', numpad 1 is 97 and adds 'a'. Code 32 is the first that adds one and 135 the last,
    // so 31 and 136 are refused.
    const struct {
        const char* key;
        int code;
        bool handled;
        std::string adds;
    } cases[] = {
        { "space", 32, true, " " },
        { "A", 65, true, "A" },
        { "Z", 90, true, "Z" },
        { "7", 55, true, "7" },
        { "left arrow", 37, true, "%" },
        { "up arrow", 38, true, "&" },
        { "right arrow", 39, true, "'" },
        { "down arrow", 40, true, "(" },
        { "numpad 0", 96, true, "`" },
        { "numpad 1", 97, true, "a" },
        { "numpad 9", 105, true, "i" },
        { "F1", 112, true, "p" },
        { "135", 135, true, "\x87" },
        { "136", 136, false, "" },
        { "shift", 16, false, "" },
        { "escape", 27, false, "" },
        { "31", 31, false, "" },
        { "tab", 9, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        entry->setup("Al", 10);
        EXPECT_EQ(entry->keyDown(c.code), c.handled);
        EXPECT_EQ(entry->enteredName(), "Al" + c.adds);
        EXPECT_EQ(shownName(), "Al" + c.adds);
        EXPECT_EQ(entry->keyUp(c.code), c.handled);
    }
    // Backspace and Enter act on the press, and their release is reported as not handled.
    for (const int code : { 8, 13 })
        EXPECT_FALSE(entry->keyUp(code)) << code;
}

TEST_F(NameEntry, AFullNameTakesNoMoreAndBackspaceStopsAtEmpty)
{
    // Fifteen letters: P fills the sixteenth and last place, and Q is swallowed without changing
    // the name.
    entry->setup("ABCDEFGHIJKLMNO", 10);
    EXPECT_TRUE(entry->keyDown('P'));
    EXPECT_TRUE(entry->keyDown('Q')) << "still handled";
    EXPECT_EQ(entry->enteredName(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(shownName(), "ABCDEFGHIJKLMNOP");

    entry->setup("AB", 10);
    // One press more than there are letters; the third finds the name empty and is still handled.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(entry->keyDown(8));
    EXPECT_EQ(entry->enteredName(), "");
    EXPECT_EQ(shownName(), "");
    EXPECT_TRUE(entry->keyDown('C'));
    EXPECT_EQ(entry->enteredName(), "C");
}

TEST_F(NameEntry, EnterHandsTheEntryOnToTheListener)
{
    entry->setup("Kim", 10);
    EXPECT_TRUE(entry->keyDown(13)) << "without a listener too";
    RecordingListener listener;
    entry->setListener(&listener);
    EXPECT_TRUE(entry->keyDown(13));
    EXPECT_EQ(listener.actions, std::vector<std::string> { "highScoreEntryDone" });
    EXPECT_EQ(entry->enteredName(), "Kim");
    // The listener is a local while the entry lives on in the fixture, so the entry must let go of
    // it before the test ends.
    entry->setListener(nullptr);
}

TEST_F(NameEntry, KeysReachItFromTheWindowWhileItIsOnTheStack)
{
    const int live = engine::Object::liveCount();
    {
        engine::RefPtr<Window> window = new Window;
        entry->setup("", 10);
        window->addKeyListener(entry.get());
        window->onKeyDown('J');
        window->onKeyDown('O');
        // Code 8 takes the O away, and the X sent after the removal never arrives, which leaves J.
        window->onKeyDown(8);
        window->removeKeyListener(entry.get());
        window->onKeyDown('X');
        EXPECT_EQ(entry->enteredName(), "J");
        // The one reference left is the fixture's own.
        EXPECT_EQ(entry->getRefCount(), 1) << "the window let go";
    }
    EXPECT_EQ(engine::Object::liveCount(), live) << "the window is gone";
}

TEST_F(NameEntry, WithoutItsTextsTheNameIsStillTyped)
{
    // The first layout holds no texts at all, the second has groups under both names, so neither
    // gives the entry a text to write to.
    for (const std::string& layout : { std::string("<layout/>"), group("nameText") + group("scoreText") }) {
        SCOPED_TRACE(layout);
        engine::RefPtr<HighScoreEntryScreen> bare = new HighScoreEntryScreen;
        bare->load(folder.dir.write("config/bare.xml", "<layout>" + layout + "</layout>"));
        // The name is kept apart from the label that shows it: Al, then X, backspace and Y make
        // AlY with nothing on screen.
        bare->setup("Al", 1234);
        EXPECT_TRUE(bare->keyDown('X'));
        EXPECT_TRUE(bare->keyDown(8));
        EXPECT_TRUE(bare->keyDown('Y'));
        EXPECT_EQ(bare->enteredName(), "AlY");
    }
}

} // namespace
