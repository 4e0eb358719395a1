/*
 * Steers the player's fish and carries it from spawn to death and back. update runs the timers and
 * lasting effects first, then the handler that m_state selects: Spawning leads to Invincible and
 * on to Swim, a killing bite to Dead, and respawn begins the round again. Mouse travel becomes
 * m_steerOffset, which updateMotion turns into speed. Timers passed to runDown come to rest just
 * below 0, and other methods read that sign as run out.
 */
#include "game/fish/player/PlayerFish.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/FrameAnim.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/FileNumbers.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "host/Cursor.h"
#include "host/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Where the cursor is held while the lock is on, in client pixels.
constexpr float cursorHoldX = 325.0f;
constexpr float cursorHoldY = 265.0f;
// Mouse pixels per unit of steering.
constexpr float steerPixels = 18.0f;

// The arrow keys, left to down.
bool isArrowKey(int key) { return key >= host::keys::left && key <= host::keys::down; }

host::Cursor* cursorService()
{
    Engine* engine = Engine::instance();
    return engine ? engine->getCursor() : nullptr;
}

// The cursor in client pixels, or fallback without a cursor service.
Vec2 readCursor(const Vec2& fallback)
{
    host::Cursor* cursor = cursorService();
    if (!cursor)
        return fallback;
    const host::Point p = cursor->position(Engine::instance()->getHwnd());
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

// Turns pixels into steering units with a dead zone: 18 pixels give 1, two give 0.11 and still
// count, one gives 0.056 and is dropped as 0.
float steerComponent(float pixels)
{
    const float s = pixels / steerPixels;
    return std::fabs(s) < 0.1f ? 0.0f : s;
}

float mouseSpeedFactor()
{
    GameServices* services = gameServices();
    return services ? services->mouseSpeedFactor() : 1.0f;
}

bool onMenuStage()
{
    StageServices* stage = currentStage();
    return stage && stage->stageType() == StageType::menu;
}

ParticleSystem* childEffect(Group& parent, const std::string& path)
{
    auto* effect = new ParticleSystem();
    effect->load(path);
    parent.addChild(effect);
    return effect;
}

} // namespace

PlayerFish::PlayerFish()
{
    m_maxSpeedX = 145.0f;
    m_maxSpeedY = 110.0f;
    m_accelRate = 850.0f;
    m_dragRate = 250.0f;
    m_scale = 0.6f;
    m_size = 0.5f;
    m_inPlay = true;
    m_hotSpot.set(-24.0f, -24.0f, 24.0f, 24.0f);
    m_className = "Player";
    m_canBeSucked = false;
    m_canBeLured = false;
    m_canBeStunned = true;
    m_canBePushed = true;
}

PlayerFish::~PlayerFish() { releaseAttachments(); }

void PlayerFish::update(UpdateContext& context)
{
    const float dt = context.dt;
    // The blinking states and the poison set an added colour of their own; in other cases it is
    // cleared on each update.
    if (m_state != PlayerFishState::Invincible && m_state != PlayerFishState::Spawning
        && m_poisonLevel <= 0.0f)
        setAddColor(Vec3(0.0f, 0.0f, 0.0f));
    runDown(m_dashCooldown, dt);
    runDown(m_shieldGuardTime, dt);
    runDown(m_dashTime, dt);
    updateStun(dt);
    updatePoison(dt);
    runDown(m_stunImmunity, dt);
    updateSpeedBonus(dt);
    updateCombo(dt);
    // Not left to runDown, because the step below 0 has to put the multiplier back, and does so
    // once.
    if (m_doublePointsTime >= 0.0f) {
        m_doublePointsTime -= dt;
        if (m_doublePointsTime < 0.0f)
            m_pointsMultiplier = 1.0f;
    }
    updateScoreDrip(dt);
    placeFoodBubble();
    updateShield(context);

    // The timers have already moved, so a handler sees this frame's values. A handler may change
    // m_state; the new state's own handler then first runs at the next update.
    switch (m_state) {
    case PlayerFishState::Swim:
        updateSwim(context);
        break;
    case PlayerFishState::Grow:
        updateGrow(context);
        break;
    case PlayerFishState::BeingEaten:
        updateBeingEaten(context);
        break;
    case PlayerFishState::Dead:
        updateDead(context);
        break;
    case PlayerFishState::Spawning:
        updateSpawn(context);
        break;
    case PlayerFishState::Invincible:
        updateInvincible(context);
        break;
    case PlayerFishState::Fury:
        updateFury(context);
        break;
    case PlayerFishState::Special:
        updateSpecial(context);
        break;
    }
}

