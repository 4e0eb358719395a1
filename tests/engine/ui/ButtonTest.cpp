/*
 * Drives image buttons, check boxes and text buttons by calling their mouse handlers directly,
 * then checks the shown frame, font, colour, scale, opacity or a shared string log. The listener
 * and sound doubles write to that same log, so one vector comparison proves both what happened and
 * in which order. Scaling and pulsing advance in updates, which the tests hand out in fixed time
 * steps. The last group works on a screen instead: clicks picked through the root window, actions
 * sent to one listener, and children looked up by name.
 */
#include "engine/ui/UiDoubles.h"
#include "support/LoggedSound.h"

#include "engine/core/ImageSprite.h"
#include "engine/core/Window.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Selector.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Runs one update on the object itself, without a parent or window, and sets nothing in the
// context but the elapsed seconds.
void step(SceneObject& object, float dt)
{
    UpdateContext context;
    context.dt = dt;
    object.update(context);
}

// The three kinds, each with its content, a listener and both sounds.
struct Buttons {
    // Declaration order matters here: the log must exist before the sound system and the listener
    // that are built on it, and the engine comes before everything that uses it.
    UiEngine engine;
    Log log;
    LoggedSoundSystem sounds { log };
    RecordingListener listener { log };
    engine::RefPtr<ImageButton> image = new ImageButton;
    engine::RefPtr<CheckBox> box = new CheckBox;
    engine::RefPtr<TextButton> text = new TextButton;

    Buttons()
    {
        image->setImages(new FakeSurface(10, 10), new FakeSurface(11, 10), new FakeSurface(12, 10));
        box->setImages(new FakeSurface(20, 10), new FakeSurface(21, 10), new FakeSurface(22, 10),
            new FakeSurface(23, 10));
        text->init("up.xml", "over.xml", "active.xml");
        for (Button* button : all()) {
            button->addAction(&listener, "go");
            button->setSounds("over.wav", "active.wav");
        }
        // With a sound system present, setSounds writes load and handle lines. They are dropped
        // here so that a test sees only what its own events cause.
        log.clear();
    }
    // Letting go of a button also releases its sounds, which adds lines to the log, so the log and
    // the sound system must still be alive at this point.
    ~Buttons()
    {
        // The handles go before the sound system.
        image = nullptr;
        box = nullptr;
        text = nullptr;
    }
    // The pointers are borrowed from the three handles and are good only while those handles hold
    // the buttons.
    std::vector<Button*> all() { return { image.get(), box.get(), text.get() }; }
};

// The two sounds sit on opposite sides of the notification: entering tells the listener and then
// plays, pressing plays and then tells the listener. Leaving notifies without a sound, and
// onLeftUp adds no line, so five entries cover four calls.
TEST(ButtonEvents, EnterNotifiesThenPlaysAPressPlaysThenNotifiesAReleaseSaysNothing)
{
    Buttons b;
    for (Button* button : b.all()) {
        // Each kind starts from an empty log, so all three are held to the same five lines.
        b.log.clear();
        button->onMouseEnter();
        button->onLeftDown();
        button->onLeftUp();
        button->onMouseLeave();
        EXPECT_EQ(b.log, (Log { "over go", "play over.wav", "play active.wav", "clicked go", "out go" }))
            << button->getName();
    }
}

TEST(ButtonEvents, CheckBoxShowsAndReportsTheNewStateBeforeTheSoundAndTheListeners)
{
    Buttons b;
    // The hook runs inside the listener before the listener writes its own line, which is why the
    // frame entry lands ahead of "clicked go". It records what a real listener would find if it
    // asked the box during the click.
    b.listener.onEvent = [&] {
        b.log.push_back(
            "frame " + std::to_string(b.box->shownFrame()) + (b.box->isChecked() ? " checked" : ""));
    };
    b.box->onMouseEnter();
    // Drops the lines written by the hover, including the hook's, so that the comparison below
    // covers the press alone.
    b.log.clear();
    b.box->onLeftDown();
    EXPECT_EQ(b.log, (Log { "play active.wav", "frame 3 checked", "clicked go" }));
    // A second press with no release in between still toggles, from CheckedOver back to
    // UncheckedOver, because the toggle hangs on the press.
    b.box->onLeftDown();
    EXPECT_EQ(b.box->shownFrame(), CheckBox::UncheckedOver);
    EXPECT_FALSE(b.box->isChecked());
}

