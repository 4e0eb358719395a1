// A fish template: everything a fish file says about one kind of computer
// fish, the spawn bands, static points and mode a stage file adds, and the
// pool of ready-made fish the stage brings in and out of play.
#pragma once

#include "engine/core/CollisionRect.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Surface.h"
#include "engine/core/Vec2.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "game/fish/FishRecords.h"

#include <map>
#include <string>
#include <vector>

class FishBase;
class StageServices;
struct UpdateContext;

class FishType {
public:
    // The most fish one pool makes, whatever the stage file asks.
    static constexpr int maxPoolSize = 1000;

    FishType();
    ~FishType();
    FishType(const FishType&) = delete;
    FishType& operator=(const FishType&) = delete;

    // Stores the pool size and reads the fish file at path; a reading error
    // is thrown to the caller. Always true.
    bool load(const std::string& path, int poolSize);
    // The fish file read, as it was named.
    const std::string& file() const { return m_file; }
    // Makes the pooled fish of the class, configured from the template; none
    // when the class is not registered. Always true.
    bool createPool();

    // The fish file's values, as its reader stores them.
    void setName(const std::string& className) { m_className = className; }
    void setSpeedRanges(const Vec2& maxSpeedX, const Vec2& maxSpeedY, const Vec2& minSpeedX,
        const Vec2& minSpeedY, float accelRate, float dragRate);
    void setScaleAndSize(float scale, float size);
    void setFoodValue(float value) { m_foodValue = value; }
    void setSight(float dist, float angleDegrees);
    void setAnimPath(const std::string& path) { m_animPath = path; }
    void setHotSpot(const Rect& rect) { m_hotSpot = rect; }
    void setTailSpot(const Rect& rect) { m_tailSpot.setFromRect(rect); }
    void setCollisionRect(const Rect& rect);
    // "offscreenLR", "offstageLR" (or "offStageLR"), "offstageBottom",
    // "offstageTop"; any other text changes nothing.
    void setSpawnType(const std::string& text);
    // "fg", "mg", "bg"; any other text changes nothing.
    void setLayer(const std::string& text);
    // A filter made from the offsets when any of them is not 0, else none.
    void setHsvOffset(float hue, float saturation, float value);
    void setSchoolParams(const Vec2& size, float dist, float neighborDist, float sepMult, float alignMult,
        float cohesionDiv, float targetMult, float chaseMult, float runMult);
    void setEatenSound(const std::string& name, float pitch);
    void setMenuImage(const std::string& path) { m_menuImage = path; }
    // Replaces an earlier reaction to the same class.
    void setReaction(const std::string& className, const Reaction& reaction);
    void setHypnoFx(const HypnoFx& fx) { m_hypnoFx = fx; }
    void setWanderFreqs(const Vec2& move, const Vec2& state);
    void setChaseFreqs(const Vec2& move, const Vec2& state);
    void setRunFreqs(const Vec2& move, const Vec2& state);
    void setSightCheckFreq(float seconds) { m_sightCheckFreq = seconds; }

    // Set by the stage file and the code that makes templates.
    void setDisplayMenuImage(bool on) { m_displayMenuImage = on; }
    void addSpawnInfo(const SpawnBand& band) { m_bands.push_back(band); }
    void addStaticSpawn(float x, float y, bool doRespawn) { m_staticSpawns.push_back({ x, y, doRespawn }); }
    void setIconAssigned(bool on) { m_iconAssigned = on; }

