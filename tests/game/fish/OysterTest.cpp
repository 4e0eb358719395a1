// The oyster on the fake stage: its pearl's kind and worth, resting and
// opening, the bite when it shuts, the pearl taken, told to leave, and its
// points where the mid-ground shows.
#include "Pond.h"
#include "support/SceneTexts.h"
#include "support/ScriptedDraws.h"
#include "support/TempDir.h"

#include "support/StubEngine.h"

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Exception.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/AttachedFx.h"
#include "game/fish/FishType.h"
#include "game/fish/kinds/Oyster.h"
#include "host/Files.h"
#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

namespace {

// An oyster in play in the mid-ground at (300, 400) with a strip of
// `frames` 40 x 20 frames, food value 100, size 0.6, a 20 x 20 mouth, 1 s
// open and 2 s of rest each time, among the pond's fish.
struct OysterPond : Pond {
    // Passing 0 writes no files at all, so the oyster gets an empty opening strip. The files must
    // exist before setAnimPath is given their common prefix.
    explicit OysterPond(int frames = 3)
    {
        for (int i = 1; i <= frames; ++i)
            dir.write("40x20open." + std::to_string(i) + ".jpg", "");
        oyster->setSize(0.6f);
        oyster->setFoodValue(100.0f);
        oyster->setAnimPath(dir.path() + "/40x20");
        // Offsets from the oyster's position: at (300, 400) the mouth covers x 290 to 310 and y
        // 390 to 410.
        oyster->setHotSpot(-10.0f, -10.0f, 10.0f, 10.0f);
        // Both ends of each range are equal, so the open time is 1 s and the rest 2 s whatever
        // number is drawn; the timings in the tests below depend on it.
        oyster->setWanderFreqs(Vec2(1.0f, 1.0f), Vec2(2.0f, 2.0f));
        oyster->createEffects();
        oyster->AddToPlay();
        oyster->setPosition(300.0f, 400.0f);
        stage.addFish(oyster.get(), FishLayer::mg);
    }

    // Frames of 0.05 s until the oyster opens to phase 2, or 10 s pass.
    void runUntilOpen()
    {
        // Gives up silently after 200 frames x 0.05 s = 10 s, so a test that needs the open phase
        // has to check it afterwards.
        for (int i = 0; i < 200 && oyster->openPhase() != OysterPhase::open; ++i)
            stage.frame(0.05f);
    }
    // Frames until the open oyster bites, at most 2 s: it shuts, or a fish
    // too big starts its wait again.
    void runUntilBite()
    {
        for (int i = 0; i < 40 && oyster->openPhase() == OysterPhase::open; ++i) {
            // The timer runs down from frame to frame, so a higher value after the frame means the
            // bite was put off and the wait set anew. Stopping right there lets a caller read the
            // new wait before any of it has passed.
            const float before = oyster->moveTimer();
            stage.frame(0.05f);
            if (oyster->moveTimer() > before)
                break;
        }
    }
    void run(float seconds)
    {
        // The sum of 0.05f steps is not exact, so a run can be a frame longer than asked. Checks
        // near a deadline need more than 0.05 s of margin, such as 1.9 s before a rest of 2 s
        // ends.
        for (float t = 0.0f; t < seconds; t += 0.05f)
            stage.frame(0.05f);
    }
    bool pearlShown() const { return oyster->pearlSprite()->isVisible(); }

    // Members go in reverse order: the oyster's reference is released first, then the directory
    // with its frames, and the pond underneath last.
    TempDir dir;
    engine::RefPtr<Oyster> oyster = new Oyster;
};

} // namespace

