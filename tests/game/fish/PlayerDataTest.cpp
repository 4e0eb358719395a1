// The files the player's bonuses, attachments and forms name in code are in
// the build folder, the game's working directory: their effects read, their
// images and sounds on disk.
#include "engine/ui/ParticleSystem.h"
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

} // namespace
