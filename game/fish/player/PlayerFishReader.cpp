/*
 * Builds a player fish from the attributes of one XML element and gives it to the stage. Speeds
 * and timing come first, then the strips under an optional tint, then the rectangles and frame
 * numbers, which must follow the strips. The stage sees the fish only once all of this is done, so
 * an exception on the way leaves its current player in place.
 */
#include "game/fish/player/PlayerFishReader.h"

#include "engine/core/Exception.h"
#include "engine/core/Object.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "game/fish/FileNumbers.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerClassRegistry.h"
#include "game/fish/player/PlayerFish.h"

void PlayerFishReader::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name == "playerFish")
        readPlayerFish(attributes);
}

void PlayerFishReader::readPlayerFish(const XmlAttributes& a)
{
    // This reference ends with the method, so the player outlives it only through one the stage
    // holds.
    engine::RefPtr<PlayerFish> player(createPlayer(getString(a, "class", "PlayerFish")));
    if (!player)
        throw engine::Exception("COULDN'T CONSTRUCT PLAYER CLASS");
    const float maxSpeedX = readFloat(a, "maxSpeedX", 145.0f);
    const float maxSpeedY = readFloat(a, "maxSpeedY", 110.0f);
    const float accelRate = readFloat(a, "accelRate", 550.0f);
    const float drag = readFloat(a, "drag", 150.0f);
    const float fluidDrag = readFloat(a, "fluidDrag", 0.5f);
    const float zorvinTime = readFloat(a, "zorvinTime", 1.1f);
    player->setComboTime(zorvinTime);
    player->setSpeeds(maxSpeedX, maxSpeedY, 0.0f, 0.0f, accelRate, drag);
    player->setFluidDrag(fluidDrag);

    // The filter tints the strips while they load.
    engine::RefPtr<HsvOffsetFilter> filter;
    const Vec3 hsv = readHsvOffset(getString(a, "hsvOffset", "0,0,0"));
    // An offset of all zeros makes no filter, and the strips load untinted.
    if (hsv.x != 0.0f || hsv.y != 0.0f || hsv.z != 0.0f) {
        filter = new HsvOffsetFilter();
        filter->set(hsv.x, hsv.y, hsv.z);
        player->setHsvFilter(filter.get());
    }
    player->setAnimPath(getString(a, "animPath", "BADPATH"));
    // Detached once the strips are loaded, before the local reference to the filter goes.
    player->setHsvFilter(nullptr);

    const Rect hotSpot
        = readRect(getString(a, "hotSpot", "-24,-24,24,24"), Rect(-24.0f, -24.0f, 24.0f, 24.0f));
    player->setHotSpot(hotSpot.left, hotSpot.top, hotSpot.right, hotSpot.bottom);
    // After the strips, which reset the collision rectangle.
    const std::string collision = getString(a, "collision", "");
    // Without the attribute, the rectangle left by the strips stays in force.
    if (!collision.empty()) {
        CollisionRect rect;
        rect.setFromRect(readRect(collision, Rect(0.0f, 0.0f, 0.0f, 0.0f)));
        player->setCollisionRect(rect);
    }
    player->setEatFrame(getInt(a, "eatFinishFrame", 5));
    // Mended: float counts held to the int range
    const Vec2 unsafe = readRange(a, "unsafeEatFrames", Vec2(0.0f, 100.0f));
    player->setEatUnsafeFrames(toIntHeld(unsafe.x), toIntHeld(unsafe.y));
    m_target->setPlayerFish(player.get());
}
