// A thin game around one stage: it reads the global sounds into its bank and
// loads the food bank, as the game's start does, then loads the stage one
// step per frame outside the scene, builds it, shows its start screen and
// starts play at once. Popups are shown and hidden at once; the end of the
// stage, or of the game, quits. The stage runner program and the scripted
// stage runs use it.
#pragma once

#include "engine/audio/SoundBank.h"
#include "game/fish/GameServices.h"
#include "game/flow/NoGameFlow.h"
#include "game/flow/stage/StageMgr.h"
#include "platform/Game.h"

#include <functional>
#include <memory>
#include <string>

class StageRunner : public Game, public GameServices, public NoGameFlow {
public:
    // The stage folder ("config\\stages\\ReefStage"), and a player file read
    // in place of the one the stage file names, or empty.
    StageRunner(std::string folder, std::string playerFile);
    ~StageRunner() override;

    void configure(AppConfig& config) override;
    void init(Engine* engine) override;
    void shutdown() override;
    void update(UpdateContext& context) override;
    void onFocusEvent(bool) override { }

    StageServices* currentStage() const override { return m_current; }
    GameMode gameMode() const override { return m_session.mode(); }
    SoundBank* soundBank() const override { return m_bank.get(); }
    void playSound(const std::string& name, float volume, float pitch) override;
    int lives() const override { return m_session.lives(); }
    void loseLife() override { m_session.loseLife(); }
    void addScore(int points) override { m_session.addScore(points); }
    void addLives(int count) override { m_session.addLives(count); }
    float mouseSpeedFactor() const override { return 1.1f; }
    bool toolTipsOn() const override { return true; }

    void addToRootGroup(SceneObject* object) override;
    void showPopup(ScreenLayout* popup, float seconds) override;
    void hidePopup(ScreenLayout* popup, float seconds) override;
    void pauseGame() override { m_stage->pause(); }
    void nextStage() override;
    void endGame() override;

    StageMgr& stage() { return *m_stage; }
    // Frames updated so far, this one included.
    int frame() const { return m_frame; }
    // Runs at the end of every frame's game update, once the stage plays.
    std::function<void(StageRunner&)> onFrame;

private:
    Engine* m_engine = nullptr;
    std::unique_ptr<SoundBank> m_bank;
    engine::RefPtr<StageMgr> m_stage = new StageMgr(*this);
    StageMgr* m_current = nullptr;
    std::string m_folder;
    int m_frame = 0;
    GameServices* m_previousGame = nullptr;
};
