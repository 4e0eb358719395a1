// The HUD's layout: every object the display uses on each frame must be
// there and of its kind, or building the display names the first one lost.
#include "game/flow/stage/Hud.h"
#include "StageFixture.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/SplatFactory.h"
#include "game/fish/FishType.h"
#include "game/flow/GameSession.h"
#include "host/Files.h"
#include "support/FakeStage.h"
#include "support/SceneTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The name goes into the markup unescaped, so it must hold no quote, ampersand or angle bracket.
// The doubled backslashes leave single ones in the file path.
std::string text(const std::string& name)
{
    return "<text name=\"" + name + "\" string=\"0\" font=\"resources\\fonts\\sans12.xml\"/>";
}

std::string image(const std::string& name)
{
    return "<image name=\"" + name + "\" file=\"resources\\ui\\checkbox_on.png\"/>";
}

// The group has no children, which suits both an icon holder and a replacement that is
// deliberately of the wrong kind.
std::string group(const std::string& name) { return "<group name=\"" + name + "\"/>"; }

// A layout holding every object, each of its kind; the "any" objects are
// images, the icon holders groups.
std::map<std::string, std::string> fullLayout()
{
    // Keyed by name, so a case can swap or blank one object without touching the rest. The map
    // iterates in sorted order, so the written file lists the objects by name and not in the order
    // they are added here.
    std::map<std::string, std::string> objects;
    for (const char* name : { "scoreText", "timerText", "lifeCountText", "counterText", "zorvinText",
             "zorvinText2x", "zorvinMultText" })
        objects[name] = text(name);
    for (const char* name : { "bg", "bonusGroup", "bonusBubble2X", "bonusBubbleSpeed", "timerGroup",
             "counterGroup", "hudLifePlug", "menuBubble0" })
        objects[name] = image(name);
    objects["menuImg0"] = group("menuImg0");
    return objects;
}

// Each case writes the full layout with a few changes, builds a fresh display from it, and
// compares the outcome with the one name expected, or with no exception at all. The case that
// loses both timerText and hudLifePlug expects timerText, although hudLifePlug sorts first in the
// file: the order that counts is the one in which the build asks for its objects.
TEST(Hud, EachLostOrWrongKindOfRequiredObjectIsNamed)
{
    const struct {
        const char* what;
        std::map<std::string, std::string> changes; // an empty element removes the object
        const char* missing; // null: the layout builds
    } cases[] = {
        { "whole", {}, nullptr },
        { "no bar", { { "bg", "" } }, "bg" },
        { "no score", { { "scoreText", "" } }, "scoreText" },
        { "clock as an image", { { "timerText", image("timerText") } }, "timerText" },
        { "lives as a group", { { "lifeCountText", group("lifeCountText") } }, "lifeCountText" },
        { "no counter", { { "counterText", "" } }, "counterText" },
        { "no bonus group", { { "bonusGroup", "" } }, "bonusGroup" },
        { "no double-points bubble", { { "bonusBubble2X", "" } }, "bonusBubble2X" },
        { "no speed bubble", { { "bonusBubbleSpeed", "" } }, "bonusBubbleSpeed" },
        { "no clock group", { { "timerGroup", "" } }, "timerGroup" },
        { "no counter group", { { "counterGroup", "" } }, "counterGroup" },
        { "no life plug", { { "hudLifePlug", "" } }, "hudLifePlug" },
        { "the first lost one is named", { { "timerText", "" }, { "hudLifePlug", "" } }, "timerText" },
        { "any kind where any will do", { { "bonusGroup", text("bonusGroup") }, { "bg", group("bg") } },
            nullptr },
        { "no combo word at all", { { "zorvinText", "" }, { "zorvinText2x", "" }, { "zorvinMultText", "" } },
            nullptr },
        { "combo word as an image leaves the other two free",
            { { "zorvinText", image("zorvinText") }, { "zorvinMultText", "" } }, nullptr },
        { "combo word without its second row", { { "zorvinText2x", "" } }, "zorvinText2x" },
        { "combo word with its multiplier as an image", { { "zorvinMultText", image("zorvinMultText") } },
            "zorvinMultText" },
        { "icon holder lost or of another kind, bubble lost",
            { { "menuImg0", image("menuImg0") }, { "menuBubble0", "" } }, nullptr },
    };
    // One fixture serves all the cases; what changes is the content of hud.xml, written anew each
    // round, and the Hud built from it.
    StageFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto objects = fullLayout();
        // Assignment replaces the whole element, so the same table can change an object's kind or
        // drop it. With { "bg", "" } the key stays, but the loop below appends an empty string for
        // it and the file has no bg.
        for (const auto& [name, element] : c.changes)
            objects[name] = element;
        std::string xml = "<hud>";
        for (const auto& [name, element] : objects)
            xml += element;
        // The path is kept because the expected message starts with it.
        const std::string path = f.dir.write("hud.xml", xml + "</hud>");
        Hud hud;
        try {
            hud.build(path, *f.stage);
            // Reached only when the build did not throw, so it fails for a case that names a
            // missing object.
            EXPECT_EQ(c.missing, nullptr) << "no exception";
        } catch (const engine::Exception& e) {
            // This has to be an ASSERT: the next line appends c.missing to a string, which is
            // undefined for a null pointer. On failure it leaves the whole test, so later cases do
            // not run.
            ASSERT_NE(c.missing, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), path + ": missing HUD object \"" + c.missing + "\"");
        }
    }
}

