// A particle effect that rides along with a host object, such as a fish, at
// an offset: it lives in the current stage's mid-ground group or in the group
// behind the player, and rests by itself once it is stopped and its
// particles have run out.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"

#include <string>

class ParticleSystem;

class AttachedFx : public Group {
public:
    AttachedFx();
    ~AttachedFx() override;

    // Nothing without a host. Otherwise loads the effect from file (a file
    // that cannot be read leaves it without streams) and points its
    // particles at target when one is given. The effect joins the
    // mid-ground group when midGround is set, otherwise the group behind.
    void init(const std::string& file, SceneObject* host, SceneObject* target, float offsetX, float offsetY,
        bool midGround);
    // At the host, into the current stage's group (once, however often it
    // starts), its particles in the stage's play group; then it follows the
    // host. The stage is the one current now: pools made while another
    // stage was current keep none.
    void start();
    // Emission ends; the particles left run out and the effect then rests.
    void stop();
    // The owner clears the host before the host goes.
    void clearHost() { m_host = nullptr; }

    ParticleSystem* system() const { return m_system.get(); }
    bool isFollowing() const { return m_following; }

    // While following, moves to the host before its particles update.
    void update(UpdateContext& context) override;

private:
    engine::RefPtr<ParticleSystem> m_system; // also a child
    SceneObject* m_host = nullptr; // no reference
    Vec2 m_offset;
    bool m_following = false;
    bool m_midGround = false;
};