// A draw is divided by 32767, so each pair of neighbouring draws closes in on a limit: the bubble
// ends between 0.058 and 0.061, the black pearl between 0.1495 and 0.1526, and the plain pearl
// takes the rest. The plain pearl is worth the food value of 100 set in the pond, the bubble
// nothing.
TEST(Oyster, APearlsKindAndWorthFollowTheDrawAndTheGameMode)
{
    struct Case {
        int draw; // of randomFloat(0, 1)
        GameMode mode;
        Oyster::PearlKind kind;
        float food;
    };
    const Case cases[] = {
        { 0, GameMode::normal, Oyster::PearlKind::bubble, 0.0f },
        { 1900, GameMode::normal, Oyster::PearlKind::bubble, 0.0f }, // 0.058
        { 2000, GameMode::normal, Oyster::PearlKind::blackPearl, 500.0f }, // 0.061
        { 4900, GameMode::normal, Oyster::PearlKind::blackPearl, 500.0f }, // 0.1495
        { 5000, GameMode::normal, Oyster::PearlKind::pearl, 100.0f }, // 0.1526
        { 32767, GameMode::normal, Oyster::PearlKind::pearl, 100.0f },
        // No lives in the timed game: the first case never comes up.
        { 0, GameMode::timed, Oyster::PearlKind::blackPearl, 500.0f },
        { 5000, GameMode::timed, Oyster::PearlKind::pearl, 100.0f },
    };
    for (const Case& c : cases) {
        OysterPond pond;
        pond.game.mode = c.mode;
        // The pond's constructor has already put the oyster in play, before the mode was set.
        // Taking it out lets AddToPlay draw again under the case's mode and with the scripted
        // numbers.
        pond.oyster->TakeOutOfPlay();
        // The rest's length, then the pearl.
        EXPECT_EQ(scriptedDraws("AddToPlay", { 0, c.draw }, [&] { pond.oyster->AddToPlay(); }), "");
        EXPECT_EQ(pond.oyster->getPearlKind(), c.kind) << c.draw;
        EXPECT_EQ(pond.oyster->getFoodValue(), c.food) << c.draw;
        EXPECT_TRUE(pond.oyster->hasPearl());
    }
}

TEST(Oyster, RestsShutThenOpensShowingItsGrowingPearlAndIsEdibleOnlyWhileOpen)
{
    OysterPond pond;
    EXPECT_EQ(pond.oyster->state(), AIFishState::Wander);
    EXPECT_FALSE(pond.oyster->isEdibleBy(&pond.stage.player()));
    // The two runs of 1.9 s and 0.2 s lie on either side of the end of the 2 s rest.
    pond.run(1.9f);
    EXPECT_EQ(pond.oyster->state(), AIFishState::Wander) << "resting 2 s";
    pond.run(0.2f);
    EXPECT_EQ(pond.oyster->state(), AIFishState::Special);
    EXPECT_EQ(pond.oyster->openPhase(), OysterPhase::opening);
    EXPECT_TRUE(pond.pearlShown());
    EXPECT_FALSE(pond.oyster->isEdibleBy(&pond.stage.player())) << "still opening";
    // The pearl's scale is 0.9 times the strip's frame index over its frame count. With 3 frames
    // the index ends at 2, so even the open shell shows 0.9 x 2 / 3 = 0.6 and not the full 0.9.
    EXPECT_LT(pond.oyster->pearlSprite()->getScale().x, 0.9f);
    pond.runUntilOpen();
    ASSERT_EQ(pond.oyster->openPhase(), OysterPhase::open);
    // The strip stopped on its last frame: 2 of 3.
    EXPECT_FLOAT_EQ(pond.oyster->pearlSprite()->getScale().x, 0.9f * 2.0f / 3.0f);
    EXPECT_TRUE(pond.oyster->isEdibleBy(&pond.stage.player()));
    // The answer takes no account of the size of 0.6 set in the pond, so a fish of whatever size
    // passes the size check for the pearl. The 0.6 still decides which fish the shell can bite.
    EXPECT_TRUE(pond.oyster->isSmallerThan(0.0f)) << "smaller than anything";
    EXPECT_FALSE(pond.oyster->canEat(&pond.stage.player()));
}