// Every object is in the layout here apart from zorvinText in the last case; what fails is a font
// file. A path hook leads one font name at a time to a file that is not there, and the message
// must give both that font and the layout that needed it.
TEST(Hud, EachComboFontThatDoesNotLoadStopsTheBuildNamingIt)
{
    // Each font the multiplier switches to stands in for a file that does
    // not exist; without the combo texts none is needed.
    const struct {
        const char* missing;
        bool withCombo;
        const char* told; // null: the layout builds
    } cases[] = {
        { "resources/hud/zorvinFontWhite.xml", true, "resources/hud/zorvinFontWhite.xml: does not exist" },
        { "resources/hud/zorvinFontGreen.xml", true, "resources/hud/zorvinFontGreen.xml: does not exist" },
        { "resources/hud/zorvinFontRed.xml", true, "resources/hud/zorvinFontRed.xml: does not exist" },
        { "resources/hud/zorvinFontGreen.xml", false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.missing) + (c.withCombo ? "" : " without the combo"));
        StageFixture f;
        auto objects = fullLayout();
        // Taking out zorvinText alone turns the combo off. Its second row and multiplier are still
        // in the layout, yet the build must pass although the green font cannot be loaded.
        if (!c.withCombo)
            objects.erase("zorvinText");
        std::string xml = "<hud>";
        for (const auto& [name, element] : objects)
            xml += element;
        const std::string path = f.dir.write("hud.xml", xml + "</hud>");
        const std::string missing = c.missing;
        // The hook answers for the one font under test with a path in the fixture's folder where
        // this test writes nothing, and gives nullopt for every other name. It captures f and
        // missing by reference, so it may only be called while both are alive.
        host::setPathHook([&](std::string_view name) -> std::optional<std::string> {
            if (name == missing)
                return f.dir.path() + "/none.xml";
            return std::nullopt;
        });
        Hud hud;
        try {
            hud.build(path, *f.stage);
            EXPECT_EQ(c.told, nullptr) << "no exception";
        } catch (const engine::Exception& e) {
            ASSERT_NE(c.told, nullptr) << e.what();
            // The message must carry the font name that was asked for, not the none.xml the hook
            // led it to, followed by the layout's path in brackets.
            EXPECT_EQ(std::string(e.what()), std::string(c.told) + " (" + path + ": missing HUD combo font)");
        }
        // An empty hook replaces the one above before f and missing, which it refers to, go out of
        // scope at the end of this round.
        host::setPathHook({});
    }
}

// The result of findChild is used unchecked, so the name has to be that of an object in the
// layout.
bool shown(const Hud& hud, const std::string& name) { return hud.layout()->findChild(name)->isVisible(); }

