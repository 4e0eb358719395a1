/*
 * Moves a fish each frame and derives the rest from where it lands: velocity and position first,
 * then the animation state and its strip, then the head, tail, mouth and collision shapes. Facing
 * has no field of its own but is the sign of the x scale, so whatever sets the scale also sets the
 * facing. The strips must be loaded before a fish is updated, because the animation steps use them
 * directly. Turn and eat strips play once, and their stopping is what returns the fish to
 * swimming.
 */
#include "game/fish/FishBase.h"

#include "engine/ui/AnimImage.h"
#include "engine/ui/Selector.h"
#include "game/fish/GameServices.h"
#include "game/fish/School.h"
#include "game/fish/StageServices.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis of the motion step: toward the desired speed, or braked by the
// drag when none is desired.
float stepAxis(float velocity, float desired, float dt, float accelRate, float dragRate)
{
    // Only the direction of the desired speed counts, at a fixed rate, so velocity swings around
    // the target by up to a step: with accelRate 500 and dt 0.02, 95 toward 100 becomes 105, then
    // 95 again.
    if (desired != 0.0f) {
        velocity += dt * accelRate * (desired > velocity ? 1.0f : -1.0f);
    } else {
        const float step = dt * dragRate * (velocity < 0.0f ? 1.0f : -1.0f);
        // Drag larger than the remaining speed stops the fish; adding it would push the fish
        // backwards.
        velocity = std::fabs(velocity) < std::fabs(step) ? 0.0f : velocity + step;
    }
    return std::fabs(velocity) < 3.0f ? 0.0f : velocity;
}

// rect, relative to point, placed at point facing left, or mirrored about
// point facing right.
Rect placeSpot(const Rect& rect, const Vec2& point, bool facingRight)
{
    // Left and right trade places as well as signs, so the result stays in order: -10..20 at x 100
    // gives 80..110 here and 90..120 facing left.
    if (facingRight)
        return Rect(point.x - rect.right, point.y + rect.top, point.x - rect.left, point.y + rect.bottom);
    return Rect(point.x + rect.left, point.y + rect.top, point.x + rect.right, point.y + rect.bottom);
}

} // namespace

FishBase::FishBase() = default;

FishBase::~FishBase() = default;

void FishBase::loadAnims(const std::string& swimStem, const std::string& turnStem, const std::string& eatStem,
    const std::string& idleStem)
{
    const std::string extension = m_usePngFrames ? ".png" : ".jpg";
    m_animSelector = new Selector();
    addChild(m_animSelector);

    // An optional strip joins the set only when it has frames.
    auto loadStrip = [&](const std::string& stem, bool always) {
        engine::RefPtr<AnimImage> strip(new AnimImage());
        const int frames = strip->loadFramesTinted(stem, extension, 1, m_hsvFilter);
        if (!always && frames == 0)
            return false;
        // Only strips added here outlive the lambda; the RefPtr lets go of a rejected one on
        // return.
        m_animSelector->addChild(strip.get());
        return true;
    };
    // Load order fixes the child indexes: swim joins even without frames to hold 0, turnIndex
    // expects 1, and eatIndex expects 2 with a turn strip or 1 without.
    loadStrip(swimStem, true);
    m_animSelector->select(swimIndex, 0.0f, true);
    m_hasTurnAnim = !turnStem.empty() && loadStrip(turnStem, false);
    m_hasEatAnim = !eatStem.empty() && loadStrip(eatStem, false);
    m_hasIdleAnim = false;
    if (!idleStem.empty() && loadStrip(idleStem, false)) {
        m_hasIdleAnim = true;
        // Idle comes last, so its index depends on what joined before it: 3 with all four strips,
        // 1 after swim alone.
        m_idleAnimIndex = m_animSelector->count() - 1;
    }

    setScale(m_scale, m_scale);
    updateBounds();
    m_animState = FishAnimState::idle;
    setOwnFlags(Drawable | NeedsUpdate);
}

void FishBase::setAnimPath(const std::string& path)
{
    // The names are appended directly, so path must end with its own separator.
    loadAnims(path + "swim\\swim_cycle.", path + "turn\\turn_cycle.", path + "eat\\eat_cycle.", "");
}

