/*
 * Takes the angel fish's bounds from the strip being shown and picks its next behaviour at random.
 * With no strip selected the old bounds stay.
 */
#include "game/fish/kinds/AngelFish.h"

#include "engine/core/Random.h"
#include "engine/ui/Selector.h"

void AngelFish::updateBounds()
{
    SceneObject* shown = m_animSelector ? m_animSelector->selected() : nullptr;
    if (!shown)
        return;
    shown->computeBounds();
    Rect bounds = shown->getBounds();
    // Quirk: the angel's shrink does not last
    bounds.set(bounds.left + 8.0f, bounds.top + 8.0f, bounds.right - 8.0f, bounds.bottom - 8.0f);
    // Scaling after the inset scales the margin too: 8 px becomes 4 at scale 0.5.
    bounds.scale(m_scale, m_scale);
    setBounds(bounds);
}

void AngelFish::chooseBehaviour()
{
    if (randomInt(0, 10) >= 5)
        startCross();
    else
        startWander();
}