void PlayerFish::runDown(float& timer, float dt)
{
    // Stops at the first value below 0: 0.01 less a step of 0.02 gives -0.01, and there it stays.
    if (timer >= 0.0f)
        timer -= dt;
}

void PlayerFish::updateStun(float dt)
{
    if (m_stunTime < 0.0f)
        return;
    m_stunTime -= dt;
    if (m_stunTime >= 0.0f)
        return;
    // Reached only in the frame in which the stun runs out, so the immunity is granted once per
    // stun.
    m_stunImmunity = 1.5f;
    if (m_stunEffect)
        m_stunEffect->stop();
    hideStunStars();
}

void PlayerFish::updatePoison(float dt)
{
    if (m_poisonTime > 0.0f) {
        m_poisonTime -= dt;
        if (!m_poisonFull) {
            m_poisonLevel = std::min(1.0f, m_poisonLevel + 4.0f * dt);
            m_poisonFull = m_poisonLevel >= 1.0f;
        } else {
            m_poisonLevel = m_poisonTime / m_poisonTotal;
        }
        applyPoisonTint();
    } else if (m_poisonLevel > 0.0f) {
        m_poisonLevel = std::max(0.0f, m_poisonLevel - 4.0f * dt);
        applyPoisonTint();
    }
    if (m_poisonMeter)
        m_poisonMeter->setFraction(m_poisonLevel);
    if (m_poisonLevel > 0.0f)
        return;
    if (m_poisonMeterGroup)
        m_poisonMeterGroup->setVisible(false);
    // Stun and poison share the stars, so the end of the poison hides them only when no stun still
    // needs them.
    if (m_stunTime <= 0.0f)
        hideStunStars();
}

void PlayerFish::hideStunStars()
{
    if (!m_stunStars)
        return;
    m_stunStars->stop();
    m_stunStars->setVisible(false);
}

void PlayerFish::updateSpeedBonus(float dt)
{
    if (m_speedBonusTime < 0.0f)
        return;
    m_speedBonusTime -= dt;
    if (m_speedBonusTime >= 0.0f)
        return;
    playSound("playerSpeedDown", 1.0f, 1.0f);
    endSpeedBonus();
}

// Divides out the factor, so the three values must have been multiplied by the same m_speedFactor:
// at 1.5 a top speed of 217.5 returns to 145. With the factor then at 1, a second call changes
// nothing.
void PlayerFish::endSpeedBonus()
{
    m_maxSpeedX /= m_speedFactor;
    m_maxSpeedY /= m_speedFactor;
    m_accelRate /= m_speedFactor;
    m_speedFactor = 1.0f;
}

void PlayerFish::updateSwim(UpdateContext& context)
{
    m_desiredVelocity = Vec2();
    if (m_spawnEffect)
        m_spawnEffect->stop();
    // Read before the base update, so that the motion works with this frame's steering.
    updateMouseSteering();
    clampToScreen();
    FishBase::update(context);
}

void PlayerFish::updateSpecial(UpdateContext& context) { updateSwim(context); }

void PlayerFish::updateMouseSteering()
{
    StageServices* stage = currentStage();
    if (stage && stage->isFrozen())
        return;
    if (m_dashTime < 0.0f && m_dashEffect)
        m_dashEffect->stop();
    // Quirk: the first steering read lurches
    const Vec2 cursor = readCursor(m_cursorRef);
    m_steerOffset = Vec2(steerComponent(cursor.x - m_cursorRef.x), steerComponent(cursor.y - m_cursorRef.y));
    // Under the lock the cursor goes back to the hold point, which also becomes the reference, so
    // the next read gives only the travel since then. Without the lock this method leaves the
    // reference where it was.
    if (m_cursorLock) {
        if (host::Cursor* service = cursorService())
            service->warp(Engine::instance()->getHwnd(),
                host::Point { static_cast<int>(cursorHoldX), static_cast<int>(cursorHoldY) });
        m_cursorRef = Vec2(cursorHoldX, cursorHoldY);
    }
    // Quirk: poison reverses while it runs
    if (m_poisonTime > 0.0f)
        m_steerOffset.scale(-0.7f);
}