TEST(Oyster, ItsPearlGlowsWhileItIsOutAndTheShellChompsAsItShuts)
{
    OysterPond pond;
    EXPECT_FALSE(pond.oyster->pearlEffect()->isFollowing());
    // Starts the opening directly, without waiting out the 2 s rest.
    pond.oyster->startSpecial();
    EXPECT_TRUE(pond.oyster->pearlEffect()->isFollowing());
    // The glow is a child of the mid-ground group and not of the oyster, so it has to follow the
    // pearl and be told when to stop.
    EXPECT_EQ(pond.oyster->pearlEffect()->getParent(), &pond.stage.midGroundGroup());
    // The first child of the selector is the opening strip. The pointer is kept because the same
    // strip is played backwards to shut, at 50 frames a second against 10 for opening.
    const auto* shell = static_cast<AnimImage*>(pond.oyster->animSelector()->childAt(0));
    EXPECT_EQ(shell->frameRate(), 10.0f) << "opening";
    pond.runUntilOpen();
    EXPECT_FALSE(pond.oyster->chompEffect()->isRunning());
    pond.runUntilBite();
    ASSERT_EQ(pond.oyster->openPhase(), OysterPhase::shutting);
    EXPECT_EQ(shell->frameRate(), -50.0f) << "shutting";
    // Ends on the very frame that reaches the shut phase; the chomp and the end of the glow are
    // read one frame later.
    for (int i = 0; i < 40 && pond.oyster->openPhase() != OysterPhase::shut; ++i)
        pond.stage.frame(0.05f);
    ASSERT_EQ(pond.oyster->openPhase(), OysterPhase::shut);
    pond.stage.frame(0.05f);
    EXPECT_TRUE(pond.oyster->chompEffect()->isRunning());
    EXPECT_FALSE(pond.oyster->pearlEffect()->isFollowing());
    // Taken, the pearl stops glowing at once.
    OysterPond taken;
    taken.oyster->startSpecial();
    taken.runUntilOpen();
    // Calls eaten without startEaten and runs no frame after it, so the glow must end inside the
    // call itself.
    taken.oyster->eaten(&taken.stage.player());
    EXPECT_FALSE(taken.oyster->pearlEffect()->isFollowing());
}

TEST(Oyster, WithoutOpeningFramesItStillOpensAndShuts)
{
    // Mended: empty strips are stopped
    OysterPond pond(0);
    pond.oyster->startSpecial();
    pond.stage.frame(0.05f);
    EXPECT_EQ(pond.oyster->openPhase(), OysterPhase::open) << "an empty strip has stopped";
    // The fraction here would be 0 / 0. An exact comparison with 0 also fails on a NaN, so this
    // catches a division that is not guarded.
    EXPECT_EQ(pond.oyster->pearlSprite()->getScale().x, 0.0f) << "opened by a fraction of 0";
    // 1.1 s covers the 1 s open time and leaves 0.1 s to shut, which is enough because an empty
    // strip has no frames to play back.
    pond.run(1.1f);
    EXPECT_EQ(pond.oyster->state(), AIFishState::Wander) << "bitten, shut and resting again";
}

// With the oyster at size 0.6, fish of 0.4 and 0.5 can be bitten and one of 0.8 cannot. A single
// fish too big calls off the whole bite, so the small one beside it is spared as well.
TEST(Oyster, ABiteTakesTheSmallFishInItsMouthUnlessABigOneIsThere)
{
    struct Case {
        const char* what;
        float sizes[2]; // of fish in the mouth; 0 for none
        bool staysOpen;
        // The shutting shell sounds at volume 0.6 even when it catches nothing. The second sound,
        // at volume 1 and pitch 0.6, comes once for a catch and not once per fish, as the case of
        // two small fish shows.
        const char* sounds; // volume@pitch of each "oysterBite"
    };
    const Case cases[] = {
        { "nothing", { 0.0f, 0.0f }, false, "0.6@1 " },
        { "a small fish", { 0.4f, 0.0f }, false, "0.6@1 1@0.6 " },
        { "two small fish", { 0.4f, 0.5f }, false, "0.6@1 1@0.6 " },
        { "a fish too big", { 0.8f, 0.0f }, true, "" },
        { "a small and a big fish", { 0.4f, 0.8f }, true, "" },
    };
    for (const Case& c : cases) {
        OysterPond pond;
        std::vector<engine::RefPtr<StripFish>> inMouth;
        for (float size : c.sizes)
            if (size > 0.0f) {
                // An 8 x 4 fish at (296, 398) lies wholly within the mouth, 290 to 310 by 390 to
                // 410. Frozen, it is still there when the bite comes a second later.
                inMouth.push_back(pond.add(8, 4, StripCounts {}, size, 296.0f, 398.0f));
                inMouth.back()->freeze();
            }
        // Far from the mouth: never bitten.
        auto away = pond.add(8, 4, StripCounts {}, 0.1f, 100.0f, 100.0f);
        away->freeze();
        pond.oyster->startSpecial();
        pond.runUntilOpen();
        // Drops what was played while the shell opened, leaving just the sounds of the bite.
        pond.game.sounds.clear();
        pond.runUntilBite();
        std::string sounds;
        for (const FakeGameServices::Sound& s : pond.game.sounds)
            if (s.name == "oysterBite")
                sounds += testing::PrintToString(s.volume) + "@" + testing::PrintToString(s.pitch) + " ";
        EXPECT_EQ(sounds, c.sounds) << c.what;
        EXPECT_EQ(pond.oyster->openPhase(), c.staysOpen ? OysterPhase::open : OysterPhase::shutting)
            << c.what;
        if (c.staysOpen) {
            // A bite called off sets a wait of 0.5 s, half the usual open time. The exact value
            // can be read because runUntilBite stops on the frame that sets it.
            EXPECT_FLOAT_EQ(pond.oyster->moveTimer(), 0.5f) << c.what;
            for (auto& fish : inMouth)
                EXPECT_FALSE(fish->isBeingEaten()) << c.what;
            continue;
        }
        // The fish are caught as soon as the shell starts to shut but leave play later, once it is
        // shut; the checks before and after the next run tell the two steps apart.
        for (auto& fish : inMouth)
            EXPECT_EQ(fish->state(), AIFishState::BeingEaten) << c.what;
        pond.run(0.5f);
        EXPECT_EQ(pond.oyster->openPhase(), OysterPhase::shut) << c.what << ": shut";
        for (auto& fish : inMouth)
            EXPECT_FALSE(fish->isInPlay()) << c.what << ": swallowed once shut";
        EXPECT_TRUE(away->isInPlay()) << c.what;
    }
}

