// The player on the generated strips, drawn by the application on the
// headless host and compared with a stored picture: poisoned (the stun
// stars over its head, the poison meter above it, its body tinted green),
// its shield orb in front of it, and its food bubble above it showing a
// small fish's menu image.
#include "GoldenScene.h"
#include "support/GoldenFrame.h"

#include "game/fish/FishType.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerShield.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

class GoldenPlayer : public PlayerFish {
public:
    void swimAt(float x, float y)
    {
        m_state = PlayerFishState::Swim;
        clearImpulse();
        setPosition(x, y);
    }
    using PlayerFish::activateFoodBubble;
};

TEST(PlayerGolden, PoisonedWithItsShieldInFrontAndItsFoodBubble)
{
    host::srand(1);
    GoldenScene scene;
    FakeStage& stage = scene.stage;
    engine::RefPtr<GoldenPlayer> player = new GoldenPlayer;
    // 8 frames of 1/30 s: the poison is at its full strength and the orb,
    // 6 x 0.267 = 1.6 radians round, level with the fish and in front.
    const int result = scene.run(8, [&] {
        auto food = std::make_unique<FishType>();
        food->setScaleAndSize(1.0f, 0.1f);
        food->setMenuImage("resources\\fish\\smallfry\\swim\\swim_cycle.1.jpg");
        food->loadMenuPicture(); // as the stage's init does
        stage.addFishType(std::move(food));

        player->setAnimPath("resources\\fish\\player\\");
        player->addSizeLevel(0.5f, 1.5f, 0);
        stage.setPlayerFish(player.get());
        player->respawn();
        player->swimAt(320.0f, 300.0f);
        player->poison(5.5f, nullptr, true);
        player->addShield();
        player->activateFoodBubble();
    });
    ASSERT_EQ(result, 0);

    const host::BackBuffer& frame = scene.screen();
    EXPECT_EQ(bgr(frame, 630, 10), goldenWater);
    // The poison meter, at the player's x (320), its bars kept at their
    // own size on the scaled fish and not tinted (the fish's add colour
    // reaches images only). Full once the level rose to 1, it then shows the
    // time left: (5.5 - 8 / 30) / 5.5 x 82 = 78.02, so the fill in
    // (0.1, 0.9, 0.1) (B 25, G 229, R 25) covers x 320 to 397 and the back
    // bar in (0.1, 0.1, 0.3) (B 76, G 25, R 25) the rest of the 82 pixels.
    EXPECT_EQ(bgr(frame, 320, 302), 0x0019E519u);
    EXPECT_EQ(bgr(frame, 397, 302), 0x0019E519u);
    EXPECT_EQ(bgr(frame, 398, 302), 0x0019194Cu);
    EXPECT_EQ(bgr(frame, 401, 295), 0x0019194Cu);
    EXPECT_EQ(bgr(frame, 402, 295), goldenWater);
    EXPECT_TRUE(matchesGolden(frame, "game/fish/golden/playerAttachments.png"));
}

} // namespace
