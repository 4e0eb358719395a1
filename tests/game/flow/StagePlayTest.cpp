// The stage's scene, its play frame (clock, spawning and goal), the camera,
// steering, keys, pause and teardown.
#include "StageFixture.h"

#include "engine/core/Exception.h"
#include "engine/core/Object.h"
#include "engine/core/RenderEffect.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/School.h"
#include "game/flow/stage/BubbleJet.h"
#include "game/flow/stage/Hud.h"
#include "platform/DDrawGraphics.h"
#include "platform/SurfaceBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Reads the direct children in index order, not the whole tree, so comparing the result with a
// literal list checks both which children exist and how they are stacked. An unnamed child shows
// up as an empty string.
std::vector<std::string> childNames(const Group& group)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < group.childCount(); ++i)
        names.push_back(group.childAt(i)->getName());
    return names;
}

// The window's back buffer, 640 x 480, every pixel first set to a marker.
class WindowBuffer : public SurfaceBase {
public:
    // A pixel still holding the marker after a draw was not written by it, which is how the
    // drawing test below finds gaps.
    explicit WindowBuffer(std::uint32_t marker)
        : pixels(640 * 480, marker)
    {
    }
    int getWidth() override { return 640; }
    int getHeight() override { return 480; }
    // The third value stays 640 for a rectangle of any width, because rows in the vector lie 640
    // pixels apart: a rectangle at left 10, top 2 starts at pixel 2 * 640 + 10 = 1290. Nothing is
    // clamped, so the rectangle must lie inside the buffer. The result points at one shared
    // record, so a second lock overwrites the first.
    LockedPixels* lock(const IntRect& rect) override
    {
        m_locked = { rect.width(), rect.height(), 640, pixels.data() + rect.top * 640 + rect.left };
        return &m_locked;
    }
    LockedPixels* lockAll() override { return lock(IntRect(0, 0, 640, 480)); }
    // Clears just the pointer; what was drawn stays in the vector for the test to read.
    void unlock() override { m_locked.pixels = nullptr; }

    // Row by row from the top left, one value a pixel; public so that a test can mask and copy it
    // after a draw.
    std::vector<std::uint32_t> pixels;
};

// A fish of the stage's own that only stands in the lists.
engine::RefPtr<TestPlayerFish> extraFish(StageMgr& stage, FishLayer layer)
{
    engine::RefPtr<TestPlayerFish> fish = new TestPlayerFish;
    // Put in play before it joins the stage, since purgeOutOfPlay drops listed fish that are out
    // of play.
    fish->AddToPlay();
    stage.addFish(fish.get(), layer);
    // The caller's reference keeps the fish alive after the stage has let go of it, so its parent
    // can still be asked for.
    return fish;
}

TEST(StagePlay, TheSceneRunsBackToFront)
{
    StageFixture f;
    // The arguments are background, foreground and middle ground, in that order, and they are set
    // before the build. With the last one empty the scene still gets a middle layer, the
    // "MgLayout(empty)" below.
    f.stage->loadLayouts("", "fg.xml", "");
    f.build(StageType::normal);
    EXPECT_EQ(f.stage->getName(), "StageMgr");
    // The play group is not in this list because it is no direct child of the stage; it hangs one
    // level down, under a parent that carries the HUD offset.
    EXPECT_EQ(childNames(*f.stage),
        (std::vector<std::string> { "HudBackdrop", "hudOffsetGroup", "BackgroundMouseCatcher", "HudLayout",
            "SplatFactory", "config\\fx\\stageClearBubbles.xml", "", "", "", "", "", "FadeContainer" }));
    Group* play = f.stage->playGroup();
    EXPECT_EQ(play->getName(), "PlayGroup");
    EXPECT_EQ(childNames(*play),
        (std::vector<std::string> { "BgLayout", "MgLayout(empty)", "behind", "PlayerFish", "SplatFactory", "",
            "inFrontOfPlayer", "FgLayout", "" }));
    // The fish groups have no names, so pointers settle which of the empty strings is which. The
    // foreground group is a child of the play group itself, while the other two are the first
    // child of their layout and so move along with it.
    EXPECT_EQ(play->childAt(5), f.stage->fishGroup(FishLayer::fg));
    EXPECT_EQ(f.stage->bgLayout()->childAt(0), f.stage->fishGroup(FishLayer::bg));
    EXPECT_EQ(childNames(*f.stage->mgLayout()), (std::vector<std::string> { "", "midGroundGroup" }));
    EXPECT_EQ(f.stage->mgLayout()->childAt(0), f.stage->fishGroup(FishLayer::mg));
    // The player stands first in the fish list, at the stage's middle.
    ASSERT_FALSE(f.stage->fishList().empty());
    EXPECT_EQ(f.stage->fishList()[0], f.player.get());
    EXPECT_FLOAT_EQ(f.player->getX(), 320.0f);
    EXPECT_FLOAT_EQ(f.player->getY(), 240.0f);
}

