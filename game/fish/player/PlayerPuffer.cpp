/*
 * Puffs the player up into a ball that bounces off fish and screen edges. startSpecial swaps in
 * the puff strip, and updateSpecial plays it forward, holds it and plays it backward, while
 * updatePuffRect fits the collision rectangle to the current frame. Being puffed is the Special
 * state, which also switches eating off and changes how clampToScreen works. The rectangle is
 * always computed from m_puffBaseRect, so repeated puffs do not add up.
 */
#include "game/fish/player/PlayerPuffer.h"

#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/FrameAnim.h"
#include "engine/ui/Selector.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"

#include <cmath>

PlayerPuffer::PlayerPuffer() = default;

void PlayerPuffer::setAnimPath(const std::string& path)
{
    PlayerFish::setAnimPath(path);
    // The puff strip joins the set even without frames.
    auto* puff = new AnimImage();
    puff->loadFramesTinted(path + "Puff\\puff_cycle.", ".jpg", 1, nullptr);
    m_animSelector->addChild(puff);
    // The puff strip was added last, so its index depends on how many strips the base class
    // loaded.
    m_puffAnimIndex = m_animSelector->count() - 1;
    for (int i = 0; i < m_animSelector->count(); ++i)
        strip(i)->setFramesCentered(1);
    updateBounds();
    selectStrip(swimIndex);
    // Mended: a puffer without a file rectangle
    m_puffBaseRect = m_configuredCollisionRect;
}

// Keeps the unpuffed rectangle as the base. updatePuffRect writes the configured rectangle
// directly instead of calling this, or the base would grow with each frame.
void PlayerPuffer::setCollisionRect(const CollisionRect& rect)
{
    m_puffBaseRect = rect;
    FishBase::setCollisionRect(rect);
}

void PlayerPuffer::update(UpdateContext& context)
{
    // Quirk: the puffer's cooldown runs twice as fast
    if (m_dashCooldown > 0.0f)
        m_dashCooldown -= context.dt;
    PlayerFish::update(context);
}

void PlayerPuffer::startSpecial()
{
    if (m_state != PlayerFishState::Swim)
        return;
    // Far above the 0.5 s limit in collide, so the first bounce of a puff scores.
    m_bounceCharge = 9999.9f;
    eatFishFinish();
    // Mended: a swallow before the puff keeps its fury
    // What it swallowed may have begun a fury or a growth, which the puff
    // would cut short: a fury's fish would then stay frozen for good.
    if (m_state != PlayerFishState::Swim)
        return;
    m_desiredVelocity = Vec2();
    m_state = PlayerFishState::Special;
    m_puffPhase = PlayerPuffPhase::inflating;
    selectStrip(m_puffAnimIndex);
    m_puffAnim = strip(m_puffAnimIndex);
    // Mirrors the drawn fish unless it is moving left. m_scale itself keeps its value, and the end
    // of the deflation draws with it again.
    setScale(m_velocity.x < 0.0f ? m_scale : -m_scale, m_scale);
    const AnimImage* swim = strip(swimIndex);
    const float rise = m_puffAnim->getBounds().height() - (swim ? swim->getBounds().height() : 0.0f);
    // Shifts the strip by half the height difference: a puff of 120 against a swim strip of 80 at
    // scale 0.5 moves it by 10.
    m_puffAnim->setPosition(0.0f, rise * 0.5f * m_scale);
    m_puffAnim->setFrameRate(22.0f);
    m_puffAnim->setFrame(0);
    m_puffAnim->setLooping(false);
    m_puffAnim->play();
    m_canCollide = true;
}

// Steps through inflating, holding for 1.5 s and deflating, then returns to Swim. The hold timer
// also runs in the other phases, which does no harm because it is set anew when holding begins.
void PlayerPuffer::updateSpecial(UpdateContext& context)
{
    m_holdTimer -= context.dt;
    m_bounceCharge += context.dt;
    switch (m_puffPhase) {
    case PlayerPuffPhase::inflating:
        updatePuffRect();
        // An empty strip is at its last frame.
        if (m_puffAnim->currentFrame() >= m_puffAnim->frameCount() - 1) {
            m_holdTimer = 1.5f;
            m_puffPhase = PlayerPuffPhase::holding;
        }
        break;
    case PlayerPuffPhase::holding:
        if (m_holdTimer < 0.0f) {
            // A negative rate plays the strip backward, so deflating ends at frame 0.
            m_puffAnim->setFrameRate(-22.0f);
            m_puffAnim->play();
            m_puffPhase = PlayerPuffPhase::deflating;
        }
        break;
    case PlayerPuffPhase::deflating:
        updatePuffRect();
        if (m_puffAnim->currentFrame() <= 0) {
            m_puffPhase = PlayerPuffPhase::none;
            m_state = PlayerFishState::Swim;
            setScale(m_scale, m_scale);
            m_canCollide = false;
            m_dashCooldown = 3.0f;
        }
        break;
    default:
        break;
    }
    clampToScreen();
    updateMouseSteering();
    // Scaled down after the mouse steering has run, leaving the mouse a tenth of its pull while
    // puffed.
    m_steerOffset.scale(0.1f);
    FishBase::update(context);
}