TEST(Oyster, ABigFishInItsMouthKeepsItOpenUntilTheFishLeaves)
{
    OysterPond pond;
    auto big = pond.add(8, 4, StripCounts {}, 0.8f, 296.0f, 398.0f);
    big->freeze();
    pond.oyster->startSpecial();
    pond.runUntilOpen();
    // Long enough for several tries: the first at 1 s, then one each 0.5 s, all called off by the
    // fish of size 0.8 in the mouth.
    pond.run(3.0f);
    EXPECT_EQ(pond.oyster->openPhase(), OysterPhase::open) << "bitten at 1 s, then every 0.5 s";
    big->setPosition(100.0f, 100.0f);
    // One wait of 0.5 s fits into 0.6 s wherever the timer stood. By then the shell may be
    // shutting or already shut, so the check only rules out open.
    pond.run(0.6f);
    EXPECT_NE(pond.oyster->openPhase(), OysterPhase::open);
}

TEST(Oyster, TheEatenPearlIsGoneTheOysterStaysAndOnlyThePlayerCountsIt)
{
    struct Case {
        const char* what;
        bool byPlayer;
        int counted;
    };
    // Mended: pearl counted for player only
    const Case cases[] = { { "the player", true, 1 }, { "a computer fish", false, 0 } };
    for (const Case& c : cases) {
        OysterPond pond;
        auto fish = pond.add(40, 26, StripCounts {}, 0.9f, 100.0f, 100.0f);
        fish->freeze();
        // The cast gives both branches of the conditional the same pointer type, FishBase*.
        FishBase* eater = c.byPlayer ? static_cast<FishBase*>(&pond.stage.player()) : fish.get();
        pond.oyster->startSpecial();
        pond.runUntilOpen();
        ASSERT_TRUE(pond.oyster->isEdibleBy(eater)) << c.what;
        pond.oyster->startEaten(eater, 0.2f);
        // The 0.2 s passed to startEaten must not replace the shell's own open time. It is read
        // before a frame runs, so the full 1 s is still there.
        EXPECT_FLOAT_EQ(pond.oyster->moveTimer(), 1.0f) << c.what << ": the shell keeps its timers";
        pond.stage.frame(0.05f);
        EXPECT_EQ(pond.oyster->state(), AIFishState::BeingEaten) << c.what;
        // The pearl rides at the eater's head at full size.
        const Vec2 head = eater->getHeadPoint();
        EXPECT_FLOAT_EQ(pond.oyster->pearlSprite()->getPosition().x, head.x - 300.0f) << c.what;
        EXPECT_FLOAT_EQ(pond.oyster->pearlSprite()->getPosition().y, head.y - 400.0f) << c.what;
        EXPECT_FLOAT_EQ(pond.oyster->pearlSprite()->getScale().x, 1.0f) << c.what;

        // Unlike a fish that is swallowed, the oyster outlives this call: it loses the pearl,
        // which returns hidden to its place in the shell, and stays in play. With no pearl it
        // can't be eaten again.
        EXPECT_TRUE(pond.oyster->eaten(eater)) << c.what;
        EXPECT_EQ(pond.oyster->getEatenCount(), c.counted) << c.what;
        EXPECT_TRUE(pond.oyster->isInPlay()) << c.what;
        EXPECT_FALSE(pond.oyster->hasPearl()) << c.what;
        EXPECT_FALSE(pond.pearlShown()) << c.what;
        EXPECT_FLOAT_EQ(pond.oyster->pearlSprite()->getPosition().y, 15.0f)
            << c.what << ": back in the shell";
        EXPECT_FALSE(pond.oyster->isEdibleBy(eater)) << c.what;
    }
}

