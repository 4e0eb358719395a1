// Runs one stage: the menu stage behind the menus, a game stage, or the
// screen-saver stage. It loads one step per frame outside the scene, builds
// its scene (play group, fish layers, layouts, HUD), shows its start screen
// and plays: collisions, schools, fish, camera, the fish that leave, spawning
// and the goal, in that order, the fish steps and the camera its playfield's.
// It owns its fish templates, playfield, bubble jets, clock, sounds and
// music; fish reach it through StageServices. It takes the game's flow
// services when it is made and hands them to the screens it makes.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/KeyListener.h"
#include "engine/core/Object.h"
#include "game/fish/FishType.h"
#include "game/fish/GameServices.h"
#include "game/fish/Playfield.h"
#include "game/fish/StageServices.h"
#include "game/flow/StageList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BubbleJet;
class BubbleText;
class FadeContainer;
class FlowServices;
class HsvOffsetFilter;
class Hud;
class MouseCatcher;
class MusicSystem;
class ParticleSystem;
class ScreenLayout;
class SoundHandle;
class Splat;
class SplatFactory;
class StageCompleteScreen;
class StageStartScreen;
class StageTooltipList;
class WaveEffect;

enum class StageResult : int { cleared = 0, timeUp = 1, failed = 2 };

// The ambient sound's last fade: none yet, one that raised it, one that
// ducked it.
enum class AmbientFade : int { none = 0, raised = 1, ducked = 2 };

class StageMgr : public Group, public KeyListener, public StageServices {
public:
    static constexpr int loadedStep = 10;

    // The services outlive the stage.
    explicit StageMgr(FlowServices& flow);
    ~StageMgr() override;

    // What the stage and its screens ask of the game.
    FlowServices& flow() const { return m_flow; }

    // The type a stage of the type is played as in a game of the mode: a
    // normal stage is a time attack in a timed game.
    static StageType playedType(StageType type, GameMode mode);

    // One frame of the stage.
    void update(UpdateContext& context) override;

    // Loading, one step per update. The folder holds "stage.xml" and the
    // stage screens.
    virtual void beginLoad(const std::string& folder);
    virtual bool isLoaded() const { return m_loadStep == loadedStep; }
    virtual float loadProgress() const { return static_cast<float>(m_loadStep) * 0.1f; }
    virtual void loadStep();
    // Builds the scene, once loaded.
    virtual void init();
    // The score splats, the clear bubbles and the result words (not on menu
    // stages).
    virtual void initEffects();
    // Respawns the player, centres the camera, makes the static spawns and
    // shows the start screen (a menu stage starts play at once).
    virtual void showStartScreen();
    virtual void startPlay();
    // Every fish stops spawning and leaves; the goal follows.
    void onPlayerFullyGrown() override;
    // Every fish type is done: the Mermaid crosses on a normal stage cleared
    // without a death, else the results come at once.
    virtual void onGoalReached();
    virtual void failStage();
    void timeUp() override;
    virtual void showCompleteScreen();
    virtual void nextStage();
    void showGameOver() override;
    virtual void continueGame();
    virtual void quitGame();
    virtual void pause();
    virtual void resume();
    bool isFrozen() const override;
    // Only while playing: the game's pause screen.
    virtual void requestPause();
    // Lets the start and complete screens take clicks again (after the
    // options screen closes).
    virtual void enableScreenInput();
    StageState state() const override { return m_state; }
    virtual void onTimeExpired();
    virtual void setClock(float seconds) { m_clock = seconds; }
    void resetClock() override { m_clock = m_timeLimit; }
    virtual void setTimeLimit(float seconds) { m_timeLimit = seconds; }
    virtual float clock() const { return m_clock; }
    virtual float timeLimit() const { return m_timeLimit; }
    virtual bool timeBonusEarned() const { return m_timeBonusEarned; }
    void onPlayerKilled(const std::string& killer) override;
    void hideSorry() override;
    void showSorry() override;
    StageResult result() const { return m_result; }
    bool resultShown() const { return m_resultShown; }
    float resultTimer() const { return m_resultTimer; }
    int playerDeaths() const { return m_playerDeaths; }
    // Releases the stage's contents before the game drops it.
    virtual void teardown();