// Adds the steering, takes the drag, caps the speed, and only then adds m_impulse and m_drift, so
// that neither is cut in the frame that adds it. In Fury all of this is skipped and the velocity
// is used as it stands.
void PlayerFish::updateMotion(float dt)
{
    if (m_state != PlayerFishState::Fury) {
        // Mended: mouse speed weighs the hand
        // The sensitivity factor weighs the hand's pull and the speed cap,
        // not the drag: weighing the quadratic drag too made every higher
        // setting a slower fish.
        const float m = mouseSpeedFactor();
        // A stunned fish loses the pull of the hand but still slows under the drag. Otherwise, at
        // a mouse factor of 1, one unit of steering adds 850 x 0.02 = 17 in a step of 0.02 s.
        if (!(m_stunTime > 0.0f)) {
            Vec2 steer = m_steerOffset;
            steer.scale(m_accelRate * m * dt);
            m_velocity.add(steer);
        }
        const float speed = m_velocity.length();
        // Mended: drag held at its turning point
        // Taken once a frame, the quadratic drag leaves u - u^2 x fluidDrag,
        // which falls past u = 1 / (2 fluidDrag): a stronger pull would leave
        // a slower fish. Past that speed the drag takes what it takes there.
        const float dragSpeed = m_fluidDrag > 0.0f ? std::min(speed, 0.5f / m_fluidDrag) : speed;
        // Quirk: player drag once per frame
        float drag = dragSpeed * dragSpeed * m_fluidDrag + m_dragRate;
        if (m_dashTime > 0.0f)
            drag *= 0.5f;
        if (speed > 0.0f) {
            // The drag can stop the fish but not reverse it: a speed of 10 under a drag of 250
            // leaves 0.
            const float left = speed - std::min(speed, drag);
            m_velocity.scale(left / speed);
        }
        // One cap on the length of the velocity, taken from m_maxSpeedX alone, so it holds for
        // vertical swimming too.
        const float cap = m * m_maxSpeedX;
        const float capped = m_velocity.length();
        if (capped > cap)
            m_velocity.scale(cap / capped);
        m_velocity.add(m_impulse);
        m_velocity.add(m_drift);
    }
    // Comes after the last change to the velocity and before the move, so an outward speed is gone
    // before it can shift the fish.
    clampToScreen();
    setPosition(getX() + dt * m_velocity.x, getY() + dt * m_velocity.y);
}

// Stops the fish at the edges by its velocity and never moves it. A component is zeroed only when
// the head is past a limit and the fish still heads outward, so one that was pushed outside can
// swim back in.
void PlayerFish::clampToScreen()
{
    StageServices* stage = currentStage();
    if (m_state == PlayerFishState::Fury || !stage)
        return;
    const Rect& local = m_localCollisionRect.getRect();
    // Mended: float counts held to the int range
    // The sums are taken in 64 bits, so that a body held at the int range
    // cannot overflow them.
    const std::int64_t w = toIntHeld(local.width());
    const std::int64_t h = toIntHeld(local.height());
    const std::int64_t stageW = stage->stageWidth();
    const std::int64_t stageH = stage->stageHeight();
    const bool right = isFacingRight();
    // The body trails behind the head, so the side it trails on needs its width as well. With a
    // width of 60 on a stage 800 wide, the head ranges from 65 to 795 facing right and from 5 to
    // 735 facing left.
    const float lowX = static_cast<float>(right ? w + 5 : 5);
    const float highX = static_cast<float>(right ? stageW - 5 : stageW - w - 5);
    const float lowY = static_cast<float>(h / 2);
    const float highY = static_cast<float>(stageH - h / 2);
    const Vec2 head = getHeadPoint();
    auto outward = [](float pos, float low, float high, float v, float desired) {
        return (pos < low && (v < 0.0f || desired < 0.0f)) || (pos > high && (v > 0.0f || desired > 0.0f));
    };
    if (outward(head.x, lowX, highX, m_velocity.x, m_desiredVelocity.x))
        m_velocity.x = m_desiredVelocity.x = 0.0f;
    if (outward(head.y, lowY, highY, m_velocity.y, m_desiredVelocity.y))
        m_velocity.y = m_desiredVelocity.y = 0.0f;
}