TEST(Oyster, WithoutItsPearlOnlyARespawningOysterOpensAgain)
{
    for (const bool respawn : { false, true }) {
        OysterPond pond;
        pond.oyster->setRespawn(respawn);
        pond.oyster->startSpecial();
        pond.runUntilOpen();
        pond.oyster->eaten(&pond.stage.player());
        // Enough for the shell to finish its open time, shut and go back to resting, yet too short
        // for the next 2 s rest to run out as well.
        pond.run(1.5f);
        ASSERT_EQ(pond.oyster->state(), AIFishState::Wander) << respawn;
        bool opened = false;
        // Up to 400 x 0.05 s = 20 s, many times the rest of 2 s, so an oyster that has not opened
        // by then is not merely late.
        for (int i = 0; i < 400 && !opened; ++i) {
            pond.stage.frame(0.05f);
            opened = pond.oyster->state() == AIFishState::Special;
        }
        EXPECT_EQ(opened, respawn) << "respawn " << respawn;
    }
}

TEST(Oyster, ARespawningOysterDrawsWhetherItHasAPearlAtEachOpening)
{
    struct Case {
        int draw; // of randomFloat(0, 1)
        bool pearl;
    };
    // The two draws close in on the limit: below about 0.58 there is a pearl, above about 0.61
    // there is none.
    const Case cases[] = { { 19000, true }, { 20000, false } }; // 0.5799, 0.6104
    for (const Case& c : cases) {
        OysterPond pond;
        pond.oyster->setRespawn(true);
        // The first number decides whether there is a pearl, the second which kind. 32767 is the
        // top of the range and gives the plain pearl. Both are scripted in either case, since the
        // kind is drawn even when the shell turns out empty.
        EXPECT_EQ(scriptedDraws("startSpecial", { c.draw, 32767 }, [&] { pond.oyster->startSpecial(); }), "");
        EXPECT_EQ(pond.oyster->hasPearl(), c.pearl) << c.draw;
        EXPECT_EQ(pond.pearlShown(), c.pearl) << c.draw;
        EXPECT_EQ(pond.oyster->getPearlKind(), Oyster::PearlKind::pearl) << "a new pearl drawn";
    }
}

TEST(Oyster, ToldToLeaveOpenItStaysOpenWithItsPearlAndShutItNeverOpens)
{
    // Quirk: oyster left open stays open
    OysterPond open;
    open.oyster->startSpecial();
    open.runUntilOpen();
    open.oyster->leave();
    // Ten times the usual open time of 1 s, without a bite that would shut the shell.
    open.run(10.0f);
    EXPECT_EQ(open.oyster->openPhase(), OysterPhase::open);
    EXPECT_TRUE(open.pearlShown());
    EXPECT_TRUE(open.oyster->isEdibleBy(&open.stage.player()));
    EXPECT_TRUE(open.oyster->isInPlay());

    OysterPond shut;
    shut.oyster->leave();
    // Five rests of 2 s go by and none of them ends in an opening.
    shut.run(10.0f);
    EXPECT_EQ(shut.oyster->state(), AIFishState::Wander);
    EXPECT_EQ(shut.oyster->openPhase(), OysterPhase::shut);
    EXPECT_TRUE(shut.oyster->isInPlay());
}

