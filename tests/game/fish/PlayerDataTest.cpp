// The files the player's bonuses, attachments and forms name in code are in
// the build folder, the game's working directory: their effects read, their
// images and sounds on disk.
#include "PlayerForms.h"

#include "engine/ui/ParticleSystem.h"
#include "game/fish/player/PlayerAngler.h"
#include "host/Files.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerData, EveryFileTheAttachmentsAndFormsNameIsThere)
{
    for (const char* effect :
        { "config\\FX\\dashFX.xml", "config\\FX\\playerEatFishFx.xml", "config\\FX\\playerEatBonusFx.xml",
            "config\\FX\\MineFallFx.xml", "config\\FX\\playerShieldGlow.xml",
            "config\\fx\\stunnedEatWorldFx.xml", "config\\fx\\johnDorySuckFxLR.xml",
            "config\\fx\\johnDorySuckFxRL.xml", "config\\Fx\\stunnedEffect.xml" }) {
        SCOPED_TRACE(effect);
        engine::RefPtr<ParticleSystem> system = new ParticleSystem;
        EXPECT_TRUE(system->load(effect));
        EXPECT_GT(system->streamCount(), 0u);
    }
    for (const char* file : { "resources\\Fx\\Stun\\stars.1.png", "resources\\Hud\\playerBubbleGreen.png",
             "resources\\fx\\stun\\stunBubbleBurst.png", "resources\\angler\\stunBubbleBurst.png",
             "resources\\sounds\\anglerLureLoop.wav", "resources/sounds/jdSuckSound.wav",
             "resources\\fish\\player\\Puff\\puff_cycle.1.jpg" }) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(host::fileExists(file));
    }
}

// The images a player cannot do without: when one cannot be read, making
// the effects at the first respawn ends in the engine's error.
TEST(PlayerData, WithoutAnAttachmentsImageTheFirstRespawnFails)
{
    for (const char* image :
        { "Hud\\playerBubbleGreen.png", "fx\\stun\\stunBubbleBurst.png", "angler\\stunBubbleBurst.png" }) {
        SCOPED_TRACE(image);
        FormStage s;
        s.engine.failing = image;
        EXPECT_THROW(s.make<AnglerPlayer>(), engine::Exception);
    }
}

} // namespace
