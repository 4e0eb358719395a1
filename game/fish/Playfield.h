// The water of a stage: the fish in play and the three fish groups, the
// stage and the view, the camera with its margins and the HUD bar above the
// view, the schools, the count of mines told to leave, and the fish steps
// of a play frame. The stage manager
// and the tests' fake stage each keep one and forward to it; it asks the
// stage it serves for the player, the stage type and the templates.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "game/fish/FishRecords.h"

#include <functional>
#include <vector>

class FishBase;
class SceneObject;
class School;
class StageServices;
struct UpdateContext;

class Playfield {
public:
    // 640 x 480 with the view the same, no HUD bar, the camera at (0, 0);
    // the play group inside the group that moves it below the bar.
    explicit Playfield(StageServices& stage);
    ~Playfield();
    Playfield(const Playfield&) = delete;
    Playfield& operator=(const Playfield&) = delete;

    // The fish taking part, the player first.
    const std::vector<FishBase*>& fishList() const { return m_fishList; }
    // Appends the fish to the list and to the layer's group.
    void addFish(FishBase* fish, FishLayer layer);
    // Puts the player at the head of the list.
    void putFirst(FishBase* player);
    // Takes the fish off the list, leaving its group alone.
    void removeFromList(FishBase* fish);
    // Empties the fish groups and the list.
    void clearFish();
    Group* fishGroup(FishLayer layer) const;
    // Everything that scrolls with the camera.
    Group* playGroup() const { return m_playGroup.get(); }
    Group* hudOffsetGroup() const { return m_hudOffsetGroup.get(); }

    // The playfield owns its schools.
    void addSchool(School* school) { m_schools.push_back(school); }
    // Drops every entry of the school and destroys it; false when it was
    // not listed.
    bool removeSchool(School* school);
    void releaseSchools();
    const std::vector<School*>& schools() const { return m_schools; }

    // Counts one more mine told to leave; answers how many were told before
    // it.
    int countLeavingMine() { return m_leavingMines++; }

    int stageWidth() const { return m_stageWidth; }
    int stageHeight() const { return m_stageHeight; }
    int viewWidth() const { return m_viewWidth; }
    int viewHeight() const { return m_viewHeight; }
    void setStageSize(int width, int height);
    void setViewSize(int width, int height);
    float hudHeight() const { return m_hudHeight; }
    // Moves the play area down below a bar this high.
    void setHudHeight(float height);

    float cameraX() const { return m_cameraX; }
    float cameraY() const { return m_cameraY; }
    // Places the play group at (-x, -y).
    void setCamera(float x, float y);
    // The camera that shows the middle of the stage.
    void centreCamera();
    // One frame of the camera behind the player's head: while recentring it
    // moves 10 pixels towards the middle, otherwise the head inside a
    // margin of the view drags it, no further than the stage's edges (at
    // the bottom, the stage's last row on the window's last); then the
    // shake, and the play group follows.
    void followHead(const Vec2& head, bool recentre, float dt);
    // Replaces a running shake.
    void shake(float seconds, float pixels);

    Vec2 worldToScreen(float x, float y) const;
    Vec2 screenToWorld(float x, float y) const;
    // The shares of the camera's travel by which the mid-ground and the
    // foreground layouts move back against the play layer.
    static constexpr float midGroundShare = 0.4f;
    static constexpr float foregroundShare = 0.7f;
    Vec2 parallaxPosition(float x, float y, int layer) const;
    bool inView(const SceneObject* object) const;
    bool inStageBounds(const SceneObject* object) const;

    // The fish steps of a play frame, in the order a stage runs them around
    // its own: the pair loop, the schools' wander targets, then, after the
    // scene's update, the fish out of play dropped.
    void resolvePairs(const std::function<void(FishBase*)>& pushable);
    void updateSchoolTargets(const UpdateContext& context);
    // Drops the fish out of play from the list and from the fish groups;
    // when any went, the templates count their fish again.
    void purgeOutOfPlay();
    void recountFishTypes();

private:
    StageServices& m_stage;
    engine::RefPtr<Group> m_hudOffsetGroup = new Group;
    engine::RefPtr<Group> m_playGroup = new Group;
    engine::RefPtr<Group> m_fishGroupFg = new Group;
    engine::RefPtr<Group> m_fishGroupMg = new Group;
    engine::RefPtr<Group> m_fishGroupBg = new Group;
    std::vector<FishBase*> m_fishList;
    std::vector<School*> m_schools;
    int m_leavingMines = 0;
    int m_stageWidth = 640;
    int m_stageHeight = 480;
    int m_viewWidth = 640;
    int m_viewHeight = 480;
    int m_marginX = 200;
    int m_marginY = 150;
    float m_cameraX = 0.0f;
    float m_cameraY = 0.0f;
    float m_hudHeight = 0.0f;
    float m_shakeTime = 0.0f;
    float m_shakeAmplitude = 0.0f;
};