    // The scene lists.
    void addFish(FishBase* fish, FishLayer layer) override;
    void addToMidGround(SceneObject* object) override;
    virtual void removeFromMidGround(SceneObject* object);
    void addBehind(SceneObject* object) override;
    void removeBehind(SceneObject* object) override;
    void addInFront(SceneObject* object) override;
    void removeInFront(SceneObject* object) override;
    void addToTop(SceneObject* object) override;
    virtual void removeFromTop(SceneObject* object);
    virtual void addToPlayGroup(SceneObject* object);
    Group* playGroup() override { return m_playfield.playGroup(); }
    void addSchool(School* school) override { m_playfield.addSchool(school); }
    void removeSchool(School* school) override { m_playfield.removeSchool(school); }
    const std::vector<School*>& schools() const { return m_playfield.schools(); }
    const std::vector<FishBase*>& fishList() const override { return m_playfield.fishList(); }
    PlayerFish* playerFish() const override { return m_player.get(); }
    FishBase* playerAsFish() const override;
    void setPlayerFish(PlayerFish* player) override;

    // What the stage file sets.
    // Largest size first; equal sizes keep their order.
    virtual void addFishType(std::unique_ptr<FishType> type);
    const std::vector<std::unique_ptr<FishType>>& fishTypes() const override { return m_fishTypes; }
    FishType* mermaidType() const { return m_mermaidType.get(); }
    virtual void addBubbleJet(BubbleJet* jet);
    const std::vector<engine::RefPtr<BubbleJet>>& bubbleJets() const { return m_bubbleJets; }
    virtual void setLayoutFiles(const std::string& bg, const std::string& fg, const std::string& mg);
    virtual void setStageSize(int width, int height);
    virtual void setStageType(StageType type) { m_stageType = type; }
    virtual void setSoundFiles(const std::string& intro, const std::string& outro, const std::string& music,
        const std::string& ambient);
    virtual void setFriendlyName(const std::string& name) { m_friendlyName = name; }
    virtual void setNextStage(const std::string& name, int nextLevelAt);
    StageTooltipList* toolTips() const { return m_toolTips.get(); }
    // A player file read in place of the one the stage file names.
    void setPlayerFileOverride(const std::string& path) { m_playerFileOverride = path; }
    const std::string& playerFileOverride() const { return m_playerFileOverride; }
    // The stage's entry in the game's list: the start screen's title gives
    // its place (from 1) and its name, untouched while the index is 0; the
    // complete screen's fun fact depends on it.
    void setStageInfo(const StageInfo& info) { m_stageInfo = info; }
    const StageInfo& stageInfo() const { return m_stageInfo; }

    // The load steps' parts.
    virtual void loadLayouts(const std::string& bg, const std::string& fg, const std::string& mg);
    virtual void loadStageSounds(
        const std::string& intro, const std::string& outro, const std::string& ambient);
    virtual void loadMusic();
    virtual void loadGameplaySounds();
    // The Mermaid's template, one fish pooled, spawned only on request; a
    // file that fails to load leaves it without a fish.
    virtual void loadMermaid(const std::string& path);
    // The complete screen from its file and the two game-over screens.
    virtual void loadEndScreens(const std::string& completeScreenFile);
    // Fills the start screen and the complete screen by the game mode.
    virtual void setupStartScreen(const ScreenLayout& start);

    // Play.
    virtual void updatePlay(UpdateContext& context);
    virtual void resolveCollisions();
    virtual void purgeOutOfPlay();
    virtual void recountFishTypes();
    virtual void updateCamera(float dt);
    virtual void steerPlayerToMouse();
    void shake(float seconds, float pixels) override { m_playfield.shake(seconds, pixels); }
    void holdSpawning(float seconds) override { m_spawnHold = seconds; }
    int countLeavingMine() override { return m_playfield.countLeavingMine(); }

    // Coordinates.
    bool inStageBounds(const SceneObject* object) const override { return m_playfield.inStageBounds(object); }
    bool inView(const SceneObject* object) const override { return m_playfield.inView(object); }
    int stageWidth() const override { return m_playfield.stageWidth(); }
    int stageHeight() const override { return m_playfield.stageHeight(); }
    int viewWidth() const override { return m_playfield.viewWidth(); }
    int viewHeight() const override { return m_playfield.viewHeight(); }
    Vec2 worldToScreen(float x, float y) const override { return m_playfield.worldToScreen(x, y); }
    Vec2 screenToWorld(float x, float y) const override { return m_playfield.screenToWorld(x, y); }
    Vec2 parallaxPosition(float x, float y, int layer) const override
    {
        return m_playfield.parallaxPosition(x, y, layer);
    }
    StageType stageType() const override { return m_stageType; }
    float cameraX() const { return m_playfield.cameraX(); }
    float cameraY() const { return m_playfield.cameraY(); }
    void setCamera(float x, float y) { m_playfield.setCamera(x, y); }
    float hudHeight() const { return m_playfield.hudHeight(); }

