// The stage map on the game's own layout: the checkpoints in the chooser and
// on the load map, the characters, the texts, the progress bar, and actions
// that name no checkpoint; then a layout that lacks what the map drives, and
// the two maps of the real game.
#include "game/flow/menus/MapScreen.h"
#include "GameAppRun.h"

#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/GameFiles.h"
#include "game/flow/StageList.h"
#include "game/flow/menus/CheckpointButton.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the stage map against a fake game that supplies stages, progress and fish changes and
// records the calls the map makes back. MapFixture builds the screen in one of two modes, the
// chooser or the load map, and loads its layout; a test then sets the fake's fields and calls
// refresh(), which turns them into checkpoint states, texts and characters. Clicks leave the map
// either as calls on the game or as actions to the listener, so tests check both lists. The last
// two tests run the real game instead and follow "newGame" through to the load map.
class FakeMapGame : public MapGame {
public:
    // StageInfo::index counts from 1, while stageAt(), bestStage(), stageIndex() and startGame()
    // count from 0. The third stage has i = 2, index 3, the name "Stage name 3" and the position
    // (160, 200).
    explicit FakeMapGame(int stages)
    {
        for (int i = 0; i < stages; ++i) {
            StageInfo stage;
            stage.name = "Stage name " + std::to_string(i + 1);
            stage.index = i + 1;
            stage.mapPos = Vec2(100.0f + 30.0f * float(i), 200.0f);
            list.push_back(stage);
        }
    }

    int stageCount() const override { return int(list.size()); }
    // at() throws on an index outside the list, so a map that asks for a stage that does not exist
    // fails its test instead of reading past the end.
    const StageInfo& stageAt(int i) const override { return list.at(std::size_t(i)); }
    // Names are compared exactly, case included, and the first match wins. The pointer leads into
    // the vector, so it is valid until the list of changes is altered.
    const FishChange* findFishChange(const std::string& name) const override
    {
        for (const FishChange& change : changes)
            if (change.name == name)
                return &change;
        return nullptr;
    }
    int bestStage() const override { return best; }
    int stageIndex() const override { return coming; }
    float stageLoadProgress() const override { return progress; }
    void hidePopup(ScreenLayout* popup, float seconds) override
    {
        // to_string() gives "0.100000" for 0.1f, and the first three characters make it "0.1". The
        // popup is just remembered, so the map under test stays as it was.
        calls.push_back("hidePopup " + std::to_string(seconds).substr(0, 3));
        hidden = popup;
    }
    void startGame(int stageIndex) override { calls.push_back("startGame " + std::to_string(stageIndex)); }

    std::vector<StageInfo> list;
    std::vector<FishChange> changes;
    // Both are indices from 0: the best stage reached, which the chooser goes by, and the stage
    // about to be played, which the load map goes by.
    int best = 0;
    int coming = 0;
    float progress = 0.0f;
    std::vector<std::string> calls;
    ScreenLayout* hidden = nullptr;
};

class RecordingListener : public ActionListener {
public:
    void onAction(std::string action) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

struct MapFixture {
    // With chooseMode the map is the chooser, without it the load map.
    explicit MapFixture(int stages = 5, bool chooseMode = true)
        : game(stages)
        , map(new MapScreen(game, chooseMode))
    {
        map->setListener(&listener);
        // The result is not checked, because one test builds this fixture on empty and broken
        // layouts and goes on. Nor is refresh() called here: a test first sets the fields of the
        // game.
        map->load(gamefiles::mapScreen);
    }

    std::string text(const char* name) const
    {
        // A child that is missing or no label gives "(none)", so a comparison fails with a
        // readable text instead of a null pointer.
        auto* label = dynamic_cast<TextLabel*>(map->findChild(name));
        return label ? label->getText() : "(none)";
    }
    bool shown(const char* name) const { return map->findChild(name)->isVisible(); }
    CheckpointButton& checkpoint(int i) const { return *map->checkpoints().at(std::size_t(i)); }