void PlayerFish::updateBounds()
{
    FishBase::updateBounds();
    SceneObject* shown = m_animSelector ? m_animSelector->selected() : nullptr;
    if (!shown)
        return;
    const Rect frame = shown->getBounds();
    // Quirk: the player's inset does not last
    // Moving the fish to where it stands unites its children again at once.
    setBounds(Rect((frame.left + 10.0f) * m_scale, (frame.top + 10.0f) * m_scale,
        (frame.right - 10.0f) * m_scale, (frame.bottom - 10.0f) * m_scale));
    const Float2 position = getPosition();
    setPosition(position);
}

// The stars and the poison meter are decoration; counted in, they would enlarge the bounds of the
// fish.
bool PlayerFish::countsInBounds(const SceneObject* child) const
{
    return child != m_stunStars && child != m_poisonMeterGroup;
}

void PlayerFish::dash()
{
    if (m_stunTime > 0.0f)
        return;
    switch (m_state) {
    case PlayerFishState::Special:
    case PlayerFishState::Dead:
    case PlayerFishState::BeingEaten:
    case PlayerFishState::Fury:
    case PlayerFishState::Spawning:
        return;
    default:
        break;
    }
    playSound("playerDash", 1.0f, 1.0f);
    updateMouseSteering();
    // A fish at rest gets a unit velocity the way it faces, because the scaling below divides by
    // the speed.
    if (m_velocity.x == 0.0f && m_velocity.y == 0.0f)
        m_velocity = Vec2(isFacingRight() ? 1.0f : -1.0f, 0.0f);
    const float speed = m_velocity.length();
    // Raises the speed to three times the larger of itself and m_maxSpeedX: at 50 with a top speed
    // of 145, the factor is 8.7 and the result 435.
    m_velocity.scale(3.0f * std::max(speed, m_maxSpeedX) / speed);
    m_desiredVelocity = m_velocity;
    // Longer than the dash itself, so clicks and the space key have to wait another 0.15 s after a
    // dash ends.
    m_dashCooldown = 0.4f;
    m_dashTime = 0.25f;
    if (m_dashEffect) {
        const Vec2 tail = getTailPoint();
        // The effect is a child of the fish, so the tail point is turned into an offset from the
        // fish.
        m_dashEffect->setPosition(tail.x - getX(), tail.y - (getY() - getBounds().height() / 2.0f));
        m_dashEffect->start();
    }
}

void PlayerFish::startSpecial()
{
    // Quirk: control ignores the cooldown
    dash();
}

bool PlayerFish::keyDown(int key)
{
    if (key == host::keys::control) {
        startSpecial();
        return true;
    }
    // The key counts as handled even when the cooldown or the state forbids the special.
    if (key == host::keys::space) {
        if (m_dashCooldown < 0.0f
            && (m_state == PlayerFishState::Swim || m_state == PlayerFishState::Invincible))
            startSpecial();
        return true;
    }
    return isArrowKey(key);
}

bool PlayerFish::keyUp(int key) { return isArrowKey(key); }

void PlayerFish::onLeftButtonDown()
{
    // While poison runs, a click works it off instead of dashing: 3 s are gone after five clicks
    // at the latest.
    if (m_poisonTime > 0.0f)
        m_poisonTime -= 0.6f;
    else if (m_dashCooldown < 0.0f)
        dash();
}

void PlayerFish::onLeftButtonUp() { endSpecial(); }

void PlayerFish::onRightButtonDown()
{
    if (m_poisonTime > 0.0f)
        m_poisonTime -= 0.6f;
}

void PlayerFish::setTargetPoint(float x, float y, bool valid)
{
    StageServices* stage = currentStage();
    // The point (-1, -1) stands for no target.
    m_targetPoint = valid && stage ? stage->screenToWorld(x, y) : Vec2(-1.0f, -1.0f);
}

// Looks only at the player's own condition; the other fish, and so its size, plays no part in the
// answer.
bool PlayerFish::canEat(FishBase*)
{
    return !onMenuStage() && m_state != PlayerFishState::Spawning && isVisible() && !isDead();
}

