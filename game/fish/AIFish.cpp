/*
 * Drives a computer-controlled fish: on each update the current state picks a handler, which
 * usually sets a desired velocity and calls FishBase::update, and a reaction check may then switch
 * the state. Most handlers run on two countdowns, m_moveTimer for the next change of velocity and
 * m_stateTimer for the next choice of behaviour, and the start methods set the state along with
 * the timers it needs. Stun, freeze and lure are imposed from outside and share one saved drag
 * rate. Eating has two steps: eatFish queues a victim and eatFishFinish swallows the queue.
 */
#include "game/fish/AIFish.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Random.h"
#include "engine/core/Surface.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishType.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/School.h"
#include "game/fish/StageServices.h"

#include <algorithm>
#include <cmath>

namespace {

// The unit vector from a to b; (0, 0) when they coincide.
Vec2 unitFrom(const Vec2& a, const Vec2& b)
{
    // From a = (1, 1) to b = (4, 5) the difference is (3, 4), which normalizes to (0.6, 0.8).
    Vec2 d = b;
    d.subtract(a);
    d.normalize();
    return d;
}

Vec2 positionOf(const FishBase* fish) { return Vec2(fish->getX(), fish->getY()); }

// Takes v by value because scale works in place; the caller's vector keeps its length.
Vec2 scaled(Vec2 v, float f)
{
    v.scale(f);
    return v;
}

} // namespace

AIFish::AIFish()
{
    setSight(65.0f, 60.0f);
    m_eatenTimeLeft = -1.0f;
    m_canBeLured = true;
}

void AIFish::update(UpdateContext& context)
{
    // m_stateTime is the time spent in the current state. A change made by a handler or a reaction
    // is noticed at the start of the next update, which sets the time back to zero.
    if (static_cast<int>(m_state) == m_previousState) {
        m_stateTime += context.dt;
    } else {
        m_stateTime = 0.0f;
        m_previousState = static_cast<int>(m_state);
    }
    if (!m_inPlay)
        return;
    if (m_animState == FishAnimState::eat) {
        // The lunge: no decisions until the eat strip ends.
        m_desiredVelocity.x = m_eatSpeedFactor * m_maxSpeedX * (isFacingRight() ? 1.0f : -1.0f);
        // The early return leaves the move, state and reaction timers as they are, so the
        // interrupted behaviour goes on with the time it had left.
        FishBase::update(context);
        return;
    }
    // The state is read once here. If a handler switches it, the new state's handler first runs in
    // the next update, but the reaction check below already sees the new state.
    switch (m_state) {
    case AIFishState::Enter:
        doEnter(context);
        break;
    case AIFishState::Avoid:
        doAvoid(context);
        break;
    case AIFishState::Cross:
        doCross(context);
        break;
    case AIFishState::Chase:
        doChase(context);
        break;
    case AIFishState::Wander:
        doWander(context);
        break;
    case AIFishState::Run:
        doRun(context);
        break;
    case AIFishState::Special:
        doSpecial(context);
        break;
    case AIFishState::Stunned:
        doStunned(context);
        break;
    case AIFishState::School:
        doSchool(context);
        break;
    case AIFishState::Frozen:
        doFrozen(context);
        break;
    case AIFishState::Lured:
        doLured(context);
        break;
    case AIFishState::LureRecover:
        doLureRecover(context);
        break;
    case AIFishState::Exit:
        doExit(context);
        break;
    case AIFishState::BeingEaten:
        updateBeingEaten(context);
        break;
    }
    // Quirk: reactions after a handler's early end
    m_reactionTimer -= context.dt;
    checkReactions(context);
}

void AIFish::createEffects()
{
    m_stunEffect = new ParticleSystem();
    addChild(m_stunEffect);
    m_stunEffect->load(gamefiles::stunnedFx);
    if (m_hypnoFx.eyeImg.empty())
        return;
    Surface* eye = Engine::instance()->getImage(m_hypnoFx.eyeImg);
    eye->setPivotMode(1);
    m_hypnoImage = new ImageSprite(eye);
    addChild(m_hypnoImage);
    m_hypnoImage->setVisible(false);
    m_hypnoImage->setPosition(m_hypnoFx.eyeLoc);
    // Starts hidden at scale zero; updateHypnoFx shows it and lets it grow while the fish is
    // lured.
    m_hypnoImage->setScale(0.0f, 0.0f);
}

