// What the four player forms share: a special move in place of the dash,
// shown on the HUD's special meter, during which the form drives the
// animation itself; and, for the angler, the john dory and the lion, a
// special asked for at a moment it cannot start (in a turn, while eating,
// dead) kept pending until the fish swims or rests again.
#pragma once

#include "engine/core/CollisionRect.h"
#include "game/fish/player/PlayerFish.h"

class PlayerForm : public PlayerFish {
public:
    bool hasSpecial() const override { return true; }
    // Only outside the special.
    void updateAnimState(UpdateContext& context) override;

    bool isSpecialPending() const { return m_pendingSpecial; }

protected:
    // The animation shows the idle or the swim strip, so a special may start.
    bool animationAllowsSpecial() const;
    // Resting or swimming, in Swim, with the cooldown out.
    bool readyFromSwim() const;
    // After the player's update: the special asked for earlier, once the
    // animation allows it.
    void retryPendingSpecial();
    // A rectangle relative to the bounds' top-left, before scaling: scaled
    // into scaled, then placed on the stage into placed.
    void placeTouchRect(const CollisionRect& local, CollisionRect& scaled, CollisionRect& placed) const;
    // The special meter of a timed special: empty while it runs, then
    // filling as the cooldown runs out.
    float cooldownMeter(float specialTimeLeft) const;

    PlayerFishState m_savedState = PlayerFishState::Swim;
    bool m_pendingSpecial = false;
};
