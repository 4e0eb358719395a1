// A real player fish on the fake stage: blank 80 x 52 strips with the
// generated player's frame counts (swim 8, turn 7, eat 8, idle 6), the size
// levels given (one of size 0.5 and scale 1 from 0 points unless the test
// says), in the stage's player place, and a cursor the test moves by hand.
#pragma once

#include "Pond.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "game/fish/player/PlayerFish.h"
#include "host/Services.h"
#include "support/HandCursor.h"

#include <vector>

// The player's own parts a test looks at or sets up.
class OpenPlayer : public PlayerFish {
public:
    using PlayerFish::PlayerFish;
    void setState(PlayerFishState state) { m_state = state; }
    void setPoisonTime(float seconds) { m_poisonTime = seconds; }
    void setStunTime(float seconds) { m_stunTime = seconds; }
    void setDashTime(float seconds) { m_dashTime = seconds; }
    void setDashCooldown(float seconds) { m_dashCooldown = seconds; }
    void setGrowthPoints(float points) { m_growthPoints = points; }
    void setCombo(int count, float timer)
    {
        m_comboCount = count;
        m_comboTimer = timer;
    }
    void setShieldCharges(int charges) { m_shieldCharges = charges; }
    void setImpulse(const Vec2& v) { m_impulse = v; }
    void setPointsMultiplier(float m) { m_pointsMultiplier = m; }
    void setSpeedBonusTime(float seconds) { m_speedBonusTime = seconds; }
    void setComboLevel(int level) { m_comboLevel = level; }
    void queueVictim(FishBase* victim) { m_victims.push_back(victim); }
    float blinkTimer() const { return m_blinkTimer; }
    float comboTime() const { return m_comboTime; }
    const Rect& hotSpot() const { return m_hotSpot; }
    const CollisionRect& configuredCollision() const { return m_configuredCollisionRect; }
    int unsafeFirst() const { return m_eatUnsafeFirst; }
    int unsafeLast() const { return m_eatUnsafeLast; }
    // The colour filter's cache name for "x" while the strips loaded; ""
    // without a filter.
    void setAnimPath(const std::string& path) override
    {
        tint = m_hsvFilter ? m_hsvFilter->cacheName("x") : "";
        PlayerFish::setAnimPath(path);
    }
    std::string tint;
    float invincibleTime() const { return m_invincibleTime; }
    float growTimer() const { return m_growTimer; }
    float shieldGuardTime() const { return m_shieldGuardTime; }
    float deathTimer() const { return m_deathTimer; }
    int growLevel() const { return m_growLevel; }
    int growFromLevel() const { return m_growFromLevel; }
};

struct PlayerPond : Pond {
    explicit PlayerPond(const std::vector<SizeLevel>& levels = { SizeLevel { 0.5f, 1.0f, 0 } })
    {
        host::services().cursor = &cursor;
        player = strips.fish<OpenPlayer>(80, 52, StripCounts { 8, 7, 8, 6 });
        for (const SizeLevel& level : levels)
            player->addSizeLevel(level.size, level.scale, level.targetScore);
        stage.setPlayerFish(player.get());
    }
    ~PlayerPond() { host::services().cursor = previousCursor; }
    PlayerPond(const PlayerPond&) = delete;
    PlayerPond& operator=(const PlayerPond&) = delete;

    // The player swimming at (x, y), facing left, at rest, with nothing
    // recorded of its respawn.
    void swimAt(float x, float y)
    {
        player->respawn();
        stage.calls.clear();
        game.sounds.clear();
        player->setState(PlayerFishState::Swim);
        player->setImpulse(Vec2());
        player->setPosition(x, y);
        player->setVelocity(Vec2());
    }
    void moveMouse(int dx, int dy)
    {
        cursor.at.x += dx;
        cursor.at.y += dy;
    }
    // n play frames of a thirtieth of a second.
    void frames(int n, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < n; ++i)
            stage.frame(dt);
    }

    host::Cursor* previousCursor = host::services().cursor;
    HandCursor cursor;
    engine::RefPtr<OpenPlayer> player;
};