void AIFish::setWanderFreqs(const Vec2& move, const Vec2& state)
{
    // Each pair is a range from which a timer is drawn. The move range also paces the turns in
    // doAvoid.
    m_wanderMoveChangeFreq = move;
    m_wanderStateChangeFreq = state;
}

void AIFish::setChaseFreqs(const Vec2& move, const Vec2& state)
{
    m_chaseMoveChangeFreq = move;
    m_chaseStateChangeFreq = state;
}

void AIFish::setRunFreqs(const Vec2& move, const Vec2& state)
{
    m_runMoveChangeFreq = move;
    m_runStateChangeFreq = state;
}

bool AIFish::canEat(FishBase* other)
{
    // Quirk: a fish being eaten still bites
    if (m_state == AIFishState::Stunned || m_state == AIFishState::Lured
        || m_state == AIFishState::LureRecover)
        return false;
    return m_inPlay && FishBase::canEat(other);
}

// The comparison is strict, so of two fish with equal size neither can eat the other, and a fish
// already being eaten is not offered to a second eater.
bool AIFish::isSmallerThan(float size) { return m_inPlay && !m_beingEaten && m_size < size; }

bool AIFish::isEdibleBy(FishBase* eater) { return isSmallerThan(eater->getSize()); }

void AIFish::eatFish(FishBase* victim)
{
    // Without an eat strip there is nothing to wait for, so the victim goes at once. Otherwise it
    // is held and queued until eatFishFinish.
    if (!m_hasEatAnim) {
        victim->eaten(this);
        return;
    }
    victim->startEaten(this, 0.2f);
    m_victims.push_back(victim);
    PlayEatAnim();
    m_desiredVelocity.x *= m_eatSpeedFactor;
}

void AIFish::startEaten(FishBase* eater, float seconds)
{
    // 99999 seconds is more than a day, so neither timer can run out and choose a new behaviour
    // during the eating.
    m_stateTimer = 99999.0f;
    m_moveTimer = 99999.0f;
    m_eatenTime = seconds;
    m_eatenTimeLeft = seconds;
    m_eater = eater;
    m_state = AIFishState::BeingEaten;
    FishBase::startEaten(eater, seconds);
}

void AIFish::eatFishFinish()
{
    while (!m_victims.empty()) {
        FishBase* victim = m_victims.front();
        // The victim leaves the list before its eaten call. That call can come back here when two
        // fish hold each other, and the nested loop must not meet the same victim again.
        m_victims.erase(m_victims.begin());
        if (victim != this)
            victim->eaten(this);
    }
}

bool AIFish::eaten(FishBase* eater)
{
    StageServices* stage = currentStage();
    FishBase* player = stage ? stage->playerAsFish() : nullptr;
    if (player && eater == player) {
        ++m_eatenCount;
        if (m_school) {
            // The school hears of the loss before its live count is read; a count of zero after
            // that gives the player the bonus.
            m_school->onMemberEaten();
            if (m_school->liveCount() == 0)
                player->schoolBonus();
        }
    }
    // Fish still queued are swallowed before this one leaves play, because AddToPlay later just
    // clears the list without calling eaten on them.
    swallowVictims();
    TakeOutOfPlay();
    return true;
}

void AIFish::AddToPlay()
{
    // Wipes motion, target and victims so that nothing from an earlier spell in play carries over.
    // The drag and the lurer were already reset by TakeOutOfPlay.
    m_isBeingSucked = false;
    m_desiredVelocity = Vec2();
    m_impulse = Vec2();
    m_velocity = Vec2();
    m_target = nullptr;
    m_state = AIFishState::Enter;
    FishBase::AddToPlay();
    m_victims.clear();
}