    // Spawning. Each spawn brings a pooled fish into play, places it, adds it
    // to the stage and tells it it has spawned, then recounts.
    void countFish();
    // The next pooled fish the mode lets spawn (in mode quota, taking it
    // lowers the quota), or none.
    FishBase* nextFreeFish();
    // The last band in file order whose playerSize the current stage's
    // player has reached; none without a player.
    void selectSpawnBand();
    // Start position and facing by the spawn type.
    void placeBySpawnType(FishBase& fish, StageServices& stage);
    void spawnOne(StageServices& stage);
    // A school of up to n fish, or nothing when fewer are free.
    void spawnSchool(StageServices& stage, int n);
    FishBase* spawnAt(StageServices& stage, bool isStatic, float x, float y, float vx, float vy);
    // The static spawns and the first spawn time, once when the stage shows
    // its start screen.
    void spawnInitial(StageServices& stage);
    // The per-frame spawner.
    void update(const UpdateContext& context, StageServices& stage);
    // Whether the template's share of the stage's goal is met.
    bool isDone();
    void setMode(FishTypeMode mode);

    const Reaction* findReaction(const std::string& className) const;

    const std::string& getName() const { return m_className; }
    const std::string& getMenuImage() const { return m_menuImage; }
    // Loads the menu image, once, through the engine's cache; one that does
    // not load throws engine::Exception naming it and why.
    void loadMenuPicture();
    // The menu image loaded, or none before.
    Surface* menuPicture() const { return m_menuPicture.get(); }
    int getPoolSize() const { return m_poolSize; }
    const std::vector<engine::RefPtr<FishBase>>& pool() const { return m_pool; }
    int inPlayCount() const { return m_inPlayCount; }
    int uneatenCount() const { return m_uneatenCount; }
    int eatenTotal() const { return m_eatenTotal; }
    int getFoodEatenCount() const { return m_foodEatenCount; }
    int getBonusEatenCount() const { return m_bonusEatenCount; }
    int quota() const { return m_quota; }
    float spawnTimer() const { return m_spawnTimer; }
    FishTypeMode mode() const { return m_mode; }
    // Whether the template was set to spawn each fish until it is eaten
    // once: its fish are the stage's bonus fish, also after a stop has ended
    // its spawning.
    bool isBonusTemplate() const { return m_bonusTemplate; }
    // The band chosen by the last selectSpawnBand, or none.
    const SpawnBand* currentBand() const;
    const std::vector<SpawnBand>& bands() const { return m_bands; }
    const std::vector<StaticSpawn>& staticSpawns() const { return m_staticSpawns; }

    const Vec2& maxSpeedX() const { return m_maxSpeedX; }
    const Vec2& maxSpeedY() const { return m_maxSpeedY; }
    const Vec2& minSpeedX() const { return m_minSpeedX; }
    const Vec2& minSpeedY() const { return m_minSpeedY; }
    float accelRate() const { return m_accelRate; }
    float dragRate() const { return m_dragRate; }
    float scale() const { return m_scale; }
    float size() const { return m_size; }
    const std::string& animPath() const { return m_animPath; }
    float foodValue() const { return m_foodValue; }
    float sightDist() const { return m_sightDist; }
    float sightAngle() const { return m_sightAngle; }
    const Vec2& wanderMoveChangeFreq() const { return m_wanderMoveChangeFreq; }
    const Vec2& wanderStateChangeFreq() const { return m_wanderStateChangeFreq; }
    const Vec2& chaseMoveChangeFreq() const { return m_chaseMoveChangeFreq; }
    const Vec2& chaseStateChangeFreq() const { return m_chaseStateChangeFreq; }
    const Vec2& runMoveChangeFreq() const { return m_runMoveChangeFreq; }
    const Vec2& runStateChangeFreq() const { return m_runStateChangeFreq; }
    float sightCheckFreq() const { return m_sightCheckFreq; }
    FishLayer layer() const { return m_layer; }
    SpawnType spawnType() const { return m_spawnType; }
    bool displayMenuImage() const { return m_displayMenuImage; }
    bool iconAssigned() const { return m_iconAssigned; }
    const std::string& eatenSoundName() const { return m_eatenSoundName; }
    float eatenSoundPitch() const { return m_eatenSoundPitch; }
    const Rect& hotSpot() const { return m_hotSpot; }
    const CollisionRect& tailSpot() const { return m_tailSpot; }
    bool hasCollisionRect() const { return m_hasCollisionRect; }
    const CollisionRect& collisionRect() const { return m_collisionRect; }
    const Vec2& schoolSize() const { return m_schoolSize; }
    float schoolDist() const { return m_schoolDist; }
    float schoolNeighborDist() const { return m_schoolNeighborDist; }
    float schoolSepMult() const { return m_schoolSepMult; }
    float schoolAlignMult() const { return m_schoolAlignMult; }
    float schoolCohesionDiv() const { return m_schoolCohesionDiv; }
    float schoolTargetMult() const { return m_schoolTargetMult; }
    float schoolChaseMult() const { return m_schoolChaseMult; }
    float schoolRunMult() const { return m_schoolRunMult; }
    const HypnoFx& hypnoFx() const { return m_hypnoFx; }
    const std::map<std::string, Reaction>& reactions() const { return m_reactions; }
    // Shared by every pooled fish, which use it only while loading strips.
    HsvOffsetFilter* hsvFilter() const { return m_hsvFilter.get(); }

private:
    // The band the player's size selects, as an index into the bands; -1 for
    // none.
    int bandForPlayer(const StageServices* stage) const;
    // The common start of every spawn: into play and, once placed, onto the
    // stage.
    void addToStage(FishBase& fish, StageServices& stage);

