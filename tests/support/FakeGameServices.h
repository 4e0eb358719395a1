// The game around a fish test: the stage it names as current, the game mode,
// the test's sound bank (none unless given), a record of every sound asked
// for, the session's lives and score, and the options, all the test's. It
// installs itself as the game services for as long as it lives.
#pragma once

#include "game/fish/GameServices.h"

#include <string>
#include <vector>

class FakeGameServices : public GameServices {
public:
    struct Sound {
        std::string name;
        float volume;
        float pitch;
    };

    explicit FakeGameServices(StageServices* stage = nullptr);
    ~FakeGameServices() override;
    FakeGameServices(const FakeGameServices&) = delete;
    FakeGameServices& operator=(const FakeGameServices&) = delete;

    StageServices* currentStage() const override { return stage; }
    GameMode gameMode() const override { return mode; }
    SoundBank* soundBank() const override { return bank; }
    void playSound(const std::string& name, float volume, float pitch) override;
    int lives() const override { return livesLeft; }
    void loseLife() override { --livesLeft; }
    void addScore(int points) override { score += points; }
    void addLives(int count) override { livesLeft += count; }
    float mouseSpeedFactor() const override { return speedFactor; }
    bool toolTipsOn() const override { return toolTips; }
    // The sounds' names in the order asked for.
    std::vector<std::string> soundNames() const;

    StageServices* stage;
    GameMode mode = GameMode::normal;
    std::vector<Sound> sounds;
    int livesLeft = 3;
    int score = 0;
    float speedFactor = 1.1f; // sensitivity 1
    bool toolTips = false;
    SoundBank* bank = nullptr;

private:
    GameServices* m_previous;
};