void AIFish::TakeOutOfPlay()
{
    if (m_stunEffect)
        m_stunEffect->stop();
    // This gives the drag back only if there is a lurer. The restoreDrag call below covers a
    // stunned or frozen fish, and does nothing when the drag is already back.
    endLure();
    // Mended: imposed states save the drag once
    restoreDrag();
    FishBase::TakeOutOfPlay();
}

void AIFish::stun(float seconds, FishBase*, bool showEffect)
{
    if (showEffect)
        showStunEffect();
    // A new stun replaces the time left and does not add to it: 3 seconds on top of a remaining 2
    // gives 3.
    m_stunTime = seconds;
    m_desiredVelocity = Vec2();
    imposeDrag(200.0f);
    m_state = AIFishState::Stunned;
}

void AIFish::lure(FishBase* lurer, const Vec2&)
{
    // Refusing a second lure keeps the first lurer and ensures that the saved state is never Lured
    // itself.
    if (!m_canBeLured || m_state == AIFishState::Lured)
        return;
    // Mended: no eye image to hide
    if (m_hypnoImage)
        m_hypnoImage->setScale(0.0f, 0.0f);
    // A bite under way is finished before the state changes, so no victim stays half eaten while
    // the fish is held.
    swallowVictims();
    m_lurer = lurer;
    m_savedLureState = m_state;
    imposeDrag(280.0f);
    m_state = AIFishState::Lured;
}

void AIFish::releaseLure()
{
    if (m_state != AIFishState::Lured)
        return;
    m_state = AIFishState::LureRecover;
    // During this second the raised drag stays and m_lurer stays set, since endLure takes a set
    // lurer as the sign that there is something to undo.
    m_lureRecoverTime = 1.0f;
}

void AIFish::doEnter(UpdateContext& context)
{
    updateSpots();
    StageServices* stage = currentStage();
    const float x = getHeadPoint().x;
    // Near or beyond a side the fish swims inward at full speed; Enter ends once the head is in
    // between, from 80 to 720 on a stage 800 wide. Without a stage only the left side is tested.
    if (x < 80.0f)
        m_desiredVelocity.x = m_maxSpeedX;
    else if (stage && x > static_cast<float>(stage->stageWidth()) - 80.0f)
        m_desiredVelocity.x = -m_maxSpeedX;
    else
        chooseBehaviour();
    FishBase::update(context);
}

void AIFish::doCross(UpdateContext& context)
{
    m_moveTimer -= context.dt;
    m_stateTimer -= context.dt;
    if (!isInPlayArea()) {
        TakeOutOfPlay();
        return;
    }
    // Only the vertical speed is drawn again. The horizontal one stays as startCross left it,
    // which carries the fish across.
    if (m_moveTimer < 0.0f) {
        m_desiredVelocity.y = randomFloat(-m_maxSpeedY, m_maxSpeedY);
        m_moveTimer = randomFloat(10.0f, 15.0f);
    }
    if (m_stateTimer < 0.0f)
        chooseBehaviour();
    FishBase::update(context);
}

void AIFish::doChase(UpdateContext& context)
{
    m_moveTimer -= context.dt;
    m_stateTimer -= context.dt;
    if (m_stateTimer < 0.0f) {
        chooseBehaviour();
        return;
    }
    // A target that has left play or outgrown the fish ends the chase. One of equal size is still
    // followed.
    if (m_target && m_target->isInPlay() && m_target->getSize() <= m_size) {
        if (m_moveTimer < 0.0f) {
            // Both axes use m_maxSpeedX, so the pursuit keeps the same speed in every direction:
            // at 100 and a direction of (0.6, 0.8) the velocity is (60, 80).
            m_desiredVelocity = scaled(unitFrom(getHeadPoint(), positionOf(m_target)), m_maxSpeedX);
            m_moveTimer = m_chaseMoveChangeFreq.randomInRange();
        }
    } else {
        chooseBehaviour();
    }
    FishBase::update(context);
}