    StubEngine engine { MemorySurface::fromFile };
    // Declared before the map, which calls the game long after its construction, and so destroyed
    // after it.
    FakeMapGame game;
    RecordingListener listener;
    engine::RefPtr<MapScreen> map;
};

std::vector<int> statesOf(const MapScreen& map)
{
    std::vector<int> states;
    for (const auto& checkpoint : map.checkpoints())
        states.push_back(checkpoint->state());
    return states;
}

// Short names for the tables of states below. Inside a table's struct a field of the same name
// hides them, but the rows stand outside the struct and mean these constants.
constexpr int off = CheckpointButton::Off;
constexpr int checked = CheckpointButton::Checked;
constexpr int current = CheckpointButton::Current;
constexpr int on = CheckpointButton::On;

TEST(MapScreen, OpenPutsOneCheckpointPerStageAtItsMapPositionAndTheBarInItsGroup)
{
    MapFixture f(3);
    // The checkpoints exist once the layout is loaded, before any refresh().
    ASSERT_EQ(f.map->checkpoints().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CheckpointButton& checkpoint = f.checkpoint(i);
        EXPECT_EQ(checkpoint.getParent(), f.map.get());
        EXPECT_FLOAT_EQ(checkpoint.getX(), 100.0f + 30.0f * float(i));
        EXPECT_FLOAT_EQ(checkpoint.getY(), 200.0f);
    }
    // Above everything the layout made.
    EXPECT_EQ(f.map->childAt(f.map->childCount() - 1), &f.checkpoint(2));

    MeterBar* bar = f.map->progressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), f.map->findChild("loadBarGroup"));
    EXPECT_FLOAT_EQ(bar->getX(), 233.0f);
    EXPECT_FLOAT_EQ(bar->getY(), 441.0f);
    EXPECT_FLOAT_EQ(bar->fraction(), 0.0f);
    // The full bar is 175 pixels wide, the figure that the test of the load progress multiplies by
    // its fraction.
    bar->setFraction(1.0f);
    EXPECT_FLOAT_EQ(bar->filledWidth(), 175.0f);
}

TEST(MapScreen, EachCheckpointStateShowsItsImagesOrItsButton)
{
    const struct {
        int state;
        // The first five columns are what is visible, and "button" is also whether the button is
        // enabled. The last is whether the checkpoint asks for updates, which the blinking state
        // alone needs.
        bool images, off, checked, high, button, updated;
    } cases[] = {
        { off, true, true, false, false, false, false },
        { checked, true, false, true, false, false, false },
        { current, true, false, false, true, false, true },
        { on, false, false, false, false, true, true },
    };
    MapFixture f(1);
    CheckpointButton& checkpoint = f.checkpoint(0);
    ASSERT_NE(checkpoint.button(), nullptr);
    ASSERT_NE(checkpoint.offImage(), nullptr);
    // One checkpoint goes through the four states in turn, so each state must also take back what
    // the one before it showed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        checkpoint.setState(c.state);
        EXPECT_EQ(checkpoint.images()->isVisible(), c.images);
        EXPECT_EQ(checkpoint.offImage()->isVisible(), c.off);
        EXPECT_EQ(checkpoint.checkedImage()->isVisible(), c.checked);
        EXPECT_EQ(checkpoint.highImage()->isVisible(), c.high);
        EXPECT_EQ(checkpoint.button()->isVisible(), c.button);
        EXPECT_EQ(checkpoint.button()->isEnabled(), c.button);
        EXPECT_EQ(checkpoint.hasOwnFlag(SceneObject::NeedsUpdate), c.updated);
    }
}

TEST(MapScreen, TheCurrentCheckpointSwapsOffAndHighEveryPointTwoSeconds)
{
    MapFixture f(1, false);
    CheckpointButton& checkpoint = f.checkpoint(0);
    checkpoint.setState(current);
    UpdateContext context;
    context.dt = 0.15f;
    // High first; the timer runs out on the second frame, and again two
    // frames later.
    const bool highAfter[] = { true, false, false, true, true, false };
    // With 0.2 s on the timer and 0.15 s a frame, 0.05 s is left after the first frame and the
    // second overruns by 0.1 s. The timer then starts afresh at 0.2 s: if the overrun were carried
    // over, the third frame would already swap back to high.
    for (bool high : highAfter) {
        checkpoint.update(context);
        EXPECT_EQ(checkpoint.highImage()->isVisible(), high);
        EXPECT_EQ(checkpoint.offImage()->isVisible(), !high);
    }
    // Another state stops the blinking where it is.
    checkpoint.setState(checked);
    // Four frames are 0.6 s, three times the blink interval, so a timer still running would show
    // one of the two images again.
    for (int i = 0; i < 4; ++i)
        checkpoint.update(context);
    EXPECT_FALSE(checkpoint.highImage()->isVisible());
    EXPECT_FALSE(checkpoint.offImage()->isVisible());
}