void FishBase::setSpeeds(
    float maxSpeedX, float maxSpeedY, float minSpeedX, float minSpeedY, float accelRate, float dragRate)
{
    m_maxSpeedX = maxSpeedX;
    m_maxSpeedY = maxSpeedY;
    m_minSpeedX = minSpeedX;
    m_minSpeedY = minSpeedY;
    m_accelRate = accelRate;
    m_dragRate = dragRate;
}

void FishBase::setSight(float dist, float angleDegrees)
{
    m_sightDist = dist;
    m_sightDistSq = dist * dist;
    // A wider angle stores a smaller cosine: 60 degrees give 0.5, 120 give -0.5.
    m_sightCos = std::cos(angleDegrees * 3.14159265358979323846f / 180.0f);
}

void FishBase::setSound(const std::string& name, float pitch)
{
    m_eatenSoundName = name;
    m_eatenSoundPitch = pitch;
}

void FishBase::setHotSpot(float left, float top, float right, float bottom)
{
    m_hotSpot.set(left, top, right, bottom);
}

void FishBase::setCollisionRect(const CollisionRect& rect)
{
    // Kept unscaled, because updateCollisionRect scales a fresh copy on each call and the scale
    // must not build up.
    m_configuredCollisionRect = rect;
    updateCollisionRect();
}

bool FishBase::canEat(FishBase*)
{
    // The eat state is not excluded, so by this check a fish may bite again while its eat strip
    // still plays.
    if (m_animState == FishAnimState::turnLeft || m_animState == FishAnimState::turnRight)
        return false;
    return isVisible();
}

void FishBase::startEaten(FishBase* eater, float)
{
    m_beingEaten = true;
    // Anchors for updateBeingEaten: the position now, and how far the centre lies from it. At
    // position (100, 50) with centre (130, 60) the offset is (30, 10). The eater and the eaten
    // times are not set here.
    m_eatenStartPos = Vec2(getX(), getY());
    m_eatenCenterOffset = getCenter();
    m_eatenCenterOffset.subtract(m_eatenStartPos);
    if (!m_eatenSoundName.empty()) {
        // Quirk: eaten sound at pitch 1
        const bool byPlayer = eater && eater->isCurrentPlayer();
        playSound(m_eatenSoundName, byPlayer ? 1.0f : 0.6f, 1.0f);
    }
}

void FishBase::PlayEatAnim()
{
    // Without an eat strip nothing happens, and eatFishFinish is not called either.
    if (!m_hasEatAnim)
        return;
    if (m_animState == FishAnimState::turnLeft || m_animState == FishAnimState::turnRight) {
        const int frame = strip(turnIndex())->currentFrame();
        // Both ends belong to the window; the default 0 to 100 covers every frame of a turn strip
        // of up to 101 frames.
        if (frame >= m_eatUnsafeFirst && frame <= m_eatUnsafeLast) {
            // Too far into the turn to show the eat: swallow at once.
            m_eatFinished = false;
            eatFishFinish();
            return;
        }
        // Past the window the turn counts as done and the new facing is taken now. Before the
        // window the turn is dropped and the old facing stays.
        if (frame >= m_eatUnsafeLast)
            face(m_animState == FishAnimState::turnRight);
    }
    m_animState = FishAnimState::eat;
    selectStrip(eatIndex());
    // Rearms updateEatAnim, which swallows once the strip reaches m_eatFrame.
    m_eatFinished = false;
    AnimImage* eat = strip(eatIndex());
    eat->setFrame(0);
    eat->setFrameRate(15.0f);
    // A looping strip would not stop, and updateEatAnim waits for the stop to leave the eat state.
    eat->setLooping(false);
    eat->play();
}

Vec2 FishBase::getCenter() const
{
    // The midpoint holds still through a turn, since updateSpots slides head and tail by equal
    // amounts in opposite directions.
    Vec2 center = getHeadPoint();
    center.add(getTailPoint());
    center.scale(0.5f);
    return center;
}

void FishBase::AddToPlay()
{
    // Clears what an earlier life left behind. A school has to be set after this call, or the link
    // is lost.
    m_school = nullptr;
    m_beingEaten = false;
    m_inPlay = true;
    m_animState = FishAnimState::swim;
    selectStrip(swimIndex);
    // Undoes the shrinking of updateBeingEaten; the positive x scale also makes the fish enter
    // facing left.
    setScale(m_scale, m_scale);
}

