// A group of fish of one template that swim together: its members, their
// centre, the point they head for and the weights of their steering. The
// stage's school list owns each school from its spawn until its last member
// leaves play; the school holds no references on its fish.
#pragma once

#include "engine/core/Vec2.h"

#include <vector>

class FishBase;
struct UpdateContext;

class School {
public:
    School() = default;
    School(const School&) = delete;
    School& operator=(const School&) = delete;
    // Touches no member: a school goes with its last one.
    ~School() = default;

    void setSchoolDist(float d);
    void setNeighborDist(float d);
    void setWeights(float sep, float align, float cohesionDiv, float target, float chase, float run);

    // Appends the fish and gives it this school.
    void addMember(FishBase* fish);
    // Removes every entry of the fish and clears its school; the last member
    // leaving has the current stage drop and destroy the school.
    void removeMember(FishBase* fish);
    // The player ate a member.
    void onMemberEaten() { --m_liveCount; }

    // The mean head point and velocity of the members.
    void updateCentroid();
    // The other member whose tail lies nearest the fish's head, or none.
    FishBase* findNearestMember(const FishBase* fish) const;
    // The mean velocity and head point of the other members whose tail lies
    // within the neighbour radius of the fish's head; a mean heading of squared
    // length below 30 is (0, 0).
    void neighbourAverages(const FishBase* fish, Vec2& heading, Vec2& position) const;
    // A target beyond the stage's far side from the centre, held while the
    // school crosses.
    void pickEntryTarget();
    // A new wander target inside the stage whenever the timer runs out.
    void updateWanderTarget(const UpdateContext& context);

    const std::vector<FishBase*>& members() const { return m_members; }
    const Vec2& getCentroid() const { return m_centroid; }
    const Vec2& meanVelocity() const { return m_meanVelocity; }
    const Vec2& getTarget() const { return m_target; }
    float getSchoolDist() const { return m_schoolDist; }
    float getSchoolDistSquared() const { return m_schoolDistSq; }
    float neighborDist() const { return m_neighborDist; }
    float retargetTimer() const { return m_retargetTimer; }
    int liveCount() const { return m_liveCount; }
    float sepMult() const { return m_sepMult; }
    float alignMult() const { return m_alignMult; }
    float cohesionDiv() const { return m_cohesionDiv; }
    float targetMult() const { return m_targetMult; }
    float chaseMult() const { return m_chaseMult; }
    float runMult() const { return m_runMult; }

private:
    std::vector<FishBase*> m_members; // in joining order
    Vec2 m_centroid;
    Vec2 m_meanVelocity;
    float m_schoolDist = 20.0f;
    float m_schoolDistSq = 400.0f;
    float m_neighborDist = 80.0f;
    float m_neighborDistSq = 6400.0f;
    Vec2 m_target;
    float m_retargetTimer = -1.0f;
    Vec2 m_retargetTime { 1.0f, 3.0f };
    float m_sepMult = 1.4f;
    float m_alignMult = 0.95f;
    float m_cohesionDiv = 5.0f;
    float m_targetMult = 0.5f;
    float m_chaseMult = 1.0f;
    float m_runMult = 2.5f;
    int m_liveCount = 0;
};
