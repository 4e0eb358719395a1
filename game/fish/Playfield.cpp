/*
 * Keeps the fish list, the layer groups, the schools and the camera of one stage. A fish stands
 * both in the list, which the game logic walks, and in a layer group, so adding and purging must
 * deal with both. The camera is stored in world pixels and shown by moving the play group the
 * opposite way, inside a second group that sits below the HUD bar. In a play frame the pairs are
 * resolved first, then the school targets updated, and fish out of play are purged after the
 * scene's update. Schools are owned and deleted here; fish are never deleted directly.
 */
#include "game/fish/Playfield.h"

#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "game/fish/FishBase.h"
#include "game/fish/FishPairs.h"
#include "game/fish/FishType.h"
#include "game/fish/School.h"
#include "game/fish/StageServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float recentreSpeed = 10.0f; // pixels per frame
// Must stay above recentreSpeed: a step is taken only when more than 20 pixels remain, so a step
// of 10 cannot overshoot and the camera does not swing about the middle.
constexpr float recentreStop = 20.0f;
// The window's rows, which the HUD bar and the play area below it share.
constexpr float windowHeight = 480.0f;

} // namespace

Playfield::Playfield(StageServices& stage)
    : m_stage(stage)
{
    m_hudOffsetGroup->setName("hudOffsetGroup");
    m_playGroup->setName("PlayGroup");
    m_hudOffsetGroup->addChild(m_playGroup.get());
}

Playfield::~Playfield() { releaseSchools(); }

void Playfield::addFish(FishBase* fish, FishLayer layer)
{
    m_fishList.push_back(fish);
    // A layer value outside the enum gives no group; the fish is then listed but not placed in a
    // layer.
    if (Group* group = fishGroup(layer))
        group->addChild(fish);
}

// Changes the list only; placing the player in a layer group is left to the caller.
void Playfield::putFirst(FishBase* player) { m_fishList.insert(m_fishList.begin(), player); }

void Playfield::removeFromList(FishBase* fish) { std::erase(m_fishList, fish); }

void Playfield::clearFish()
{
    for (Group* group : { m_fishGroupFg.get(), m_fishGroupMg.get(), m_fishGroupBg.get() })
        group->removeAllChildren();
    m_fishList.clear();
}

Group* Playfield::fishGroup(FishLayer layer) const
{
    switch (layer) {
    case FishLayer::fg:
        return m_fishGroupFg.get();
    case FishLayer::mg:
        return m_fishGroupMg.get();
    case FishLayer::bg:
        return m_fishGroupBg.get();
    }
    return nullptr;
}

bool Playfield::removeSchool(School* school)
{
    // Duplicates are squeezed out together, so the single delete below cannot be repeated through
    // a leftover entry. The list is updated before the delete and never holds a dead pointer.
    const auto gone = std::remove(m_schools.begin(), m_schools.end(), school);
    if (gone == m_schools.end())
        return false;
    m_schools.erase(gone, m_schools.end());
    delete school;
    return true;
}

void Playfield::releaseSchools()
{
    std::vector<School*> schools;
    // The list is emptied before the first delete, so a destructor that came back to this
    // playfield would find no schools instead of half-deleted ones.
    schools.swap(m_schools);
    for (School* school : schools)
        delete school;
}

// The camera stays where it is; the new size takes effect on it at the next centreCamera or
// followHead.
void Playfield::setStageSize(int width, int height)
{
    m_stageWidth = width;
    m_stageHeight = height;
}

void Playfield::setViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

void Playfield::setHudHeight(float height)
{
    m_hudHeight = height;
    // The play group is a child of this one, so the bar's height and the camera offset add up
    // without either knowing the other.
    m_hudOffsetGroup->setPosition(0.0f, height);
}

void Playfield::setCamera(float x, float y)
{
    m_cameraX = x;
    m_cameraY = y;
    m_playGroup->setPosition(-x, -y);
}

void Playfield::centreCamera()
{
    // A stage 1280 wide with a view of 640 puts the camera at x = 320.
    setCamera(static_cast<float>(m_stageWidth - m_viewWidth) * 0.5f,
        static_cast<float>(m_stageHeight - m_viewHeight) * 0.5f);
}