// One listener may be added more than once: b.listener is already registered as "go" and is added
// again as "third", so it is called twice per event, with the other listener between. The sound
// keeps its place around the whole group, after all three on entering and before all three on
// pressing.
TEST(ButtonEvents, EveryListenerHearsEveryEventInTheOrderAdded)
{
    Buttons b;
    RecordingListener second(b.log, "second ");
    b.image->addAction(&second, "again");
    b.image->addAction(&b.listener, "third");
    b.image->onMouseEnter();
    b.image->onLeftDown();
    b.image->onMouseLeave();
    EXPECT_EQ(b.log,
        (Log { "over go", "second over again", "over third", "play over.wav", "play active.wav", "clicked go",
            "second clicked again", "clicked third", "out go", "second out again", "out third" }));
}

// The path reaches the sound system with its backslash unchanged, and the empty second path loads
// nothing, so just one load and one handle line appear.
TEST(ButtonSounds, LoadUnderTheirOwnPathsAndGoWithTheButton)
{
    UiEngine engine;
    Log log;
    LoggedSoundSystem sounds(log);
    {
        engine::RefPtr<Button> button = new ImageButton;
        button->setSounds("sounds\\over.wav", "");
        EXPECT_EQ(log,
            (Log { "load sounds\\over.wav from sounds\\over.wav",
                "handle sounds\\over.wav software category 0" }));
        // Cleared inside the scope, so that the line found after it can come only from the
        // button's end.
        log.clear();
    }
    EXPECT_EQ(log, (Log { "release sounds\\over.wav" }));
}

// No sound system is created, yet setSounds is given real names. The call must be harmless, and
// the events must still reach the listener.
TEST(ButtonSounds, WithoutASoundSystemButtonsAreSilent)
{
    UiEngine engine;
    Log log;
    RecordingListener listener(log);
    engine::RefPtr<ImageButton> button = new ImageButton;
    button->setImages(new FakeSurface(10, 10), nullptr, nullptr);
    button->addAction(&listener, "go");
    button->setSounds("over.wav", "active.wav");
    button->onMouseEnter();
    button->onLeftDown();
    EXPECT_EQ(log, (Log { "over go", "clicked go" }));
}

// The pressed state and the shown frame are separate. Leaving shows UpFrame but keeps the press,
// so coming back shows DownFrame at once. A release clears the press without touching the frame,
// which changes at the next leave or enter.
TEST(ButtonStates, ImageButtonShowsUpOverAndDownAndStaysPressedAfterAReleaseElsewhere)
{
    Buttons b;
    EXPECT_EQ(b.image->shownFrame(), ImageButton::UpFrame);
    b.image->onMouseEnter();
    EXPECT_EQ(b.image->shownFrame(), ImageButton::OverFrame);
    b.image->onLeftDown();
    EXPECT_EQ(b.image->shownFrame(), ImageButton::DownFrame);
    b.image->onMouseLeave();
    EXPECT_EQ(b.image->shownFrame(), ImageButton::UpFrame);
    EXPECT_TRUE(b.image->isPressed()) << "the release happened elsewhere";
    b.image->onMouseEnter();
    EXPECT_EQ(b.image->shownFrame(), ImageButton::DownFrame) << "re-entering while pressed";
    b.image->onLeftUp();
    EXPECT_FALSE(b.image->isPressed());
    EXPECT_EQ(b.image->shownFrame(), ImageButton::DownFrame) << "until the pointer leaves";
}

