/*
 * Keeps one template's settings and runs its pool of fish through spawning and counting. The
 * setters fill the template, then createPool hands the values to each fish, so it has to come
 * after load. From then on spawnInitial and update take free fish from the pool through
 * nextFreeFish, which applies the mode. Limits, timers and isDone work from totals that countFish
 * takes, so they are only as fresh as the last recount.
 */
#include "game/fish/FishType.h"

#include "engine/core/UpdateContext.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/LoadFault.h"
#include "game/fish/AIFish.h"
#include "game/fish/FileNumbers.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/FishTypeReader.h"
#include "game/fish/GameServices.h"
#include "game/fish/School.h"
#include "game/fish/StageServices.h"

#include <algorithm>

FishType::FishType() = default;

FishType::~FishType() = default;

bool FishType::load(const std::string& path, int poolSize)
{
    m_poolSize = poolSize;
    m_file = path;
    FishTypeReader reader(*this);
    readXmlFile(reader, path);
    return true;
}

void FishType::loadMenuPicture()
{
    if (!m_menuPicture)
        m_menuPicture = fetchImage(m_menuImage);
}

bool FishType::createPool()
{
    // Mended: pool size bound
    const int count = std::min(m_poolSize, maxPoolSize);
    // A pool size of 1500 makes 1000 fish while getPoolSize still answers 1500; zero or less makes
    // none.
    for (int i = 0; i < count; ++i) {
        FishBase* fish = FishClassRegistry::create(m_className);
        if (!fish)
            continue;
        // The registry takes no reference, so the pool's RefPtr is the one that holds the fish
        // from here on.
        m_pool.push_back(fish);
        fish->setName(m_className);
        fish->setFishScale(m_scale);
        fish->setSize(m_size);
        // One set of speeds per fish for the whole stage, drawn in this order.
        const float minY = m_minSpeedY.randomInRange();
        // Each draw has its own statement because C++ leaves the order in which call arguments are
        // evaluated open, and the sequence of random numbers would then depend on the compiler.
        const float minX = m_minSpeedX.randomInRange();
        const float maxY = m_maxSpeedY.randomInRange();
        const float maxX = m_maxSpeedX.randomInRange();
        fish->setSpeeds(maxX, maxY, minX, minY, m_accelRate, m_dragRate);
        fish->setFoodValue(m_foodValue);
        fish->setSight(m_sightDist, m_sightAngle);
        fish->setHsvFilter(m_hsvFilter.get());
        fish->setAnimPath(m_animPath);
        // Without a rect from the template the fish keeps the one it was constructed with.
        if (m_hasCollisionRect)
            fish->setCollisionRect(m_collisionRect);
        fish->setHotSpot(m_hotSpot.left, m_hotSpot.top, m_hotSpot.right, m_hotSpot.bottom);
        fish->setTailSpot(m_tailSpot);
        fish->setHypnoFx(m_hypnoFx);
        fish->createEffects();
        fish->setSound(m_eatenSoundName, m_eatenSoundPitch);
        fish->setWanderFreqs(m_wanderMoveChangeFreq, m_wanderStateChangeFreq);
        fish->setChaseFreqs(m_chaseMoveChangeFreq, m_chaseStateChangeFreq);
        fish->setRunFreqs(m_runMoveChangeFreq, m_runStateChangeFreq);
        fish->setSightCheckFreq(m_sightCheckFreq);
        // Only an AIFish gets the pointer back to its template; for another class the cast gives
        // null.
        if (auto* computerFish = dynamic_cast<AIFish*>(fish))
            computerFish->setFishType(this);
    }
    return true;
}

// All four ranges have the same type, so a swapped pair still compiles: both maxima come first,
// then both minima, X before Y each time.
void FishType::setSpeedRanges(const Vec2& maxSpeedX, const Vec2& maxSpeedY, const Vec2& minSpeedX,
    const Vec2& minSpeedY, float accelRate, float dragRate)
{
    m_maxSpeedX = maxSpeedX;
    m_maxSpeedY = maxSpeedY;
    m_minSpeedX = minSpeedX;
    m_minSpeedY = minSpeedY;
    m_accelRate = accelRate;
    m_dragRate = dragRate;
}

void FishType::setScaleAndSize(float scale, float size)
{
    m_scale = scale;
    m_size = size;
}

void FishType::setSight(float dist, float angleDegrees)
{
    m_sightDist = dist;
    m_sightAngle = angleDegrees;
}

void FishType::setCollisionRect(const Rect& rect)
{
    m_collisionRect.setFromRect(rect);
    m_hasCollisionRect = true;
}