// Answers whether the player can be bitten by a fish of this size, not just which is smaller. It
// is false on the menu, during a bite, in states other than Swim and Special, and once the stage's
// goal is reached. Equal sizes give false as well.
bool PlayerFish::isSmallerThan(float size)
{
    if (onMenuStage() || m_beingEaten)
        return false;
    if (m_state != PlayerFishState::Swim && m_state != PlayerFishState::Special)
        return false;
    if (StageServices* stage = currentStage()) {
        if (stage->state() == StageState::goalReached || stage->state() == StageState::results)
            return false;
    }
    return m_size < size;
}

// More than a question: with a shield charge left it marks the asking fish for 1.6 s and still
// answers true. The bite then goes ahead, and startEaten and eaten turn that fish away, the latter
// giving up the shield. Call it only for a real attempt to bite.
bool PlayerFish::isEdibleBy(FishBase* eater)
{
    if (!isSmallerThan(eater->getSize()))
        return false;
    // Quirk: the shield guards one fish
    if (m_shieldGuardTime > 0.0f && eater == m_shieldGuardBiter)
        return false;
    if (m_shieldCharges > 0) {
        m_shieldGuardBiter = eater;
        m_shieldGuardTime = 1.6f;
    }
    return true;
}

void PlayerFish::startEaten(FishBase* eater, float seconds)
{
    if (m_shieldGuardTime > 0.0f && eater == m_shieldGuardBiter)
        return;
    // Mended: a bitten form ends its special
    if (m_state == PlayerFishState::Special)
        abandonSpecial();
    m_eatenTime = m_eatenTimeLeft = seconds;
    m_eater = eater;
    m_state = PlayerFishState::BeingEaten;
    FishBase::startEaten(eater, seconds);
}

// False tells that the bite failed. The shield is looked at only after invincibility, so an
// invincible player does not lose it.
bool PlayerFish::eaten(FishBase* eater)
{
    if (isInvincible())
        return false;
    if (m_shieldGuardTime > 0.0f && eater == m_shieldGuardBiter) {
        loseShield();
        return false;
    }
    // The fish that began the bite stays on record as the killer; this one counts only when none
    // was set before.
    if (!m_eater)
        m_eater = eater;
    if (StageServices* stage = currentStage()) {
        const Vec2 head = getHeadPoint();
        stage->spawnChompSplat(m_growLevel, head.x, head.y - randomFloat(-15.0f, 15.0f));
    }
    die();
    return true;
}

void PlayerFish::die()
{
    StageServices* stage = currentStage();
    if (!stage || stage->stageType() == StageType::menu)
        return;
    // Mended: a death ends a form's special
    if (m_state == PlayerFishState::Special)
        abandonSpecial();
    // Reported while m_eater is still known; respawn clears it.
    stage->onPlayerKilled(m_eater ? m_eater->className() : "None");
    deactivateFoodBubble();
    m_poisonTime = 0.0f;
    const StageType type = stage->stageType();
    GameServices* services = gameServices();
    // Quirk: time attack survival never ends dying
    // A death sets the survival stage's clock back, and in time attack costs
    // no life: a player who keeps dying there never reaches the clock's end.
    if (type == StageType::survival)
        stage->resetClock();
    if (services
        && (type == StageType::normal || type == StageType::timeAttack || type == StageType::survival))
        services->loseLife();
    stage->toolTipEvent(ToolTipType::playerKilled);
    // A bonus stage ends with the death instead of giving another try, which is why updateDead
    // does not respawn the fish there.
    if (type == StageType::bonus || type == StageType::timedBonus)
        stage->timeUp();
    else
        stage->showSorry();
    if (m_dashTime > 0.0f) {
        m_dashTime = -1.0f;
        if (m_dashEffect)
            m_dashEffect->stop();
    }
    // Shrunk to nothing for the time it is dead; respawn sets the scale again.
    setScale(0.0f, 0.0f);
    playSound("playerDie", 1.0f, 1.0f);
    m_state = PlayerFishState::Dead;
    m_deathTimer = 3.0f;
    m_dashCooldown = 0.0f;
    if (!m_victims.empty())
        eatFishFinish();
    stopStunBurst();
    m_canBeStunned = false;
}

