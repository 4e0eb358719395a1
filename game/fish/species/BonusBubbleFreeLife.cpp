/*
 * Takes the bubble out of play on spawning in timed mode.
 */
#include "game/fish/species/BonusBubbleFreeLife.h"

#include "game/fish/GameServices.h"

void BonusBubbleFreeLife::onSpawned()
{
    GameServices* game = gameServices();
    if (game && game->gameMode() == GameMode::timed)
        TakeOutOfPlay();
}