void FishType::setSpawnType(const std::string& text)
{
    if (text == "offscreenLR")
        m_spawnType = SpawnType::offscreenLR;
    else if (text == "offstageLR" || text == "offStageLR")
        m_spawnType = SpawnType::offstageLR;
    else if (text == "offstageBottom")
        m_spawnType = SpawnType::offstageBottom;
    else if (text == "offstageTop")
        m_spawnType = SpawnType::offstageTop;
}

void FishType::setLayer(const std::string& text)
{
    if (text == "fg")
        m_layer = FishLayer::fg;
    else if (text == "mg")
        m_layer = FishLayer::mg;
    else if (text == "bg")
        m_layer = FishLayer::bg;
}

void FishType::setHsvOffset(float hue, float saturation, float value)
{
    // Decided: a later zero colour offset clears
    if (hue == 0.0f && saturation == 0.0f && value == 0.0f) {
        m_hsvFilter = nullptr;
        return;
    }
    m_hsvFilter = new HsvOffsetFilter;
    m_hsvFilter->set(hue, saturation, value);
}

void FishType::setSchoolParams(const Vec2& size, float dist, float neighborDist, float sepMult,
    float alignMult, float cohesionDiv, float targetMult, float chaseMult, float runMult)
{
    // The smallest school is in x and the largest in y: update draws from this range, and
    // spawnInitial compares the free room with x.
    m_schoolSize = size;
    m_schoolDist = dist;
    m_schoolNeighborDist = neighborDist;
    m_schoolSepMult = sepMult;
    m_schoolAlignMult = alignMult;
    m_schoolCohesionDiv = cohesionDiv;
    m_schoolTargetMult = targetMult;
    m_schoolChaseMult = chaseMult;
    m_schoolRunMult = runMult;
}

void FishType::setEatenSound(const std::string& name, float pitch)
{
    m_eatenSoundName = name;
    m_eatenSoundPitch = pitch;
}

void FishType::setReaction(const std::string& className, const Reaction& reaction)
{
    m_reactions[className] = reaction;
}

void FishType::setWanderFreqs(const Vec2& move, const Vec2& state)
{
    m_wanderMoveChangeFreq = move;
    m_wanderStateChangeFreq = state;
}

void FishType::setChaseFreqs(const Vec2& move, const Vec2& state)
{
    m_chaseMoveChangeFreq = move;
    m_chaseStateChangeFreq = state;
}

void FishType::setRunFreqs(const Vec2& move, const Vec2& state)
{
    m_runMoveChangeFreq = move;
    m_runStateChangeFreq = state;
}

// Null means the template names no reaction to that class. The pointer leads into the map and
// stays good when other classes are added.
const Reaction* FishType::findReaction(const std::string& className) const
{
    const auto it = m_reactions.find(className);
    return it == m_reactions.end() ? nullptr : &it->second;
}

// The index is also renewed by update. The pointer leads into the vector of bands, so adding a
// band may invalidate it.
const SpawnBand* FishType::currentBand() const
{
    return m_currentBand < 0 ? nullptr : &m_bands[m_currentBand];
}

// Starts again from zero over the whole pool. The total adds up times eaten, not fish: eaten
// counts of 0, 2 and 1 give one uneaten and a total of 3. Hazard fish enter that total but neither
// the food nor the bonus count.
void FishType::countFish()
{
    m_inPlayCount = m_uneatenCount = m_eatenTotal = m_foodEatenCount = m_bonusEatenCount = 0;
    for (const engine::RefPtr<FishBase>& fish : m_pool) {
        if (fish->isInPlay())
            ++m_inPlayCount;
        const int eaten = fish->getEatenCount();
        if (eaten == 0)
            ++m_uneatenCount;
        else
            m_eatenTotal += eaten;
        if (fish->getFishKind() == FishKind::food)
            m_foodEatenCount += eaten;
        else if (fish->getFishKind() == FishKind::bonus)
            m_bonusEatenCount += eaten;
    }
}

// Does not bring the fish into play. The caller must do so before asking again, or the same fish
// comes back.
FishBase* FishType::nextFreeFish()
{
    for (const engine::RefPtr<FishBase>& fish : m_pool) {
        if (fish->isInPlay())
            continue;
        switch (m_mode) {
        case FishTypeMode::normal:
        case FishTypeMode::uncounted:
        case FishTypeMode::manual:
            return fish.get();
        case FishTypeMode::onlyUneaten:
            if (fish->getEatenCount() < 1)
                return fish.get();
            // Leaves the switch, not the loop, so the search goes on to the next pooled fish.
            break;
        case FishTypeMode::quota:
            // Spent here but not tested; update and spawnSchool check what is left before they ask
            // for a fish.
            --m_quota;
            return fish.get();
        default:
            return nullptr;
        }
    }
    return nullptr;
}