TEST(Oyster, ItsPointsAndRectanglesAreWhereTheMidGroundShows)
{
    OysterPond pond;
    pond.stage.setCamera(100.0f, 0.0f);
    pond.oyster->setPosition(300.0f, 400.0f);
    // The mid-ground moves by 0.4 of the camera: 300 - 40.
    EXPECT_FLOAT_EQ(pond.oyster->getHeadPoint().x, 260.0f);
    EXPECT_FLOAT_EQ(pond.oyster->getHeadPoint().y, 400.0f);
    // Head and tail are the same point, the oyster's position as shown.
    EXPECT_FLOAT_EQ(pond.oyster->getTailPoint().x, 260.0f);
    // The mouth's 290 to 310 moves left by the same 40 as the points; y is unchanged because the
    // camera moved only in x.
    EXPECT_EQ(text(pond.oyster->getMouthRect()), "250,390,270,410");
    // The centred 40 x 20 frame at (300, 400), moved the same way.
    EXPECT_EQ(text(pond.oyster->getCollisionRect().getRect()), "240,390,280,410");
}

// A sound system on the fake audio device, the engine's for as long as it
// lives.
struct FakeSoundSystem {
    explicit FakeSoundSystem(Engine& engine)
        : engine(engine)
    {
        // The device has to be in the host's services before the sound system is created.
        host::services().audio = &device;
        system.reset(createSoundSystem());
        engine.setSoundSystem(system.get());
    }
    // Undoes the constructor in reverse: the engine lets go of the system before it is destroyed,
    // and the device is withdrawn only after that, so neither is left pointing at something gone.
    ~FakeSoundSystem()
    {
        engine.setSoundSystem(nullptr);
        system.reset();
        host::services().audio = nullptr;
    }
    Engine& engine;
    host::FakeAudioDevice device;
    std::unique_ptr<SoundManager> system;
};

TEST(Oyster, ItsStripsAddThePearlSoundToTheGamesBankWhenThereIsOne)
{
    OysterPond pond;
    FakeSoundSystem sound(pond.strips.engine);
    ASSERT_NE(sound.system, nullptr);
    SoundBank bank;
    pond.game.bank = &bank;
    // A new oyster is needed because the pond's own had its strips set before there was a bank to
    // add the sound to.
    engine::RefPtr<Oyster> oyster = new Oyster;
    oyster->setAnimPath(pond.dir.path() + "/40x20");
    EXPECT_NE(bank.find("oysterPearl"), nullptr);
}

TEST(Oyster, ItsPoolLoadsItsThreePearlImagesAndAMissingOneStopsTheLoad)
{
    // The first entry matches no image, so that pass loads everything; each other pass takes away
    // one image.
    const char* const images[] = { "", "resources\\Oyster\\pearl.jpg", "resources\\Oyster\\blackPearl.jpg",
        "resources\\bonus\\fishBubble1.png" };
    for (const char* missing : images) {
        StubEngine engine { MemorySurface::fromFile };
        FakeStage stage;
        FakeGameServices game { &stage };
        TempDir dir;
        // Sends the missing image to a file that was never written and leaves other paths as they
        // are. The hook refers to this pass's directory and loop variable, so it is cleared at the
        // end of the pass, before they go.
        host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
            if (path == missing)
                return dir.file("none.jpg");
            return std::nullopt;
        });
        FishType type;
        type.load("config\\fish\\Oyster.xml", 1);
        if (*missing) {
            EXPECT_THROW(type.createPool(), engine::Exception) << missing;
        } else {
            type.createPool();
            ASSERT_EQ(type.pool().size(), 1u);
            const Selector* pearls = static_cast<Oyster&>(*type.pool()[0]).pearlSprite();
            ASSERT_EQ(pearls->count(), 3);
            EXPECT_FLOAT_EQ(pearls->childAt(2)->getScale().x, 1.25f) << "the bubble";
            // The images are loaded hidden; the pearl shows once the shell opens.
            EXPECT_FALSE(pearls->isVisible());
        }
        host::setPathHook(nullptr);
    }
}
