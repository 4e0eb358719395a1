// The player forms on the fake stage for the form and bonus tests: strips of
// blank 80 x 52 frames (swim 8, turn 7, eat 8, idle 6, puff 8, each strip
// left out on request), the form handed to the stage as its player, its
// effects made, tuned speeds, and posed in Swim at (300, 200), not sinking,
// with its special ready.
#pragma once

#include "Pond.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"

#include "engine/core/Exception.h"
#include "game/fish/player/PlayerFish.h"
#include "host/CRuntime.h"

#include <cstdio>
#include <string>

// Images as large as the "WxH" that starts their file names, else 80 x 52;
// a path holding `failing` (when set) fails to load.
class FormEngine : public TestEngine {
public:
    Surface* loadImage(const std::string& path) override
    {
        loads.push_back(path);
        if (!failing.empty() && path.find(failing) != std::string::npos)
            throw engine::Exception("cannot load " + path);
        int width = 80;
        int height = 52;
        std::sscanf(path.substr(path.find_last_of("/\\") + 1).c_str(), "%dx%d", &width, &height);
        return new FakeSurface(width, height);
    }

    std::string failing;
};

// A form whose state and timers the test may set.
template <class Form> class Posed : public Form {
public:
    void pose(PlayerFishState state) { this->m_state = state; }
    void setAnimState(FishAnimState state) { this->m_animState = state; }
    void setCooldown(float seconds) { this->m_dashCooldown = seconds; }
    void setSteerOffset(const Vec2& offset) { this->m_steerOffset = offset; }
    const Vec2& impulse() const { return this->m_impulse; }
    bool collides() const { return this->m_canCollide; }
    float stunTimeLeft() const { return this->m_stunTime; }
    void setStunnable(bool on) { this->m_canBeStunned = on; }
    void queueVictim(FishBase* victim) { this->m_victims.push_back(victim); }
    // The size level's display scale, taken at the next respawn.
    void setLevelScale(float scale) { this->m_sizeLevels.front().scale = scale; }
    ParticleSystem* dashEffect() const { return this->m_dashEffect; }
    ParticleSystem* spawnEffect() const { return this->m_spawnEffect; }
    ParticleSystem* stunEffect() const { return this->m_stunEffect; }
    FrameAnim* stunStars() const { return this->m_stunStars; }
    ParticleSystem* eatFishEffect() const { return this->m_eatFishEffect; }
    ParticleSystem* eatBonusEffect() const { return this->m_eatBonusEffect; }
};

// The player's own updates only, frames of dt for the seconds.
inline void run(PlayerFish& player, float seconds, float dt = 0.05f)
{
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
        UpdateContext context = frameOf(dt);
        player.update(context);
    }
}

struct StripSet {
    bool turn = true;
    bool eat = true;
    bool idle = true;
    bool puff = true;
};

struct FormStage {
    // The computer fish draw their swimming: every stage starts from the same
    // draws, whichever tests ran before.
    FormStage() { host::srand(1); }

    template <class Form> engine::RefPtr<Posed<Form>> make(const StripSet& set = {})
    {
        const std::string root = "form" + std::to_string(m_forms++) + "/";
        auto frames = [&](const std::string& stem, int count) {
            for (int i = 1; i <= count; ++i)
                dir.write(root + stem + std::to_string(i) + ".jpg", "");
        };
        frames("swim/swim_cycle.", 8);
        if (set.turn)
            frames("turn/turn_cycle.", 7);
        if (set.eat)
            frames("eat/eat_cycle.", 8);
        if (set.idle)
            frames("idle/idle_cycle.", 6);
        if (set.puff)
            frames("Puff/puff_cycle.", 8);
        engine::RefPtr<Posed<Form>> player = new Posed<Form>;
        player->setAnimPath(dir.file(root));
        // Speeds with which steering and impulses move the fish.
        player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 900.0f, 6.0f);
        player->setFluidDrag(0.00065f);
        player->addSizeLevel(0.5f, 1.0f, 0);
        stage.setPlayerFish(player.get());
        player->respawn();
        player->pose(PlayerFishState::Swim);
        player->clearImpulse();
        player->setCooldown(-1.0f);
        player->setPosition(300.0f, 200.0f);
        return player;
    }

    // A computer fish of 40 x 26 frames (swim strip only) in play at
    // (x, y), facing left.
    template <class Fish = StripFish> engine::RefPtr<Fish> fish(float size, float x, float y)
    {
        const std::string stem = "40x26fish" + std::to_string(m_fish++) + ".";
        for (int i = 1; i <= 8; ++i)
            dir.write(stem + std::to_string(i) + ".jpg", "");
        engine::RefPtr<Fish> f = new Fish;
        f->loadAnims(dir.file(stem), "", "", "");
        f->setSize(size);
        f->AddToPlay();
        f->setPosition(x, y);
        stage.addFish(f.get(), FishLayer::fg);
        return f;
    }

    // Whole play frames of the stage, the collision loop included.
    void frames(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            stage.frame(dt);
    }

    FormEngine engine;
    TempDir dir;
    FakeStage stage;
    FakeGameServices game { &stage };

private:
    int m_forms = 0;
    int m_fish = 0;
};