int FishType::bandForPlayer(const StageServices* stage) const
{
    // Quirk: no player, no spawn band
    const FishBase* player = stage ? stage->playerAsFish() : nullptr;
    if (!player)
        return -1;
    const float size = player->getSize();
    int band = -1;
    // The search does not stop at the first match, and the last one wins even if the bands are
    // unsorted: bands at 0, 2 and 1 with a player of size 2 select index 2.
    for (std::size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].playerSize <= size)
            band = static_cast<int>(i);
    return band;
}

void FishType::selectSpawnBand() { m_currentBand = bandForPlayer(currentStage()); }

void FishType::placeBySpawnType(FishBase& fish, StageServices& stage)
{
    const float r = randomFloat(0.0f, 1.0f);
    // The bounds must be current before width and height are read, as they decide how far past the
    // left or top edge the fish starts.
    fish.computeBounds();
    const float w = fish.getBounds().width();
    const float h = fish.getBounds().height();
    const float viewW = static_cast<float>(stage.viewWidth());
    const float viewH = static_cast<float>(stage.viewHeight());
    const float stageW = static_cast<float>(stage.stageWidth());
    const float stageH = static_cast<float>(stage.stageHeight());
    const Vec2 view = stage.screenToWorld(0.0f, 0.0f);
    const float s = fish.fishScale();
    float x = 0.0f;
    float y = 0.0f;
    switch (m_spawnType) {
    case SpawnType::offstageLR:
        x = r > 0.5f ? stageW : -w;
        y = randomFloat(0.0f, stageH);
        // Fish pictures face left, so one starting at the left edge is mirrored to face into the
        // stage. With a width of 60, r = 0.3 gives x = -60 and a scale of -s.
        fish.setScale(x < 0.0f ? -s : s, s);
        break;
    case SpawnType::offstageBottom:
        x = randomFloat(0.0f, stageW);
        y = stageH;
        break;
    case SpawnType::offstageTop:
        x = randomFloat(0.0f, stageW);
        y = -h;
        break;
    default:
        // Quirk: offscreen spawns ignore vertical scroll
        x = r > 0.5f ? view.x + viewW : view.x - w;
        y = randomFloat(0.0f, viewH);
        fish.setScale(x < 0.0f ? -s : s, s);
        break;
    }
    fish.setPosition(x, y);
}

void FishType::addToStage(FishBase& fish, StageServices& stage)
{
    stage.addFish(&fish, m_layer);
    fish.onSpawned();
}

void FishType::spawnOne(StageServices& stage)
{
    FishBase* fish = nextFreeFish();
    if (!fish)
        return;
    fish->AddToPlay();
    placeBySpawnType(*fish, stage);
    addToStage(*fish, stage);
    countFish();
}

void FishType::spawnSchool(StageServices& stage, int n)
{
    // All n must be free at the start: with 10 pooled and 7 in play a school of 4 is dropped, not
    // cut to 3.
    if (static_cast<int>(m_pool.size()) - m_inPlayCount < n)
        return;
    // The mode can shrink the school further. This is settled before the leader is taken, because
    // nextFreeFish already lowers the quota: a quota of 3 cuts a school of 5 to 3, and the leader
    // and two followers use it up.
    int limit = n;
    if (m_mode == FishTypeMode::onlyUneaten)
        limit = m_uneatenCount;
    else if (m_mode == FishTypeMode::quota)
        limit = m_quota;
    else if (m_mode == FishTypeMode::stopped)
        limit = 0;
    if (limit <= 0)
        return;
    n = std::min(n, limit);

    FishBase* leader = nextFreeFish();
    if (!leader)
        return;
    auto* school = new School;
    school->setSchoolDist(m_schoolDist);
    school->setNeighborDist(m_schoolNeighborDist);
    school->setWeights(m_schoolSepMult, m_schoolAlignMult, m_schoolCohesionDiv, m_schoolTargetMult,
        m_schoolChaseMult, m_schoolRunMult);
    leader->AddToPlay();
    placeBySpawnType(*leader, stage);
    addToStage(*leader, stage);
    school->addMember(leader);
    countFish();

    const Float2 p = leader->getPosition();
    // Followers are scattered to the right of and below the leader, by at most this much on each
    // axis; the default distance of 50 gives 125.
    const float spread = m_schoolDist * 2.5f;
    for (int i = 1; i < n; ++i) {
        FishBase* fish = nextFreeFish();
        // Can happen in mode onlyUneaten, where the limit also counts uneaten fish that are
        // already in play.
        if (!fish)
            continue;
        fish->AddToPlay();
        // Quirk: school followers unmirrored
        const float dx = randomFloat(0.0f, 1.0f);
        const float dy = randomFloat(0.0f, 1.0f);
        fish->setPosition(p.x + dx * spread, p.y + dy * spread);
        addToStage(*fish, stage);
        school->addMember(fish);
    }
    stage.addSchool(school);
    countFish();
}

