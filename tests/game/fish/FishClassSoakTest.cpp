// Three simulated minutes of every prey, predator and hazard class from its
// sample fish file on the fake stage, around a player at rest in the
// middle. The run only has to finish, keep every fish at a finite place,
// keep each template's count of fish in play equal to its fish in the
// stage's list, bring every class into play, and see a mine go off and a
// puffer puff up. The effects the classes name in code load.
#include "engine/core/SceneDoubles.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"

#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishType.h"
#include "game/fish/kinds/Mine.h"
#include "game/fish/kinds/PufferFish.h"
#include "game/fish/kinds/TrailFish.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

TEST(FishClassSoak, ThreeMinutesOfEveryClassStayConsistent)
{
    host::srand(4104);
    TestEngine engine;
    FakeStage stage;
    FakeGameServices game(&stage);
    stage.player().setSize(0.5f);
    stage.player().setPosition(320.0f, 240.0f);
    const char* classes[]
        = { "BrineShrimp", "SoldierFish", "ChaserFish", "AngelFish", "Barracuda", "FlyByFish", "Shark",
              "GoldenMinnow", "PoisonMinnow", "SuicideFish", "PufferFish", "BasicJellyFish", "Mine" };
    for (const char* name : classes) {
        auto type = std::make_unique<FishType>();
        type->load(std::string("config\\fish\\") + name + ".xml", 6);
        type->addSpawnInfo(SpawnBand { 0.0f, 4, 1.0f, 3.0f });
        type->createPool();
        ASSERT_EQ(type->pool().size(), 6u) << name;
        stage.addFishType(std::move(type)).spawnInitial(stage);
    }
    // The effects the classes name in code are found in the one fx folder,
    // whatever the case of their names.
    for (const auto& type : stage.fishTypes()) {
        FishBase* fish = type->pool().front().get();
        std::vector<ParticleSystem*> effects;
        if (auto* mine = dynamic_cast<Mine*>(fish))
            effects = { mine->fallEffect(), mine->explosionEffect() };
        if (auto* trailed = dynamic_cast<TrailFish*>(fish))
            effects = { trailed->trailEffect() };
        for (ParticleSystem* effect : effects)
            EXPECT_GT(effect->childCount(), 0u) << type->getName() << ": " << effect->getName();
    }

    std::set<std::string> seen;
    bool exploded = false;
    bool puffed = false;
    for (int frame = 0; frame < 3 * 60 * 30; ++frame) {
        stage.frame(1.0f / 30.0f);
        stage.root().computeBounds();
        for (const FishBase* fish : stage.fishList()) {
            ASSERT_TRUE(std::isfinite(fish->getPosition().x) && std::isfinite(fish->getPosition().y))
                << fish->className() << " at frame " << frame;
            seen.insert(fish->className());
            if (const auto* mine = dynamic_cast<const Mine*>(fish))
                exploded = exploded || mine->isExploding();
            if (const auto* puffer = dynamic_cast<const PufferFish*>(fish))
                puffed = puffed || puffer->puffPhase() == PufferPhase::puffed;
        }
        for (const auto& type : stage.fishTypes()) {
            int listed = 0;
            for (const FishBase* fish : stage.fishList())
                listed += fish->className() == type->getName();
            ASSERT_EQ(type->inPlayCount(), listed) << type->getName() << " at frame " << frame;
        }
    }
    for (const char* name : classes)
        EXPECT_EQ(seen.count(name), 1u) << name << " never came into play";
    EXPECT_TRUE(exploded) << "a fish set a mine off";
    EXPECT_TRUE(puffed) << "a puffer puffed up";
}