// An absent frame borrows from the one before it: over falls back to up, and down falls back to
// over. With only up given, all three are 10 wide; with over given too, down becomes 11; with only
// down added, over stays 10.
TEST(ButtonStates, ImageButtonFillsMissingImagesAndCentresTheGivenOnes)
{
    UiEngine engine;
    struct Case {
        bool over, down;
        std::vector<int> widths; // of the up, over and down frames
    };
    const Case cases[] = {
        { false, false, { 10, 10, 10 } },
        { true, false, { 10, 11, 11 } },
        { false, true, { 10, 10, 12 } },
    };
    for (const Case& c : cases) {
        // The handles keep all three surfaces alive even when one is not passed on, so that its
        // untouched pivot can be read afterwards.
        engine::RefPtr<FakeSurface> up = new FakeSurface(10, 6);
        engine::RefPtr<FakeSurface> over = new FakeSurface(11, 6);
        engine::RefPtr<FakeSurface> down = new FakeSurface(12, 6);
        engine::RefPtr<ImageButton> button = new ImageButton;
        button->setCentered(true);
        ASSERT_TRUE(
            button->setImages(up.get(), c.over ? over.get() : nullptr, c.down ? down.get() : nullptr));
        // The button keeps its frames in a Selector as its first child, one child per frame, so
        // comparing the widths also checks that there are three.
        auto* selector = dynamic_cast<Selector*>(button->childAt(0));
        ASSERT_NE(selector, nullptr);
        std::vector<int> widths;
        for (int i = 0; i < selector->count(); ++i)
            widths.push_back(
                static_cast<ImageSprite*>(selector->childAt(static_cast<std::size_t>(i)))->imageWidth());
        EXPECT_EQ(widths, c.widths);
        // Half of 10 is 5, and half of the over image's 11 comes out as 5 as well. The 10 x 6 up
        // image therefore spans -5 to 5 across and -3 to 3 down.
        EXPECT_EQ(up->getPivot().x, 5);
        EXPECT_EQ(over->getPivot().x, c.over ? 5 : 0) << "only images given are centred";
        EXPECT_EQ(text(button->getBounds()), "-5,-3,5,3") << "the up sprite's bounds";
        EXPECT_EQ(button->getName(), "ImageButton");
    }
    // Without an up image there is nothing to fall back on. The call is refused as a whole: no
    // child is added and the button does not start taking the mouse, even though an over image was
    // offered.
    engine::RefPtr<ImageButton> none = new ImageButton;
    engine::RefPtr<Surface> over = new FakeSurface(1, 1); // refused, so the test holds it
    EXPECT_FALSE(none->setImages(nullptr, over.get(), nullptr));
    EXPECT_EQ(none->childCount(), 0u);
    EXPECT_FALSE(none->hasOwnFlag(SceneObject::TakesMouse));
}

TEST(ButtonStates, CheckBoxShowsItsFourFrames)
{
    Buttons b;
    // The rows run in order on one box, each starting from the state the row above left, so they
    // cannot be reordered. Handlers inherited from a base class convert to this member pointer
    // type.
    const struct {
        void (CheckBox::*event)();
        int frame;
    } steps[] = {
        { &CheckBox::onMouseEnter, CheckBox::UncheckedOver },
        { &CheckBox::onLeftDown, CheckBox::CheckedOver },
        { &CheckBox::onMouseLeave, CheckBox::Checked },
        { &CheckBox::onMouseEnter, CheckBox::CheckedOver },
        { &CheckBox::onLeftDown, CheckBox::UncheckedOver },
        { &CheckBox::onMouseLeave, CheckBox::Unchecked },
    };
    EXPECT_EQ(b.box->shownFrame(), CheckBox::Unchecked);
    for (const auto& s : steps) {
        (b.box.get()->*s.event)();
        EXPECT_EQ(b.box->shownFrame(), s.frame);
    }
    // The pointer has already left, so setting the state from code shows Checked and not
    // CheckedOver.
    b.box->setChecked(true);
    EXPECT_EQ(b.box->shownFrame(), CheckBox::Checked);
    engine::RefPtr<CheckBox> missing = new CheckBox;
    engine::RefPtr<Surface> unchecked = new FakeSurface(1, 1); // refused, so the test holds it
    // A check box has no fallback like the image button's: one image out of four is refused.
    EXPECT_FALSE(missing->setImages(unchecked.get(), nullptr, nullptr, nullptr));
}

