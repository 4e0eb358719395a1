// A fake stage with the game services naming it current, and computer fish
// on blank strips put in play on it: the setting of the eat and behaviour
// tests.
#pragma once

#include "StripFish.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"

#include <string>

struct Pond {
    // A fish of the given size in play at (x, y) among the stage's fish,
    // facing left.
    template <class Fish = StripFish>
    engine::RefPtr<Fish> add(int width, int height, const StripCounts& counts, float size, float x, float y)
    {
        engine::RefPtr<Fish> fish = strips.fish<Fish>(width, height, counts);
        fish->setSize(size);
        fish->AddToPlay();
        fish->setPosition(x, y);
        stage.addFish(fish.get(), FishLayer::fg);
        return fish;
    }

    Strips strips;
    FakeStage stage;
    FakeGameServices game { &stage };
};

inline UpdateContext frameOf(float dt)
{
    UpdateContext context;
    context.dt = dt;
    return context;
}
