/*
 * Adds a star effect once the AIFish effects are made.
 */
#include "game/fish/species/BonusBubbleShield.h"

void BonusBubbleShield::createEffects()
{
    AIFish::createEffects();
    makeStarEffect(0.0f, 20.0f);
}
