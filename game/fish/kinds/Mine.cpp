/*
 * Takes a hazard through sinking, bobbing and exploding by overriding the AI fish states.
 * AddToPlay draws a depth, doEnter sinks to it and doSpecial bobs there; a touch, a stun by the
 * player or the end of the exit delay leads to explode. From then on m_exploding sends update to
 * updateExploding, which clears m_inPlay when the effect and the strip have both ended.
 * setAnimPath must come before createEffects, which places the explosion strip by the mine's
 * bounds, and both must come before play, since the effects are used without null checks.
 */
#include "game/fish/kinds/Mine.h"

#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/GameFiles.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"

#include <cmath>
#include <string_view>

// A random rate and a random starting time keep mines from bobbing in step.
Mine::Mine()
    : m_bobRate(randomFloat(1.2f, 2.7f))
    , m_bobTime(randomFloat(0.0f, 100.0f))
{
    m_canBeSucked = m_canBeStunned = true;
    m_canCollide = true;
    m_canBePushed = false;
    // Quirk: hazards can be lured
    m_fishKind = FishKind::hazard;
}

void Mine::setAnimPath(const std::string& path)
{
    m_animSelector = new Selector();
    addChild(m_animSelector);
    auto* mine = new AnimImage();
    m_animSelector->addChild(mine);
    mine->loadFramesTinted(path + "mine", ".jpg", 0, nullptr);
    mine->setFramesCentered(1);
    m_animSelector->select(swimIndex, 0.0f, true);
    setScale(m_scale, m_scale);
    updateBounds();
    setOwnFlags(Drawable | NeedsUpdate);
    m_fallEffect = new ParticleSystem();
    addChild(m_fallEffect);
    m_fallEffect->load(gamefiles::mineFallFx);
    m_explosionEffect = new ParticleSystem();
    addChild(m_explosionEffect);
    m_explosionEffect->load(gamefiles::mineExplosionFx);
}

void Mine::createEffects()
{
    m_explosionAnim = new FrameAnim();
    m_explosionAnim->setVisible(false);
    m_explosionAnim->setScale(1.5f, 1.5f);
    m_explosionAnim->loadFrames(gamefiles::mineExplosionStrip, ".jpg", 1);
    m_explosionAnim->setFramesCentered(1);
    // updateExploding waits for the strip to stop playing, so a looping strip would keep the mine
    // in play for good.
    m_explosionAnim->setLooping(false);
    m_explosionAnim->setFrameRate(15.0f);
    addChild(m_explosionAnim.get());
    // Quirk: the explosion stands off the mine
    const Rect& bounds = getBounds();
    m_explosionAnim->setPosition(-2.0f * bounds.width(), -2.0f * bounds.height());
}

void Mine::updateAnimState(UpdateContext&) { selectStrip(swimIndex); }

void Mine::updateSpots()
{
    const Rect& collision = m_collisionRect.getRect();
    m_headPoint = m_tailPoint = Vec2(getX() + collision.width() * 0.5f, getY() + collision.height() * 0.5f);
    m_mouthRect.set(m_headPoint.x + m_hotSpot.left, m_headPoint.y + m_hotSpot.top,
        m_headPoint.x + m_hotSpot.right, m_headPoint.y + m_hotSpot.bottom);
}

void Mine::updateCollisionRect()
{
    // Scaling is done on a fresh copy, so repeated calls do not shrink or grow the configured
    // rectangle.
    m_localCollisionRect = m_configuredCollisionRect;
    m_localCollisionRect.scale(m_scale, m_scale);
    // A local rectangle from 10 to 40 on a mine at x 100 ends up from 60 to 90.
    const Rect& local = m_localCollisionRect.getRect();
    // Quirk: the mine's rectangle is mirrored
    m_collisionRect.set(getX() - local.right, getY() + local.top, getX() - local.left, getY() + local.bottom);
}

void Mine::update(UpdateContext& context)
{
    if (m_exploding) {
        updateExploding(context);
        return;
    }
    m_bobTime += context.dt;
    AIFish::update(context);
}