void AIFish::doWander(UpdateContext& context)
{
    m_moveTimer -= context.dt;
    if (!isInPlayArea()) {
        TakeOutOfPlay();
        return;
    }
    if (m_moveTimer < 0.0f) {
        pickVelocity();
        m_moveTimer = m_wanderMoveChangeFreq.randomInRange();
    }
    m_stateTimer -= context.dt;
    if (m_stateTimer < 0.0f)
        chooseBehaviour();
    FishBase::update(context);
}

void AIFish::doRun(UpdateContext& context)
{
    if (!isInPlayArea()) {
        TakeOutOfPlay();
        return;
    }
    // Only something at least its size is worth running from; a run whose
    // target is gone ends the same way.
    if (!m_target || m_target->getSize() < m_size) {
        chooseBehaviour();
        FishBase::update(context);
        return;
    }
    m_moveTimer -= context.dt;
    if (m_moveTimer < 0.0f) {
        const Vec2 d = unitFrom(getHeadPoint(), positionOf(m_target));
        // Straight away from the target in sign, at twice the top speed of each axis: with speeds
        // 100 and 50 and d = (0.6, 0.8) the result is (-120, -80). It then holds for two seconds,
        // wherever the target goes.
        m_desiredVelocity = Vec2(-2.0f * m_maxSpeedX * d.x, -2.0f * m_maxSpeedY * d.y);
        m_moveTimer = 2.0f;
    }
    m_stateTimer -= context.dt;
    if (m_stateTimer < 0.0f)
        chooseBehaviour();
    FishBase::update(context);
}

void AIFish::doSpecial(UpdateContext& context)
{
    // The base class has no special behaviour, so this state lasts one update and turns into
    // wandering; a subclass gives it meaning by overriding.
    startWander();
    FishBase::update(context);
}

void AIFish::doAvoid(UpdateContext& context)
{
    if (!isInPlayArea()) {
        TakeOutOfPlay();
        return;
    }
    // The target must exist, be at least as large as this fish and still be in sight; otherwise
    // there is nothing left to avoid.
    if (!m_target || m_target->getSize() < m_size || !canSee(m_target)) {
        chooseBehaviour();
        FishBase::update(context);
        return;
    }
    m_moveTimer -= context.dt;
    if (m_moveTimer < 0.0f) {
        const Vec2 d = unitFrom(getHeadPoint(), m_target->getHeadPoint());
        const Vec2 f = facingVector();
        // Turns only when the threat lies within about 45 degrees of the line of travel, ahead or
        // behind. The cross product tells its side: facing (1, 0), d = (0.8, 0.6) gives 0.6 and a
        // turn of -30, while d = (0.8, -0.6) gives -0.6 and a turn of 30. Rotating keeps the
        // speed.
        if (std::fabs(d.dot(f)) > 0.7f)
            m_desiredVelocity.rotate(d.y * f.x - d.x * f.y < 0.0f ? 30.0f : -30.0f);
        m_moveTimer = m_wanderMoveChangeFreq.randomInRange();
    }
    m_stateTimer -= context.dt;
    if (m_stateTimer < 0.0f)
        chooseBehaviour();
    FishBase::update(context);
}

void AIFish::doStunned(UpdateContext& context)
{
    m_stunTime -= context.dt;
    FishBase::update(context);
    // Tested after the base update, so the last stunned step still runs under the raised drag. The
    // drag goes back before the next behaviour starts.
    if (m_stunTime < 0.0f) {
        if (m_stunEffect)
            m_stunEffect->stop();
        restoreDrag();
        chooseBehaviour();
    }
}

