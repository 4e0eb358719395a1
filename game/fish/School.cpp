/*
 * Keeps a school's member list and derives from it the averages and the shared target its fish can
 * steer by. Both target methods refresh the centroid first, then place the target by the stage's
 * size. The retarget timer links them: the entry target sets it high and the wander update counts
 * it down. Removing the last member can destroy the school, so a caller must not touch it
 * afterwards.
 */
#include "game/fish/School.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/FishBase.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

#include <algorithm>

void School::setSchoolDist(float d)
{
    m_schoolDist = d;
    m_schoolDistSq = d * d;
}

void School::setNeighborDist(float d)
{
    m_neighborDist = d;
    // neighbourAverages compares squared lengths, so the square must change with the distance: 80
    // gives 6400.
    m_neighborDistSq = d * d;
}

void School::setWeights(float sep, float align, float cohesionDiv, float target, float chase, float run)
{
    m_sepMult = sep;
    m_alignMult = align;
    m_cohesionDiv = cohesionDiv;
    m_targetMult = target;
    m_chaseMult = chase;
    m_runMult = run;
}

void School::addMember(FishBase* fish)
{
    m_members.push_back(fish);
    fish->setSchool(this);
    ++m_liveCount;
}

void School::removeMember(FishBase* fish)
{
    m_members.erase(std::remove(m_members.begin(), m_members.end(), fish), m_members.end());
    // Cleared before the empty check, since destroying the school first would leave the fish a
    // dangling pointer.
    fish->setSchool(nullptr);
    if (m_members.empty())
        if (StageServices* stage = currentStage())
            stage->removeSchool(this); // destroys this school: nothing may follow
}

void School::updateCentroid()
{
    m_centroid = Vec2();
    m_meanVelocity = Vec2();
    for (const FishBase* fish : m_members) {
        m_centroid.add(fish->getHeadPoint());
        m_meanVelocity.add(fish->getVelocity());
    }
    if (!m_members.empty()) {
        const float f = 1.0f / static_cast<float>(m_members.size());
        m_centroid.scale(f);
        m_meanVelocity.scale(f);
    }
}

FishBase* School::findNearestMember(const FishBase* fish) const
{
    if (m_members.size() <= 1)
        return nullptr;
    const Vec2 head = fish->getHeadPoint();
    FishBase* nearest = nullptr;
    // This start value is 10000 px squared, so a member that far away or farther is not returned.
    float nearestSq = 1e8f;
    for (FishBase* member : m_members) {
        if (member == fish)
            continue;
        Vec2 v = member->getTailPoint();
        v.subtract(head);
        if (v.lengthSquared() < nearestSq) {
            nearestSq = v.lengthSquared();
            nearest = member;
        }
    }
    return nearest;
}

void School::neighbourAverages(const FishBase* fish, Vec2& heading, Vec2& position) const
{
    const Vec2 head = fish->getHeadPoint();
    heading = Vec2();
    position = Vec2();
    int count = 0;
    for (const FishBase* member : m_members) {
        if (member == fish)
            continue;
        Vec2 v = member->getTailPoint();
        v.subtract(head);
        if (v.lengthSquared() < m_neighborDistSq) {
            heading.add(member->getVelocity());
            position.add(member->getHeadPoint());
            ++count;
        }
    }
    if (count > 0) {
        heading.scale(1.0f / static_cast<float>(count));
        position.scale(1.0f / static_cast<float>(count));
    }
    // A mean speed under about 5.5 counts as no heading, while the position is kept. With no
    // neighbour in range both results stay (0, 0), which is then not a real centre.
    if (heading.lengthSquared() < 30.0f)
        heading = Vec2();
}

void School::pickEntryTarget()
{
    updateCentroid();
    const StageServices* stage = currentStage();
    if (!stage)
        return;
    // On a stage 1000 wide, a centroid at x 300 gives a target at 1150, and one at 700 gives -150.
    const int half = stage->stageWidth() / 2;
    m_target.x
        = static_cast<float>(half) > m_centroid.x ? static_cast<float>(stage->stageWidth() + 150) : -150.0f;
    m_target.y = randomFloat(40.0f, static_cast<float>(stage->stageHeight() - 40));
    // High enough that updateWanderTarget leaves the entry target alone during the crossing.
    m_retargetTimer = 9999.0f;
}

void School::updateWanderTarget(const UpdateContext& context)
{
    updateCentroid();
    m_retargetTimer -= context.dt;
    // The timer starts at -1, so the first update picks a target at once. Without a stage it stays
    // negative and the next call tries again.
    if (m_retargetTimer >= 0.0f)
        return;
    const StageServices* stage = currentStage();
    if (!stage)
        return;
    m_target.x = randomFloat(20.0f, static_cast<float>(stage->stageWidth() - 20));
    m_target.y = randomFloat(0.0f, static_cast<float>(stage->stageHeight() - 20));
    m_retargetTimer = m_retargetTime.randomInRange();
}