void FishBase::TakeOutOfPlay()
{
    m_inPlay = false;
    if (School* school = m_school) {
        // The link goes first, so if the school calls back into TakeOutOfPlay, the inner call
        // finds no school and does not remove the fish twice.
        m_school = nullptr;
        school->removeMember(this);
    }
    selectStrip(-1);
}

bool FishBase::isOnScreen() const
{
    StageServices* stage = currentStage();
    return stage && stage->inView(this);
}

bool FishBase::isInPlayArea() const
{
    StageServices* stage = currentStage();
    return stage && stage->inStageBounds(this);
}

// Impulses add up, and updateMotion applies the sum on each step until clearImpulse.
void FishBase::addImpulse(float dx, float dy) { m_impulse.add(Vec2(dx, dy)); }

void FishBase::setEatUnsafeFrames(int first, int last)
{
    m_eatUnsafeFirst = first;
    m_eatUnsafeLast = last;
}

void FishBase::updateBounds()
{
    SceneObject* shown = m_animSelector ? m_animSelector->selected() : nullptr;
    if (!shown)
        return;
    shown->computeBounds();
    Rect bounds = shown->getBounds();
    // Must come before the scaling below, because the configured rectangle is unscaled: a 200 by
    // 100 frame at scale 0.5 keeps 200 by 100 here and gets a local rectangle of 100 by 50.
    m_configuredCollisionRect.set(0.0f, 0.0f, bounds.width(), bounds.height());
    bounds.scale(m_scale, m_scale);
    setBounds(bounds);
    m_localCollisionRect = m_configuredCollisionRect;
    m_localCollisionRect.scale(m_scale, m_scale);
    m_collisionRect = m_localCollisionRect;
    m_collisionRect.offset(bounds.left, bounds.top);
}

void FishBase::updateCollisionRect()
{
    m_localCollisionRect = m_configuredCollisionRect;
    m_localCollisionRect.scale(m_scale, m_scale);
    // Quirk: bounds hold every child
    Group::computeBounds();
    Rect bounds = getBounds();
    // A negative x scale can swap left and right, and the placement below measures from ordered
    // edges.
    bounds.normalize();
    setBounds(bounds);
    const Rect& local = m_localCollisionRect.getRect();
    // Facing right, distances run from the right edge: with bounds 100..200, local 10..30 lands at
    // 170..190 instead of 110..130.
    if (isFacingRight())
        m_collisionRect.set(bounds.right - local.right, bounds.top + local.top, bounds.right - local.left,
            bounds.top + local.bottom);
    else
        m_collisionRect.set(bounds.left + local.left, bounds.top + local.top, bounds.left + local.right,
            bounds.top + local.bottom);
}

void FishBase::updateSpots()
{
    const Rect& bounds = getBounds();
    const float left = bounds.left;
    const float width = bounds.width();
    m_headPoint.y = m_tailPoint.y = bounds.top + (bounds.bottom - bounds.top) * 0.5f;
    if (m_animState == FishAnimState::turnLeft || m_animState == FishAnimState::turnRight) {
        // The points slide across the fish as the turn plays.
        // Mended: empty strips are stopped
        const AnimImage* turn = strip(turnIndex());
        const int frames = turn->frameCount();
        const float f
            = frames > 0 ? static_cast<float>(turn->currentFrame()) / static_cast<float>(frames) : 0.0f;
        const bool toLeft = m_animState == FishAnimState::turnLeft;
        // Turning left, the head starts at the right edge: with left 100, width 80 and 10 frames
        // it stands at 180, then 140 at frame 5, and 108 at frame 9. The tail mirrors it.
        m_headPoint.x = toLeft ? left + width - f * width : left + f * width;
        m_tailPoint.x = toLeft ? left + f * width : left + width - f * width;
    } else {
        m_headPoint.x = isFacingRight() ? left + width : left;
        m_tailPoint.x = isFacingRight() ? left : left + width;
    }
    // Quirk: spots keep the old facing in a turn
    Rect hotSpot = m_hotSpot;
    // Scales a copy, so m_hotSpot keeps its unscaled values for the next call.
    hotSpot.scale(m_scale, m_scale);
    m_mouthRect = placeSpot(hotSpot, m_headPoint, isFacingRight());
    m_tailRect.setFromRect(placeSpot(m_tailSpot.getRect(), m_tailPoint, isFacingRight()));
}

