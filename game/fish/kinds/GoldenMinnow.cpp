#include "game/fish/kinds/GoldenMinnow.h"

#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

GoldenMinnow::GoldenMinnow()
{
    // The renderer adds red to the blue byte: this takes the blue out, gold.
    setAddColor(Vec3(-1.0f, 0.0f, 0.0f));
}

bool GoldenMinnow::isEdibleBy(FishBase* eater)
{
    StageServices* stage = currentStage();
    return stage && eater == stage->playerFish() && AIFish::isEdibleBy(eater);
}