FishBase* FishType::spawnAt(StageServices& stage, bool isStatic, float x, float y, float vx, float vy)
{
    FishBase* fish = nextFreeFish();
    if (!fish)
        return nullptr;
    fish->AddToPlay();
    fish->setPosition(x, y);
    fish->setStaticSpawn(isStatic);
    addToStage(*fish, stage);
    // Set after addToStage has run onSpawned, so the caller's velocity is the last one given.
    fish->setVelocity(Vec2(vx, vy));
    countFish();
    return fish;
}

void FishType::spawnInitial(StageServices& stage)
{
    // The static spawns draw on the same pool under the same mode rules, so a point is left empty
    // when no fish is free.
    for (const StaticSpawn& spawn : m_staticSpawns) {
        FishBase* fish = nextFreeFish();
        if (!fish)
            continue;
        fish->AddToPlay();
        fish->setPosition(spawn.x, spawn.y);
        fish->setStaticSpawn(true);
        fish->setRespawn(spawn.doRespawn);
        addToStage(*fish, stage);
        countFish();
    }
    const int band = bandForPlayer(&stage);
    // Starts the timer only when there is room for more than the smallest school. With maxCount 1
    // and a smallest school of 1 the test 1 > 1 fails, and the first update starts the timer
    // instead.
    if (band >= 0 && static_cast<float>(m_bands[band].maxCount - m_inPlayCount) > m_schoolSize.x
        && m_spawnTimer < 0.0f)
        m_spawnTimer = randomFloat(m_bands[band].respawnMin, m_bands[band].respawnMax);
}

// A negative timer means none is running. The countdown and spawn come before the restart test, so
// that test sees the new count: with maxCount 3 and 2 in play, a single spawn makes 3 and the
// timer rests until a recount shows fewer.
void FishType::update(const UpdateContext& context, StageServices& stage)
{
    if (m_mode == FishTypeMode::manual || m_mode == FishTypeMode::stopped
        || (m_mode == FishTypeMode::quota && m_quota <= 0))
        return;
    m_currentBand = bandForPlayer(&stage);
    if (m_currentBand < 0)
        return;
    if (m_spawnTimer >= 0.0f) {
        m_spawnTimer -= context.dt;
        if (m_spawnTimer < 0.0f) {
            // Quirk: school size reaches its maximum
            const int n = toIntHeld(m_schoolSize.randomInRange());
            // The default size range of 1 to 1 always ends in spawnOne; no School is made for a
            // lone fish.
            if (n > 1)
                spawnSchool(stage, n);
            else
                spawnOne(stage);
        }
    }
    const SpawnBand& band = m_bands[m_currentBand];
    // maxCount only governs starting the timer, not the spawn itself: with maxCount 3 and 2 in
    // play, a school of 4 brings the number to 6 if the pool allows.
    if (m_inPlayCount < band.maxCount && m_spawnTimer < 0.0f)
        m_spawnTimer = randomFloat(band.respawnMin, band.respawnMax);
}

bool FishType::isDone()
{
    switch (m_mode) {
    case FishTypeMode::normal: {
        // Decided: bandless normal template never done
        const SpawnBand* band = currentBand();
        // Needs a band that asks for no fish, and relies on the last band and count instead of
        // refreshing them as the cases below do.
        return band && band->maxCount == 0 && m_inPlayCount == 0;
    }
    case FishTypeMode::onlyUneaten:
        countFish();
        // Fish may still be in play; it is enough that each pooled fish has been eaten once. An
        // empty pool is done at once.
        return m_uneatenCount == 0;
    case FishTypeMode::uncounted:
        return true;
    case FishTypeMode::manual:
    case FishTypeMode::stopped:
        countFish();
        return m_inPlayCount == 0;
    case FishTypeMode::quota:
        countFish();
        return m_inPlayCount == 0 && m_quota <= 0;
    default:
        return false;
    }
}

void FishType::setMode(FishTypeMode mode)
{
    if (mode == FishTypeMode::quota) {
        // The band has to be chosen first, since the quota is worked out from its maxCount.
        selectSpawnBand();
        if (m_mode == FishTypeMode::uncounted) {
            m_quota = 0;
            m_inPlayCount = 0;
        } else {
            // Decided: bandless quota is zero
            const SpawnBand* band = currentBand();
            // With maxCount 8 and 3 in play, 5 are still to come; with 9 in play the quota is held
            // at 0.
            m_quota = band ? std::max(0, band->maxCount - m_inPlayCount) : 0;
        }
    }
    // An uncounted template keeps its mode for good, and so never becomes a bonus template either.
    // Only the two resets above reach it.
    if (m_mode == FishTypeMode::uncounted)
        return;
    m_mode = mode;
    if (mode == FishTypeMode::onlyUneaten)
        m_bonusTemplate = true;
}