TEST(MapScreen, RefreshSetsTheCheckpointsOfEachMode)
{
    const struct {
        bool chooseMode;
        // Each mode goes by one of the two and ignores the other: in the first row the chooser is
        // unmoved by coming = 3, and in the fourth the load map by best = 4. A best stage past the
        // end, 7 of 5, turns every checkpoint on.
        int best, coming;
        std::vector<int> states;
    } cases[] = {
        // The chooser: every stage up to the best one reached can be picked.
        { true, 0, 3, { on, off, off, off, off } },
        { true, 2, 0, { on, on, on, off, off } },
        { true, 7, 0, { on, on, on, on, on } },
        // The load map for the third stage.
        { false, 4, 2, { checked, checked, current, off, off } },
        { false, 0, 0, { current, off, off, off, off } },
        { false, 0, 4, { checked, checked, checked, checked, current } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chooseMode << " best " << c.best << " coming " << c.coming);
        MapFixture f(5, c.chooseMode);
        f.game.best = c.best;
        f.game.coming = c.coming;
        // The states are worked out here, from the values the game returns now. Changing the
        // game's fields has to come before this call.
        f.map->refresh();
        EXPECT_EQ(statesOf(*f.map), c.states);
    }
}

TEST(MapScreen, OnlyTheCheckpointsTurnedOnArePickedOnTheMap)
{
    MapFixture f(5);
    f.game.best = 2;
    f.map->refresh();
    // No frame is updated in this test, so it computes the bounds itself before picking.
    f.map->computeBounds();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Float2 point(100.0f + 30.0f * float(i), 200.0f);
        SceneObject* picked = f.map->pick(SceneObject::TakesMouse, point);
        // The pick finds the button inside the checkpoint, not the checkpoint. Null for the last
        // two also shows that nothing else that takes the mouse lies at their positions.
        EXPECT_EQ(picked, i <= 2 ? f.checkpoint(i).button() : nullptr);
    }
}

TEST(MapScreen, ACheckpointOfTheChooserNamesItsStageAndStartsTheGameThere)
{
    // Twelve stages, so that a stage number of two digits is covered.
    MapFixture f(12);
    f.game.best = 11;
    f.map->refresh();
    EXPECT_EQ(f.text("loadingText"), "Choose a stage...");

    ImageButton* twelfth = f.checkpoint(11).button();
    twelfth->onMouseEnter();
    // The text counts from 1 and the game from 0: "Stage 12" here becomes startGame(11) below.
    EXPECT_EQ(f.text("loadingText"), "Stage 12");
    EXPECT_EQ(f.text("stageLabel"), "Stage name 12");
    twelfth->onMouseLeave();
    EXPECT_EQ(f.text("loadingText"), "Choose a stage...");
    // An unused label holds a single space, not an empty string.
    EXPECT_EQ(f.text("stageLabel"), " ");

    twelfth->onLeftDown();
    // The press alone is enough, and the popup is hidden before the game starts. The chooser calls
    // the game directly, so the listener gets nothing.
    EXPECT_EQ(f.game.calls, (std::vector<std::string> { "hidePopup 0.1", "startGame 11" }));
    EXPECT_EQ(f.game.hidden, f.map.get());
    EXPECT_TRUE(f.listener.actions.empty());
}