void AIFish::doSchool(UpdateContext& context)
{
    m_moveTimer -= context.dt;
    // A fish without a school changes to Wander here; the steering below is then skipped, but the
    // base update still runs.
    if (!m_school)
        startWander();
    if (!isInPlayArea()) {
        TakeOutOfPlay();
        return;
    }
    if (m_school && m_moveTimer < 0.0f) {
        const School& school = *m_school;
        const Vec2 head = getHeadPoint();
        // Separation from the nearest member, at a fixed weight.
        Vec2 steer;
        if (const FishBase* nearest = school.findNearestMember(this)) {
            Vec2 v = nearest->getHeadPoint();
            v.subtract(head);
            // Each axis is judged alone. With a school distance of 40 and v = (30, -60), x is
            // pushed away from the neighbour and y is left as it is.
            if (school.getSchoolDist() > std::fabs(v.x))
                steer.x = (v.x > 0.0f ? -1.0f : 1.0f) * m_maxSpeedX * 1.4f;
            if (school.getSchoolDist() > std::fabs(v.y))
                steer.y = (v.y > 0.0f ? -1.0f : 1.0f) * m_maxSpeedY * 1.4f;
        }
        Vec2 heading;
        Vec2 position;
        school.neighbourAverages(this, heading, position);
        steer.add(scaled(heading, school.alignMult()));
        // cohesionDiv divides, so a larger value weakens the pull to the centre, whereas the other
        // school factors multiply.
        steer.add(scaled(unitFrom(head, school.getCentroid()), m_maxSpeedX / school.cohesionDiv()));
        steer.add(scaled(unitFrom(head, school.getTarget()), school.targetMult() * m_maxSpeedX));
        m_moveTimer = randomFloat(0.1f, 0.2f);

        // Threats and prey in sight pull the fish away or toward them.
        bool fleeing = false;
        if (StageServices* stage = currentStage()) {
            const std::vector<FishBase*>& fish = stage->fishList();
            for (std::size_t i = 0; i < fish.size(); ++i) {
                FishBase* other = fish[i];
                Vec2 u = other->getHeadPoint();
                u.subtract(head);
                // The fish may meet itself in this list at distance zero. It is neither larger nor
                // smaller than itself, so it adds nothing to the steering.
                if (!(u.lengthSquared() < m_sightDistSq))
                    continue;
                u.normalize();
                if (other->getSize() > m_size) {
                    steer.add(scaled(u, -school.runMult() * m_maxSpeedX));
                    fleeing = true;
                } else if (other->isEdibleBy(this)) {
                    steer.add(scaled(u, school.chaseMult() * m_maxSpeedX));
                }
            }
        }
        // The pulls are summed first and cut once, per axis. At a top speed of 100 a sum of -300
        // becomes -260 with a larger fish in sight and -100 without. std::clamp needs top speeds
        // that are not negative.
        const float limit = fleeing ? 2.6f : 1.0f;
        steer.x = std::clamp(steer.x, -m_maxSpeedX * limit, m_maxSpeedX * limit);
        steer.y = std::clamp(steer.y, -m_maxSpeedY * limit, m_maxSpeedY * limit);
        m_desiredVelocity = steer;
    }
    FishBase::update(context);
}

void AIFish::doExit(UpdateContext& context)
{
    // The velocity set by startExit is left alone until the fish is off the screen; only then does
    // it leave play.
    if (isOnScreen())
        FishBase::update(context);
    else
        TakeOutOfPlay();
}

void AIFish::doLured(UpdateContext& context)
{
    if (!isInPlayArea()) {
        TakeOutOfPlay();
        return;
    }
    // m_lurer is used without a check, so this state must be entered through lure, which sets both
    // together.
    const Vec2 lurerHead = m_lurer->getHeadPoint();
    const float lurerTail = m_lurer->getTailPoint().x;
    // The band covers the lurer's length and 30 more on each side: for a lurer from 200 to 300 it
    // is 170 to 330.
    const float lo = std::min(lurerHead.x, lurerTail) - 30.0f;
    const float hi = std::max(lurerHead.x, lurerTail) + 30.0f;
    updateHypnoFx(context.dt);
    const Vec2 head = getHeadPoint();
    const float tail = getTailPoint().x;
    // While its tail is in the band the fish swims on the way it faces until clear. With a band of
    // 170 to 330 and the tail outside, a head at 360 is past 355 and returns at half speed, and a
    // head at 350 stays put.
    if (lo < tail && tail < hi)
        m_desiredVelocity.x = isFacingRight() ? m_maxSpeedX : -m_maxSpeedX;
    else if (head.x > hi + 25.0f)
        m_desiredVelocity.x = -0.5f * m_maxSpeedX;
    else if (head.x < lo - 25.0f)
        m_desiredVelocity.x = 0.5f * m_maxSpeedX;
    else
        m_desiredVelocity.x = 0.0f;
    const float dy = head.y - lurerHead.y;
    // Keeps the head within 50 of the lurer's head in height; a dy of 60 gives half of m_maxSpeedX
    // upward or downward against the offset.
    m_desiredVelocity.y = dy < -50.0f ? 0.5f * m_maxSpeedX : (dy > 50.0f ? -0.5f * m_maxSpeedX : 0.0f);
    FishBase::update(context);
}