TEST(StagePlay, TheHudBarMovesThePlayAreaDownAndTheViewLosesOneMore)
{
    struct Case {
        StageType type;
        float hudHeight;
        int viewHeight;
        bool hudShown;
    };
    // The sample bar is 80 pixels high.
    const Case cases[] = { { StageType::normal, 80.0f, 399, true }, { StageType::menu, 0.0f, 479, false } };
    // The view is the window's height less the bar and less one more row: 480 - 80 - 1 = 399 on
    // the normal stage. A menu stage hides its HUD and counts the bar as 0, which gives 480 - 0 -
    // 1 = 479.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        StageFixture f;
        f.build(c.type);
        EXPECT_FLOAT_EQ(f.stage->hudHeight(), c.hudHeight);
        EXPECT_EQ(f.stage->viewHeight(), c.viewHeight);
        EXPECT_EQ(f.stage->viewWidth(), 640);
        EXPECT_EQ(f.stage->hud()->layout()->isVisible(), c.hudShown);
        EXPECT_EQ(f.player->isVisible(), c.hudShown);
        // The bar's offset sits on the parent, which leaves the play group's own position free to
        // hold the negated camera.
        EXPECT_FLOAT_EQ(f.stage->playGroup()->getParent()->getY(), c.hudHeight);
    }
}

TEST(StagePlay, AHudLayoutWithoutItsBarStopsTheStage)
{
    StageFixture f;
    TempDir files;
    const std::string path
        = files.write("hud.xml", "<hud><image name=\"other\" file=\"resources\\ui\\overlay.png\"/></hud>");
    Hud hud;
    // Caught by hand because the text matters too: it must name both the file and the missing
    // object. FAIL is reached if build accepts the layout, so a silent success cannot pass.
    try {
        hud.build(path, *f.stage);
        FAIL() << "no exception";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(std::string(e.what()), path + ": missing HUD object \"bg\"");
    }
}

TEST(StagePlay, AMenuStagePlaysAtOnceWithoutKeysAndStillWarpsTheCursor)
{
    StageFixture f;
    f.build(StageType::menu);
    f.stage->showStartScreen();
    // No startPlay call is needed here: on a menu stage the start screen step itself ends in the
    // playing state.
    EXPECT_EQ(f.stage->state(), StageState::playing);
    ASSERT_EQ(f.engine.cursor.warps.size(), 1u);
    EXPECT_EQ(f.engine.cursor.warps[0], (host::Point { 325, 265 }));
    f.engine.window->onKeyDown('P');
    // Calling back() on an empty vector is undefined, so the empty case has to be settled first.
    EXPECT_TRUE(f.flow.calls.empty() || f.flow.calls.back() != "pauseGame");
}

TEST(StagePlay, AGameStageWaitsOnItsStartScreenUntilPlayStarts)
{
    StageFixture f;
    f.build(StageType::normal);
    f.stage->showStartScreen();
    EXPECT_EQ(f.stage->state(), StageState::startScreen);
    EXPECT_TRUE(f.stage->isFrozen());
    f.stage->startPlay();
    EXPECT_EQ(f.stage->state(), StageState::playing);
    EXPECT_FALSE(f.stage->isFrozen());
    // Counted after both steps, so showing the start screen and starting play may add to the root
    // group once between them, not once each.
    EXPECT_EQ(std::count(f.flow.calls.begin(), f.flow.calls.end(), "addToRootGroup"), 1);
}

TEST(StagePlay, PauseAndResume)
{
    StageFixture f;
    f.build(StageType::normal);
    // Without a pause, resume returns to playing.
    f.stage->resume();
    EXPECT_EQ(f.stage->state(), StageState::playing);
    f.stage->pause();
    // The second pause must not record "paused" as the state to go back to: a single resume has to
    // be enough to return to playing.
    f.stage->pause();
    EXPECT_EQ(f.stage->state(), StageState::paused);
    f.stage->resume();
    EXPECT_EQ(f.stage->state(), StageState::playing);
}

TEST(StagePlay, ThePauseHintShowsForFiveSecondsOfPlayWhenToolTipsAreOn)
{
    for (bool toolTips : { true, false }) {
        SCOPED_TRACE(toolTips);
        StageFixture f;
        f.game.toolTips = toolTips;
        f.build(StageType::normal);
        FadeContainer* hint = nullptr;
        TextLabel* text = nullptr;
        // The hint has no accessor in use here, so it is found by its shape: a fade container
        // whose one child is a text label. The loop runs to the end, so the last match would win
        // if the scene gained a second such pair.
        for (std::size_t i = 0; i < f.stage->childCount(); ++i) {
            auto* fade = dynamic_cast<FadeContainer*>(f.stage->childAt(i));
            if (fade && fade->childCount() == 1 && dynamic_cast<TextLabel*>(fade->childAt(0))) {
                hint = fade;
                text = static_cast<TextLabel*>(fade->childAt(0));
            }
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), "Press 'P' to pause");
        EXPECT_EQ(text->getFont(), f.engine.getFont("resources\\hud\\textFont.xml"));
        EXPECT_EQ(text->getX(), 10.0f);
        EXPECT_EQ(text->getY(), 450.0f);
        EXPECT_EQ(text->getHAlign(), 0) << "left aligned";
        EXPECT_EQ(hint->getOpacity(), 0.0f);
        // With tool tips on or off the container counts as visible; its opacity of 0 is what hides
        // it.
        EXPECT_TRUE(hint->isVisible());

        f.stage->showStartScreen();
        f.stage->startPlay();
        // In over 1 s, out over 1 s once 5 s of play have passed.
        const struct {
            // Counted from the start of play, not from the step before. 5 frames are 0.5 s,
            // halfway through the fade in; 49 are 4.9 s, just before the fade out; 52 are 5.2 s,
            // 0.2 s into it and so at 0.8; 63 are 6.3 s, when it has ended.
            int frames; // of a tenth of a second, in all
            float opacity;
            bool fadingOut;
        } steps[] = { { 5, 0.5f, false }, { 49, 1.0f, false }, { 52, 0.8f, true }, { 63, 0.0f, false } };
        // Kept outside the loop because the frame counts are totals: the second step plays 44 more
        // frames, not 49.
        int played = 0;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.frames);
            for (; played < step.frames; ++played) {
                UpdateContext frame = frameOf(0.1f);
                f.stage->update(frame);
            }
            // The tolerance allows for one frame of 0.1 s, as a fade may start a frame earlier or
            // later than the exact second.
            EXPECT_NEAR(hint->getOpacity(), toolTips ? step.opacity : 0.0f, 0.11f);
            // Fading out is read from two facts: time is left on a fade, and it is not a fade in.
            // A finished fade has no time left and so counts as neither.
            EXPECT_EQ(!hint->isFadingIn() && hint->fadeTimeLeft() > 0.0f, toolTips && step.fadingOut);
        }
    }
}

