/*
 * Gives a fish its strips and, on each special update, turns it afresh toward the player's head.
 */
#include "game/fish/kinds/SuicideFish.h"

#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

void SuicideFish::setAnimPath(const std::string& path)
{
    loadAnims(path + "swim\\swim_cycle.", path + "turn\\turn_cycle.",
        m_size > 0.1f ? path + "eat\\eat_cycle." : "", "");
}

void SuicideFish::doSpecial(UpdateContext& context)
{
    StageServices* stage = currentStage();
    if (PlayerFish* player = stage ? stage->playerFish() : nullptr) {
        Vec2 d = player->getHeadPoint();
        d.subtract(getHeadPoint());
        // Normalised before scaling, so the distance to the player does not change the speed asked
        // for.
        d.normalize();
        d.scale(m_maxSpeedX);
        m_desiredVelocity = d;
    }
    FishBase::update(context);
}