TEST(ButtonStates, TextButtonSwitchesFontsAndAddColoursWithItsState)
{
    Buttons b;
    // Three pure colours make the result tell which argument was used: red for up, green for over,
    // blue for active.
    const Vec3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    b.text->setAddColors(red, green, blue);
    TextLabel* label = b.text->label();
    // The engine hands back the same Font for the same path, so the label's font can be compared
    // by pointer.
    Font* up = b.engine.getFont("up.xml");
    Font* over = b.engine.getFont("over.xml");
    Font* active = b.engine.getFont("active.xml");
    EXPECT_EQ(label->getFont(), up);
    EXPECT_EQ(text(label->getAddColor()), "0,0,0") << "not applied before the pointer comes";

    b.text->onMouseEnter();
    EXPECT_EQ(label->getFont(), over);
    EXPECT_EQ(text(label->getAddColor()), "0,1,0");
    // A press switches the font at once but not the colour. The active colour comes in only when
    // the pointer enters again with the press still held.
    b.text->onLeftDown();
    EXPECT_EQ(label->getFont(), active);
    EXPECT_EQ(text(label->getAddColor()), "0,1,0") << "the press changes only the font";
    b.text->onMouseLeave();
    EXPECT_EQ(label->getFont(), up);
    EXPECT_EQ(text(label->getAddColor()), "1,0,0");
    b.text->onMouseEnter();
    EXPECT_EQ(label->getFont(), active) << "still pressed";
    EXPECT_EQ(text(label->getAddColor()), "0,0,1");

    // An empty active font names no file: pressed, the label keeps its font.
    engine::RefPtr<TextButton> noActive = new TextButton;
    ASSERT_TRUE(noActive->init("up.xml", "over.xml", ""));
    noActive->setAddColors(red, green, blue);
    noActive->onMouseEnter();
    // With no active font the label keeps whatever it had. The press leaves the over font, leaving
    // sets the up font, and entering again while pressed keeps that up font, yet the active colour
    // is still applied.
    noActive->onLeftDown();
    EXPECT_EQ(noActive->label()->getFont(), over);
    noActive->onMouseLeave();
    noActive->onMouseEnter();
    EXPECT_EQ(noActive->label()->getFont(), up);
    EXPECT_EQ(text(noActive->label()->getAddColor()), "0,0,1");

    // Unlike the active font, the up and over fonts are required. If either name is empty, init
    // fails and no label is left behind.
    for (auto fonts : { std::pair<const char*, const char*> { "", "o.xml" }, { "u.xml", "" } }) {
        engine::RefPtr<TextButton> button = new TextButton;
        EXPECT_FALSE(button->init(fonts.first, fonts.second, "a.xml"));
        EXPECT_EQ(button->label(), nullptr);
    }
}

// Scale steps after entering at t = 0 and leaving at `leaveAt`, with a
// scale time of 0.5 s from (1, 1) to (1.1, 1.1), in updates of 0.1 s.
TEST(ButtonScale, GrowsWhileHoveredAndShrinksFromTheSizeReached)
{
    UiEngine engine;
    engine::RefPtr<ImageButton> button = new ImageButton;
    button->setImages(new FakeSurface(10, 10), nullptr, nullptr);
    // This scale is overwritten, not multiplied: the first update gives 1.02 and not 2.04. Only
    // setBaseScale, used further down, acts as a factor.
    button->setScale(2.0f, 2.0f);
    button->setUpScale(Vec2(1.0f, 1.0f));
    button->setOverScale(Vec2(1.1f, 1.1f));
    button->onMouseEnter();
    // The way from 1 to 1.1 takes 0.5 s, so each update of 0.1 s moves by 0.1 * 0.1 / 0.5 = 0.02.
    const float growing[] = { 1.02f, 1.04f };
    for (float expected : growing) {
        step(*button, 0.1f);
        EXPECT_NEAR(button->getScale().x, expected, 1e-5f);
    }
    button->onMouseLeave();
    // Shrinking starts from the 1.04 reached, not from 1.1, and needs two updates to get to 1. The
    // third checks that it stops there instead of running below.
    const float shrinking[] = { 1.02f, 1.0f, 1.0f };
    for (float expected : shrinking) {
        step(*button, 0.1f);
        EXPECT_NEAR(button->getScale().x, expected, 1e-5f);
    }
    EXPECT_EQ(button->scaleState(), Button::AtUp);

    button->onMouseEnter();
    for (int i = 0; i < 5; ++i)
        step(*button, 0.1f);
    EXPECT_NEAR(button->getScale().y, 1.1f, 1e-5f);
    EXPECT_EQ(button->scaleState(), Button::AtOver);

    // The button is already at rest in AtOver, but the next update still applies the new base: 2 *
    // 1.1 = 2.2 and 3 * 1.1 = 3.3.
    button->setBaseScale(Vec2(2.0f, 3.0f));
    step(*button, 0.1f);
    EXPECT_NEAR(button->getScale().x, 2.2f, 1e-5f) << "the base scale multiplies";
    EXPECT_NEAR(button->getScale().y, 3.3f, 1e-5f);
}