// Grows the rectangle in height only, evenly above and below. At frame 2 of 4 the factor is 1.375,
// so a height of 40 becomes 55, with 7.5 added on each side. Without frames it stays the base
// rectangle.
void PlayerPuffer::updatePuffRect()
{
    const int frames = m_puffAnim ? m_puffAnim->frameCount() : 0;
    const float f = frames > 0
        ? static_cast<float>(m_puffAnim->currentFrame()) / static_cast<float>(frames) * 0.75f + 1.0f
        : 1.0f;
    const Rect& r = m_puffBaseRect.getRect();
    const float d = (r.height() * f - r.height()) / 2.0f;
    m_configuredCollisionRect.set(r.left, r.top - d, r.right, r.bottom + d);
    updateCollisionRect();
}

// A puffed fish rebounds from the edges instead of being held inside them; otherwise the normal
// clamping applies.
void PlayerPuffer::clampToScreen()
{
    StageServices* stage = currentStage();
    if (m_state != PlayerFishState::Special || !stage) {
        PlayerFish::clampToScreen();
        return;
    }
    const float stageW = static_cast<float>(stage->stageWidth());
    const float stageH = static_cast<float>(stage->stageHeight());
    const Vec2 head = getHeadPoint();
    auto bounce = [](float pos, float low, float high, float& v, float& desired) {
        // Needs motion outward as well as a head past the margin. A head at x = 3 with speed -80
        // leaves at +80, and the next step does not turn it back.
        if ((pos < low && (v < 0.0f || desired < 0.0f)) || (pos > high && (v > 0.0f || desired > 0.0f))) {
            desired = 0.0f;
            v = -v;
        }
    };
    bounce(head.x, 5.0f, stageW - 5.0f, m_velocity.x, m_desiredVelocity.x);
    bounce(head.y, 10.0f, stageH - 10.0f, m_velocity.y, m_desiredVelocity.y);
}

void PlayerPuffer::collide(FishBase* other)
{
    if (!other->canBeStunned())
        return;
    Vec2 away(other->getPosition().x - getX(), other->getPosition().y - getY());
    away.normalize();
    // Negative, so the puffer flies away from the other fish, which gets 0.6 of that speed the
    // opposite way. With a top speed of 145 that is 101.5 for the puffer and 60.9 for the other.
    const float speed = -0.7f * m_maxSpeedX;
    m_velocity = Vec2(speed * away.x, speed * away.y);
    const Vec2 push(-0.6f * m_velocity.x, -0.6f * m_velocity.y);
    // Limits only the sound and the score splat to one per half second; the push and the stun
    // follow on each contact.
    if (m_bounceCharge > 0.5f) {
        playSound("pufferBounce", 1.0f, 1.0f);
        if (StageServices* stage = currentStage())
            stage->showScoreSplat(5.0f);
        m_bounceCharge = 0.0f;
    }
    if (other->canBePushed())
        other->setVelocity(push);
    other->stun(3.0f, this, true);
}

bool PlayerPuffer::isEdibleBy(FishBase* eater)
{
    return m_state != PlayerFishState::Special && PlayerFish::isEdibleBy(eater);
}

bool PlayerPuffer::canEat(FishBase* other)
{
    return m_state != PlayerFishState::Special && PlayerFish::canEat(other);
}

void PlayerPuffer::poison(float seconds, FishBase* source, bool flag)
{
    PlayerFish::poison(seconds, source, flag);
    // Top of the fish relative to its own position, so the stars and the poison meter sit above
    // the puffer's taller body.
    const float top = getHeadPoint().y - getY() - getBounds().height() / 2.0f;
    if (m_stunStars)
        m_stunStars->setPosition(-m_stunStars->getBounds().width() / 2.0f, top);
    if (m_poisonMeterGroup)
        m_poisonMeterGroup->setPosition(-41.0f, top - 5.0f);
}

float PlayerPuffer::getSpecialMeter() const
{
    if (m_state == PlayerFishState::Special) {
        if (m_puffPhase == PlayerPuffPhase::inflating)
            return 1.0f;
        // The hold's 1.5 s map to a meter falling from 1 to 0: 0.75 s left reads 0.5. After the
        // puff it refills as the cooldown of 3 runs down.
        return m_puffPhase == PlayerPuffPhase::holding ? m_holdTimer * 0.6666667f : 0.0f;
    }
    return m_dashCooldown < 0.0f ? 1.0f : 1.0f - m_dashCooldown * 0.33333334f;
}