void FishBase::updateMotion(float dt)
{
    m_velocity.x = stepAxis(m_velocity.x, m_desiredVelocity.x, dt, m_accelRate, m_dragRate);
    m_velocity.y = stepAxis(m_velocity.y, m_desiredVelocity.y, dt, m_accelRate, m_dragRate);
    // Drift and impulse are added per step, not multiplied by dt, and remain in the velocity for
    // the next step. Coming after stepAxis, they escape its cut to zero: a drift of 1 still moves
    // a resting fish.
    m_velocity.add(m_drift);
    m_velocity.add(m_impulse);
    setPosition(getX() + dt * m_velocity.x, getY() + dt * m_velocity.y);
}

void FishBase::updateAnimState(UpdateContext&)
{
    if (m_hasTurnAnim) {
        // Only these states may begin a turn, so a running turn or bite is not interrupted.
        if (m_animState == FishAnimState::idle || m_animState == FishAnimState::swim) {
            const bool right = isFacingRight();
            // Between -15 and 15 the facing is kept, which stops a slow fish from turning back and
            // forth. The 10 below is compared with a squared length, so swimming starts at a speed
            // of about 3.2.
            if (m_velocity.x > 15.0f && !right)
                startTurn(FishAnimState::turnRight);
            else if (m_velocity.x < -15.0f && right)
                startTurn(FishAnimState::turnLeft);
            else
                m_animState = m_velocity.lengthSquared() > 10.0f ? FishAnimState::swim : FishAnimState::idle;
        }
    } else {
        // Without a turn strip the flip is immediate, and a resting fish faces right: -9 gives
        // right, -11 left.
        face(!(m_velocity.x < -10.0f));
    }

    switch (m_animState) {
    case FishAnimState::idle:
        if (m_hasIdleAnim)
            startIdleAnim();
        else
            updateSwimAnimSpeed();
        break;
    case FishAnimState::turnLeft:
    case FishAnimState::turnRight:
        onTurnDone();
        break;
    case FishAnimState::eat:
        updateEatAnim();
        break;
    default:
        updateSwimAnimSpeed();
        break;
    }
}

void FishBase::onTurnDone()
{
    if (!stripStopped(turnIndex()))
        return;
    selectStrip(swimIndex);
    // Reads the turn direction from m_animState, so it must run before the state changes.
    face(m_animState == FishAnimState::turnRight);
    m_animState = FishAnimState::swim;
}

void FishBase::updateSwimAnimSpeed()
{
    selectStrip(swimIndex);
    AnimImage* swim = strip(swimIndex);
    const float desired = m_desiredVelocity.length();
    // Three parts actual speed to one part desired: 80 and 100 blend to 85, which at a top speed
    // of 100 gives a rate of 12.75. Below half the top speed the 7.5 floor applies.
    const float s = std::fabs(0.75f * m_velocity.length() + 0.25f * desired);
    if ((desired != 0.0f || s >= 10.0f) && s != 0.0f) {
        // Mended: swim rate without a top speed
        swim->setFrameRate(m_maxSpeedX > 0.0f ? std::max(7.5f, s / m_maxSpeedX * 15.0f) : 7.5f);
        swim->play();
    } else if (m_hasIdleAnim) {
        startIdleAnim();
    } else if (swim->currentFrame() == 0) {
        swim->stop();
    } else {
        // Lets the stroke run on until frame 0 comes up, where the branch above stops it, rather
        // than freezing it midway.
        swim->setFrameRate(7.5f);
        swim->play();
    }
}

void FishBase::startIdleAnim()
{
    selectStrip(m_idleAnimIndex);
    AnimImage* idle = strip(m_idleAnimIndex);
    idle->setFrameRate(8.0f);
    idle->play();
}