TEST(ButtonScale, EqualScalesLeaveTheScaleAloneAndAZeroTimeChangesAtOnce)
{
    // The up and over scales are left at their defaults, which are equal. With nothing to animate,
    // the button must not overwrite a scale set from outside, so 2 stays 2.
    UiEngine engine;
    engine::RefPtr<ImageButton> still = new ImageButton;
    still->setImages(new FakeSurface(10, 10), nullptr, nullptr);
    still->setScale(2.0f, 2.0f);
    still->onMouseEnter();
    step(*still, 0.1f);
    EXPECT_EQ(text(still->getScale()), "2,2");

    // Zero and negative times both skip the gradual change, so a single update reaches the end
    // scale and its resting state in either direction.
    for (float time : { 0.0f, -1.0f }) {
        engine::RefPtr<ImageButton> button = new ImageButton;
        button->setImages(new FakeSurface(10, 10), nullptr, nullptr);
        button->setOverScale(Vec2(1.5f, 1.5f));
        button->setScaleTime(time);
        button->onMouseEnter();
        step(*button, 0.1f);
        EXPECT_EQ(text(button->getScale()), "1.5,1.5") << time;
        EXPECT_EQ(button->scaleState(), Button::AtOver) << time;
        button->onMouseLeave();
        step(*button, 0.1f);
        EXPECT_EQ(text(button->getScale()), "1,1") << time;
        EXPECT_EQ(button->scaleState(), Button::AtUp) << time;
    }
}

TEST(ButtonPulse, FallsAndRisesOverThePeriodWhileThePointerIsAway)
{
    UiEngine engine;
    engine::RefPtr<ImageButton> button = new ImageButton;
    button->setImages(new FakeSurface(10, 10), nullptr, nullptr);
    button->setPulseTime(1.0f);
    // The pulse time is the length of one fall or one rise, so a full cycle takes 2 s. At 1 s,
    // each update of 0.25 s moves the opacity by 0.25, and the direction turns at 0 and at 1.
    const float opacities[] = { 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f };
    for (float expected : opacities) {
        step(*button, 0.25f);
        EXPECT_FLOAT_EQ(button->getOpacity(), expected);
    }
    // Entering restores full opacity inside the handler, before another update runs.
    button->onMouseEnter();
    EXPECT_FLOAT_EQ(button->getOpacity(), 1.0f);
    step(*button, 0.25f);
    EXPECT_FLOAT_EQ(button->getOpacity(), 1.0f) << "no pulse while hovered";
    button->onMouseLeave();
    step(*button, 0.25f);
    EXPECT_FLOAT_EQ(button->getOpacity(), 0.75f) << "restarts from 1, falling";
}

