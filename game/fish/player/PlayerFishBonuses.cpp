// What the pick-ups and the harmful touches do to the player fish, and the
// hooks of the attachments it carries.
#include "engine/core/UpdateContext.h"
#include "engine/ui/FrameAnim.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/AIFish.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerBubble.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerShield.h"
#include "game/fish/player/StunBurst.h"

#include <algorithm>
#include <cmath>

namespace {

// The fury's top speed, in pixels a second.
constexpr float furySpeed = 1600.0f;

// The velocity that takes the fish along d at the fury's speed, or to d's end
// within the frame when that is nearer than one step.
Vec2 furyStep(const Vec2& d, float dt)
{
    // Gives a velocity, not a displacement, so the nearer case divides by dt. With dt 0.016, 8
    // pixels left gives 500 pixels a second and lands exactly on the end, while 100 pixels left
    // would need 6250 and is capped at 1600, a step of 25.6 pixels.
    const float length = d.length();
    // A zero length would divide by zero below and give the fish an invalid velocity.
    if (length == 0.0f)
        return Vec2();
    const float speed = dt > 0.0f ? std::min(length / dt, furySpeed) : furySpeed;
    return Vec2(d.x / length * speed, d.y / length * speed);
}

} // namespace

// A stun during the immunity time or during another stun is dropped, so stuns never add up or
// extend each other. Without showEffect only the timer is set: the stars, the sound and the
// clearing of the desired velocity are all skipped.
void PlayerFish::stun(float seconds, FishBase*, bool showEffect)
{
    if (m_stunImmunity > 0.0f || m_stunTime > 0.0f)
        return;
    m_stunTime = seconds;
    if (!showEffect)
        return;
    showStunStars();
    if (m_stunEffect) {
        // The effect is a child and takes on the fish's scale, so the inverse cancels it: at scale
        // 0.5 the child gets 2 and keeps its own size.
        const float s = std::fabs(1.0f / m_scale);
        m_stunEffect->setPosition(std::fabs(getTailPoint().x - getHeadPoint().x) / 2.0f, 0.0f);
        m_stunEffect->setScale(s, s);
        m_stunEffect->start();
    }
    playSound("playerStunned", 1.0f, 1.0f);
    m_desiredVelocity = Vec2();
}

void PlayerFish::showStunStars()
{
    if (!m_stunStars)
        return;
    const float s = std::fabs(1.0f / m_scale);
    m_stunStars->setPosition(-12.0f, 0.0f);
    m_stunStars->setScale(s, s);
    m_stunStars->play();
    m_stunStars->setVisible(true);
}

// A second dose while the first still runs is ignored, so it neither lengthens the poisoning nor
// resets the level.
void PlayerFish::poison(float seconds, FishBase*, bool)
{
    if (m_poisonTime > 0.0f)
        return;
    m_poisonTotal = m_poisonTime = seconds;
    m_poisonLevel = 0.1f;
    if (m_poisonMeterGroup) {
        const float s = std::fabs(1.0f / m_scale);
        // The meter is a child, so the fish's own y is taken off the head's. With head and fish
        // both at 300 and bounds 80 high, the offset is 0 - 40 - 5 = -45.
        m_poisonMeterGroup->setPosition(0.0f, getHeadPoint().y - getY() - getBounds().height() / 2.0f - 5.0f);
        m_poisonMeterGroup->setScale(s, s);
        m_poisonMeterGroup->setVisible(true);
    }
    StageServices* stage = currentStage();
    if (stage)
        stage->showBonusSplat("Poisoned!");
    playSound("playerPoisoned", 1.0f, 1.0f);
    m_poisonFull = false;
    showStunStars();
    if (stage)
        stage->toolTipEvent(ToolTipType::poisoned);
}

void PlayerFish::applyPoisonTint()
{
    const float level = m_poisonLevel;
    // Level 0.5 adds (-0.3, 0.05, -0.3), which drains red and blue and leaves the fish greenish. A
    // level of zero or less writes a zero colour, which clears an earlier tint.
    setAddColor(level <= 0.0f ? Vec3(0.0f, 0.0f, 0.0f) : Vec3(-0.6f * level, 0.1f * level, -0.6f * level));
}

void PlayerFish::schoolBonus()
{
    if (StageServices* stage = currentStage())
        stage->showBonusSplat("School Bonus!");
    // Queued rather than added directly, so the points go through the score splats and count when
    // their splat ends.
    m_scoreQueue.push_back(500);
    playSound("schoolBonus", 1.0f, 1.0f);
}