// Covers the clock, score, lives and life plug after a single frame. The clock drops fractions:
// 75.9 s is 75 whole seconds, shown as 01:15, and 10.98 s reads 00:10. A clock of -0.5 s reads
// 00:00, and 3 + 97 lives read 99. Normal and bonus stages put one blank in the clock and hide its
// group.
TEST(Hud, ShowsTheSessionAndTheClockOfItsStage)
{
    const struct {
        const char* what;
        StageType type;
        float clock;
        int points;
        int livesAdded; // to the session's 3
        GameMode mode;
        const char* timer;
        bool timerShown;
        const char* scoreShown;
        const char* lives;
        // True only in the row that has both the time attack stage and the timed game mode; the
        // other rows all use the normal mode.
        bool plugShown;
    } cases[] = {
        { "normal stage: one blank", StageType::normal, 75.9f, 0, 0, GameMode::normal, " ", false, "0", "3",
            false },
        { "bonus stage", StageType::bonus, 30.0f, 1234, 0, GameMode::normal, " ", false, "1,234", "3",
            false },
        { "time attack", StageType::timeAttack, 75.9f, 0, 0, GameMode::timed, "01:15", true, "0", "3", true },
        { "timed bonus under 11 s", StageType::timedBonus, 10.98f, 0, 97, GameMode::normal, "00:10", true,
            "0", "99", false },
        { "survival at its end", StageType::survival, 0.0f, 0, -3, GameMode::normal, "00:00", true, "0", "0",
            false },
        { "a clock below zero", StageType::survival, -0.5f, 0, 0, GameMode::normal, "00:00", true, "0", "3",
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageFixture f;
        f.build(c.type);
        // Mode, score, lives and clock are set after the stage is built, so the expected texts
        // must come from the update below and not from what the build left.
        f.flow.session.setMode(c.mode);
        f.flow.session.addScore(c.points);
        f.flow.session.addLives(c.livesAdded);
        f.stage->setClock(c.clock);
        const Hud& hud = *f.stage->hud();
        f.stage->hud()->update(frameOf(0.02f));
        EXPECT_EQ(textOf(hud.layout(), "timerText"), c.timer);
        EXPECT_EQ(shown(hud, "timerGroup"), c.timerShown);
        EXPECT_EQ(textOf(hud.layout(), "scoreText"), c.scoreShown);
        EXPECT_EQ(textOf(hud.layout(), "lifeCountText"), c.lives);
        EXPECT_EQ(shown(hud, "hudLifePlug"), c.plugShown);
    }
}

// Slots 0 and 2 get an icon of size 3 and slots 1 and 3 stay empty. The limit is inclusive: a
// player of exactly 3.0 still sees the bubbles, one of 3.01 does not.
TEST(Hud, AnIconBubbleShowsWhileThePlayerIsNoBiggerAndAnEmptySlotKeepsItsBubbleHidden)
{
    const struct {
        float playerSize;
        bool iconBubble;
    } cases[] = { { 0.0f, true }, { 1.0f, true }, { 3.0f, true }, { 3.01f, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playerSize);
        StageFixture f;
        f.build(StageType::normal);
        Hud& hud = *f.stage->hud();
        HsvOffsetFilter filter;
        // These offsets turn up in the cached image's name as H_210, S_50 and V_100. Changing them
        // means changing the literal name looked up below as well.
        filter.set(30.0f, -1.5f, 0.0f);
        hud.setMenuImage(0, "resources\\ui\\checkbox_on.png", 3.0f, &filter);
        // The same file and offsets find the recoloured image made once.
        Surface* recoloured
            = Engine::instance()->findImage("resources\\ui\\checkbox_on.png_H_210_S_50_V_100");
        // Without this stop, the pointer comparison below would also pass if both lookups found
        // nothing.
        ASSERT_NE(recoloured, nullptr);
        // Slot 1 is skipped on purpose, so that an empty slot lies between two filled ones and
        // must keep its own bubble hidden.
        hud.setMenuImage(2, "resources\\ui\\checkbox_on.png", 3.0f, &filter);
        // Checks two things at once: cacheName gives the same key as the literal above, and
        // setting a second icon did not put another image under that key.
        EXPECT_EQ(
            Engine::instance()->findImage(filter.cacheName("resources\\ui\\checkbox_on.png")), recoloured);
        f.player->setSize(c.playerSize);
        hud.update(frameOf(0.02f));
        EXPECT_EQ(shown(hud, "menuBubble0"), c.iconBubble);
        EXPECT_EQ(shown(hud, "menuBubble2"), c.iconBubble);
        EXPECT_FALSE(shown(hud, "menuBubble1"));
        EXPECT_FALSE(shown(hud, "menuBubble3"));
        // Setting the image and updating must leave exactly one child in the holder. The cast
        // result is used directly, so menuImg0 has to be a Group in this layout.
        EXPECT_EQ(dynamic_cast<Group*>(hud.layout()->findChild("menuImg0"))->childCount(), 1u);
    }
}

// A stage whose bonus fish tallies are the test's.
class TalliedStage : public CountingStage {
public:
    using CountingStage::CountingStage;

    // Both tallies are answered from the public fields below at the moment of the call, so a test
    // can pick numbers such as 12 of 150 without having any fish eaten.
    int bonusFishEaten() const override { return eaten; }
    int bonusFishTotal() const override { return total; }
    int eaten = 0;
    int total = 0;
};

// Both numbers are padded to at least two digits and longer ones keep all of theirs: 3 of 10 reads
// 03 and 10, while 12 of 150 keeps the 150 whole. The wide gap between them is part of the text
// and must match to the space.
TEST(Hud, TheBonusFishCounterShowsOnlyOnATimedBonusStage)
{
    const struct {
        StageType type;
        int eaten;
        int total;
        bool shown;
        const char* counter; // null: the layout's own text is kept
    } cases[] = {
        { StageType::timedBonus, 3, 10, true, "03                 10" },
        { StageType::timedBonus, 0, 0, true, "00                 00" },
        { StageType::timedBonus, 12, 150, true, "12                 150" },
        { StageType::normal, 3, 10, false, nullptr },
        { StageType::timeAttack, 3, 10, false, nullptr },
        { StageType::bonus, 3, 10, false, nullptr },
        { StageType::survival, 3, 10, false, nullptr },
        { StageType::menu, 3, 10, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "stage type " << static_cast<int>(c.type) << ", " << c.eaten << " of " << c.total);
        StageFixture f;
        engine::RefPtr<TalliedStage> stage = new TalliedStage(f.flow);
        stage->eaten = c.eaten;
        stage->total = c.total;
        // The tallied stage takes the place of the fixture's own in both spots before the build:
        // f.stage is the one that gets built and asked for its display, f.game.stage the one the
        // display reads when it updates.
        f.stage = stage.get();
        f.game.stage = stage.get();
        f.build(c.type);
        const Hud& hud = *f.stage->hud();
        // Read before the update, so that on the other stage types the test can tell that the
        // counter's text was left alone and not just hidden.
        const std::string before = textOf(hud.layout(), "counterText");
        f.stage->hud()->update(frameOf(0.02f));
        EXPECT_EQ(shown(hud, "counterGroup"), c.shown);
        EXPECT_EQ(textOf(hud.layout(), "counterText"), c.counter ? c.counter : before);
    }
}

// The display is built by one stage while the game's current stage may be another. The two clocks
// differ, 75.9 s against 30.5 s, so 01:15 or 00:30 tells which stage was read. With no current
// stage, one that is no stage manager, or one without a player, the texts must stay as they were.
TEST(Hud, ShowsTheGamesCurrentStageAndNothingWithoutAStageManagerWithAPlayer)
{
    enum class Current { builder, another, anotherWithoutPlayer, notAStageManager, none };
    const struct {
        const char* what;
        StageType builderType;
        Current current;
        const char* timer; // null: nothing is refreshed
    } cases[] = {
        { "the stage that built it", StageType::timeAttack, Current::builder, "01:15" },
        // Quirk: HUD follows the current stage
        { "another stage's clock and type", StageType::normal, Current::another, "00:30" },
        { "the hidden display of a menu stage", StageType::menu, Current::builder, " " },
        { "another stage without a player", StageType::timeAttack, Current::anotherWithoutPlayer, nullptr },
        { "a stage that is no stage manager", StageType::timeAttack, Current::notAStageManager, nullptr },
        { "no stage", StageType::timeAttack, Current::none, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageFixture f;
        f.build(c.builderType);
        f.stage->setClock(75.9f);
        engine::RefPtr<CountingStage> another = new CountingStage(f.flow);
        // The survival type matters as much as the clock: the builder in that case is a normal
        // stage, whose clock would be a blank, so 00:30 shows that the type too comes from the
        // current stage.
        another->setStageType(StageType::survival);
        another->setClock(30.5f);
        engine::RefPtr<SteeredPlayer> anotherPlayer = new SteeredPlayer;
        // Only this case gives the other stage a player; the case without one uses the same stage
        // and expects no refresh.
        if (c.current == Current::another)
            another->setPlayerFish(anotherPlayer.get());
        FakeStage fake;
        switch (c.current) {
        case Current::builder:
            break;
        case Current::another:
        case Current::anotherWithoutPlayer:
            f.game.stage = another.get();
            break;
        case Current::notAStageManager:
            f.game.stage = &fake;
            break;
        case Current::none:
            f.game.stage = nullptr;
            break;
        }
        // Makes the session's 3 lives 5 after the display was built, so a 5 in the text can only
        // come from the update.
        f.flow.session.addLives(2);
        const Hud& hud = *f.stage->hud();
        const std::string timerBefore = textOf(hud.layout(), "timerText");
        const std::string livesBefore = textOf(hud.layout(), "lifeCountText");
        // If the text already read 5, the check after the update could not tell a refresh from
        // none.
        ASSERT_NE(livesBefore, "5");
        // The update goes to the builder's display, whichever stage is current by now.
        f.stage->hud()->update(frameOf(0.02f));
        EXPECT_EQ(textOf(hud.layout(), "timerText"), c.timer ? c.timer : timerBefore);
        EXPECT_EQ(textOf(hud.layout(), "lifeCountText"), c.timer ? "5" : livesBefore);
        // Visibility goes by the type of the stage that built the display. A menu stage's display
        // is hidden but still refreshed: its lives text turns to 5 like the others.
        EXPECT_EQ(hud.layout()->isVisible(), c.builderType != StageType::menu);
    }
}

// A player whose bonus times and combo are set by hand. The times do not run down between frames,
// so what changes from frame to frame in a test comes from the display itself.
class HudPlayer : public SteeredPlayer {
public:
    float getDoublePointsTime() const override { return doubleLeft; }
    float getSpeedBonusTime() const override { return speedLeft; }
    // Writes the inherited count directly, so a combo of 14 needs no fish to be eaten.
    void setCombo(int count) { m_comboCount = count; }
    float doubleLeft = 0.0f;
    float speedLeft = 0.0f;
};

// A normal stage whose player is the given one.
void buildWith(StageFixture& f, HudPlayer& player)
{
    // The size level, the stage type and the player are all in place before init; callers ask the
    // stage for its display only afterwards.
    player.addSizeLevel(0.1f, 1.0f, 100);
    f.stage->setStageType(StageType::normal);
    f.stage->setPlayerFish(&player);
    f.stage->init();
}

// With 1.5 s left a bubble is on, off, off, on over four frames of 0.1 s. With 3.0 s it stays on,
// and so it does at exactly 2.0 s: the blinking starts below two seconds, not at it.
TEST(Hud, BonusBubblesShowWhileTheirBonusRunsAndBlinkInItsLastTwoSeconds)
{
    using Frames = std::vector<bool>; // four frames of 0.1 s
    const struct {
        float doubleLeft;
        float speedLeft;
        Frames doubleShown;
        Frames speedShown;
        // The group around the bubbles shows while at least one bonus runs, and stays on in the
        // frames where a blinking bubble is off.
        bool frameShown;
    } cases[] = {
        { 1.5f, 0.0f, { true, false, false, true }, { false, false, false, false }, true },
        { 3.0f, 1.5f, { true, true, true, true }, { true, false, false, true }, true },
        { 0.0f, 2.0f, { false, false, false, false }, { true, true, true, true }, true },
        { 0.0f, 0.0f, { false, false, false, false }, { false, false, false, false }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.doubleLeft << " s of double points, " << c.speedLeft << " s of speed");
        StageFixture f;
        engine::RefPtr<HudPlayer> player = new HudPlayer;
        player->doubleLeft = c.doubleLeft;
        player->speedLeft = c.speedLeft;
        buildWith(f, *player);
        Hud& hud = *f.stage->hud();
        for (std::size_t frame = 0; frame < c.doubleShown.size(); ++frame) {
            SCOPED_TRACE(frame);
            hud.update(frameOf(0.1f));
            EXPECT_EQ(shown(hud, "bonusBubble2X"), c.doubleShown[frame]);
            EXPECT_EQ(shown(hud, "bonusBubbleSpeed"), c.speedShown[frame]);
            EXPECT_EQ(shown(hud, "bonusGroup"), c.frameShown);
        }
    }
}

// The word has seven characters, counting the exclamation mark, and the second row starts once the
// first is full: a combo of 9 gives the whole word and then ZO. The multiplier goes up with each
// full row, to 2X in green at 7 and 3X in red at 14.
TEST(Hud, TheComboWordGrowsALetterAFishAndItsMultiplierChangesColour)
{
    const struct {
        int combo;
        const char* firstRow;
        const char* secondRow;
        const char* multiplier;
        const char* font;
    } cases[] = {
        { 0, "", "", "1X", "resources/hud/zorvinFontWhite.xml" },
        { 3, "ZOR", "", "1X", "resources/hud/zorvinFontWhite.xml" },
        { 7, "ZORVIN!", "", "2X", "resources/hud/zorvinFontGreen.xml" },
        { 9, "ZORVIN!", "ZO", "2X", "resources/hud/zorvinFontGreen.xml" },
        { 14, "ZORVIN!", "ZORVIN!", "3X", "resources/hud/zorvinFontRed.xml" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        StageFixture f;
        engine::RefPtr<HudPlayer> player = new HudPlayer;
        player->setCombo(c.combo);
        buildWith(f, *player);
        Hud& hud = *f.stage->hud();
        hud.update(frameOf(0.02f));
        EXPECT_EQ(textOf(hud.layout(), "zorvinText"), c.firstRow);
        EXPECT_EQ(textOf(hud.layout(), "zorvinText2x"), c.secondRow);
        EXPECT_EQ(textOf(hud.layout(), "zorvinMultText"), c.multiplier);
        // Compares font pointers, so the text must hold the very font the engine hands out under
        // that name.
        EXPECT_EQ(hud.layout()->findChild("zorvinMultText")->getFont(), Engine::instance()->getFont(c.font));
    }
}

TEST(Hud, TheClockWarnsOnceAWholeSecondFromBelowElevenSeconds)
{
    // Frames of a timed bonus stage; a time bonus raises the clock again.
    const struct {
        float clock;
        const char* shows;
        bool warns;
    } frames[] = {
        { 11.0f, "00:11", false },
        { 10.98f, "00:10", true },
        { 10.5f, "00:10", false },
        { 9.99f, "00:09", true },
        { 10.4f, "00:10", false }, // raised above the last warned second
        { 9.5f, "00:09", false }, // not yet below it
        { 8.9f, "00:08", true },
        { 0.0f, "00:00", true },
    };
    StageFixture f;
    // The splat position checked at the end, 288 by 458, goes with this window size.
    f.engine.window->setSize(640.0f, 480.0f);
    f.build(StageType::timedBonus);
    Hud& hud = *f.stage->hud();
    std::size_t warnings = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.clock);
        f.stage->setClock(frame.clock);
        const std::size_t soundsBefore = f.game.sounds.size();
        hud.update(frameOf(0.02f));
        EXPECT_EQ(textOf(hud.layout(), "timerText"), frame.shows);
        warnings += frame.warns ? 1 : 0;
        // Compares the count before and after the update, so a frame must add exactly one sound or
        // none.
        ASSERT_EQ(f.game.sounds.size() - soundsBefore, frame.warns ? 1u : 0u);
        if (frame.warns) {
            EXPECT_EQ(f.game.soundNames().back(), "timerWarning");
        }
    }
    // The checks in the loop see only sounds made during an update. This total of four also rules
    // out one made while the stage was built.
    EXPECT_EQ(f.game.sounds.size(), warnings);
    // Quirk: clock warning at a fixed point
    // Every splat stands at one point near the window's foot, far from the
    // layout's clock; the factory comes after everything of the layout file.
    const auto* splats
        = dynamic_cast<const SplatFactory*>(hud.layout()->childAt(hud.layout()->childCount() - 1));
    // The cast gives null if the layout's last child is not the splat factory, for instance
    // because something was added after it.
    ASSERT_NE(splats, nullptr);
    // All four splats must still be there after the eight frames, which together last only 0.16 s.
    ASSERT_EQ(splats->childCount(), warnings);
    for (std::size_t i = 0; i < splats->childCount(); ++i) {
        EXPECT_FLOAT_EQ(splats->childAt(i)->getX(), 288.0f);
        EXPECT_FLOAT_EQ(splats->childAt(i)->getY(), 458.0f);
    }
}

} // namespace

