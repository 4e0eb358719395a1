// A player fish for fish tests: its state and size are the test's, it
// records the poison, school bonuses and stuns computer fish give it, bites
// nothing, and is eaten only when the test makes it edible. It swims as a
// plain fish does, without the player's steering, states and effects.
#pragma once

#include "game/fish/player/PlayerFish.h"

#include <vector>

class TestPlayerFish : public PlayerFish {
public:
    TestPlayerFish();

    PlayerFishState getState() const override { return state; }
    void poison(float seconds, FishBase*, bool) override { poisons.push_back(seconds); }
    void schoolBonus() override { ++schoolBonuses; }

    void createEffects() override { }
    bool canEat(FishBase*) override { return false; }
    bool isSmallerThan(float size) override { return getSize() < size; }
    bool isEdibleBy(FishBase*) override { return edible; }
    void eatFish(FishBase* victim) override { eats.push_back(victim); }
    void stun(float seconds, FishBase*, bool) override { stuns.push_back(seconds); }
    void startEaten(FishBase* eater, float seconds) override { FishBase::startEaten(eater, seconds); }
    bool eaten(FishBase*) override { return false; }
    void eatFishFinish() override { }
    void setAnimPath(const std::string& path) override { FishBase::setAnimPath(path); }
    void updateBounds() override { FishBase::updateBounds(); }
    void updateMotion(float dt) override { FishBase::updateMotion(dt); }
    bool countsInBounds(const SceneObject*) const override { return true; }
    void update(UpdateContext& context) override { FishBase::update(context); }

    PlayerFishState state = PlayerFishState::Swim;
    bool edible = false;
    std::vector<float> poisons;
    std::vector<float> stuns;
    std::vector<FishBase*> eats;
    int schoolBonuses = 0;
};