// The result says whether the name was recognised, not whether the effect took hold: a fury bubble
// touched in the wrong state still returns true.
bool PlayerFish::takePickUp(const std::string& name)
{
    StageServices* stage = currentStage();
    auto splat = [&](const char* text) {
        if (stage)
            stage->showBonusSplat(text);
    };
    if (name == "BonusBubble2X") {
        // A second bubble restarts the 5 seconds; the multiplier is set, not multiplied, so it
        // stays at 2.
        m_pointsMultiplier = 2.0f;
        m_doublePointsTime = 5.0f;
        splat("2X Bonus!");
    } else if (name == "BonusBubbleSpeed") {
        m_speedBonusTime = 4.0f;
        playSound("playerSpeedUp", 1.0f, 1.0f);
        splat("Speed Bonus");
        // The speeds are multiplied only when no bonus is active. A second bubble just renews the
        // 4 seconds; without this test the speeds would reach 1.8 * 1.8 = 3.24 times normal.
        if (m_speedFactor <= 1.0f) {
            m_speedFactor = 1.8f;
            m_maxSpeedX *= m_speedFactor;
            m_maxSpeedY *= m_speedFactor;
            m_accelRate *= m_speedFactor;
        }
    } else if (name == "BonusBubbleFreeLife") {
        if (GameServices* services = gameServices())
            services->addLives(1);
        splat("Extra Life!");
        playSound("extraLife", 1.0f, 1.0f);
    } else if (name == "BonusBubbleQuillopFury") {
        if (m_state == PlayerFishState::Swim || m_state == PlayerFishState::Invincible)
            pickUpFury();
    } else if (name == "BonusBubbleStun") {
        stunAllFish();
    } else if (name == "BonusBubbleShield") {
        addShield();
    } else {
        return false;
    }
    return true;
}

void PlayerFish::pickUpFury()
{
    // startFury overwrites m_state, so a running special move must be ended first, while the state
    // still says Special.
    if (m_state == PlayerFishState::Special)
        endSpecial();
    startFury();
    if (StageServices* stage = currentStage())
        stage->duckAmbient();
    playSound("starPickup", 1.0f, 1.0f);
    playSound("furyStart", 1.0f, 1.0f);
}

// Freezes the AI fish in the play area and sends the player after the nearest prey. The player
// can't be stunned from here until endFury.
void PlayerFish::startFury()
{
    if (StageServices* stage = currentStage()) {
        const std::vector<FishBase*>& fish = stage->fishList();
        for (std::size_t i = 0; i < fish.size(); ++i) {
            auto* other = dynamic_cast<AIFish*>(fish[i]);
            if (other && other->isInPlayArea())
                other->freeze();
        }
    }
    // May be null when nothing is edible; updateFury then searches once more and, if that fails
    // too, turns back.
    m_furyTarget = findNearestPrey();
    m_state = PlayerFishState::Fury;
    m_furyMode = FuryMode::hunt;
    m_furyReturnPoint = Vec2(getX(), getY());
    m_canBeStunned = false;
}

