/*
 * Adds a star effect, offset 20 px vertically, after the base effects.
 */
#include "game/fish/kinds/BonusBubbleShield.h"

void BonusBubbleShield::createEffects()
{
    AIFish::createEffects();
    makeStarEffect(0.0f, 20.0f);
}
