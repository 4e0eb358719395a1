/*
 * Removes the bubble on spawning in timed mode; without game services it stays.
 */
#include "game/fish/kinds/BonusBubbleFreeLife.h"

#include "game/fish/GameServices.h"

void BonusBubbleFreeLife::onSpawned()
{
    GameServices* game = gameServices();
    if (game && game->gameMode() == GameMode::timed)
        TakeOutOfPlay();
}