FishBase* PlayerFish::findNearestPrey()
{
    StageServices* stage = currentStage();
    if (!stage)
        return nullptr;
    FishBase* nearest = nullptr;
    // Compared with squared distances, so prey more than about 3162 pixels away is never chosen.
    float best = 9999999.0f;
    const Vec2 head = getHeadPoint();
    const std::vector<FishBase*>& fish = stage->fishList();
    for (std::size_t i = 0; i < fish.size(); ++i) {
        FishBase* other = fish[i];
        if (other == this || !other->isOnScreen() || !other->isEdibleBy(this) || other->isPoisonous())
            continue;
        const Vec2 at = other->getHeadPoint();
        const float d = (at.x - head.x) * (at.x - head.x) + (at.y - head.y) * (at.y - head.y);
        // The earlier fish in the list wins a tie.
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    return nearest;
}

// Only the hunt ends here. The state stays Fury, and the other fish stay frozen, until updateFury
// has brought the player back and calls endFury.
void PlayerFish::furyEnding()
{
    m_furyMode = FuryMode::returning;
    playSound("furyEnd", 1.0f, 1.0f);
    if (StageServices* stage = currentStage())
        stage->restoreAmbient();
}

void PlayerFish::endFury()
{
    if (StageServices* stage = currentStage()) {
        const std::vector<FishBase*>& fish = stage->fishList();
        for (std::size_t i = 0; i < fish.size(); ++i) {
            auto* other = dynamic_cast<AIFish*>(fish[i]);
            if (other && other->isInPlay())
                other->unfreeze();
        }
    }
    m_state = PlayerFishState::Swim;
    m_velocity = Vec2();
    // Runs after the state is set to Swim; the other way round, a state chosen by the growth check
    // would be overwritten.
    checkGrow();
    m_canBeStunned = true;
}

void PlayerFish::updateFury(UpdateContext& context)
{
    // The target is checked again every frame, so once it has left play the next branch looks for
    // another.
    if (m_furyMode == FuryMode::hunt && m_furyTarget && m_furyTarget->isInPlay()) {
        const Vec2 at = m_furyTarget->getHeadPoint();
        // Mended: the fury's hunt lands on its prey
        // A whole step from a prey nearer than one overshot it, and the
        // mouth could hop from one side of a small prey to the other for
        // ever; the last step stops at the head, as the return does.
        m_velocity = furyStep(Vec2(at.x - (m_mouthRect.left + m_mouthRect.right) / 2.0f,
                                  at.y - (m_mouthRect.top + m_mouthRect.bottom) / 2.0f),
            context.dt);
    } else if (m_furyMode == FuryMode::pickTarget || m_furyMode == FuryMode::hunt) {
        // This branch sets no new velocity; the chase of the new target begins with the next
        // update.
        m_furyTarget = findNearestPrey();
        if (m_furyTarget)
            m_furyMode = FuryMode::hunt;
        else
            furyEnding();
    } else if (m_furyMode == FuryMode::returning) {
        const Vec2 d(m_furyReturnPoint.x - getX(), m_furyReturnPoint.y - getY());
        // The distance is squared, so the return ends within about 14 pixels of the starting
        // point: 10 pixels away gives 100 and ends the fury, 20 gives 400 and flies on.
        if (d.lengthSquared() < 200.0f) {
            endFury();
        } else {
            m_velocity = furyStep(d, context.dt);
        }
    }
    // Both velocities are made equal before the base update, so it finds no gap between the wanted
    // speed and the actual one.
    m_desiredVelocity = m_velocity;
    FishBase::update(context);
}

void PlayerFish::stunAllFish()
{
    StageServices* stage = currentStage();
    if (!stage)
        return;
    const std::vector<FishBase*>& fish = stage->fishList();
    for (std::size_t i = 0; i < fish.size(); ++i) {
        FishBase* other = fish[i];
        // The player is in the list too and must be skipped, or the bonus would stun its own user.
        if (other != this && other->isInPlayArea() && other->canBeStunned())
            other->stun(2.5f, this, true);
    }
    // Held for as long as the stun lasts.
    stage->holdSpawning(2.5f);
    if (m_stunBurst)
        m_stunBurst->fire(getHeadPoint());
}

void PlayerFish::addShield()
{
    // Shields don't stack: with one charge held, min(1, 2) leaves it at 1.
    m_shieldCharges = std::min(1, m_shieldCharges + 1);
    if (m_shield)
        m_shield->show();
}

void PlayerFish::loseShield()
{
    // Expects a charge to be held. The count goes from 1 to 0, and only an exact 0 hides the
    // shield.
    m_shieldCharges -= 1;
    if (m_shieldCharges == 0 && m_shield)
        m_shield->hide();
    if (m_eatBonusEffect) {
        m_eatBonusEffect->start();
        if (m_shield)
            m_eatBonusEffect->setPosition(m_shield->getPosition());
    }
    playSound("playerLostShield", 1.0f, 1.0f);
}

void PlayerFish::createAttachments()
{
    // The bubble and the burst live in the stage's groups; without a stage
    // the player carries neither.
    if (StageServices* stage = currentStage()) {
        m_foodBubble = new PlayerBubble();
        stage->addToTop(m_foodBubble);
        m_foodBubble->create(this);
        m_stunBurst = new StunBurst();
        m_stunBurst->init();
    }
    m_shield = new PlayerShield();
    // This reference is the player's own and is given back in releaseAttachments. The bubble and
    // the burst get none, as they belong to the stage's groups.
    m_shield->addRef();
    m_shield->init();
    m_shield->attach(this);
}

void PlayerFish::releaseAttachments()
{
    // The pointer keeps its value after the release, so this may run only once and the shield must
    // not be used afterwards.
    if (m_shield)
        m_shield->release();
}

void PlayerFish::placeFoodBubble()
{
    if (!m_foodBubble)
        return;
    const Rect& body = m_collisionRect.getRect();
    // Placed at the front edge of the body, on the side the fish faces, 91 pixels above its
    // bounds: a top of 300 puts the bubble at 209. As it isn't a child of the fish, it follows
    // only when this is called.
    m_foodBubble->setPosition(isFacingRight() ? body.right : body.left, getBounds().top - 91.0f);
}

void PlayerFish::activateFoodBubble()
{
    if (!m_foodBubble)
        return;
    // Reset comes before activation, so the bubble doesn't appear with what its last use left
    // behind.
    m_foodBubble->reset();
    m_foodBubble->setActive(true, false);
}

void PlayerFish::deactivateFoodBubble()
{
    if (m_foodBubble)
        m_foodBubble->setActive(false, false);
}

void PlayerFish::stopStunBurst()
{
    if (m_stunBurst)
        m_stunBurst->stop();
}

void PlayerFish::updateShield(UpdateContext& context)
{
    if (m_shield)
        m_shield->updateOrbit(context);
}
