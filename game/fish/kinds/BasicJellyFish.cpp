/*
 * Drives a jelly fish through a repeating cycle of burst, drift and wind-up, timed by one pulse
 * timer and told apart by the desired vertical speed. AddToPlay picks the sideways direction the
 * bursts use, and contact stuns other fish.
 */
#include "game/fish/kinds/BasicJellyFish.h"

#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/AnimImage.h"

BasicJellyFish::BasicJellyFish()
{
    m_canCollide = true;
    m_fishKind = FishKind::hazard;
    // Quirk: hazards can be lured
}

void BasicJellyFish::setAnimPath(const std::string& path)
{
    loadAnims(path + "jelly.", "", "", "");
    AnimImage* pulse = strip(swimIndex);
    pulse->setLooping(false);
    pulse->setFrameRate(30.0f);
}

void BasicJellyFish::AddToPlay()
{
    selectStrip(swimIndex);
    AIFish::AddToPlay();
    if (randomFloat(0.0f, 1.0f) < 0.5f)
        m_maxSpeedX = -m_maxSpeedX;
    face(m_maxSpeedX > 0.0f);
    setOpacity(0.75f);
    m_size = 9999.0f;
}

void BasicJellyFish::doSpecial(UpdateContext& context)
{
    if (getY() < -getBounds().height()) {
        TakeOutOfPlay();
        return;
    }
    m_pulseTimer -= context.dt;
    if (m_pulseTimer < 0.0f) {
        // A negative desired y means a burst is ending, so the drift starts here and keeps its
        // sideways speed.
        if (m_desiredVelocity.y < 0.0f) {
            m_desiredVelocity.y = 0.0f;
            m_pulseTimer = randomFloat(1.2f, 1.5f);
        } else {
            AnimImage* pulse = strip(swimIndex);
            if (!pulse->isPlaying()) {
                pulse->setFrame(0);
                pulse->play();
            }
            // The strip starts about 0.1 s before the burst. The initial timer of -1 skips that
            // wait on the first pulse.
            if (m_pulseTimer < -0.1f) {
                m_desiredVelocity = Vec2(m_maxSpeedX, -m_maxSpeedY);
                m_pulseTimer = randomFloat(0.6f, 1.0f);
            }
        }
    }
    FishBase::update(context);
}

void BasicJellyFish::collide(FishBase* other)
{
    // Jelly fish share the size 9999, so they do not stun each other.
    if (other->getSize() != m_size && other->canBeStunned())
        other->stun(1.0f, this, true);
}
