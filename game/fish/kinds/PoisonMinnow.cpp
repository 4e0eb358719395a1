#include "game/fish/kinds/PoisonMinnow.h"

#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

PoisonMinnow::PoisonMinnow()
{
    // In the renderer's byte order: less blue and red, a little more green.
    setAddColor(Vec3(-0.5f, 0.1f, -0.5f));
    m_isPoisonous = true;
}

void PoisonMinnow::chooseBehaviour()
{
    if (m_school)
        startSchool();
    else
        startWander();
}

bool PoisonMinnow::eaten(FishBase* eater)
{
    StageServices* stage = currentStage();
    PlayerFish* player = stage ? stage->playerFish() : nullptr;
    if (player && eater == player) {
        if (player->getState() == PlayerFishState::Fury) {
            // Mended: a fury swallows the poison unharmed
            TakeOutOfPlay();
            return false;
        }
        player->poison(5.5f, this, true);
    }
    return AIFish::eaten(eater);
}