TEST(MapScreen, ActionsThatNameNoStageDoNothing)
{
    // The number after "mapBtn" counts from 1 and must lie in 1 to 12 here: "mapBtn1" starts stage
    // 0, while 0, 13 and -1 do nothing. The hover text repeats the characters after the prefix as
    // they stand, so "mapBtn3rd" reads "Stage 3rd" although the click takes the number 3 and
    // starts stage 2.
    const struct {
        const char* action;
        std::vector<std::string> calls; // of a click in the chooser
        const char* hoverText; // "loadingText" after hovering, none when unchanged
    } cases[] = {
        { "mapBtn1", { "hidePopup 0.1", "startGame 0" }, "Stage 1" },
        { "mapBtn12", { "hidePopup 0.1", "startGame 11" }, "Stage 12" },
        // "%d" stops at the first character that is no digit.
        { "mapBtn3rd", { "hidePopup 0.1", "startGame 2" }, "Stage 3rd" },
        { "abortNewGame", { "hidePopup 0.1" }, nullptr },
        { "mapBtn0", {}, nullptr },
        { "mapBtn13", {}, nullptr },
        { "mapBtn-1", {}, nullptr },
        { "mapBtn", {}, nullptr },
        { "mapBtnX", {}, nullptr },
        { "mapBtn99999999999", {}, nullptr },
        // A click reads four characters at most: 1234.
        { "mapBtn12345", {}, nullptr },
        { "mapDone", {}, nullptr },
        { "showCharacter", {}, nullptr },
        { "", {}, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        MapFixture f(12);
        // The best stage is still 0, so just the first checkpoint is on, yet "mapBtn12" is
        // expected to start stage 11. buttonClicked() does not look at the state of the
        // checkpoint: what holds a player back is that the button of a stage not reached is
        // hidden.
        f.map->refresh();
        f.map->buttonOver(c.action);
        EXPECT_EQ(f.text("loadingText"), c.hoverText ? c.hoverText : "Choose a stage...");
        if (!c.hoverText) {
            EXPECT_EQ(f.text("stageLabel"), " ");
        }
        f.map->buttonClicked(c.action);
        EXPECT_EQ(f.game.calls, c.calls);
        // Even "mapDone" is swallowed by the chooser; the load map below is the one that passes it
        // on.
        EXPECT_TRUE(f.listener.actions.empty());

        // The load map reacts to none of them but "mapDone", which it passes on.
        MapFixture next(12, false);
        next.map->refresh();
        // Taken after refresh(), so the comparison holds whatever text the load map shows at rest.
        const std::string before = next.text("loadingText");
        next.map->buttonOver(c.action);
        next.map->buttonClicked(c.action);
        next.map->buttonOut(c.action);
        EXPECT_EQ(next.text("loadingText"), before);
        EXPECT_TRUE(next.game.calls.empty());
        EXPECT_EQ(next.listener.actions,
            std::string(c.action) == "mapDone" ? std::vector<std::string> { "mapDone" }
                                               : std::vector<std::string> {});
    }
}

TEST(MapScreen, TheTextsOfEachModeAndOfTheLoad)
{
    MapFixture choose(3);
    choose.map->refresh();
    EXPECT_EQ(choose.text("nextStageText"), " ");
    EXPECT_EQ(choose.text("stageLabel"), " ");
    EXPECT_EQ(choose.text("loadingText"), "Choose a stage...");
    EXPECT_TRUE(choose.shown("chooseHeader"));
    SceneObject* done = choose.map->findChild("doneBtn");
    EXPECT_FALSE(done->isVisible());
    EXPECT_FALSE(done->isEnabled());
    // Hidden, disabled and deaf to the mouse are three separate settings, and the chooser's unused
    // button must have each of them.
    EXPECT_FALSE(done->hasOwnFlag(SceneObject::TakesMouse));
    EXPECT_TRUE(choose.map->findChild("backBtn")->hasOwnFlag(SceneObject::TakesMouse));

    MapFixture next(3, false);
    // Names and index are changed after the layout was loaded, so the text has to be built in
    // refresh().
    next.game.list[2].name = "Golden Current";
    next.game.coming = 2;
    next.map->refresh();
    // The text holds a backslash and an "n" as two characters, not a line feed. The label splits
    // its lines at that pair, hence the two lines expected next.
    EXPECT_EQ(next.text("nextStageText"), "Next up:\\nStage 3: Golden Current");
    EXPECT_EQ(dynamic_cast<TextLabel*>(next.map->findChild("nextStageText"))->getLines().size(), 2u);
    EXPECT_EQ(next.text("stageLabel"), " ");
    EXPECT_FALSE(next.shown("chooseHeader"));
    EXPECT_FALSE(next.shown("backBtnGrp"));
    EXPECT_FALSE(next.map->findChild("backBtn")->hasOwnFlag(SceneObject::TakesMouse));

    // Back to false at the end, since the swap of the loading text and the done button must work
    // in both directions.
    for (bool loaded : { false, true, false }) {
        SCOPED_TRACE(loaded);
        next.map->showLoading(loaded);
        EXPECT_EQ(next.shown("loadingTextGroup"), !loaded);
        EXPECT_EQ(next.shown("doneBtnGroup"), loaded);
        EXPECT_EQ(next.map->findChild("doneBtnGroup")->isEnabled(), loaded);
    }
}

TEST(MapScreen, ACharacterStaysDarkUntilTheStageOfItsFishChangeIsReached)
{
    const struct {
        int best;
        // A character is met once the best stage is at or past its change: JD, whose change is at
        // 4, is dark at best 3 and met at 4. Gundo's, at 10, is still out of reach at 9.
        std::vector<bool> met; // angel, lion, angler, jd, orca
    } cases[] = {
        { 0, { true, false, false, false, false } },
        { 3, { true, true, false, false, false } },
        { 4, { true, true, false, true, false } },
        { 9, { true, true, false, true, false } },
    };
    // Mirk has no fish change, Gundo's lies past every stage.
    const char* keys[] = { "angel", "lion", "angler", "jd", "orca" };
    for (bool chooseMode : { true, false }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << chooseMode << " best " << c.best);
            MapFixture f(5, chooseMode);
            // The lower-case "mirk" does not count as Mirk: names must match exactly, so the
            // angler stays dark although that entry lies at stage 0.
            f.game.changes = { { "Sephi", 0 }, { "Talba", 2 }, { "JD", 4 }, { "Gundo", 10 }, { "mirk", 0 } };
            f.game.best = c.best;
            f.map->refresh();
            for (std::size_t k = 0; k < 5; ++k) {
                SCOPED_TRACE(keys[k]);
                const std::string key = keys[k];
                EXPECT_EQ(f.map->findChild(key + "NormalImg")->isVisible(), c.met[k]);
                EXPECT_EQ(f.map->findChild(key + "DarkImg")->isVisible(), !c.met[k]);
                SceneObject* button = f.map->findChild(key + "Button");
                // The characters' buttons stay out of use in both modes, whether the character is
                // met or not.
                EXPECT_FALSE(button->isVisible());
                EXPECT_FALSE(button->isEnabled());
                EXPECT_FALSE(button->hasOwnFlag(SceneObject::TakesMouse));
            }
        }
    }
}