void AIFish::doFrozen(UpdateContext& context)
{
    // Cleared in each update so that no velocity set in between moves the fish; freeze has already
    // kept the old one in m_savedVelocity.
    m_velocity = Vec2();
    m_desiredVelocity = Vec2();
    FishBase::update(context);
}

void AIFish::doLureRecover(UpdateContext& context)
{
    m_lureRecoverTime -= context.dt;
    if (m_lureRecoverTime <= 0.0f) {
        // Quirk: lure recovery chooses anew
        m_state = m_savedLureState;
        endLure();
    }
    updateHypnoFx(context.dt);
    FishBase::update(context);
}

void AIFish::checkReactions(UpdateContext&)
{
    // Only these states can be interrupted by a reaction. The timer runs down in the others too,
    // so a fish that returns from a chase may check at once.
    switch (m_state) {
    case AIFishState::Avoid:
    case AIFishState::Cross:
    case AIFishState::Wander:
    case AIFishState::Run:
    case AIFishState::Special:
        break;
    default:
        return;
    }
    if (m_sightDist <= 0.0f || m_reactionTimer >= 0.0f)
        return;
    if (StageServices* stage = currentStage()) {
        // Quirk: the player is offered twice
        const std::vector<FishBase*>& fish = stage->fishList();
        // The first fish in list order that sets off a reaction ends the loop, not the nearest;
        // one whose draw fails is passed over.
        for (std::size_t i = 0; i < fish.size(); ++i) {
            if (fish[i] != this && canSee(fish[i]) && react(fish[i]))
                break;
        }
        // This runs even after a fish has set off a reaction, so a reaction to the player replaces
        // that one.
        if (canSeePlayer())
            react(stage->playerAsFish());
    }
    m_reactionTimer = 0.1f;
}

void AIFish::chooseBehaviour()
{
    if (randomInt(0, 10) < 8)
        startWander();
    else
        startCross();
}

void AIFish::startWander()
{
    m_state = AIFishState::Wander;
    pickVelocity();
    m_moveTimer = m_wanderMoveChangeFreq.randomInRange();
    m_stateTimer = m_wanderStateChangeFreq.randomInRange();
}

void AIFish::startCross()
{
    // A fish with a school does not cross alone: the school picks an entry target and the fish
    // goes into the School state.
    if (m_school) {
        m_school->pickEntryTarget();
        startSchool();
        return;
    }
    // Quirk: fixed pixels whatever the stage size
    if (m_state != AIFishState::Cross)
        m_desiredVelocity.x = getX() < 320.0f ? m_maxSpeedX : -m_maxSpeedX;
    // Must follow the test above, which tells a new crossing from a renewed one; a renewed
    // crossing keeps its direction.
    m_state = AIFishState::Cross;
    m_desiredVelocity.y = randomFloat(-m_maxSpeedY, m_maxSpeedY);
    m_moveTimer = randomFloat(6.0f, 10.0f);
    m_stateTimer = randomFloat(6.0f, 10.0f);
}

void AIFish::startRun()
{
    m_state = AIFishState::Run;
    // Below zero, so the handler picks a velocity on its first update and not after a wait. Chase
    // and Avoid start the same way.
    m_moveTimer = -1.0f;
    m_stateTimer = m_runStateChangeFreq.randomInRange();
}