// Holds the fish for the 3 s set by die, then either respawns it, shows the game over or leaves a
// bonus stage to end. In the last two cases the state stays Dead, so this end part runs again on
// each update.
void PlayerFish::updateDead(UpdateContext& context)
{
    m_deathTimer -= context.dt;
    if (m_deathTimer >= 0.0f) {
        // The unseen player rides along with the fish that ate it, while the group update keeps
        // its children running.
        if (m_eater)
            setPosition(m_eater->getPosition());
        Group::update(context);
        return;
    }
    StageServices* stage = currentStage();
    GameServices* services = gameServices();
    // Quirk: sorry stays under game over
    if (services && services->lives() <= 0) {
        if (stage)
            stage->showGameOver();
        return;
    }
    if (stage && (stage->stageType() == StageType::bonus || stage->stageType() == StageType::timedBonus))
        return;
    respawn();
}

// Gives the fish a fresh start at its current size level: bite, stun, bonuses and combo are
// cleared before it drops in from above. The state is Spawning from here until updateSpawn sees
// the head far enough down.
void PlayerFish::respawn()
{
    StageServices* stage = currentStage();
    m_eater = nullptr;
    m_inEatFinish = false;
    m_spawnSoundPlayed = false;
    m_victims.clear();
    // currentLevel needs a usable index, so one below 0 becomes the first level.
    m_levelIndex = std::max(0, m_levelIndex);
    // Without size levels the fish keeps its size and points.
    if (!m_sizeLevels.empty()) {
        const SizeLevel& level = currentLevel();
        // Replaces whatever was gathered within the level: with a target score of 500 the fish
        // starts again at 501 points.
        m_growthPoints = static_cast<float>(level.targetScore) + 1.0f;
        m_size = level.size;
        m_scale = level.scale;
    }
    m_state = PlayerFishState::Spawning;
    m_blinkTimer = 0.2f;
    m_velocity = Vec2();
    setOpacity(1.0f);
    m_canBePushed = m_canBeStunned = m_canBeSucked = false;
    const float width = stage ? static_cast<float>(stage->stageWidth()) : 0.0f;
    // Centred above the top edge. The impulse set below is added on each motion step and brings
    // the fish down, until updateSpawn clears it.
    setPosition(width / 2.0f, -getBounds().height() - 50.0f);
    setScale(m_scale, m_scale);
    m_impulse.y = 100.0f;
    m_beingEaten = false;
    // m_dashEffect stands for the whole set: once it exists, later respawns use the effects again
    // instead of adding second ones.
    if (!m_dashEffect)
        createEffects();
    m_stunImmunity = m_stunTime = -1.0f;
    if (m_stunEffect)
        m_stunEffect->stop();
    hideStunStars();
    m_dashCooldown = -1.0f;
    m_scoreDripTimer = 0.0f;
    if (m_spawnEffect) {
        // Undoes the fish's own scale: at 0.6 the effect is scaled by 1.67.
        m_spawnEffect->setScale(1.0f / m_scale, 1.0f / m_scale);
        m_spawnEffect->start();
    }
    // Ended directly, without the sound that updateSpeedBonus plays; the timer at -1 keeps that
    // method from ending the bonus a second time.
    if (m_speedFactor > 1.0f) {
        m_speedBonusTime = -1.0f;
        endSpeedBonus();
    }
    if (m_pointsMultiplier > 1.0f) {
        m_doublePointsTime = -1.0f;
        m_pointsMultiplier = 1.0f;
    }
    checkGrow();
    // Takes the cursor's present place as the reference, so that mouse travel made while the fish
    // was dead does not steer it.
    m_cursorRef = readCursor(m_cursorRef);
    m_steerOffset = Vec2();
    m_comboCount = 0;
    m_comboLevel = 1;
    m_comboTimer = m_comboTime;
    if (stage) {
        stage->restoreAmbient();
        stage->hideSorry();
    }
}

// Does the motion and placement steps itself instead of going through updateSwim. The mouse is
// therefore not read, and with the steering zeroed by respawn the hand has no say in the drop.
void PlayerFish::updateSpawn(UpdateContext& context)
{
    if (!m_spawnSoundPlayed && !onMenuStage()) {
        playSound("playerSpawn", 1.0f, 1.0f);
        m_spawnSoundPlayed = true;
    }
    updateMotion(context.dt);
    updateAnimState(context);
    updateSpots();
    updateCollisionRect();
    Group::update(context);
    updateBlink(context);
    StageServices* stage = currentStage();
    // The drop goes on until the head is past two fifths of the stage height: on a stage 600 high,
    // below y = 240.
    if (!stage || !(getHeadPoint().y > 0.4f * static_cast<float>(stage->stageHeight())))
        return;
    m_desiredVelocity = Vec2();
    setOpacity(1.0f);
    GameServices* services = gameServices();
    if (services && services->toolTipsOn())
        activateFoodBubble();
    // Left in place, the impulse would go on adding downward speed on each frame of normal
    // swimming.
    m_impulse = Vec2();
    if (m_spawnEffect)
        m_spawnEffect->stop();
    // The fish can be pushed again at once, but stunned only after these 3 s, when
    // updateInvincible allows it.
    setInvincible(3.0f);
    m_canBeSucked = false;
    m_canBePushed = true;
}