    // The splats and results.
    void showScoreSplat(float points) override;
    static void onScoreSplatDone(int points);
    void addTimeBonus(float seconds) override;
    void spawnChompSplat(int sizeClass, float x, float y) override;
    void showBonusSplat(const std::string& text) override;
    void showLevelUp() override;
    void showZorvinSplat() override;
    void showDoubleZorvinSplat() override;
    virtual void showStageClear();
    virtual void showPerfect();
    virtual void showTimeUp();
    // One frame in goalReached or results.
    virtual void updateRound(UpdateContext& context);
    // The fish icons of the HUD and the complete screen.
    virtual void setupFishIcons();

    // Tallies of the eaten fish over the fish types.
    virtual int bonusFishTotal() const;
    virtual int bonusFishEaten() const;
    virtual int eatenTotal() const;
    virtual int bonusEatenTotal() const;
    virtual int foodEatenOfSize(float size) const;

    // The ambient sound's fades.
    void duckAmbient() override;
    void restoreAmbient() override;
    virtual void updateAmbientFade(const UpdateContext& context);
    AmbientFade ambientFadeMode() const { return m_ambientFadeMode; }
    void toolTipEvent(ToolTipType type) override;

    bool keyDown(int key) override;
    bool keyUp(int) override { return false; }

    // The scene's parts, for the game and its tests.
    ScreenLayout* bgLayout() const { return m_bgLayout.get(); }
    ScreenLayout* mgLayout() const { return m_mgLayout.get(); }
    ScreenLayout* fgLayout() const { return m_fgLayout.get(); }
    StageStartScreen* startScreen() const { return m_startScreen.get(); }
    StageCompleteScreen* completeScreen() const { return m_completeScreen.get(); }
    StageStartScreen* gameOverScreen(bool withContinue) const;
    ScreenLayout* currentPopup() const { return m_currentPopup.get(); }
    SplatFactory* scoreSplats() const { return m_scoreSplats.get(); }
    SplatFactory* eatSplats() const { return m_eatSplats.get(); }
    ParticleSystem* clearBubbles() const { return m_clearBubbles.get(); }
    // "STAGE", "CLEAR!", "SORRY", "PERFECT!" and "TIME UP!"; none before
    // initEffects.
    BubbleText* stageWord() const { return m_stageWord.get(); }
    BubbleText* clearWord() const { return m_clearWord.get(); }
    BubbleText* sorryWord() const { return m_sorryWord.get(); }
    BubbleText* perfectWord() const { return m_perfectWord.get(); }
    BubbleText* timeUpWord() const { return m_timeUpWord.get(); }
    Hud* hud() const { return m_hud.get(); }
    Group* fishGroup(FishLayer layer) const { return m_playfield.fishGroup(layer); }
    float elapsed() const { return m_elapsed; }
    const std::string& friendlyName() const { return m_friendlyName; }
    const std::string& introSound() const { return m_introSound; }
    const std::string& outroSound() const { return m_outroSound; }
    const std::string& musicFile() const { return m_gameMusicFile; }
    const std::string& ambientSoundFile() const { return m_ambientSoundFile; }
    const std::string& bgLayoutFile() const { return m_bgLayoutFile; }
    const std::string& fgLayoutFile() const { return m_fgLayoutFile; }
    const std::string& mgLayoutFile() const { return m_mgLayoutFile; }
    const std::string& nextStageName() const { return m_nextStage; }
    int nextLevelAt() const { return m_nextLevelAt; }
    float spawnHold() const { return m_spawnHold; }