// A player whose growth and special meter are read from public fields, so a test can change them
// between two frames of the same display.
class MeterPlayer : public SteeredPlayer {
public:
    float getGrowthPoints() const override { return growth; }
    bool hasSpecial() const override { return special; }
    float getSpecialMeter() const override { return meter; }
    float growth = 0.0f;
    bool special = false;
    float meter = 0.0f;
};

// The display of a normal stage with the given player, after one frame.
Hud& updatedWith(StageFixture& f, MeterPlayer& player)
{
    // The player needs its size levels before this call, since init runs here. The returned
    // display is reached through f.stage, so it must not be used once f is gone.
    f.stage->setStageType(StageType::normal);
    f.stage->setPlayerFish(&player);
    f.stage->init();
    Hud& hud = *f.stage->hud();
    hud.update(frameOf(0.02f));
    return hud;
}

// The x of every marker of the growth meter, in drawing order.
std::vector<float> markerXs(const Hud& hud)
{
    Surface* marker = Engine::instance()->findImage("resources\\HUD\\growMeterMarker.png");
    std::vector<float> xs;
    for (std::size_t i = 0; i < hud.layout()->childCount(); ++i) {
        const auto* sprite = dynamic_cast<const ImageSprite*>(hud.layout()->childAt(i));
        // Markers are told from other sprites by sharing the marker's image. If that image was not
        // found the pointer is null and nothing counts, so a sprite without an image is not taken
        // for a marker.
        if (sprite && marker && sprite->image() == marker) {
            // Checked here so that every marker's height is tested wherever its x is collected.
            EXPECT_FLOAT_EQ(sprite->getPosition().y, 64.0f);
            xs.push_back(sprite->getPosition().x);
        }
    }
    return xs;
}