void AIFish::startChase()
{
    m_state = AIFishState::Chase;
    m_moveTimer = -1.0f;
    m_stateTimer = m_chaseStateChangeFreq.randomInRange();
}

void AIFish::startSpecial() { m_state = AIFishState::Special; }

void AIFish::startAvoid()
{
    m_state = AIFishState::Avoid;
    m_moveTimer = -1.0f;
    m_stateTimer = randomFloat(1.0f, 5.0f);
}

void AIFish::startSchool()
{
    m_state = AIFishState::School;
    // The random delay spreads the members' steering over several updates.
    m_moveTimer = randomFloat(0.0f, 0.2f);
}

void AIFish::startExit()
{
    StageServices* stage = currentStage();
    const Vec2 head = getHeadPoint();
    // The side is chosen by where the head is on the screen, not in the world: in a view 640 wide,
    // a head at 400 is right of 320 and leaves to the right.
    const Vec2 screen = stage ? stage->worldToScreen(head.x, head.y) : head;
    const int halfView = stage ? stage->viewWidth() / 2 : 0;
    m_state = AIFishState::Exit;
    // A stun would replace the Exit state and break off the departure.
    m_canBeStunned = false;
    m_desiredVelocity.x = screen.x > static_cast<float>(halfView) ? 2.5f * m_maxSpeedX : -2.5f * m_maxSpeedX;
}

void AIFish::pickVelocity()
{
    // Quirk: fixed pixels whatever the stage size
    const Vec2 head = getHeadPoint();
    float x = randomFloat(-m_maxSpeedX, m_maxSpeedX);
    if ((head.x > 620.0f && x > 0.0f) || (head.x < 30.0f && x < 0.0f))
        x = -x;
    // Lifts a slow draw to the minimum and keeps its sign: with a minimum of 20, -5 becomes -20.
    // Zero has no direction to keep and stays zero.
    if (x != 0.0f && std::fabs(x) < m_minSpeedX)
        x = std::copysign(m_minSpeedX, x);
    float y = randomFloat(-m_maxSpeedY, m_maxSpeedY);
    if ((head.y > 400.0f && y > 0.0f) || (head.y < 40.0f && y < 0.0f))
        y = -y;
    if (y != 0.0f && std::fabs(y) < m_minSpeedY)
        y = std::copysign(m_minSpeedY, y);
    // Comes after the minimum, so a minimum below 10 still lets slight climbs and dives flatten
    // into level swimming.
    if (std::fabs(y) < 10.0f)
        y = 0.0f;
    m_desiredVelocity = Vec2(x, y);
}

bool AIFish::canSeePlayer()
{
    // Quirk: menu fish see the player
    StageServices* stage = currentStage();
    FishBase* player = stage ? stage->playerAsFish() : nullptr;
    return player && canSee(player);
}

bool AIFish::canSee(FishBase* other)
{
    if (m_sightDist <= 0.0f)
        return false;
    Vec2 v = positionOf(other);
    v.subtract(getHeadPoint());
    if (v.lengthSquared() > m_sightDistSq)
        return false;
    v.normalize();
    // With m_sightCos at 0.5, a dot product of 0.6 or -0.6 is seen and 0.4 is not. An object
    // exactly on the head point has no direction, gives 0 and is missed unless the cosine is
    // negative.
    return std::fabs(v.dot(facingVector())) > m_sightCos;
}

bool AIFish::react(FishBase* other)
{
    const Reaction* reaction = m_fishType ? m_fishType->findReaction(other->className()) : nullptr;
    // reactFreq is the chance per check: at 0.25 about three sightings in four are ignored.
    if (!reaction || randomFloat(0.0f, 1.0f) > reaction->reactFreq)
        return false;
    switch (reaction->kind) {
    case ReactionKind::avoid:
        m_target = other;
        startAvoid();
        return true;
    case ReactionKind::chase:
        m_target = other;
        startChase();
        return true;
    case ReactionKind::run:
        // doRun ends a run from anything smaller, so such a run is not begun. For avoid and chase
        // the size is left to their handlers.
        if (other->getSize() < m_size)
            return false;
        m_target = other;
        startRun();
        return true;
    case ReactionKind::special:
        m_target = other;
        startSpecial();
        return true;
    default:
        return false;
    }
}