    // The screen-saver's mouse rule: the first point the stage (the user)
    // sees is kept; a later one more than 5 pixels away in x or y quits.
    static void saverMouseMoveQuit(int x, int y, int button, void* user);

private:
    // The catcher's presses and releases; the user is the stage.
    static void onMousePress(int x, int y, int button, void* user);
    static void onMouseRelease(int x, int y, int button, void* user);
    // The stage steers its player first; button 0 is the left one.
    void mouseButton(int button, bool down);
    void readStageFile();
    // Drops the score splats, the clear bubbles and the result words.
    void releaseEffects();
    // What every result word does first: the ambient ducks, the bubbles
    // rise and the letters pop in 2.5 s.
    void beginResultWords();
    // A score-splat template's splat at the player's head, with the text;
    // none without the splats, the player or the template.
    Splat* splatAtPlayer(const std::string& name, const std::string& text, void (*callback)(std::intptr_t),
        std::intptr_t argument);
    void hideCurrentPopup(float seconds);
    // The steps of init, in its order.
    engine::RefPtr<MouseCatcher> makeMouseCatcher(bool menu, bool saver);
    void buildLayers();
    // Builds the HUD (hidden on a menu stage, which has no bar) and moves the
    // play area and the view below its bar.
    void buildHud(bool menu);
    // The stage covers the window and listens to its keys.
    void attachToWindow(bool menu, bool saver);
    void addPauseHint();

    FlowServices& m_flow;
    // The fish list and groups, the play group, the sizes, the camera and
    // the schools.
    Playfield m_playfield { *this };
    engine::RefPtr<PlayerFish> m_player;
    engine::RefPtr<Group> m_behindGroup;
    engine::RefPtr<Group> m_inFrontGroup;
    engine::RefPtr<Group> m_midGroundGroup;
    engine::RefPtr<Group> m_topGroup;
    int m_loadStep = 0;
    int m_loadIndex = 0;
    StageState m_state = StageState::startScreen;
    StageState m_savedState = StageState::playing;
    AmbientFade m_ambientFadeMode = AmbientFade::none;
    float m_ambientFadeTime = 0.2f;
    float m_ambientFadeLeft = 0.0f;
    std::unique_ptr<Hud> m_hud;
    engine::RefPtr<ScreenLayout> m_bgLayout;
    engine::RefPtr<WaveEffect> m_bgWave;
    engine::RefPtr<ScreenLayout> m_mgLayout;
    engine::RefPtr<ScreenLayout> m_fgLayout;
    engine::RefPtr<StageStartScreen> m_startScreen;
    engine::RefPtr<StageCompleteScreen> m_completeScreen;
    engine::RefPtr<StageStartScreen> m_gameOverContinueScreen;
    engine::RefPtr<StageStartScreen> m_gameOverScreen;
    engine::RefPtr<ScreenLayout> m_currentPopup;
    StageType m_stageType = StageType::normal;
    bool m_timeBonusEarned = false;
    std::string m_friendlyName;
    std::string m_nextStage;
    int m_nextLevelAt = 0;
    std::string m_introSound, m_outroSound, m_gameMusicFile, m_ambientSoundFile;
    SoundHandle* m_ambientSound = nullptr;
    std::vector<std::unique_ptr<FishType>> m_fishTypes;
    std::unique_ptr<FishType> m_mermaidType;
    float m_clock = 0.0f;
    float m_timeLimit = 0.0f;
    float m_elapsed = 0.0f;
    std::unique_ptr<StageTooltipList> m_toolTips;
    engine::RefPtr<SplatFactory> m_eatSplats;
    std::string m_folder;
    std::string m_stageFile;
    std::string m_bgLayoutFile, m_mgLayoutFile, m_fgLayoutFile;
    std::string m_playerFileOverride;
    StageInfo m_stageInfo;
    StageResult m_result = StageResult::cleared;
    bool m_resultShown = false;
    float m_resultTimer = 0.0f;
    float m_letterPopTimer = 0.0f;
    int m_playerDeaths = 0;
    engine::RefPtr<SplatFactory> m_scoreSplats;
    engine::RefPtr<ParticleSystem> m_clearBubbles;
    engine::RefPtr<BubbleText> m_stageWord;
    engine::RefPtr<BubbleText> m_clearWord;
    engine::RefPtr<BubbleText> m_sorryWord;
    engine::RefPtr<BubbleText> m_perfectWord;
    engine::RefPtr<BubbleText> m_timeUpWord;
    engine::RefPtr<MusicSystem> m_music;
    std::vector<engine::RefPtr<BubbleJet>> m_bubbleJets;
    float m_spawnHold = 0.0f;
    engine::RefPtr<FadeContainer> m_pauseHint;
    float m_pauseHintTimer = 0.0f;
    // The screen saver's first mouse point; -9999 for none.
    int m_saverX = -9999;
    int m_saverY = -9999;
};