// The meter runs to the last threshold and the levels between the first and last get a marker at
// 73 + 239 * threshold / last. For 0, 60, 120, 240 that is 73 + 59.75 = 132.75 and 73 + 119.5 =
// 192.5, and a growth of 60 fills 60 / 240 = 0.25. Growth past the end, 400 of 300, stops at 1.
// When the last threshold is 0 the markers stand at 73 and the meter stays empty.
TEST(Hud, TheGrowthMeterFillsToTheLastLevelWithAMarkerAtEachLevelBetween)
{
    const struct {
        std::vector<int> thresholds;
        float growth;
        std::vector<float> markers;
        float fraction;
    } cases[] = {
        { { 0 }, 50.0f, {}, 0.0f },
        { { 0, 100 }, 50.0f, {}, 0.0f }, // two levels: no marker, meter stays empty
        { { 0, 100, 300 }, 150.0f, { 73.0f + 239.0f * 100.0f / 300.0f }, 0.5f },
        { { 0, 100, 300 }, 400.0f, { 73.0f + 239.0f * 100.0f / 300.0f }, 1.0f },
        { { 0, 60, 120, 240 }, 60.0f, { 132.75f, 192.5f }, 0.25f },
        // Mended: marker position
        { { 0, 100, 0 }, 50.0f, { 73.0f }, 0.0f },
        { { 0, 100, 200, 0 }, 50.0f, { 73.0f, 73.0f }, 0.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.thresholds));
        StageFixture f;
        engine::RefPtr<MeterPlayer> player = new MeterPlayer;
        for (int threshold : c.thresholds)
            player->addSizeLevel(0.1f, 1.0f, threshold);
        player->growth = c.growth;
        Hud& hud = updatedWith(f, *player);
        const std::vector<float> xs = markerXs(hud);
        // Must stop on a mismatch, as the loop below uses the same index for both lists.
        ASSERT_EQ(xs.size(), c.markers.size());
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.markers[i], 1e-3f);
        EXPECT_FLOAT_EQ(hud.growMeter()->fraction(), c.fraction);
        EXPECT_FLOAT_EQ(hud.growMeter()->getPosition().x, 79.0f);
        EXPECT_FLOAT_EQ(hud.growMeter()->getPosition().y, 58.0f);
    }
}

