// The glowing orb that circles the player while it holds a shield charge.
// It passes behind the fish for half of each turn by moving between the
// stage's groups behind and in front of the player, and is drawn at most
// once between two of the player's updates wherever it is.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"

class FishBase;
class ParticleSystem;

class PlayerShield : public Group {
public:
    PlayerShield();
    ~PlayerShield() override;

    // The glow from its particle file, hidden, its first stream following
    // the shield; the shield asks for updates.
    void init();
    // The orbit starts over around the player.
    void attach(FishBase* player);
    // Glowing, in front of the player.
    void show();
    // Out of both groups around the player.
    void hide();
    // One step of the orbit, run by the player's own update rather than by
    // the tree, which updates the shield's children as well.
    void updateOrbit(UpdateContext& context);
    // Only the first drawing after an orbit step draws.
    void draw(Canvas& canvas) override;

    ParticleSystem* glow() const { return m_glow.get(); }
    bool isInFront() const { return m_inFront; }
    float radius() const { return m_radius; }

private:
    engine::RefPtr<ParticleSystem> m_glow; // also a child
    FishBase* m_player = nullptr; // no reference: the player owns the shield
    float m_angle = 0.0f;
    bool m_inFront = true;
    float m_radius = 0.0f;
    float m_rate = 0.0f; // radians of the orbit per second
    int m_drawCount = 0;
};