TEST(StagePlay, KeysAskForThePauseOnlyWhilePlaying)
{
    struct Case {
        int key;
        bool playing;
        // Handled and pausing are separate: 'P' on a paused stage is still consumed but asks for
        // no second pause. A lower-case 'p' is a different key code and is left alone.
        bool handled;
        bool pauses;
    };
    const Case cases[] = { { 'P', true, true, true }, { 27, true, true, true }, { 'P', false, true, false },
        { 'p', true, false, false }, { 'Q', true, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        StageFixture f;
        f.build(StageType::normal);
        f.stage->startPlay();
        if (!c.playing)
            f.stage->pause();
        EXPECT_EQ(f.stage->keyDown(c.key), c.handled);
        EXPECT_EQ(std::count(f.flow.calls.begin(), f.flow.calls.end(), "pauseGame"), c.pauses ? 1 : 0);
        // Releases are not consumed, not even for a key whose press was.
        EXPECT_FALSE(f.stage->keyUp(c.key));
        // Through the window: the stage is on its key stack.
        f.flow.calls.clear();
        // The same key must work a second time, and it can because keyDown merely asks the flow
        // for a pause. The fixture's flow notes the call and the stage goes on playing, so a
        // playing case expects one fresh entry here.
        f.engine.window->onKeyDown(c.key);
        EXPECT_EQ(std::count(f.flow.calls.begin(), f.flow.calls.end(), "pauseGame"), c.pauses ? 1 : 0);
    }
}

TEST(StagePlay, TheSaverQuitsOnAnyKeyOrAMoveOfMoreThanFivePixels)
{
    StageFixture f;
    f.flow.saver = true;
    f.build(StageType::menu);
    EXPECT_TRUE(f.stage->keyDown('A'));
    EXPECT_EQ(f.engine.quits, (std::vector<int> { 0 }));

    struct Case {
        int x, y;
        bool quits;
    };
    // The limit holds for each axis alone. A move of 5 left or right together with 5 up or down is
    // about 7.1 pixels along the diagonal and still does not quit, while 6 on a single axis does,
    // in either direction.
    const Case moves[] = { { 105, 95, false }, { 95, 105, false }, { 106, 100, true }, { 100, 94, true } };
    for (const Case& c : moves) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        f.engine.quits.clear();
        engine::RefPtr<StageMgr> fresh = new StageMgr(f.flow); // forgets the first point
        // The first report just sets the point that later ones are measured from, so it must not
        // quit, however far (100, 100) may be from anywhere else.
        StageMgr::saverMouseMoveQuit(100, 100, 0, fresh.get());
        EXPECT_TRUE(f.engine.quits.empty());
        StageMgr::saverMouseMoveQuit(c.x, c.y, 0, fresh.get());
        EXPECT_EQ(f.engine.quits.size(), c.quits ? 1u : 0u);
    }
}