// Notes the tint of each filled rectangle.
class TintCanvas : public Canvas {
public:
    void drawImageRect(Surface*, const IntRect&, float, float) override { }
    void drawImageAt(Surface*, float, float) override { }
    void drawImage(Surface*) override { }
    void drawRect(float, float) override { }
    // Takes the tint in force at the moment of the fill, so the list has one entry per filled
    // rectangle in drawing order. The other drawing calls leave no trace.
    void fillRect(float, float) override { tints.push_back(tint()); }
    void drawLine(const Float2&, const Float2&) override { }

    std::vector<Vec3> tints;
};

TEST(Hud, TheSpecialMeterShowsOnlyForASpecialPlayerRedBelowHalfAndStopsFull)
{
    const Vec3 red { 0.9f, 0.1f, 0.1f };
    const Vec3 yellow { 0.9f, 0.9f, 0.1f };
    // Frames of one display, each colour following the one before.
    const struct {
        bool special;
        float meter;
        float fraction;
        const Vec3* colour; // null: hidden, nothing drawn
    } frames[] = {
        { true, 0.49f, 0.49f, &red },
        { true, 0.5f, 0.5f, &yellow },
        { true, 0.2f, 0.2f, &red },
        { true, 1.7f, 1.0f, &yellow },
        { true, 0.0f, 0.0f, &red },
        { false, 0.3f, 0.3f, nullptr },
    };
    StageFixture f;
    engine::RefPtr<MeterPlayer> player = new MeterPlayer;
    player->addSizeLevel(0.1f, 1.0f, 100);
    Hud& hud = updatedWith(f, *player);
    // The first frame runs with special still false, so this looks at the display before any
    // special player was seen.
    EXPECT_FALSE(hud.specialMeter()->isVisible()) << "a plain player's meter stays hidden";
    EXPECT_FLOAT_EQ(hud.specialMeter()->getPosition().x, 435.0f);
    EXPECT_FLOAT_EQ(hud.specialMeter()->getPosition().y, 62.0f);
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.meter);
        player->special = frame.special;
        player->meter = frame.meter;
        hud.update(frameOf(0.02f));
        EXPECT_EQ(hud.specialMeter()->isVisible(), frame.special);
        // The fraction follows the player even in the last frame, where the meter is hidden: it
        // must read 0.3 although nothing is drawn.
        EXPECT_FLOAT_EQ(hud.specialMeter()->fraction(), frame.fraction);
        // A new canvas each round, so its list holds the fills of this frame alone.
        TintCanvas canvas;
        hud.specialMeter()->draw(canvas);
        ASSERT_EQ(canvas.tints.size(), frame.colour ? 1u : 0u);
        if (frame.colour) {
            EXPECT_FLOAT_EQ(canvas.tints[0].x, frame.colour->x);
            EXPECT_FLOAT_EQ(canvas.tints[0].y, frame.colour->y);
            EXPECT_FLOAT_EQ(canvas.tints[0].z, frame.colour->z);
        }
    }
}