void Playfield::followHead(const Vec2& head, bool recentre, float dt)
{
    const Vec2 screen = worldToScreen(head.x, head.y);
    const float sx = screen.x;
    // worldToScreen adds the HUD height; taking it off again measures the head from the top of the
    // view, as the margins are.
    const float sy = screen.y - m_hudHeight;
    if (recentre) {
        // Quirk: re-centring per frame
        const float dx = static_cast<float>(m_stageWidth - m_viewWidth) * 0.5f - m_cameraX;
        const float dy = static_cast<float>(m_stageHeight - m_viewHeight) * 0.5f - m_cameraY;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Also keeps the divisions below away from a zero length when the camera is already in the
        // middle.
        if (length > recentreStop) {
            m_cameraX += dx / length * recentreSpeed;
            m_cameraY += dy / length * recentreSpeed;
        }
    } else {
        const float mx = static_cast<float>(m_marginX);
        const float my = static_cast<float>(m_marginY);
        const float viewW = static_cast<float>(m_viewWidth);
        const float viewH = static_cast<float>(m_viewHeight);
        if (sx < mx)
            m_cameraX = std::max(head.x - mx, 0.0f);
        // With a view of 640 and a margin of 200 the head moves freely from 200 to 440. A head at
        // world x 700 with the camera at 200 stands at 500, so the camera goes to 700 - 440 = 260
        // and the head is back at 440. The min stops it at the stage's right edge.
        if (sx > viewW - mx)
            m_cameraX = std::min(head.x - (viewW - mx), static_cast<float>(m_stageWidth - m_viewWidth));
        if (sy < my)
            m_cameraY = std::max(head.y - my, 0.0f);
        // Mended: camera stops at the last row
        // The view is a row short of the play area, but the camera goes no
        // lower than where the stage's last row lands on the window's last
        // row: one row further would leave that row undrawn.
        const float lowest = static_cast<float>(m_stageHeight) - (windowHeight - m_hudHeight);
        if (sy > viewH - my)
            m_cameraY = std::min(head.y - (viewH - my), lowest);
    }
    // Quirk: shake offset stays
    if (m_shakeTime > 0.0f) {
        m_shakeTime -= dt;
        // The shake comes after the edge limits, so it can carry the camera past them by up to the
        // amplitude on each axis.
        m_cameraX += randomFloat(-m_shakeAmplitude, m_shakeAmplitude);
        m_cameraY += randomFloat(-m_shakeAmplitude, m_shakeAmplitude);
    }
    // The branches above change only the stored numbers; this call moves the play group to match.
    setCamera(m_cameraX, m_cameraY);
}

void Playfield::shake(float seconds, float pixels)
{
    m_shakeTime = seconds;
    m_shakeAmplitude = pixels;
}

// Quirk: HUD height added one way only
Vec2 Playfield::worldToScreen(float x, float y) const
{
    return Vec2(x - m_cameraX, y - m_cameraY + m_hudHeight);
}

Vec2 Playfield::screenToWorld(float x, float y) const { return Vec2(x + m_cameraX, y + m_cameraY); }

Vec2 Playfield::parallaxPosition(float x, float y, int layer) const
{
    float share = 0.0f;
    if (layer == StageServices::midGroundLayer)
        share = midGroundShare;
    else if (layer == StageServices::foregroundLayer)
        share = foregroundShare;
    // With the camera at 100 the mid-ground shifts left by 40 and the foreground by 70; other
    // layers keep their x. There is no vertical parallax.
    return Vec2(x - share * m_cameraX, y);
}

bool Playfield::inView(const SceneObject* object) const
{
    // The rectangle is in world coordinates, so the HUD height plays no part in the test.
    return object->getBounds().intersects(Rect(m_cameraX, m_cameraY,
        m_cameraX + static_cast<float>(m_viewWidth), m_cameraY + static_cast<float>(m_viewHeight)));
}

bool Playfield::inStageBounds(const SceneObject* object) const
{
    return object->getBounds().intersects(
        Rect(0.0f, 0.0f, static_cast<float>(m_stageWidth), static_cast<float>(m_stageHeight)));
}

void Playfield::resolvePairs(const std::function<void(FishBase*)>& pushable)
{
    resolveFishPairs(m_stage, pushable);
}

void Playfield::updateSchoolTargets(const UpdateContext& context)
{
    // Indexing with a fresh size check stays valid if an update adds a school, where growth of the
    // vector would break an iterator.
    for (std::size_t i = 0; i < m_schools.size(); ++i)
        m_schools[i]->updateWanderTarget(context);
}

void Playfield::purgeOutOfPlay()
{
    std::vector<FishBase*> gone;
    // The list lets go of the fish first and the groups afterwards, so it no longer names a fish
    // when a group drops it.
    std::erase_if(m_fishList, [&](FishBase* fish) {
        if (fish->isInPlay())
            return false;
        gone.push_back(fish);
        return true;
    });
    for (FishBase* fish : gone) {
        // The fish's layer is not recorded here, so the removal is tried on all three groups.
        for (Group* group : { m_fishGroupFg.get(), m_fishGroupMg.get(), m_fishGroupBg.get() })
            group->removeChild(fish);
    }
    // Counting walks every template, so it is done only when a fish has gone.
    if (!gone.empty())
        recountFishTypes();
}

void Playfield::recountFishTypes()
{
    for (const auto& type : m_stage.fishTypes())
        type->countFish();
}
