// A stage for fish to swim on without a stage manager. Its sizes, stage type,
// camera and HUD bar are the test's; everything else of the water is a real
// playfield's, as the stage keeps one: the fish list and groups, the
// conversions and overlaps, the schools and the fish steps of a frame. Its
// groups are real ones under one root, in the stage's order back to front:
// background, mid-ground fish and the mid-ground group, behind, the player,
// in front, foreground fish, top. It owns the templates handed to it,
// records shakes and splats, and has a test player, in play and first in
// the fish list as a stage puts it. frame() runs the fish part of a stage's
// play frame.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"
#include "game/fish/FishType.h"
#include "game/fish/Playfield.h"
#include "game/fish/StageServices.h"
#include "support/TestPlayerFish.h"

#include <memory>
#include <string>
#include <vector>

class FakeStage : public StageServices {
public:
    struct Shake {
        float seconds;
        float pixels;
    };
    struct ChompSplat {
        int kind;
        float x;
        float y;
    };

    // 640 x 480, a normal stage, the view the whole window without a HUD
    // bar, the camera at (0, 0).
    FakeStage();
    FakeStage(const FakeStage&) = delete;
    FakeStage& operator=(const FakeStage&) = delete;

    const std::vector<FishBase*>& fishList() const override { return m_field.fishList(); }
    PlayerFish* playerFish() const override { return m_hasPlayer ? m_current : nullptr; }
    FishBase* playerAsFish() const override { return playerFish(); }
    StageType stageType() const override { return m_stageType; }
    int stageWidth() const override { return m_field.stageWidth(); }
    int stageHeight() const override { return m_field.stageHeight(); }
    int viewWidth() const override { return m_field.viewWidth(); }
    int viewHeight() const override { return m_field.viewHeight(); }
    Vec2 worldToScreen(float x, float y) const override { return m_field.worldToScreen(x, y); }
    Vec2 screenToWorld(float x, float y) const override { return m_field.screenToWorld(x, y); }
    Vec2 parallaxPosition(float x, float y, int layer) const override
    {
        return m_field.parallaxPosition(x, y, layer);
    }
    bool inView(const SceneObject* object) const override { return m_field.inView(object); }
    bool inStageBounds(const SceneObject* object) const override { return m_field.inStageBounds(object); }
    void addFish(FishBase* fish, FishLayer layer) override { m_field.addFish(fish, layer); }
    void addToTop(SceneObject* object) override { m_top->addChild(object); }
    void addToMidGround(SceneObject* object) override { m_midGround->addChild(object); }
    void addBehind(SceneObject* object) override { m_behind->addChild(object); }
    Group* playGroup() override { return m_field.playGroup(); }
    void addSchool(School* school) override { m_field.addSchool(school); }
    void removeSchool(School* school) override;
    void shake(float seconds, float pixels) override { shakes.push_back({ seconds, pixels }); }
    void showScoreSplat(float points) override { scoreSplats.push_back(points); }
    void showBonusSplat(const std::string& text) override { bonusSplats.push_back(text); }

    StageState state() const override { return stageState; }
    bool isFrozen() const override;
    // Puts the player in the test player's place, in play as it comes.
    void setPlayerFish(PlayerFish* player) override;
    void onPlayerKilled(const std::string& eaterName) override
    {
        calls.push_back("onPlayerKilled " + eaterName);
    }
    void timeUp() override { calls.push_back("timeUp"); }
    void showSorry() override { calls.push_back("showSorry"); }
    void hideSorry() override { calls.push_back("hideSorry"); }
    void showGameOver() override { calls.push_back("showGameOver"); }
    void resetClock() override { calls.push_back("resetClock"); }
    void duckAmbient() override { calls.push_back("duckAmbient"); }
    void restoreAmbient() override { calls.push_back("restoreAmbient"); }
    void spawnChompSplat(int kind, float x, float y) override { chompSplats.push_back({ kind, x, y }); }
    void showLevelUp() override { calls.push_back("showLevelUp"); }
    void showZorvinSplat() override { calls.push_back("showZorvinSplat"); }
    void showDoubleZorvinSplat() override { calls.push_back("showDoubleZorvinSplat"); }
    void onPlayerFullyGrown() override { calls.push_back("onPlayerFullyGrown"); }
    void addTimeBonus(float seconds) override { timeBonuses.push_back(seconds); }
    void holdSpawning(float seconds) override { spawnHolds.push_back(seconds); }
    int countLeavingMine() override { return m_field.countLeavingMine(); }
    void addInFront(SceneObject* object) override { m_inFront->addChild(object); }
    void removeInFront(SceneObject* object) override { m_inFront->removeChild(object); }
    void removeBehind(SceneObject* object) override { m_behind->removeChild(object); }
    void toolTipEvent(ToolTipType type) override { toolTips.push_back(type); }

