#include "PlayerForms.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/PlayerAngler.h"
#include "game/fish/PlayerJohnDory.h"
#include "game/fish/PlayerLion.h"
#include "game/fish/PlayerPuffer.h"

#include <gtest/gtest.h>

namespace {

template <class Form> void run(Form& player, float seconds, float dt = 0.05f)
{
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
        UpdateContext context = frameOf(dt);
        player.update(context);
    }
}

TEST(PlayerForms, EachHasASpecialAndTheThreeLikeThePlainPlayerAnswerItsName)
{
    FormStage s;
    EXPECT_EQ(s.make<AnglerPlayer>()->className(), "PlayerFish");
    EXPECT_EQ(s.make<LionPlayer>()->className(), "PlayerFish");
    EXPECT_EQ(s.make<JohnDoryPlayer>()->className(), "PlayerFish");
    auto puffer = s.make<PlayerPuffer>();
    EXPECT_EQ(puffer->className(), "NO CLASS");
    EXPECT_TRUE(puffer->hasSpecial());
}

// ---- Angler -------------------------------------------------------------

TEST(Angler, LuresEveryFishWhileTheLightPulsesAndReleasesThemAfter4Seconds)
{
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    auto near = s.fish(0.2f, 200.0f, 200.0f);
    auto far = s.fish(2.0f, 600.0f, 400.0f);
    EXPECT_EQ(angler->getSpecialMeter(), 1.0f);
    angler->startSpecial();
    EXPECT_EQ(angler->getState(), PlayerFishState::Special);
    EXPECT_TRUE(angler->collides());
    EXPECT_EQ(angler->glowState(), 0);
    EXPECT_EQ(angler->getSpecialMeter(), 0.0f);
    EXPECT_EQ(angler->glowImage()->getParent(), s.stage.playGroup());

    run(*angler, 0.1f);
    EXPECT_FALSE(near->isLured()) << "the light is still appearing";
    run(*angler, 0.2f);
    EXPECT_EQ(angler->glowState(), 1);
    run(*angler, 0.05f);
    EXPECT_TRUE(near->isLured());
    EXPECT_TRUE(far->isLured());
    EXPECT_TRUE(angler->glowImage()->isVisible());

    run(*angler, 3.7f);
    EXPECT_EQ(angler->getState(), PlayerFishState::Swim);
    EXPECT_FALSE(near->isLured());
    EXPECT_EQ(near->state(), AIFishState::LureRecover);
    EXPECT_FALSE(angler->collides());
    EXPECT_EQ(angler->glowState(), 3);
    EXPECT_NEAR(angler->getSpecialMeter(), 0.5f, 0.06f);
    run(*angler, 0.25f);
    EXPECT_EQ(angler->glowState(), 4);
    EXPECT_FALSE(angler->glowImage()->isVisible());
}

TEST(Angler, ASpecialAskedForInATurnOrWhileDeadStartsOnceItSwimsAgain)
{
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    angler->setAnimState(FishAnimState::turnLeft);
    angler->startSpecial();
    EXPECT_EQ(angler->getState(), PlayerFishState::Swim);
    EXPECT_TRUE(angler->isSpecialPending());
    angler->setAnimState(FishAnimState::swim);
    run(*angler, 0.05f);
    EXPECT_EQ(angler->getState(), PlayerFishState::Special);
    angler->endSpecial();
    EXPECT_FALSE(angler->isSpecialPending()) << "the end clears it";
    angler->setCooldown(-1.0f);
    angler->pose(PlayerFishState::Dead);
    angler->startSpecial();
    EXPECT_TRUE(angler->isSpecialPending()) << "kept through the respawn";
    angler->respawn();
    angler->pose(PlayerFishState::Swim);
    run(*angler, 0.05f);
    EXPECT_EQ(angler->getState(), PlayerFishState::Special);
}

TEST(Angler, HoldsTheIdleStripOrWithoutOneTheStripItShows)
{
    for (bool idle : { true, false }) {
        SCOPED_TRACE(idle);
        FormStage s;
        auto angler = s.make<AnglerPlayer>({ true, true, idle });
        const int shown = angler->animSelector()->selectedIndex();
        angler->startSpecial();
        const int expected = idle ? angler->animSelector()->count() - 1 : shown;
        EXPECT_EQ(angler->animSelector()->selectedIndex(), expected);
        auto* strip = static_cast<AnimImage*>(angler->animSelector()->selected());
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->frameRate(), 0.0f);
    }
}

// A bite or a death without a swallow ends the lure: the lured fish go, the
// light is out and the angler touches nothing; the pending flag stays.
TEST(Angler, LeavingTheSpecialByABiteOrADeathCleansUp)
{
    for (bool bitten : { true, false }) {
        SCOPED_TRACE(bitten);
        FormStage s;
        auto angler = s.make<AnglerPlayer>();
        auto prey = s.fish(0.2f, 200.0f, 200.0f);
        auto shark = s.fish(5.0f, 400.0f, 200.0f);
        angler->startSpecial();
        run(*angler, 0.5f);
        ASSERT_TRUE(prey->isLured());
        angler->startSpecial();
        ASSERT_TRUE(angler->isSpecialPending());
        if (bitten)
            angler->startEaten(shark.get(), 0.2f);
        else
            angler->die();
        EXPECT_FALSE(prey->isLured());
        EXPECT_FALSE(shark->isLured());
        EXPECT_EQ(angler->glowState(), 4);
        EXPECT_FALSE(angler->glowImage()->isVisible());
        EXPECT_FALSE(angler->collides());
        EXPECT_TRUE(angler->isSpecialPending());
        EXPECT_EQ(angler->getState(), bitten ? PlayerFishState::BeingEaten : PlayerFishState::Dead);
    }
}

TEST(Angler, CannotEatWhileItLures)
{
    FormStage s;
    auto angler = s.make<AnglerPlayer>();
    auto prey = s.fish(0.2f, 200.0f, 200.0f);
    EXPECT_TRUE(angler->canEat(prey.get()));
    angler->startSpecial();
    EXPECT_FALSE(angler->canEat(prey.get()));
}

} // namespace
