/*
 * Adds a puffing cycle to an ordinary AI fish, run by m_puffPhase inside the Special state: a
 * short pause, inflating, puffed, deflating and a last step that restores the normal fish.
 * startSpecial begins it, either by chance from chooseBehaviour or when checkReactions sees a
 * bigger player close by. While it swells, updatePuffRect rewrites the configured collision
 * rectangle from m_baseCollisionRect, and collide throws other fish back. setAnimPath has to run
 * first, because the cycle uses the puff strip without checking for null.
 */
#include "game/fish/kinds/PufferFish.h"

#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/Selector.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

PufferFish::PufferFish()
{
    m_canCollide = true;
    // Quirk: hazards can be lured
}

void PufferFish::setAnimPath(const std::string& path)
{
    FishBase::setAnimPath(path);
    m_puffAnim = new AnimImage();
    m_animSelector->addChild(m_puffAnim);
    m_puffAnim->loadFramesTinted(path + "puff\\puff_cycle.", ".jpg", 1, m_hsvFilter);
    // The puff strip was added last, so its index is the count less one, however many strips the
    // base class loaded.
    m_puffAnimIndex = m_animSelector->count() - 1;
    for (int i = 0; i < m_animSelector->count(); ++i)
        strip(i)->setFramesCentered(1);
    updateBounds();
    selectStrip(swimIndex);
    // Mended: a puffer without a file rectangle
    m_baseCollisionRect = m_configuredCollisionRect;
}

void PufferFish::setCollisionRect(const CollisionRect& rect)
{
    // This copy is the unswollen shape. Puffing overwrites the configured rectangle, so each new
    // size and the final reset are worked out from here.
    m_baseCollisionRect = rect;
    AIFish::setCollisionRect(rect);
}

void PufferFish::startSpecial()
{
    switch (m_state) {
    case AIFishState::Special:
    case AIFishState::Stunned:
    case AIFishState::Frozen:
    case AIFishState::Exit:
    case AIFishState::BeingEaten:
        return;
    default:
        break;
    }
    // Deflating sets m_stateTime back to 0, so this also keeps puffs at least 1.5 seconds apart.
    if (m_stateTime < 1.5f)
        return;
    // Quirk: a puffer puffs from any state
    if (AnimImage* shown = strip(m_animSelector->selectedIndex()))
        shown->stop();
    m_puffPhase = PufferPhase::aboutToPuff;
    m_puffTimer = 0.05f;
    m_state = AIFishState::Special;
}

void PufferFish::chooseBehaviour()
{
    // A puff under way is not cut short; only the next choice is put off.
    if (m_state == AIFishState::Special)
        m_stateTimer = m_wanderStateChangeFreq.randomInRange();
    else if (randomFloat(0.0f, 1.0f) < 0.3f)
        startSpecial();
    else
        startWander();
}

void PufferFish::checkReactions(UpdateContext& context)
{
    if (m_state == AIFishState::Special)
        return;
    StageServices* stage = currentStage();
    PlayerFish* player = stage ? stage->playerFish() : nullptr;
    if (player && m_stateTime > 1.5f && m_reactionTimer < 0.0f && player->getSize() > m_size) {
        Vec2 d = player->getHeadPoint();
        d.subtract(getHeadPoint());
        // Both sides are squared, which saves a root: a head 90 px across and 120 px down gives
        // 22500.
        if (d.lengthSquared() < m_sightDistSq) {
            startSpecial();
            return;
        }
    }
    AIFish::checkReactions(context);
}

void PufferFish::doSpecial(UpdateContext& context)
{
    m_puffTimer -= context.dt;
    m_sinceBounceScore += context.dt;
    switch (m_puffPhase) {
    case PufferPhase::aboutToPuff:
        m_desiredVelocity = Vec2();
        // Far above the half second collide asks for, so the first bounce of each puff counts
        // against the score.
        m_sinceBounceScore = 9999.0f;
        if (m_puffTimer < 0.0f) {
            m_puffPhase = PufferPhase::inflating;
            selectStrip(m_puffAnimIndex);
            face(!(m_velocity.x < 0.0f));
            // The offset is half the difference in strip height, scaled: a puff strip 120 high and
            // a swim strip 80 high at scale 0.5 give 10 px.
            m_puffAnim->setPosition(
                0.0f, (stripHeight(m_puffAnimIndex) - stripHeight(swimIndex)) * 0.5f * m_scale);
            m_puffAnim->setLooping(false);
            m_puffAnim->setFrameRate(22.0f);
            m_puffAnim->setFrame(0);
            m_puffAnim->play();
        }
        break;
    case PufferPhase::inflating:
        updatePuffRect();
        // Mended: empty strips are stopped
        if (m_puffAnim->currentFrame() >= m_puffAnim->frameCount() - 1) {
            m_puffTimer = 1.8f;
            m_puffPhase = PufferPhase::puffed;
        }
        break;
    case PufferPhase::puffed:
        if (m_puffTimer < 0.0f)
            startDeflating();
        break;
    case PufferPhase::deflating:
        updatePuffRect();
        if (m_puffAnim->currentFrame() <= 0) {
            m_puffPhase = PufferPhase::deflated;
            m_animState = FishAnimState::swim;
            m_stateTime = 0.0f;
        }
        break;
    // One update after the strip is back at its first frame, the swim strip, scale and unswollen
    // rectangle are restored. Without the last of these the fish would keep the rectangle of its
    // final puff frame.
    default:
        startWander();
        setScale(m_scale, m_scale);
        selectStrip(swimIndex);
        m_stateTimer = m_wanderStateChangeFreq.randomInRange();
        m_configuredCollisionRect = m_baseCollisionRect;
        break;
    }
    FishBase::update(context);
}

