// The game fish classes on the fake stage: each made by its class's creator and set up
// as a template sets up its pool, its strips blank frames in a temporary
// folder whose sizes the test chooses by a part of their paths.
#pragma once

#include "Pond.h"
#include "engine/core/SceneDoubles.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/TempDir.h"

#include "engine/core/CollisionRect.h"
#include "engine/core/UpdateContext.h"
#include "game/fish/FishBase.h"
#include "game/fish/School.h"

#include <optional>
#include <string>
#include <vector>

// Every image is a blank frame, sized by the first rule whose part its path
// holds, else 40 x 26.
class SizedEngine : public TestEngine {
public:
    struct Rule {
        std::string part;
        int width, height;
    };

    Surface* loadImage(const std::string& path) override
    {
        for (const Rule& rule : rules)
            if (path.find(rule.part) != std::string::npos)
                return new FakeSurface(rule.width, rule.height);
        return new FakeSurface(40, 26);
    }

    std::vector<Rule> rules;
};

// What a fish file would say; the defaults make a plain 40 x 26 fish.
struct FishSetup {
    float scale = 1.0f;
    float size = 0.5f;
    float maxSpeedX = 100.0f;
    float maxSpeedY = 80.0f;
    float foodValue = 50.0f;
    float sight = 80.0f;
    std::optional<Rect> collision;
    Rect hotSpot { -6.0f, -6.0f, 6.0f, 6.0f };
    std::string sound;
    float pitch = 1.0f;
};

// A fish of the class with its strips under animPath, configured in the
// template's order, not in play.
template <class Fish>
engine::RefPtr<Fish> configuredFish(
    const std::string& className, const std::string& animPath, const FishSetup& setup)
{
    engine::RefPtr<Fish> fish = new Fish();
    fish->setClassName(className);
    fish->setName(className);
    fish->setFishScale(setup.scale);
    fish->setSize(setup.size);
    fish->setSpeeds(setup.maxSpeedX, setup.maxSpeedY, 0.0f, 0.0f, 500.0f, 80.0f);
    fish->setFoodValue(setup.foodValue);
    fish->setSight(setup.sight, 60.0f);
    fish->setAnimPath(animPath);
    if (setup.collision) {
        CollisionRect rect;
        rect.setFromRect(*setup.collision);
        fish->setCollisionRect(rect);
    }
    fish->setHotSpot(setup.hotSpot.left, setup.hotSpot.top, setup.hotSpot.right, setup.hotSpot.bottom);
    fish->createEffects();
    fish->setSound(setup.sound, setup.pitch);
    fish->setWanderFreqs(Vec2(1, 2), Vec2(3, 4));
    fish->setChaseFreqs(Vec2(0.5f, 1), Vec2(5, 6));
    fish->setRunFreqs(Vec2(7, 8), Vec2(9, 10));
    return fish;
}

class FishClassPond {
public:
    // Frames stem + first ... stem + (first + count - 1) + ".jpg" under the
    // pond's folder; stem as the fish name them, from the folder on.
    void frames(const std::string& stem, int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            dir.write("fish/" + stem + std::to_string(i) + ".jpg", "");
    }
    // The common strips under the folder: swim, turn and eat.
    void fishStrips(int swim = 8, int turn = 7, int eat = 8)
    {
        frames("swim/swim_cycle.", 1, swim);
        frames("turn/turn_cycle.", 1, turn);
        frames("eat/eat_cycle.", 1, eat);
    }
    std::string animPath() const { return dir.path() + "/fish/"; }

    // A fish of the class configured in the template's order, not in play.
    template <class Fish> engine::RefPtr<Fish> make(const std::string& className, const FishSetup& setup = {})
    {
        return configuredFish<Fish>(className, animPath(), setup);
    }

    // Into play at (x, y) among the stage's fish, in the foreground.
    void place(FishBase& fish, float x, float y)
    {
        fish.AddToPlay();
        fish.setPosition(x, y);
        stage.addFish(&fish, FishLayer::fg);
    }

    // A school of the fish alone, owned by the stage.
    void newSchool(FishBase& fish)
    {
        auto* school = new School();
        stage.addSchool(school);
        school->addMember(&fish);
    }

    SizedEngine engine;
    TempDir dir;
    FakeStage stage;
    FakeGameServices game { &stage };
};
