/*
 * Picks between chasing the player and wandering, by distance between heads.
 */
#include "game/fish/kinds/ChaserFish.h"

#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

void ChaserFish::chooseBehaviour()
{
    StageServices* stage = currentStage();
    PlayerFish* player = stage ? stage->playerFish() : nullptr;
    if (player && m_state != AIFishState::Chase) {
        Vec2 d = player->getHeadPoint();
        d.subtract(getHeadPoint());
        // Four times the squared sight is twice the distance: a sight of 100 reaches 200 px.
        if (d.lengthSquared() < 4.0f * m_sightDistSq) {
            m_target = player;
            startChase();
            return;
        }
    }
    startWander();
}