void FishBase::updateEatAnim()
{
    const AnimImage* eat = strip(eatIndex());
    // Mended: empty strips are stopped
    const bool empty = eat->frameCount() == 0;
    // A frame can be skipped between updates, hence the >=. The flag is set before the call so
    // that a bite started from within eatFishFinish can clear it again.
    if (!m_eatFinished && (empty || eat->currentFrame() >= m_eatFrame)) {
        m_eatFinished = true;
        eatFishFinish();
    }
    if (stripStopped(eatIndex())) {
        selectStrip(swimIndex);
        m_animState = FishAnimState::swim;
        if (!m_eatFinished) {
            // A strip shorter than the eat frame swallows at its end.
            m_eatFinished = true;
            eatFishFinish();
        }
    }
}

void FishBase::updateBeingEaten(UpdateContext& context)
{
    m_eatenTimeLeft = std::max(0.0f, m_eatenTimeLeft - context.dt);
    if (!m_eater) {
        setVisible(false);
        return;
    }
    // Falls from 1 to 0 as the swallow proceeds.
    const float t = m_eatenTimeLeft / m_eatenTime;
    const Rect& mouth = m_eater->getMouthRect();
    // The mouth is read anew each frame, so the victim follows a moving eater. In x, with start
    // 100, offset 20, mouth 200 and t 0.5, the target is 210 and the fish is placed halfway, at
    // 155.
    Vec2 target((mouth.left + mouth.right) * 0.5f, (mouth.top + mouth.bottom) * 0.5f);
    Vec2 offset = m_eatenCenterOffset;
    offset.scale(t);
    target.add(offset);
    target.subtract(m_eatenStartPos);
    target.scale(1.0f - t);
    target.add(m_eatenStartPos);
    // Read before the scale is overwritten, since its sign is the facing.
    const bool right = isFacingRight();
    setPosition(target.x, target.y);
    // Size follows the time left, then drops to zero for the last fifth: half size at t 0.5,
    // nothing at 0.19.
    const float s = t < 0.2f ? 0.0f : t * m_scale;
    setScale(right ? -s : s, s);
    // setPosition worked with the previous scale, so the shapes are derived again.
    updateSpots();
    updateCollisionRect();
    Group::update(context);
}

void FishBase::setPosition(const Float2& position)
{
    Group::setPosition(position);
    // Refreshes the bounds that updateSpots reads, so it goes first.
    updateCollisionRect();
    updateSpots();
}

void FishBase::setPosition(float x, float y) { setPosition(Float2(x, y)); }

void FishBase::update(UpdateContext& context)
{
    if (!m_inPlay)
        return;
    updateMotion(context.dt);
    updateAnimState(context);
    // setPosition already did this during the motion step, but the animation step may since have
    // changed the strip or facing.
    updateSpots();
    updateCollisionRect();
    Group::update(context);
}

AnimImage* FishBase::strip(int index) const
{
    if (!m_animSelector || index < 0 || index >= m_animSelector->count())
        return nullptr;
    // The cast holds because loadAnims puts only AnimImage children into the selector.
    return static_cast<AnimImage*>(m_animSelector->childAt(static_cast<std::size_t>(index)));
}

void FishBase::selectStrip(int index)
{
    if (m_animSelector)
        m_animSelector->select(index, 0.0f, true);
}

void FishBase::face(bool right) { setScale(right ? -m_scale : m_scale, m_scale); }

bool FishBase::stripStopped(int index) const
{
    const AnimImage* s = strip(index);
    // A missing strip counts as stopped, so a state waiting for its end is released.
    return !s || s->frameCount() == 0 || !s->isPlaying();
}

bool FishBase::isCurrentPlayer() const
{
    StageServices* stage = currentStage();
    return stage && stage->playerAsFish() == this;
}

void FishBase::startTurn(FishAnimState turn)
{
    m_animState = turn;
    selectStrip(turnIndex());
    AnimImage* strip = this->strip(turnIndex());
    const bool player = isCurrentPlayer();
    // The player skips three frames and turns at double rate: ten frames take about 0.35 seconds
    // instead of 1.
    strip->setFrame(player ? 3 : 0);
    strip->setFrameRate(player ? 20.0f : 10.0f);
    strip->setLooping(false);
    strip->play();
}