TEST(StagePlay, TheClockRunsOutByStageType)
{
    struct Case {
        StageType type;
        bool dead;
        // The two counters tell apart which handler the stage called when its clock was at zero; a
        // stage type with 0 in both lets the clock run out without a report.
        int expiries;
        int timeUps;
    };
    const Case cases[] = {
        { StageType::normal, false, 0, 0 },
        { StageType::bonus, false, 0, 0 },
        { StageType::menu, false, 0, 0 },
        { StageType::timeAttack, false, 3, 0 },
        // Dead, the time-attack stage asks again every frame.
        { StageType::timeAttack, true, 0, 0 },
        { StageType::timedBonus, false, 0, 3 },
        { StageType::survival, true, 0, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        StageFixture f;
        f.build(c.type);
        f.stage->startPlay();
        f.player->state = c.dead ? PlayerFishState::Dead : PlayerFishState::Swim;
        // Less than one frame, so the clock runs out in the first of the three. It must stop at 0
        // instead of going to -0.05, and a count of 3 below means that the handler is called again
        // in each frame that finds the clock at zero.
        f.stage->setClock(0.05f);
        UpdateContext frame = frameOf(0.1f);
        for (int i = 0; i < 3; ++i) {
            f.stage->updatePlay(frame);
            EXPECT_FLOAT_EQ(f.stage->clock(), 0.0f);
        }
        EXPECT_EQ(f.stage->expiries, c.expiries);
        EXPECT_EQ(f.stage->timeUps, c.timeUps);
        // Elapsed time goes on counting after the clock has reached zero.
        EXPECT_FLOAT_EQ(f.stage->elapsed(), 0.3f);
    }
}

TEST(StagePlay, TheBackgroundRipplesAtTheStagesAmplitudeAndFrequencyWithThePhaseAtItsClock)
{
    StageFixture f;
    f.stage->loadLayouts("", "", "");
    f.build(StageType::normal);
    // The layout exists and carries its ripple even though loadLayouts was given empty names.
    auto* wave = dynamic_cast<WaveEffect*>(f.stage->bgLayout()->getEffect());
    ASSERT_NE(wave, nullptr);
    f.stage->startPlay();
    // Far from running out, and far from the expected phases, so a phase taken from the time
    // remaining instead of the time played would show at once.
    f.stage->setClock(100.0f);
    const float frames[] = { 0.1f, 0.25f, 0.033f };
    float phase = 0.0f;
    for (float dt : frames) {
        SCOPED_TRACE(dt);
        UpdateContext frame = frameOf(dt);
        f.stage->updatePlay(frame);
        // The phase is the sum of the frame times: 0.1, then 0.35, then 0.383. Being a running sum
        // it is compared with a tolerance, while amplitude and frequency are plain constants and
        // must match exactly.
        phase += dt;
        EXPECT_EQ(wave->getAmplitude(), 1.25f);
        EXPECT_EQ(wave->getFrequency(), 0.03f);
        EXPECT_FLOAT_EQ(wave->getPhase(), phase);
    }
}

TEST(StagePlay, AnEmptyTypeListReachesTheGoalOnlyOnGameStagesStillPlaying)
{
    struct Case {
        const char* name;
        StageType type;
        PlayerFishState state;
        float hold;
        bool gameOver; // in the frame, before the goal test
        int goals;
    };
    const Case cases[] = {
        { "normal", StageType::normal, PlayerFishState::Swim, 0.0f, false, 1 },
        { "bonus", StageType::bonus, PlayerFishState::Swim, 0.0f, false, 1 },
        { "menu", StageType::menu, PlayerFishState::Swim, 0.0f, false, 0 },
        { "fury", StageType::normal, PlayerFishState::Fury, 0.0f, false, 0 },
        { "spawn hold", StageType::normal, PlayerFishState::Swim, 1.0f, false, 0 },
        { "game over", StageType::timeAttack, PlayerFishState::Swim, 0.0f, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageFixture f;
        f.build(c.type);
        f.stage->startPlay();
        // A clock at zero makes the time-attack stage expire within the frame under test; at 100 s
        // no other case can run out in a frame of 0.1 s.
        f.stage->setClock(c.gameOver ? 0.0f : 100.0f);
        // The game over arises inside updatePlay, after the frame has begun as a playing one. The
        // goal test therefore has to look at the state as the clock step left it, and the stage is
        // expected to end up paused with no goal.
        f.stage->gameOverOnExpiry = c.gameOver;
        f.player->state = c.state;
        f.stage->holdSpawning(c.hold);
        UpdateContext frame = frameOf(0.1f);
        f.stage->updatePlay(frame);
        EXPECT_EQ(f.stage->goals, c.goals);
        EXPECT_EQ(f.stage->state(), c.gameOver ? StageState::paused : StageState::playing);
    }
}

TEST(StagePlay, TheSpawnHoldRunsDownBeforeTheGoal)
{
    StageFixture f;
    f.build(StageType::normal);
    f.stage->startPlay();
    f.stage->setClock(100.0f);
    // Three frames take the hold through 0.15 and 0.05 to its end. The frame in which it runs out
    // does not yet reach the goal; the fourth, which starts with no hold left, does.
    f.stage->holdSpawning(0.25f);
    UpdateContext frame = frameOf(0.1f);
    for (int i = 0; i < 3; ++i)
        f.stage->updatePlay(frame);
    EXPECT_EQ(f.stage->goals, 0);
    f.stage->updatePlay(frame);
    EXPECT_EQ(f.stage->goals, 1);
}

TEST(StagePlay, APlayFrameRunsEachSchoolsWanderTimer)
{
    StageFixture f;
    f.build(StageType::normal);
    f.stage->startPlay();
    f.stage->setClock(100.0f);
    School* school = new School;
    f.stage->addSchool(school);
    UpdateContext frame = frameOf(0.1f);
    f.stage->updatePlay(frame);
    // A new school's timer has run out: a target inside the stage, and 1 to
    // 3 seconds to the next one.
    EXPECT_GE(school->retargetTimer(), 1.0f);
    EXPECT_LE(school->retargetTimer(), 3.0f);
    // The target keeps 20 pixels away from either side of a stage 640 wide, hence 20 to 620.
    EXPECT_GE(school->getTarget().x, 20.0f);
    EXPECT_LE(school->getTarget().x, 620.0f);
}

TEST(StagePlay, FishOutOfPlayLeaveTheListAndTheirGroup)
{
    // One fish a layer; each layer's in turn leaves play.
    const FishLayer layers[] = { FishLayer::fg, FishLayer::mg, FishLayer::bg };
    for (FishLayer gone : layers) {
        SCOPED_TRACE(static_cast<int>(gone));
        StageFixture f;
        f.build(StageType::normal);
        std::vector<engine::RefPtr<TestPlayerFish>> fish;
        for (FishLayer layer : layers) {
            fish.push_back(extraFish(*f.stage, layer));
            EXPECT_EQ(fish.back()->getParent(), f.stage->fishGroup(layer));
        }
        // The player and one fish for each of the three layers.
        EXPECT_EQ(f.stage->fishList().size(), 4u);
        // Filled in the order the fish were added, with the player first, so the comparison after
        // the purge also checks that the survivors keep their order.
        std::vector<FishBase*> kept { f.player.get() };
        for (std::size_t i = 0; i < fish.size(); ++i) {
            if (layers[i] == gone)
                fish[i]->TakeOutOfPlay();
            else
                kept.push_back(fish[i].get());
        }
        f.stage->purgeOutOfPlay();
        EXPECT_EQ(f.stage->fishList(), kept);
        for (std::size_t i = 0; i < fish.size(); ++i) {
            const bool left = layers[i] == gone;
            // The references held in the vector keep the removed fish alive, so a null parent here
            // shows that it was detached and not destroyed.
            EXPECT_EQ(fish[i]->getParent(), left ? nullptr : f.stage->fishGroup(layers[i]));
            EXPECT_EQ(f.stage->fishGroup(layers[i])->childCount(), left ? 0u : 1u);
        }
    }
}

// A jet that notes the fish it is offered.
class NotingJet : public BubbleJet {
public:
    // Just notes the fish and does not move it, so what one jet does cannot change what the next
    // one is offered.
    void onFishOverlap(FishBase* fish) override { offered.push_back(fish); }
    std::vector<FishBase*> offered;
};

// Pushable or not, in play or not, by the test; one that eats takes every
// fish after it whose rectangle meets its mouth.
class PushFish : public TestPlayerFish {
public:
    PushFish()
    {
        // The same fixed box serves as mouth and as body and does not follow the fish's position,
        // so any two of these fish meet wherever they stand.
        m_box.setFromRect(Rect(0.0f, 0.0f, 10.0f, 10.0f));
        edible = true;
    }
    bool canBePushed() const override { return pushable; }
    // Does not look at the other fish: a hungry one accepts whatever it is asked about, and by
    // default none is hungry.
    bool canEat(FishBase*) override { return hungry; }
    const Rect& getMouthRect() const override { return m_box.getRect(); }
    const CollisionRect& getCollisionRect() const override { return m_box; }

    bool pushable = true;
    bool hungry = false;

private:
    CollisionRect m_box;
};

TEST(StagePlay, EveryJetIsOfferedEachPushableFishInPlayOncePerFrame)
{
    StageFixture f;
    engine::RefPtr<NotingJet> jets[2] = { new NotingJet, new NotingJet };
    for (auto& jet : jets)
        f.stage->addBubbleJet(jet.get());
    f.build(StageType::normal);
    // The jets were added before the build, and they must still end up in the foreground fish
    // group.
    EXPECT_EQ(jets[0]->getParent(), f.stage->fishGroup(FishLayer::fg));
    std::vector<engine::RefPtr<PushFish>> fish;
    for (int i = 0; i < 4; ++i) {
        fish.push_back(new PushFish);
        fish.back()->AddToPlay();
        f.stage->addFish(fish.back().get(), FishLayer::fg);
    }
    fish[1]->pushable = false;
    // Out of play but not purged, so it is still in the stage's list: the collision pass has to
    // skip it by itself.
    fish[2]->TakeOutOfPlay();
    // The first fish eats the second at once, which ends its turn: it is
    // offered all the same.
    fish[0]->hungry = true;
    f.stage->resolveCollisions();
    // The fourth fish meets the same mouth, so a count of 1 shows that the first bite ended the
    // turn.
    EXPECT_EQ(fish[0]->eats.size(), 1u);
    // The expected fish are the player, the first and the fourth, in list order. The second cannot
    // be pushed and the third is out of play.
    for (auto& jet : jets)
        EXPECT_EQ(jet->offered, (std::vector<FishBase*> { f.player.get(), fish[0].get(), fish[3].get() }));
}

TEST(StagePlay, RemovingASchoolListedTwiceDropsBothEntries)
{
    StageFixture f;
    f.build(StageType::normal);
    School* twice = new School;
    School* other = new School;
    f.stage->addSchool(twice);
    f.stage->addSchool(other);
    f.stage->addSchool(twice);
    // Erasing just the first match would leave the later entry behind "other", and the stage would
    // go on using a school it was told to drop.
    f.stage->removeSchool(twice);
    EXPECT_EQ(f.stage->schools(), (std::vector<School*> { other }));
}

// An object whose bounds are given.
class Bounded : public Group {
public:
    // Sets the bounds directly, so a case needs no children to give the object a size.
    explicit Bounded(const Rect& bounds) { setBounds(bounds); }
};

TEST(StagePlay, ConversionsAndOverlaps)
{
    StageFixture f;
    // Larger than the window in both directions, so that the camera has room to stand at (100,
    // 50).
    f.stage->setStageSize(1280, 960);
    f.build(StageType::normal);
    f.stage->setCamera(100.0f, 50.0f);
    // The camera is taken off and the bar added: x is 300 - 100 = 200 and y is 200 - 50 + 80 =
    // 230.
    const Vec2 screen = f.stage->worldToScreen(300.0f, 200.0f);
    EXPECT_FLOAT_EQ(screen.x, 200.0f);
    EXPECT_FLOAT_EQ(screen.y, 230.0f); // the HUD bar added
    // Only the camera is added back: 200 + 100 = 300 and 190 + 50 = 240. The two conversions are
    // therefore no round trip: feeding the 230 from above in here would give 280, not 200.
    const Vec2 world = f.stage->screenToWorld(200.0f, 190.0f);
    EXPECT_FLOAT_EQ(world.x, 300.0f);
    EXPECT_FLOAT_EQ(world.y, 240.0f); // and not taken off
    // The part of the camera's x that each layer is shifted by: with the camera at 100, the x of
    // 300 becomes 300, 260 and 230. The y is not shifted on any layer.
    const float shares[] = { 0.0f, 0.4f, 0.7f };
    for (int layer = 0; layer < 3; ++layer) {
        const Vec2 at = f.stage->parallaxPosition(300.0f, 200.0f, layer);
        EXPECT_FLOAT_EQ(at.x, 300.0f - shares[layer] * 100.0f);
        EXPECT_FLOAT_EQ(at.y, 200.0f);
    }
    EXPECT_FLOAT_EQ(f.stage->playGroup()->getX(), -100.0f);
    EXPECT_FLOAT_EQ(f.stage->playGroup()->getY(), -50.0f);
    // The view (100, 50) to (740, 449) and the stage; a touching edge is no
    // overlap.
    struct Case {
        // Left, top, right and bottom in stage coordinates. The first case reaches one pixel past
        // the view's corner at (100, 50) and counts as in view; the second ends exactly on its
        // left edge and does not.
        Rect bounds;
        bool inView, inStage;
    };
    for (const Case& c : {
             Case { Rect(90.0f, 40.0f, 101.0f, 51.0f), true, true },
             Case { Rect(50.0f, 40.0f, 100.0f, 51.0f), false, true },
             Case { Rect(700.0f, 449.0f, 800.0f, 500.0f), false, true }, // below the shortened view
             Case { Rect(739.0f, 448.0f, 800.0f, 500.0f), true, true },
             Case { Rect(-10.0f, -10.0f, 0.0f, 0.0f), false, false },
             Case { Rect(1279.0f, 959.0f, 1300.0f, 1000.0f), false, true },
             // The stage is wider than tall: just below it is outside, and
             // right of x = 960 (its height) still inside.
             Case { Rect(600.0f, 960.0f, 700.0f, 1000.0f), false, false },
             Case { Rect(1200.0f, 100.0f, 1300.0f, 200.0f), false, true },
         }) {
        SCOPED_TRACE(std::to_string(c.bounds.left) + "," + std::to_string(c.bounds.top));
        engine::RefPtr<Bounded> object = new Bounded(c.bounds);
        EXPECT_EQ(f.stage->inView(object.get()), c.inView);
        EXPECT_EQ(f.stage->inStageBounds(object.get()), c.inStage);
    }
}

TEST(StagePlay, TheCameraFollowsThePlayerInsideItsMargins)
{
    struct Case {
        int stageW, stageH;
        float camX, camY;
        // In stage coordinates; the margins are tested on the head less the camera. In the second
        // case 400 - 300 = 100 lies left of 200, so x becomes 400 - 200 = 200, while 500 - 300 =
        // 200 is inside the y margins and y stays at 300.
        float headX, headY;
        float wantX, wantY;
    };
    // View 640 x 399 below an 80-pixel bar; margins 200 and 150, so the head
    // moves the camera left of 200 and right of 440, above 150 and below 249
    // in the view.
    const Case cases[] = {
        { 1280, 960, 0, 0, 100, 100, 0, 0 },
        { 1280, 960, 300, 300, 400, 500, 200, 300 },
        { 1280, 960, 0, 0, 1270, 950, 640, 560 },
        { 1280, 960, 100, 100, 400, 300, 100, 100 },
        { 1280, 960, 600, 400, 650, 450, 450, 300 },
        // Right of 440 in the view the x margin, not the y margin, moves it.
        { 1280, 960, 100, 100, 560, 300, 120, 100 },
        // The lowest camera puts the stage's last row on the window's last:
        // a stage the window's size scrolls by the bar's height.
        { 640, 480, 0, 0, 320, 470, 0, 80 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.headX) + "," + std::to_string(c.headY));
        StageFixture f;
        f.stage->setStageSize(c.stageW, c.stageH);
        f.build(StageType::normal);
        f.stage->setCamera(c.camX, c.camY);
        f.player->head = Vec2(c.headX, c.headY);
        // A margin moves the camera the whole way in one update. The result is then limited to the
        // stage: in the third case 1270 - 440 = 830 is cut to 1280 - 640 = 640, and 950 - 249 =
        // 701 to 960 - 400 = 560.
        f.stage->updateCamera(0.1f);
        EXPECT_FLOAT_EQ(f.stage->cameraX(), c.wantX);
        EXPECT_FLOAT_EQ(f.stage->cameraY(), c.wantY);
        EXPECT_FLOAT_EQ(f.stage->playGroup()->getX(), -c.wantX);
        EXPECT_FLOAT_EQ(f.stage->playGroup()->getY(), -c.wantY);
    }
}

TEST(StagePlay, EveryWindowPixelIsDrawnWithTheCameraCentredOrAtEitherEnd)
{
    struct Case {
        StageType type;
        const char* background;
        float headY;
        float wantCameraY;
    };
    // The back buffer is never cleared: a frame must draw every pixel,
    // whatever the buffer held. The start screen centres the camera, at
    // (480 - 399) / 2 below the sample bar and (480 - 479) / 2 on a menu
    // stage, which has no bar; a head in the view's middle leaves it there.
    // It goes from 0 to where the stage's last row lands on the window's:
    // 480 - (480 - 80) below the bar, 0 on the menu stage.
    const char* const nursery = "config\\Stages\\NurseryStage\\background.xml";
    const char* const menu = "config\\Stages\\MenuStage\\background.xml";
    const Case cases[] = {
        { StageType::normal, nursery, 240, 40.5f },
        { StageType::normal, nursery, 10, 0 },
        { StageType::normal, nursery, 479, 80 },
        { StageType::menu, menu, 240, 0.5f },
        { StageType::menu, menu, 10, 0 },
        { StageType::menu, menu, 479, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " head at " + std::to_string(c.headY));
        StageFixture f;
        f.stage->loadLayouts(c.background, "", "");
        f.build(c.type);
        f.stage->setCamera(0.0f, (480.0f - static_cast<float>(f.stage->viewHeight())) * 0.5f);
        f.player->head = Vec2(320.0f, c.headY);
        // With a frame time of zero the margins and limits still apply. On the normal stage a head
        // at 479 asks for 479 - 249 = 230 and is held at 80.
        f.stage->updateCamera(0.0f);
        EXPECT_FLOAT_EQ(f.stage->cameraY(), c.wantCameraY);
        // No update runs in this test, so the bounds are worked out here, after the last camera
        // move and before the draw.
        f.stage->computeBounds();
        std::vector<std::uint32_t> frames[2];
        // Two colours, because one cannot tell everything: a half-transparent layer over an
        // undrawn pixel would hide the marker from the count, but the mixed colour would then
        // differ between the two frames.
        const std::uint32_t markers[2] = { 0xffff00ffu, 0xff00ff00u };
        for (int i = 0; i < 2; ++i) {
            engine::RefPtr<WindowBuffer> screen = new WindowBuffer(markers[i]);
            DDrawGraphics canvas(screen.get());
            f.stage->draw(canvas);
            int marked = 0;
            for (std::uint32_t& pixel : screen->pixels) {
                // Masked in place through the reference, so the copy kept for comparing the frames
                // leaves out the top byte as well.
                pixel &= 0xffffffu; // the buffer's X byte shows nothing
                marked += pixel == (markers[i] & 0xffffffu);
            }
            EXPECT_EQ(marked, 0) << "marker " << i;
            // Copied because the buffer is released at the end of each pass.
            frames[i] = screen->pixels;
        }
        // Nothing of what the buffer held shows through a glass layer.
        EXPECT_TRUE(frames[0] == frames[1]);
    }
}

TEST(StagePlay, ASpawningPlayerRecentresTheCameraTenPixelsAFrame)
{
    StageFixture f;
    f.stage->setStageSize(1280, 960);
    f.build(StageType::normal);
    f.player->state = PlayerFishState::Spawning;
    f.player->head = Vec2(0.0f, 0.0f); // the margins do not count now
    f.stage->setCamera(0.0f, 0.0f);
    // The centre is (320, 280.5).
    const float length = std::sqrt(320.0f * 320.0f + 280.5f * 280.5f);
    f.stage->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(f.stage->cameraX(), 320.0f / length * 10.0f);
    EXPECT_FLOAT_EQ(f.stage->cameraY(), 280.5f / length * 10.0f);
    // Within 20 pixels it stops.
    f.stage->setCamera(305.0f, 270.0f);
    f.stage->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(f.stage->cameraX(), 305.0f);
    EXPECT_FLOAT_EQ(f.stage->cameraY(), 270.0f);
    // Fury freezes the camera wherever it is.
    f.player->state = PlayerFishState::Fury;
    // Back at the far starting point, where a recentring would show as a move.
    f.stage->setCamera(0.0f, 0.0f);
    f.stage->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(f.stage->cameraX(), 0.0f);
    EXPECT_FLOAT_EQ(f.stage->cameraY(), 0.0f);
}

TEST(StagePlay, TheLayoutsMoveByTheirShareOfTheCameraBeforeItMoves)
{
    StageFixture f;
    f.stage->setStageSize(1280, 960);
    f.stage->loadLayouts("", "fg.xml", "mg.xml");
    f.build(StageType::normal);
    f.stage->setCamera(100.0f, 50.0f);
    f.player->head = Vec2(100.0f, 300.0f); // left margin: the camera goes to 0
    f.stage->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(f.stage->cameraX(), 0.0f);
    // The shares are 0.7 in front, 0.4 in the middle and 0 at the back, taken of the camera's x of
    // 100 as it was before this update. The camera itself is already at 0, so the layouts trail it
    // by one update.
    EXPECT_FLOAT_EQ(f.stage->fgLayout()->getX(), -70.0f);
    EXPECT_FLOAT_EQ(f.stage->mgLayout()->getX(), -40.0f);
    EXPECT_FLOAT_EQ(f.stage->fgLayout()->getY(), 0.0f);
    EXPECT_FLOAT_EQ(f.stage->bgLayout()->getX(), 0.0f);
}

TEST(StagePlay, AShakesOffsetStaysUntilTheNextMargin)
{
    StageFixture f;
    f.stage->setStageSize(1280, 960);
    f.build(StageType::normal);
    f.stage->setCamera(100.0f, 100.0f);
    // At (320, 220) in the view, so even an offset of 20 pixels leaves the head inside the margins
    // and nothing but the shake can move the camera.
    f.player->head = Vec2(420.0f, 320.0f); // in the middle of the view
    // Lasts into the fifth frame of 0.1 s. Five moves of at most 4 pixels on an axis give the
    // limit of 20 tested below.
    f.stage->shake(0.45f, 4.0f);
    for (int i = 0; i < 5; ++i)
        f.stage->updateCamera(0.1f);
    const float x = f.stage->cameraX();
    const float y = f.stage->cameraY();
    EXPECT_NE(x, 100.0f);
    EXPECT_NE(y, 100.0f);
    EXPECT_LE(std::abs(x - 100.0f), 20.0f);
    EXPECT_LE(std::abs(y - 100.0f), 20.0f);
    // The shake is over and no margin is touched, so nothing brings the camera back to where it
    // stood before.
    for (int i = 0; i < 5; ++i)
        f.stage->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(f.stage->cameraX(), x);
    EXPECT_FLOAT_EQ(f.stage->cameraY(), y);
    // The head is now left of the x margin: 110 - 200 is below zero, so x goes to 0 and its offset
    // is gone. The head's y is still inside its margins, so the shake's y offset stays.
    f.player->head = Vec2(110.0f, 320.0f);
    f.stage->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(f.stage->cameraX(), 0.0f);
    EXPECT_FLOAT_EQ(f.stage->cameraY(), y);
}

TEST(StagePlay, SteeringKeepsTheCursorInsideThePlayArea)
{
    StageFixture f;
    struct Case {
        int x, y;
        float wantX, wantY;
    };
    // View 640 x 399 below an 80-pixel bar.
    const Case cases[] = {
        { 300, 200, 300, 120 },
        { -50, 10, -50, 0 }, // above the bar: the play area's top; no left edge
        { 700, 600, 630, 389 },
        { 630, 469, 630, 389 },
    };
    f.build(StageType::normal);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        f.engine.cursor.at = host::Point { c.x, c.y };
        f.stage->steerPlayerToMouse();
        EXPECT_TRUE(f.player->targetValid);
        EXPECT_FLOAT_EQ(f.player->target.x, c.wantX);
        EXPECT_FLOAT_EQ(f.player->target.y, c.wantY);
    }
}

