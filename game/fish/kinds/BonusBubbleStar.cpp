/*
 * Chooses the star bubble's strip, frame format and star offset by game mode, and draws its base
 * worth on construction.
 */
#include "game/fish/kinds/BonusBubbleStar.h"

#include "engine/core/Random.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"

namespace {

bool timedGame()
{
    GameServices* game = gameServices();
    return game && game->gameMode() == GameMode::timed;
}

} // namespace

BonusBubbleStar::BonusBubbleStar()
{
    // Quirk: star worth 20 to 80
    m_foodValue = static_cast<float>(randomInt(1, 5) * 10);
}

void BonusBubbleStar::setAnimPath(const std::string& path)
{
    // Set before the base call, which loads the strip; without game services the normal strip is
    // used.
    m_usePngFrames = !timedGame();
    BonusBubble2X::setAnimPath(m_usePngFrames ? path : gamefiles::timeBubbleStrip);
}

void BonusBubbleStar::createEffects()
{
    AIFish::createEffects();
    makeStarEffect(timedGame() ? 20.0f : 0.0f, 20.0f);
}
