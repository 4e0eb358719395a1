// A seeded, scripted run of the real application on the headless host with
// the sample player file's fish on the fake stage: relative mouse steps
// steer it round a square while a key dashes it, it eats a line of small fish
// to combo level 2 and a new size level, a big fish eats it, and it comes
// back. Each step is checked at the frame it was scripted for.
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/HeadlessApplication.h"

#include "engine/core/Engine.h"
#include "engine/core/FileStreams.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "engine/core/XmlReader.h"
#include "game/fish/AIFish.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerFishReader.h"
#include "host/CRuntime.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A computer fish that stays where it is put and swims on the spot.
class StillFish : public AIFish {
public:
    void update(UpdateContext& context) override { FishBase::update(context); }
};

struct Snapshot {
    PlayerFishState state;
    Vec2 position;
    Vec2 velocity;
    int comboLevel;
    int levelIndex;
};

// The frames the script acts at.
constexpr int squareStart = 100; // spawned and invincible by then
constexpr int sideLength = 30; // frames a side, 12 pixels a frame
constexpr int dashFrame = 112;
constexpr int bigFishFrame = 205; // on the way up, after the invincibility
constexpr int lastFrame = 330;

} // namespace

TEST(PlayerRun, SteeredRoundASquareItDashesEatsCombosGrowsIsEatenAndComesBack)
{
    HeadlessHost host;
    host::services().audio = nullptr;
    FakeStage stage;
    FakeGameServices game(&stage);
    engine::RefPtr<ScriptedGame> app = new ScriptedGame;
    PlayerFish* player = nullptr;
    std::vector<engine::RefPtr<StillFish>> fish;
    std::map<int, Snapshot> at;

    // A fish facing left with its head at (x, y).
    auto addFish = [&](const char* path, float size, float mouth, float x, float y) {
        engine::RefPtr<StillFish> f = new StillFish;
        f->setAnimPath(path);
        f->createEffects();
        f->setSize(size);
        f->setFoodValue(20.0f);
        f->setHotSpot(-mouth, -mouth, mouth, mouth);
        f->AddToPlay();
        f->setPosition(x, y);
        const Vec2 head = f->getHeadPoint();
        f->setPosition(2.0f * x - head.x, 2.0f * y - head.y);
        stage.addFish(f.get(), FishLayer::fg);
        fish.push_back(f);
    };

    app->onInit = [&] {
        host::srand(7);
        PlayerFishReader reader(stage);
        FileInputStream file("config\\player\\PlayerFish.xml");
        parseXml(reader, file);
        player = stage.playerFish();
        player->addSizeLevel(0.5f, 0.6f, 0);
        player->addSizeLevel(1.0f, 0.8f, 100);
        player->addSizeLevel(2.0f, 1.0f, 5000);
        app->engine->getWindow()->addKeyListener(player);
        player->respawn();
    };
    app->onUpdate = [&](ScriptedGame& g) {
        const int frame = static_cast<int>(g.frames.size());
        const std::uint32_t next = host.clock.ticks() + 1;
        if (frame >= squareStart && frame < squareStart + 4 * sideLength) {
            const int side = (frame - squareStart) / sideLength;
            const int dx = side == 0 ? 12 : side == 2 ? -12 : 0;
            const int dy = side == 1 ? 12 : side == 3 ? -12 : 0;
            host.cursor.scheduleMoveBy(next, HeadlessHost::windowId, dx, dy);
        }
        if (frame == squareStart) {
            // A line of eight small fish on the first side's way.
            const Vec2 head = player->getHeadPoint();
            for (int i = 0; i < 8; ++i)
                addFish("resources\\fish\\smallfry\\", 0.2f, 6.0f,
                    head.x + 30.0f + 16.0f * static_cast<float>(i), head.y);
        }
        if (frame == dashFrame)
            host.script(next, host::MessageType::KeyDown, 32);
        if (frame == bigFishFrame) {
            const Vec2 head = player->getHeadPoint();
            addFish("resources\\fish\\bigjaw\\", 3.0f, 16.0f, head.x, head.y - 40.0f);
            fish.back()->setClassName("BigJaw");
        }
        stage.frame(g.frames.back().dt);
        at[frame] = Snapshot { player->getState(), Vec2(player->getX(), player->getY()),
            player->getVelocity(), player->updateComboLevel(), player->levelIndex() };
        if (frame == lastFrame)
            g.engine->quit(0);
    };
    setNextGame(app.get());
    const int result = runApplication(nullptr);
    setNextGame(nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(at.size(), static_cast<std::size_t>(lastFrame));

    // Spawned from above the stage's middle and invincible before the square.
    EXPECT_EQ(at[1].state, PlayerFishState::Spawning);
    EXPECT_FLOAT_EQ(at[1].position.x, 320.0f);
    EXPECT_LT(at[1].position.y, 0.0f);
    EXPECT_EQ(at[squareStart - 1].state, PlayerFishState::Invincible);

    // Every steering reading put the pointer back at one point.
    ASSERT_GT(host.cursor.warps().size(), static_cast<std::size_t>(4 * sideLength));
    for (const host::Point& p : host.cursor.warps())
        ASSERT_EQ(p, (host::Point { 325, 265 }));

    // Round the square: each side moves the fish its way.
    const int ends[] = { squareStart, squareStart + sideLength, squareStart + 2 * sideLength,
        squareStart + 3 * sideLength, squareStart + 4 * sideLength };
    EXPECT_GT(at[ends[1]].position.x - at[ends[0]].position.x, 100.0f) << "right";
    EXPECT_GT(at[ends[2]].position.y - at[ends[1]].position.y, 60.0f) << "down";
    EXPECT_LT(at[ends[3]].position.x - at[ends[2]].position.x, -60.0f) << "left";
    EXPECT_LT(at[bigFishFrame].position.y - at[ends[3]].position.y, -20.0f) << "up";

    // The dash: three times the top speed, cut to the cap, then slowing.
    EXPECT_GT(at[dashFrame + 1].velocity.length(), at[dashFrame].velocity.length() + 20.0f);
    EXPECT_LE(at[dashFrame + 1].velocity.length(), 1.1f * player->maxSpeedX() + 0.01f);

    // The line of fish: combo level 2 and the next size level.
    EXPECT_EQ(at[squareStart].comboLevel, 1);
    EXPECT_EQ(at[ends[1]].comboLevel, 2);
    EXPECT_EQ(at[ends[1] + 15].levelIndex, 1) << "once the last bites are swallowed";
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(fish[static_cast<std::size_t>(i)]->isInPlay()) << "small fish " << i;
    EXPECT_EQ(stage.count("showZorvinSplat"), 1);
    EXPECT_EQ(stage.count("showLevelUp"), 1);

    // The player's sounds all play at volume 1 and pitch 1.
    for (const FakeGameServices::Sound& sound : game.sounds) {
        EXPECT_EQ(sound.volume, 1.0f) << sound.name;
        EXPECT_EQ(sound.pitch, 1.0f) << sound.name;
    }
    const std::vector<std::string> sounds = game.soundNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playerDash"), 1);

    // Eaten by the big fish, dead for three seconds, then back from above.
    int eatenAt = 0;
    int deadAt = 0;
    for (const auto& [frame, s] : at) {
        if (!eatenAt && s.state == PlayerFishState::BeingEaten)
            eatenAt = frame;
        if (!deadAt && s.state == PlayerFishState::Dead)
            deadAt = frame;
    }
    ASSERT_GE(eatenAt, bigFishFrame);
    ASSERT_GT(deadAt, eatenAt);
    EXPECT_EQ(stage.count("onPlayerKilled BigJaw"), 1);
    EXPECT_EQ(game.livesLeft, 2);
    EXPECT_EQ(at[deadAt + 89].state, PlayerFishState::Dead);
    EXPECT_EQ(at[deadAt + 91].state, PlayerFishState::Spawning);
    EXPECT_EQ(at[deadAt + 91].levelIndex, 1) << "the level stays";
    EXPECT_LT(at[deadAt + 91].position.y, 0.0f);
}