namespace {

// Only a kind the bubble may show needs its picture. The missing file of kind 4 stops the build
// when that kind is shown, though it has no icon, and does no harm when it is not shown.
TEST(FoodBubblePictures, EveryKindTheBubbleMayShowLoadsItsPictureWithTheStage)
{
    // Five kinds the bubble may show, the HUD icons of the four smallest;
    // the picture of the one named missing does not exist.
    const struct {
        const char* what;
        int missing; // -1: none
        bool shown;
        const char* told; // null: the stage builds
    } cases[] = {
        { "every picture there", -1, true, nullptr },
        { "the biggest kind's, which has no icon", 4, true, "resources\\ui\\none4.png: does not exist" },
        { "the smallest kind's", 0, true, "resources\\ui\\none0.png: does not exist" },
        { "a kind the bubble never shows", 4, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StageFixture f;
        std::vector<FishType*> kinds;
        for (int i = 0; i < 5; ++i) {
            auto type = std::make_unique<FishType>();
            // Sizes run from 0.1 to 0.5, so index 0 is the smallest kind and index 4 the biggest,
            // the one left without an icon.
            type->setScaleAndSize(1.0f, 0.1f * static_cast<float>(i + 1));
            type->setMenuImage(i == c.missing ? "resources\\ui\\none" + std::to_string(i) + ".png"
                                              : "resources\\ui\\checkbox_on.png");
            // Only the kind named missing takes its flag from the case; the others are all shown.
            // With missing at -1 no index matches and every kind is shown.
            type->setDisplayMenuImage(i != c.missing || c.shown);
            // The plain pointer is noted before the move below, which hands the kind to the stage
            // and leaves type empty.
            kinds.push_back(type.get());
            f.stage->addFishType(std::move(type));
        }
        try {
            f.build(StageType::normal);
            EXPECT_EQ(c.told, nullptr) << "no exception";
            // After a build that went through, a kind has a picture exactly when it may be shown;
            // in the last case kind 4 must have none.
            for (FishType* kind : kinds)
                EXPECT_EQ(kind->menuPicture() != nullptr, kind->displayMenuImage());
        } catch (const engine::Exception& e) {
            // Followed by the fish and stage files that name it, which
            // these kinds made in code have none of.
            ASSERT_NE(c.told, nullptr) << e.what();
            // Searching backwards from position 0 can only match at the very start, so this tests
            // that the message begins with the expected text and leaves its ending open.
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.told) + " (the picture of ", 0), 0u)
                << e.what();
        }
    }
}

} // namespace