void PlayerFish::setInvincible(float seconds)
{
    m_invincibleTime = seconds;
    m_state = PlayerFishState::Invincible;
}

void PlayerFish::updateInvincible(UpdateContext& context)
{
    updateBlink(context);
    m_invincibleTime -= context.dt;
    if (m_invincibleTime < 0.0f) {
        // updateBlink may just have lit the fish, so the colour is cleared after it, or the fish
        // could start swimming with the blink still on.
        setAddColor(Vec3(0.0f, 0.0f, 0.0f));
        m_state = PlayerFishState::Swim;
        m_canBePushed = true;
        m_canBeStunned = true;
        m_canBeSucked = false;
    }
    // An invincible fish is steered like any swimming one, also in the frame in which the
    // protection ends.
    updateSwim(context);
}

void PlayerFish::updateBlink(UpdateContext& context)
{
    m_blinkTimer -= context.dt;
    if (m_blinkTimer >= 0.0f)
        return;
    m_blinkTimer = 0.1f;
    // The colour itself records the blink, so no flag is kept: it flips every 0.1 s, one full
    // blink in 0.2 s.
    const bool lit = getAddColor().x > 0.0f;
    setAddColor(lit ? Vec3(0.0f, 0.0f, 0.0f) : Vec3(0.25f, 0.25f, 0.25f));
}

bool PlayerFish::isInvincible() const
{
    return m_state == PlayerFishState::Spawning || m_state == PlayerFishState::Invincible;
}

void PlayerFish::setAnimPath(const std::string& path)
{
    loadAnims(path + "swim\\swim_cycle.", path + "turn\\turn_cycle.", path + "eat\\eat_cycle.",
        path + "idle\\idle_cycle.");
    m_spawnEffect = childEffect(*this, gamefiles::playerSpawnFx);
}

void PlayerFish::createEffects()
{
    m_dashEffect = childEffect(*this, gamefiles::dashFx);
    m_stunEffect = childEffect(*this, gamefiles::stunnedFx);
    m_stunStars = new FrameAnim();
    m_stunStars->loadFrames(gamefiles::stunStarsStrip, ".png", 1);
    m_stunStars->setVisible(false);
    addChild(m_stunStars);
    // The eat effects play in the stage, where the fish leave it.
    if (StageServices* stage = currentStage()) {
        // Children of the play group and not of the fish, so they do not move or scale with the
        // player.
        m_eatFishEffect = childEffect(*stage->playGroup(), gamefiles::playerEatFishFx);
        m_eatBonusEffect = childEffect(*stage->playGroup(), gamefiles::playerEatBonusFx);
    }
    m_poisonMeterGroup = new Group();
    m_poisonMeterGroup->setVisible(false);
    addChild(m_poisonMeterGroup);
    m_poisonMeterBack = new MeterBar();
    m_poisonMeterBack->setColor(0.1f, 0.1f, 0.3f);
    m_poisonMeter = new MeterBar();
    m_poisonMeter->setColor(0.1f, 0.9f, 0.1f);
    // The back bar is added first, so the green one is drawn over it.
    for (MeterBar* bar : { m_poisonMeterBack, m_poisonMeter }) {
        bar->setRect(Rect(0.0f, 0.0f, 82.0f, 8.0f));
        m_poisonMeterGroup->addChild(bar);
    }
    // A bar's rectangle empties it, so the fractions come after.
    m_poisonMeterBack->setFraction(1.0f);
    m_poisonMeter->setFraction(0.0f);
    createAttachments();
}

// Facing right mirrors the fish through a negative x scale: 0.6 becomes -0.6 by 0.6.
void PlayerFish::showScale(float s) { setScale(isFacingRight() ? -s : s, s); }