TEST(StagePlay, TeardownLeavesNoKeyListenerAndASecondLoadKeepsNoMore)
{
    StageFixture f;
    const std::string folder
        = f.writeStage("<stage/><playerFish config=\"config\\player\\PlayerFish.xml\"/><size/>"
                       "<enemyFish template=\"config\\fish\\AngelFish.xml\" poolSize=\"3\"/><bubbleJet/>");
    int afterFirst = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine::RefPtr<CountingStage> fresh = new CountingStage(f.flow);
        // The game holds a plain pointer to the stage, so it is set while the stage lives and
        // cleared below before the last reference goes.
        f.game.stage = fresh.get();
        fresh->beginLoad(folder);
        // Loading is done in steps, and init must wait until they are through.
        while (!fresh->isLoaded())
            fresh->loadStep();
        fresh->init();
        fresh->showStartScreen();
        fresh->startPlay();
        UpdateContext frame = frameOf(1.0f / 30.0f);
        for (int i = 0; i < 10; ++i)
            fresh->update(frame);
        fresh->teardown();
        // Forgets what loading, play and teardown reported, so any call found afterwards comes
        // from the two key presses. Both keys ask for a pause on a playing stage that still
        // listens.
        f.flow.calls.clear();
        f.engine.window->onKeyDown('P');
        f.engine.window->onKeyDown(27);
        EXPECT_TRUE(f.flow.calls.empty());
        f.game.stage = nullptr;
        // Released before the count is taken, or the stage itself would be included in it.
        fresh = nullptr;
        // The first round sets the measure instead of zero, since objects shared between stages
        // may stay loaded after it. A second round with the same content must add nothing to that
        // count.
        if (round == 0)
            afterFirst = engine::Object::liveCount();
        else
            EXPECT_EQ(engine::Object::liveCount(), afterFirst);
    }
}

} // namespace
