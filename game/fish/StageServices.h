// What fish ask of the stage they swim on: its fish list and player, its
// sizes and coordinate conversions, the groups effects join, its schools,
// shakes and splats. The stage manager implements it; tests use a fake one.
#pragma once

#include "engine/core/Vec2.h"
#include "game/fish/FishRecords.h"

#include <memory>
#include <string>
#include <vector>

class FishBase;
class FishType;
class Group;
class PlayerFish;
class School;
class SceneObject;

// 1 is a normal stage played in time-attack mode.
enum class StageType : int { normal = 0, timeAttack = 1, timedBonus = 2, bonus = 3, survival = 4, menu = 5 };

enum class StageState : int {
    startScreen = 0,
    loading = 1,
    paused = 2,
    playing = 3,
    goalReached = 4,
    results = 5,
    completeScreen = 6,
};

// The events the stage's tool-tips wait for.
enum class ToolTipType : int {
    levelStart = 0,
    fishEaten = 1,
    playerKilled = 2,
    playerGrow = 3,
    danger = 4,
    poisoned = 5
};

class StageServices {
public:
    virtual ~StageServices() = default;

    // The fish taking part in the stage, the player first. Walk it by index
    // and read its size again at every step: adding a fish appends to it.
    virtual const std::vector<FishBase*>& fishList() const = 0;
    // None while the stage has no player.
    virtual PlayerFish* playerFish() const = 0;
    // The same player seen as a fish, for what needs no more of it.
    virtual FishBase* playerAsFish() const = 0;
    virtual StageType stageType() const = 0;
    virtual int stageWidth() const = 0;
    virtual int stageHeight() const = 0;
    virtual int viewWidth() const = 0;
    virtual int viewHeight() const = 0;
    // Stage coordinates to the window's, the HUD bar included.
    virtual Vec2 worldToScreen(float x, float y) const = 0;
    // View coordinates (below the HUD bar) to the stage's.
    virtual Vec2 screenToWorld(float x, float y) const = 0;
    // The layers of parallaxPosition besides the play layer, 0.
    static constexpr int midGroundLayer = 1;
    static constexpr int foregroundLayer = 2;
    // Where a point of a layer shows, moved by that layer's share of the
    // camera.
    virtual Vec2 parallaxPosition(float x, float y, int layer) const = 0;
    // Whether the object's bounds overlap the view, or the stage.
    virtual bool inView(const SceneObject* object) const = 0;
    virtual bool inStageBounds(const SceneObject* object) const = 0;

    // Appends the fish to the fish list and to the layer's fish group.
    virtual void addFish(FishBase* fish, FishLayer layer) = 0;
    // Add to the group above everything, the mid-ground group, or the group
    // behind the player; adding an object already there changes nothing.
    virtual void addToTop(SceneObject* object) = 0;
    virtual void addToMidGround(SceneObject* object) = 0;
    virtual void addBehind(SceneObject* object) = 0;
    // Everything that scrolls with the camera.
    virtual Group* playGroup() = 0;
    // The stage's list owns each school: removeSchool drops every entry of
    // it and destroys it.
    virtual void addSchool(School* school) = 0;
    virtual void removeSchool(School* school) = 0;

    // The stage's fish templates, in the order of its file.
    virtual const std::vector<std::unique_ptr<FishType>>& fishTypes() const = 0;

    virtual void shake(float seconds, float pixels) = 0;
    // A score splat at the player; its points count when it ends.
    virtual void showScoreSplat(float points) = 0;
    virtual void showBonusSplat(const std::string& text) = 0;

    // What the player fish asks of its stage.
    virtual StageState state() const = 0;
    // True in the start screen, while loading, paused and in the complete
    // screen.
    virtual bool isFrozen() const = 0;
    // Stores the player (the stage keeps one reference) and names it
    // "PlayerFish" in the scene; the player file reader hands it over.
    virtual void setPlayerFish(PlayerFish* player) = 0;
    // eaterName is the eater's class name, or "None".
    virtual void onPlayerKilled(const std::string& eaterName) = 0;
    virtual void timeUp() = 0;
    virtual void showSorry() = 0;
    virtual void hideSorry() = 0;
    // Pauses the stage.
    virtual void showGameOver() = 0;
    virtual void resetClock() = 0;
    virtual void duckAmbient() = 0;
    virtual void restoreAmbient() = 0;
    // A chomp splat of kind 0 (small) upward at a stage point.
    virtual void spawnChompSplat(int kind, float x, float y) = 0;
    virtual void showLevelUp() = 0;
    virtual void showZorvinSplat() = 0;
    virtual void showDoubleZorvinSplat() = 0;
    // The player reached its last size level.
    virtual void onPlayerFullyGrown() = 0;
    virtual void addTimeBonus(float seconds) = 0;
    virtual void holdSpawning(float seconds) = 0;
    // Counts one more mine told to leave and answers how many the stage told
    // before it.
    virtual int countLeavingMine() = 0;
    // The group in front of the player, and leaving it or the one behind.
    virtual void addInFront(SceneObject* object) = 0;
    virtual void removeInFront(SceneObject* object) = 0;
    virtual void removeBehind(SceneObject* object) = 0;
    // The tool-tip list's event hook.
    virtual void toolTipEvent(ToolTipType type) = 0;
};
