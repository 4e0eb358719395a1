// The game around a fish test: the stage it names as current, the game mode,
// no sound bank, and a record of every sound asked for. It installs itself as
// the game services for as long as it lives.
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
    SoundBank* soundBank() const override { return nullptr; }
    void playSound(const std::string& name, float volume, float pitch) override;

    StageServices* stage;
    GameMode mode = GameMode::normal;
    std::vector<Sound> sounds;

private:
    GameServices* m_previous;
};