// The whole road of a click through the root window: hover, press and the
// one listener of the screen.
TEST(ScreenActions, APressReachesTheScreensOneListener)
{
    UiEngine engine;
    Log log;
    RecordingListener game(log);
    engine::RefPtr<Window> window = new Window;
    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    window->addChild(screen.get());
    engine::RefPtr<ImageButton> button = new ImageButton;
    button->setImages(new FakeSurface(40, 20), nullptr, nullptr);
    button->setPosition(100.0f, 50.0f);
    screen->addChild(button.get());
    // The listener receives the last argument, "newGame", as the log line below shows.
    screen->bindAction(button.get(), "play", "newGame");
    // Picking works on bounds, so they are computed before the first mouse event. The button
    // covers 100 to 140 across and 50 to 70 down, which puts (110, 60) inside it.
    window->computeBounds();

    window->onMouseMove(Float2(110.0f, 60.0f));
    window->onLeftButtonDown(Float2(110.0f, 60.0f));
    EXPECT_TRUE(log.empty()) << "no listener yet: the action goes nowhere";
    EXPECT_TRUE(button->isPressed());

    // The action was bound before there was a listener. The screen looks for one at the time of
    // the press, so setting it later is enough.
    screen->setListener(&game);
    // The first press is still held. Releasing it adds nothing to the log and makes room for a new
    // press.
    window->onLeftButtonUp(Float2(110.0f, 60.0f));
    window->onLeftButtonDown(Float2(110.0f, 60.0f));
    EXPECT_EQ(log, (Log { "action newGame" })) << "once, on the press";
    window->onLeftButtonUp(Float2(110.0f, 60.0f));
    EXPECT_EQ(log.size(), 1u);
}

TEST(ScreenActions, ADisabledScreenLetsClicksThroughAnEnabledOneStopsThem)
{
    UiEngine engine;
    engine::RefPtr<Group> root = new Group;
    engine::RefPtr<Probe> behind = new Probe("behind", nullptr, SceneObject::TakesMouse);
    behind->local = Rect(0.0f, 0.0f, 200.0f, 200.0f);
    root->addChild(behind.get());
    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    screen->setOwnFlags(SceneObject::TakesMouse);
    screen->setContentRect(0.0f, 0.0f, 100.0f, 100.0f);
    screen->setPosition(0.0f, 0.0f); // the content rectangle alone leaves the bounds as they are
    // The screen is added after the probe and so lies over it. At (50, 50) both are under the
    // pointer, and only the enabled state decides which is picked.
    root->addChild(screen.get());
    root->computeBounds();

    Float2 point(50.0f, 50.0f);
    EXPECT_EQ(root->pick(SceneObject::TakesMouse, point), behind.get());
    screen->setEnabled(true);
    // The point goes to pick as a variable, so it is set afresh to keep the second result
    // independent of the first call.
    point = Float2(50.0f, 50.0f);
    EXPECT_EQ(root->pick(SceneObject::TakesMouse, point), screen.get());
}

// Registering a name again replaces what lookups find under it, and an unknown name gives null.
// The objects need not be children of the screen for this.
TEST(ScreenActions, TheLaterOfTwoObjectsUnderOneNameIsFound)
{
    UiEngine engine;
    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    engine::RefPtr<Probe> first = new Probe("first");
    engine::RefPtr<Probe> second = new Probe("second");
    screen->registerChild(first.get(), "name");
    screen->registerChild(second.get(), "name");
    EXPECT_EQ(screen->findChild("name"), second.get());
    EXPECT_EQ(screen->findChild("other"), nullptr);
}

TEST(ScreenActions, AChildIsFoundOnlyAsItsOwnKindAndShownOnlyWhenThere)
{
    UiEngine engine;
    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    engine::RefPtr<TextLabel> label = new TextLabel;
    engine::RefPtr<Probe> probe = new Probe("probe");
    screen->registerChild(label.get(), "label");
    screen->registerChild(probe.get(), "probe");
    // The lookup also checks the type. A label is found as TextLabel and as its base SceneObject,
    // while a probe asked for as TextLabel gives null just as an unknown name does.
    EXPECT_EQ(screen->find<TextLabel>("label"), label.get());
    EXPECT_EQ(screen->find<SceneObject>("label"), label.get());
    EXPECT_EQ(screen->find<TextLabel>("probe"), nullptr) << "another kind under the name";
    EXPECT_EQ(screen->find<TextLabel>("gone"), nullptr);

    screen->showChild("probe", false);
    EXPECT_FALSE(probe->isVisible());
    screen->showChild("probe", true);
    EXPECT_TRUE(probe->isVisible());
    screen->showChild("gone", false);
    EXPECT_TRUE(label->isVisible()) << "a missing name shows or hides nothing";
}

} // namespace