    // Ends the score splats shown since the last call, oldest first: each
    // gives its points to the player, as a stage's splat does when it ends.
    void endScoreSplats();
    // How many of the calls recorded are name.
    int count(const std::string& name) const;

    void setStageSize(int width, int height) { m_field.setStageSize(width, height); }
    void setViewSize(int width, int height) { m_field.setViewSize(width, height); }
    void setStageType(StageType type) { m_stageType = type; }
    // Places the play group at (-x, -y) below the HUD bar.
    void setCamera(float x, float y) { m_field.setCamera(x, y); }
    void setHudHeight(float height) { m_field.setHudHeight(height); }
    // Takes the test player out of the fish list and the scene: the stage
    // then answers no player.
    void removePlayer();

    // Takes the template over; frame() spawns from it in the order added.
    FishType& addFishType(std::unique_ptr<FishType> type);
    const std::vector<std::unique_ptr<FishType>>& fishTypes() const override { return m_types; }

    // One play frame of dt seconds: the pair loop, the schools' wander
    // targets, the update of the whole tree, the fish out of play dropped
    // from the list and their groups with a recount of the templates, then
    // each template's spawner.
    void frame(float dt);

    TestPlayerFish& player() { return *m_player; }
    Group& root() { return *m_root; }
    Group& fishGroup(FishLayer layer) const { return *m_field.fishGroup(layer); }
    Group& topGroup() const { return *m_top; }
    Group& midGroundGroup() const { return *m_midGround; }
    Group& behindGroup() const { return *m_behind; }
    Group& inFrontGroup() const { return *m_inFront; }
    const std::vector<School*>& schools() const { return m_field.schools(); }
    // How many schools removeSchool has destroyed.
    int schoolsFreed() const { return m_schoolsFreed; }

    std::vector<Shake> shakes;
    std::vector<float> scoreSplats;
    std::vector<std::string> bonusSplats;
    StageState stageState = StageState::playing;
    // The calls without numbers, by name ("timeUp"), onPlayerKilled with
    // its eater's name.
    std::vector<std::string> calls;
    std::vector<ChompSplat> chompSplats;
    std::vector<float> timeBonuses;
    std::vector<float> spawnHolds;
    std::vector<ToolTipType> toolTips;

private:
    // Declared first, destroyed last: the groups let go of the fish before
    // the pools that own them go.
    std::vector<std::unique_ptr<FishType>> m_types;
    engine::RefPtr<Group> m_root = new Group;
    Playfield m_field { *this };
    engine::RefPtr<Group> m_midGround = new Group;
    engine::RefPtr<Group> m_behind = new Group;
    engine::RefPtr<Group> m_inFront = new Group;
    engine::RefPtr<Group> m_top = new Group;
    engine::RefPtr<TestPlayerFish> m_player = new TestPlayerFish;
    engine::RefPtr<PlayerFish> m_handedPlayer; // from setPlayerFish
    PlayerFish* m_current = m_player.get();
    std::size_t m_splatsEnded = 0;
    int m_schoolsFreed = 0;
    bool m_hasPlayer = true;
    StageType m_stageType = StageType::normal;
};