TEST(MapScreen, TheBarFollowsTheLoadAlsoAfterTheMapFadedIn)
{
    MapFixture f(3, false);
    engine::RefPtr<Group> root = new Group;
    // The map is updated through a parent group here, not directly.
    root->addChild(f.map.get());
    f.map->refresh();
    f.map->fade(true, 0.3f, 1.0f, false);
    UpdateContext context;
    context.dt = 0.1f;
    // Seven frames of 0.1 s outlast the fade of 0.3 s, so the later values show that the bar still
    // follows once the fade is over. The repeated 0.5 is a frame without progress.
    const float progress[] = { 0.0f, 0.1f, 0.25f, 0.5f, 0.5f, 0.75f, 1.0f };
    for (float p : progress) {
        f.game.progress = p;
        // The same context serves every frame, so its offsets are set back to zero before it goes
        // down the tree again.
        context.offsetX = context.offsetY = 0.0f;
        root->update(context);
        // The bar has the new value after the same update, not a frame later. At 0.25 it is filled
        // to 175 * 0.25 = 43.75 pixels.
        EXPECT_FLOAT_EQ(f.map->progressBar()->fraction(), p);
        EXPECT_FLOAT_EQ(f.map->progressBar()->filledWidth(), 175.0f * p);
    }
    EXPECT_FLOAT_EQ(f.map->getOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(f.map->fadeTimeLeft(), 0.0f);
}

// A map layout that lacks what the map drives, or holds it as the wrong kind
// of object, for the length of a test.
class StandInLayout {
public:
    explicit StandInLayout(const std::string& bytes)
        : m_file(m_dir.write("mapLayout.xml", bytes))
    {
        // The hook answers for the map's layout path and gives nullopt for the others, such as the
        // fonts. It captures this, so the object must stay in place while the hook is set; the
        // destructor removes the hook before the members go.
        host::setPathHook([this](std::string_view path) -> std::optional<std::string> {
            if (path == gamefiles::mapScreen)
                return m_file;
            return std::nullopt;
        });
    }
    ~StandInLayout() { host::setPathHook({}); }

private:
    // Must stand before m_file, whose initialiser writes the file into this directory.
    TempDir m_dir;
    std::string m_file;
};

TEST(MapScreen, ALayoutWithoutItsChildrenOrWithOthersInTheirPlaceIsSkipped)
{
    // A text stands where the bar's group belongs, a group where a label belongs, and texts and an
    // image where buttons belong.
    const char* wrongKinds
        = "<mapLayout>"
          "<text name=\"loadBarGroup\" string=\"bar\" font=\"resources\\fonts\\sans12.xml\"/>"
          "<group name=\"loadingText\"/>"
          "<text name=\"doneBtn\" string=\"done\" font=\"resources\\fonts\\sans12.xml\"/>"
          "<text name=\"backBtn\" string=\"back\" font=\"resources\\fonts\\sans12.xml\"/>"
          "<image name=\"jdButton\" file=\"resources\\menus\\map\\jdNormal.png\"/>"
          "</mapLayout>";
    // An empty file, a root without children, a file that breaks off inside a group, and the wrong
    // kinds.
    for (const char* layout :
        { "", "<mapLayout/>", "<mapLayout><group name=\"loadBarGroup\">", wrongKinds }) {
        SCOPED_TRACE(layout);
        // Has to exist before the fixture, whose constructor loads the layout, and it outlives
        // both fixtures built below.
        StandInLayout standIn(layout);
        for (bool chooseMode : { true, false }) {
            MapFixture f(3, chooseMode);
            f.game.best = 2;
            f.game.coming = 1;
            f.map->refresh();
            f.map->showLoading(false);
            f.map->showLoading(true);
            f.map->buttonOver("mapBtn2");
            f.map->buttonOut("mapBtn2");
            // Each mode gets the action it reacts to, so the whole path of a click runs on the
            // poor layout.
            f.map->buttonClicked(chooseMode ? "mapBtn2" : "mapDone");
            // The checkpoints and the bar are made all the same.
            ASSERT_EQ(f.map->checkpoints().size(), 3u);
            // The second stage has index 1: within best = 2 it is on in the chooser, and with
            // coming = 1 it is the current one on the load map.
            EXPECT_EQ(f.checkpoint(1).state(), chooseMode ? on : current);
            ASSERT_NE(f.map->progressBar(), nullptr);
            f.game.progress = 0.5f;
            UpdateContext context;
            f.map->update(context);
            EXPECT_FLOAT_EQ(f.map->progressBar()->fraction(), 0.5f);
            if (SceneObject* group = f.map->findChild("loadBarGroup")) {
                // Compares two truths: the bar is a child of that object exactly when the object
                // is a Group. As a text it must not receive the bar.
                EXPECT_EQ(f.map->progressBar()->getParent() == group, dynamic_cast<Group*>(group) != nullptr);
            } else {
                // Without a group the bar has no parent, but the map still holds it and moves it,
                // as the fraction above shows.
                EXPECT_EQ(f.map->progressBar()->getParent(), nullptr);
            }
            // What is of the wrong kind is left as it was.
            for (const char* name : { "doneBtn", "backBtn", "jdButton" })
                if (SceneObject* object = f.map->findChild(name)) {
                    EXPECT_TRUE(object->isVisible()) << name;
                    EXPECT_TRUE(object->isEnabled()) << name;
                }
        }
    }
}

// The real game's chooser opens on the best stage of the normal table, not
// the timed one, and its checkpoint starts a normal game there; the load map
// then shows the stage passed and the one coming.
TEST(MapScreen, TheGamesChooserStartsANormalGameAtThePickedStage)
{
    using namespace steps;
    GameAppRun run;
    run.run({
        until(GameAppState::mainMenu),
        now([](ProbedGame& game) {
            // The two tables get different values so that a mix-up shows: the normal one turns on
            // two checkpoints, the timed one would turn on three.
            game.normalTable().updateBestStage(1);
            game.timedTable().updateBestStage(2);
            game.onAction("newGame");
            // The chooser is first pending and does not join the popup group at once, so the next
            // step looks for it there.
            EXPECT_EQ(game.pendingPopup(), game.stageChooser());
        }),
        [](ProbedGame& game) { return game.stageChooser()->getParent() == game.popupGroup(); },
        now([](ProbedGame& game) {
            MapScreen& chooser = *game.stageChooser();
            ASSERT_EQ(int(chooser.checkpoints().size()), game.stageCount());
            // With fewer than three stages, best 1 and best 2 could not be told apart, and the
            // load map below would have no third checkpoint.
            ASSERT_GE(game.stageCount(), 3);
            const std::vector<int> states = statesOf(chooser);
            for (std::size_t i = 0; i < states.size(); ++i)
                EXPECT_EQ(states[i], i <= 1 ? on : off) << i;
            // The first character is met, the one no stage plays yet is not.
            EXPECT_TRUE(chooser.findChild("angelNormalImg")->isVisible());
            EXPECT_FALSE(chooser.findChild("anglerNormalImg")->isVisible());

            ImageButton& second = *chooser.checkpoints()[1]->button();
            second.onMouseEnter();
            auto* label = dynamic_cast<TextLabel*>(chooser.findChild("stageLabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getText(), game.stageAt(1).name);
            second.onLeftDown();
            // Disabled at once, though it leaves the popup group just later, when its fade has
            // ended.
            EXPECT_FALSE(chooser.isEnabled());
            // The press has already brought the game to loading by the time it returns; no frame
            // runs in between.
            EXPECT_EQ(game.state(), GameAppState::loadingStage);
            EXPECT_EQ(game.gameSession().mode(), GameMode::normal);
            EXPECT_EQ(game.stageIndex(), 1);

            // A second MapScreen, in the other mode, that hangs in the root group and not among
            // the popups.
            MapScreen& loadMap = *game.loadMap();
            EXPECT_EQ(loadMap.getParent(), game.rootGroup());
            // Stage index 1 is coming, so the checkpoint before it is ticked off and the one after
            // it is still off.
            EXPECT_EQ(statesOf(loadMap)[0], checked);
            EXPECT_EQ(statesOf(loadMap)[1], current);
            EXPECT_EQ(statesOf(loadMap)[2], off);
            auto* next = dynamic_cast<TextLabel*>(loadMap.findChild("nextStageText"));
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getText(), "Next up:\\nStage 2: " + game.stageAt(1).name);
        }),
        // The chooser fades out and leaves the popups.
        [](ProbedGame& game) { return game.stageChooser()->getParent() == nullptr; },
    });
}

// Without a stage reached past the first, "newGame" starts the first stage
// at once and the chooser is never shown.
TEST(MapScreen, TheGamesChooserStaysAwayBeforeTheSecondStageIsReached)
{
    using namespace steps;
    GameAppRun run;
    run.run({
        until(GameAppState::mainMenu),
        now([](ProbedGame& game) {
            // The timed game's progress does not count.
            game.timedTable().updateBestStage(3);
            // The normal table is left without progress, so the same action that opens the chooser
            // in the test above goes straight to loading here.
            game.onAction("newGame");
            EXPECT_EQ(game.pendingPopup(), nullptr);
            EXPECT_EQ(game.state(), GameAppState::loadingStage);
            EXPECT_EQ(game.stageIndex(), 0);
            EXPECT_EQ(statesOf(*game.loadMap()).at(0), current);
        }),
        frames(10),
        now([](ProbedGame& game) { EXPECT_EQ(game.stageChooser()->getParent(), nullptr); }),
    });
}

} // namespace