    std::vector<SpawnBand> m_bands;
    std::vector<StaticSpawn> m_staticSpawns;
    int m_inPlayCount = 0;
    int m_uneatenCount = 0;
    int m_eatenTotal = 0;
    int m_foodEatenCount = 0;
    int m_bonusEatenCount = 0;
    int m_quota = 0;
    int m_poolSize = 0;
    float m_spawnTimer = -1.0f;
    std::string m_file;
    std::string m_className;
    Vec2 m_maxSpeedX, m_maxSpeedY, m_minSpeedX, m_minSpeedY; // ranges
    // Mended: no fish element
    // Without a "fish" element the ranges stay (0, 0) and the floats keep
    // that element's defaults.
    float m_accelRate = 400.0f;
    float m_dragRate = 70.0f;
    float m_scale = 1.0f;
    float m_size = 0.5f;
    std::string m_animPath;
    float m_foodValue = 666.0f;
    float m_sightDist = 80.0f;
    float m_sightAngle = 30.0f;
    Vec2 m_wanderMoveChangeFreq, m_wanderStateChangeFreq;
    Vec2 m_chaseMoveChangeFreq, m_chaseStateChangeFreq;
    Vec2 m_runMoveChangeFreq, m_runStateChangeFreq;
    float m_sightCheckFreq = 0.1f;
    FishLayer m_layer = FishLayer::fg;
    SpawnType m_spawnType = SpawnType::offscreenLR;
    std::string m_menuImage;
    bool m_displayMenuImage = true;
    engine::RefPtr<Surface> m_menuPicture;
    std::string m_eatenSoundName;
    float m_eatenSoundPitch = 1.0f;
    std::vector<engine::RefPtr<FishBase>> m_pool;
    Rect m_hotSpot { 0.0f, 0.0f, 0.0f, 0.0f };
    CollisionRect m_tailSpot;
    FishTypeMode m_mode = FishTypeMode::normal;
    bool m_bonusTemplate = false;
    int m_currentBand = -1;
    bool m_hasCollisionRect = false;
    CollisionRect m_collisionRect;
    Vec2 m_schoolSize { 1.0f, 1.0f };
    float m_schoolDist = 50.0f;
    float m_schoolNeighborDist = 80.0f;
    float m_schoolSepMult = 1.4f;
    float m_schoolAlignMult = 0.95f;
    float m_schoolCohesionDiv = 5.0f;
    float m_schoolTargetMult = 0.5f;
    float m_schoolChaseMult = 1.0f;
    float m_schoolRunMult = 2.5f;
    HypnoFx m_hypnoFx;
    std::map<std::string, Reaction> m_reactions;
    engine::RefPtr<HsvOffsetFilter> m_hsvFilter;
    bool m_iconAssigned = false;
};