void AIFish::endLure()
{
    if (m_lurer) {
        m_lurer = nullptr;
        restoreDrag();
        chooseBehaviour();
        // The next update takes this below zero, so a wandering or crossing fish picks a fresh
        // velocity at once.
        m_moveTimer = 0.0f;
    }
    if (m_hypnoImage)
        m_hypnoImage->setVisible(false);
}

void AIFish::freeze()
{
    // A second freeze would save Frozen as the state to return to, and unfreeze could no longer
    // release the fish.
    if (m_state == AIFishState::Frozen)
        return;
    swallowVictims();
    m_savedFrozenState = m_state;
    imposeDrag(280.0f);
    m_savedVelocity = m_velocity;
    m_state = AIFishState::Frozen;
}

void AIFish::unfreeze()
{
    if (m_state != AIFishState::Frozen)
        return;
    restoreDrag();
    m_state = m_savedFrozenState;
    // The timers stood still in Frozen, so the old behaviour resumes with its remaining time and
    // the velocity it had when frozen.
    m_desiredVelocity = m_savedVelocity;
    m_velocity = m_savedVelocity;
}

void AIFish::updateHypnoFx(float dt)
{
    if (!m_hypnoImage || m_state != AIFishState::Lured)
        return;
    const Float2& eyeLoc = m_hypnoFx.eyeLoc;
    // Facing right, the eye's offset is measured from the other end of the body: head at 300, tail
    // at 200 and eyeLoc.x of 20 give 100 - 20 = 80.
    if (isFacingRight())
        m_hypnoImage->setPosition(getHeadPoint().x - getTailPoint().x - eyeLoc.x, eyeLoc.y);
    else
        m_hypnoImage->setPosition(eyeLoc);
    // The eye first appears, and grows, only while the fish is holding its place beside the lurer.
    if (m_desiredVelocity.x != 0.0f || m_desiredVelocity.y != 0.0f)
        return;
    if (m_animState != FishAnimState::idle && m_animState != FishAnimState::swim) {
        m_hypnoImage->setVisible(false);
        return;
    }
    m_hypnoImage->setVisible(true);
    const float s = m_hypnoImage->getScale().y;
    if (s < m_hypnoFx.eyeScale) {
        // Grows by 2 a second, so a full scale of 1 takes half a second. The x scale is negative
        // to mirror the image, which is why progress is read from y.
        const float grown = std::min(m_hypnoFx.eyeScale, s + 2.0f * dt);
        m_hypnoImage->setScale(-grown, grown);
    }
}

void AIFish::showStunEffect()
{
    if (!m_stunEffect)
        return;
    m_stunEffect->setPosition(std::fabs(getTailPoint().x - getHeadPoint().x) * 0.5f, 0.0f);
    m_stunEffect->start();
}

Vec2 AIFish::facingVector() const
{
    if (m_velocity.x != 0.0f || m_velocity.y != 0.0f) {
        Vec2 f = m_velocity;
        f.normalize();
        return f;
    }
    return Vec2(getHeadPoint().x > getTailPoint().x ? 1.0f : -1.0f, 0.0f);
}

void AIFish::imposeDrag(float rate)
{
    // Mended: imposed states save the drag once
    if (!m_dragSaved) {
        // A lure during a stun changes the rate from 200 to 280 but keeps the normal rate saved,
        // so the first restoreDrag returns to normal and not to 200.
        m_savedDragRate = m_dragRate;
        m_dragSaved = true;
    }
    m_dragRate = rate;
}

void AIFish::restoreDrag()
{
    // With nothing saved this does nothing, so callers need not know whether a drag was imposed.
    if (!m_dragSaved)
        return;
    m_dragRate = m_savedDragRate;
    m_dragSaved = false;
}

void AIFish::swallowVictims()
{
    if (!m_victims.empty())
        eatFishFinish();
}
