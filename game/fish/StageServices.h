// What fish ask of the stage they swim on: its fish list and player, its
// sizes and coordinate conversions, the groups effects join, its schools,
// shakes and splats. The stage manager implements it; tests use a fake one.
#pragma once

#include "engine/core/Vec2.h"
#include "game/fish/FishRecords.h"

#include <string>
#include <vector>

class FishBase;
class Group;
class PlayerFish;
class School;
class SceneObject;

// 1 is a normal stage played in time-attack mode.
enum class StageType : int { normal = 0, timeAttack = 1, timedBonus = 2, bonus = 3, survival = 4, menu = 5 };

class StageServices {
public:
    virtual ~StageServices() = default;

    // The fish taking part in the stage, the player first. Walk it by index
    // and read its size again at every step: adding a fish appends to it.
    virtual const std::vector<FishBase*>& fishList() const = 0;
    // None while the stage has no player.
    virtual PlayerFish* playerFish() const = 0;
    virtual StageType stageType() const = 0;
    virtual int stageWidth() const = 0;
    virtual int stageHeight() const = 0;
    virtual int viewWidth() const = 0;
    virtual int viewHeight() const = 0;
    // Stage coordinates to the window's, the HUD bar included.
    virtual Vec2 worldToScreen(float x, float y) const = 0;
    // View coordinates (below the HUD bar) to the stage's.
    virtual Vec2 screenToWorld(float x, float y) const = 0;
    // Where a point of layer 0 (play), 1 (mid-ground) or 2 (foreground)
    // shows, moved by that layer's share of the camera.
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

    virtual void shake(float seconds, float pixels) = 0;
    // A score splat at the player; its points count when it ends.
    virtual void showScoreSplat(float points) = 0;
    virtual void showBonusSplat(const std::string& text) = 0;
};