void PufferFish::updateAnimState(UpdateContext& context)
{
    // During a puff doSpecial picks the strip, and the base class would be free to swap it.
    if (m_state != AIFishState::Special)
        AIFish::updateAnimState(context);
}

bool PufferFish::canEat(FishBase* other) { return m_state != AIFishState::Special && AIFish::canEat(other); }

bool PufferFish::isEdibleBy(FishBase* eater)
{
    // This test, like those in freeze and collide, depends on the order in which PufferPhase's
    // values are declared. During the opening pause the fish can still be eaten.
    if (m_state == AIFishState::Special && m_puffPhase > PufferPhase::aboutToPuff)
        return false;
    return AIFish::isEdibleBy(eater);
}

void PufferFish::freeze()
{
    // Done before the base call, because the test needs the state as it was before freezing.
    if (m_state == AIFishState::Special && m_puffPhase < PufferPhase::deflating)
        startDeflating();
    AIFish::freeze();
}

void PufferFish::collide(FishBase* other)
{
    if (m_state != AIFishState::Special || m_puffPhase <= PufferPhase::aboutToPuff || !other->canBeStunned())
        return;
    // The unit vector from puffer to other sets every speed here. With a top speed of 100 the
    // puffer recoils at 100, another fish is thrown at 180 and the player at 280.
    Vec2 d(other->getX() - getX(), other->getY() - getY());
    d.normalize();
    Vec2 recoil = d;
    recoil.scale(-m_maxSpeedX);
    m_velocity = recoil;
    StageServices* stage = currentStage();
    PlayerFish* player = stage ? stage->playerFish() : nullptr;
    if (!player || other != player) {
        if (other->canBePushed()) {
            Vec2 push = d;
            push.scale(1.8f * m_maxSpeedX);
            other->setVelocity(push);
        }
        // A fish that cannot be pushed keeps its velocity but is stunned all the same.
        other->stun(0.4f, this, false);
        return;
    }
    // The recoil is already set by now, so a player in a fury still knocks the puffer back while
    // staying unaffected.
    if (player->getState() == PlayerFishState::Fury)
        return;
    Vec2 push = d;
    push.scale(2.8f * m_maxSpeedX);
    player->setVelocity(push);
    player->stun(0.4f, this, false);
    playSound("pufferBounce", 1.0f, 1.0f);
    // Contact can last many updates, so the penalty falls at most once per half second. A food
    // value of 20 costs 10 points.
    if (m_sinceBounceScore > 0.5f) {
        stage->showScoreSplat(-0.5f * m_foodValue);
        m_sinceBounceScore = 0.0f;
    }
}

void PufferFish::updatePuffRect()
{
    // Mended: empty strips are stopped
    const int frames = m_puffAnim->frameCount();
    const float progress
        = frames > 0 ? static_cast<float>(m_puffAnim->currentFrame()) / static_cast<float>(frames) : 0.0f;
    const float f = progress * m_puffGrowth + 1.0f;
    const Rect& base = m_baseCollisionRect.getRect();
    const float h = base.height();
    // Growth is split evenly above and below, and the width stays the same. With a height of 40, a
    // growth of 0.5 and frame 5 of 10, f is 1.25 and each edge moves 5.
    const float d = (h * f - h) * 0.5f;
    m_configuredCollisionRect.set(base.left, base.top - d, base.right, base.bottom + d);
    updateCollisionRect();
}

void PufferFish::startDeflating()
{
    // No frame is set, so a puff broken off halfway shrinks from the size it had reached.
    m_puffAnim->setFrameRate(-15.0f);
    m_puffAnim->play();
    m_puffPhase = PufferPhase::deflating;
}

float PufferFish::stripHeight(int index) const
{
    AnimImage* s = strip(index);
    // The bounds are worked out anew before reading, so the height does not come from an earlier
    // frame.
    s->computeBounds();
    return s->getBounds().height();
}