void Mine::AddToPlay()
{
    selectStrip(swimIndex);
    AIFish::AddToPlay();
    StageServices* stage = currentStage();
    m_fallDepth = randomFloat(180.0f, static_cast<float>(stage ? stage->stageHeight() : 0) - 180.0f);
    m_canCollide = true;
    m_fallEffect->start();
    // Set on each entry, because explode leaves the size at 0.
    m_size = 9999.0f;
}

void Mine::doEnter(UpdateContext& context)
{
    // A static spawn skips the sinking and bobs where it was placed.
    if (!m_isStaticSpawn && getY() < m_fallDepth)
        m_desiredVelocity.y = m_maxSpeedY;
    else
        startSpecial();
    FishBase::update(context);
}

void Mine::startSpecial()
{
    m_desiredVelocity.y = 0.0f;
    m_state = AIFishState::Special;
    m_fallEffect->stop();
}

void Mine::doSpecial(UpdateContext& context)
{
    // TakeOutOfPlay is empty for mines, so leaving the play area has to clear m_inPlay right here.
    if (!isInPlayArea()) {
        m_inPlay = false;
        m_exploding = false;
        return;
    }
    bob(1, true);
    FishBase::update(context);
}

void Mine::bob(int, bool enable)
{
    // This is a speed, not a position: it swings between -20 and 20. With rates from 1.2 to 2.7
    // one full bob takes about 5.2 down to 2.3 seconds.
    if (enable)
        m_desiredVelocity.y = 20.0f * std::sin(m_bobTime * m_bobRate);
}

void Mine::collide(FishBase* other)
{
    if (!m_inPlay || !isInPlayArea())
        return;
    // Quirk: mines ignore small fish
    if (std::fabs(other->getScale().x) < 0.4f)
        return;
    // These kinds are told apart by class name, so renaming one of them changes what sets a mine
    // off. Mines drifting into each other do not explode.
    const std::string name = other->className();
    if (std::string_view(name).starts_with("BonusBubble") || name == className() || name == "BasicJellyFish")
        return;
    // A fish that is not edible to the mine survives the touch, but still sets it off.
    if (other->isEdibleBy(this))
        other->eaten(this);
    explode();
}

void Mine::stun(float, FishBase* stunner, bool)
{
    StageServices* stage = currentStage();
    if (m_inPlay && isInPlayArea() && stage && stunner && stunner == stage->playerFish())
        explode();
}

void Mine::startExit()
{
    if (!m_inPlay)
        return;
    m_state = AIFishState::Exit;
    m_canCollide = false;
    StageServices* stage = currentStage();
    // Each step of the stage's count adds 0.35 seconds, so a count of 2 waits 0.7. A delay of 0
    // explodes on the first doExit.
    m_exitDelay = stage ? static_cast<float>(stage->countLeavingMine()) * 0.35f : 0.0f;
}

void Mine::doExit(UpdateContext& context)
{
    if (m_exitDelay > 0.0f)
        m_exitDelay -= context.dt;
    else
        explode();
}

void Mine::explode()
{
    // Mended: a mine explodes once
    if (m_exploding)
        return;
    m_canCollide = false;
    if (StageServices* stage = currentStage())
        stage->shake(0.5f, 4.0f);
    m_fallEffect->stop();
    m_explosionEffect->start();
    m_explosionAnim->setFrame(0);
    m_explosionAnim->setVisible(true);
    m_explosionAnim->play();
    // The explosion strip and effect are children of the mine itself, not of the selector, so they
    // stay visible whatever is selected here.
    selectStrip(-1);
    playSound("mineExplode", 1.0f, 1.0f);
    m_size = 0.0f;
    m_exploding = true;
}

void Mine::updateExploding(UpdateContext& context)
{
    // Mended: empty strips are stopped
    const bool animDone = m_explosionAnim->frameCount() == 0 || !m_explosionAnim->isPlaying();
    if (m_explosionEffect->isFinished() && animDone) {
        m_inPlay = false;
        m_exploding = false;
        m_explosionEffect->stop();
    }
    if (animDone)
        m_explosionAnim->setVisible(false);
    // Group::update is called directly, past the fish logic, so the children go on animating while
    // no state or movement code runs.
    Group::update(context);
}
