#include "engine/ui/ParticleStream.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Surface.h"
#include "engine/ui/Particle.h"
#include "host/Files.h"

#include <algorithm>
#include <string>

namespace {

// The image n of a strip, ".png" before ".jpg"; empty when neither exists.
std::string stripImage(const std::string& base, int n)
{
    const std::string stem = base + std::to_string(n);
    if (host::fileExists(stem + ".png"))
        return stem + ".png";
    if (host::fileExists(stem + ".jpg"))
        return stem + ".jpg";
    return std::string();
}

} // namespace

ParticleStream::ParticleStream()
{
    setName("ParticleStream");
    setOwnFlags(NeedsUpdate);
}

ParticleStream::~ParticleStream() = default;

void ParticleStream::createPool()
{
    Engine* engine = Engine::instance();
    if (!engine)
        return;
    std::vector<Surface*> strip;
    for (int n = 0;; ++n) {
        const std::string file = stripImage(m_settings.resourcePath, n);
        if (file.empty())
            break;
        Surface* image = engine->getImage(file);
        image->setPivotMode(1);
        strip.push_back(image);
    }
    // Mended: strip without first image
    if (strip.empty())
        return;

    // The pool covers the longest life at the emit rate with half again as
    // much to spare, in whole passes over the strip so that the images
    // cycle evenly; a non-number asks for nothing.
    // Life times rate is multiplied as floats, then widened.
    const double wanted = static_cast<double>(m_settings.life.y * m_settings.emitRate) * 1.5 + 1.0;
    // Mended: pool bounded at 10000
    const std::size_t size = wanted >= maxPoolSize ? maxPoolSize
        : wanted >= 1.0                            ? static_cast<std::size_t>(wanted)
                                                   : 0;
    // Quirk: pool fills whole strip passes
    while (m_pool.size() < size) {
        for (std::size_t i = 0; i < strip.size() && m_pool.size() < static_cast<std::size_t>(maxPoolSize);
             ++i)
            m_pool.emplace_back(new Particle(strip[i]));
    }
}

void ParticleStream::reset()
{
    if (m_settings.autoStop > 0.0f)
        m_autoStopLeft = m_settings.autoStop;
    if (m_settings.startDelay > 0.0f)
        m_startDelayLeft = m_settings.startDelay;
    else
        m_emitting = true;
}

bool ParticleStream::isDone() const { return !m_emitting && m_startDelayLeft <= 0.0f && childCount() == 0; }

void ParticleStream::setTargetByName(const std::string& name)
{
    Engine* engine = Engine::instance();
    m_target = engine ? engine->findObjectByName(name) : nullptr;
}

void ParticleStream::killAll()
{
    removeAllChildren();
    for (const engine::RefPtr<Particle>& particle : m_pool)
        particle->setVisible(false);
}

void ParticleStream::emit(const Vec2& origin)
{
    if (m_pool.empty())
        return;
    // The random draws keep a fixed order, the pick first and the jitter
    // last, so that a seeded run emits the same particles.
    Particle* p = nullptr;
    const int size = static_cast<int>(m_pool.size());
    for (int tries = 0; tries < 25 && !p; ++tries) {
        Particle* candidate = m_pool[static_cast<std::size_t>(randomInt(0, size))].get();
        if (candidate->isIdle())
            p = candidate;
    }
    if (!p)
        return;

    const Settings& s = m_settings;
    p->m_stream = this;
    p->m_blackHole = s.blackHole;
    p->m_accelerationRate = s.accelerationRate.randomInRange();

    const float drawnX = s.startX.randomInRange();
    const float drawnY = s.startY.randomInRange();
    Vec2 position(drawnX, drawnY);
    p->m_target = nullptr;
    if (!s.groupRelative) {
        position.add(origin);
        if (m_target) {
            // Kept relative to the target, which carries it from now on.
            position.subtract(Vec2(m_target->getWorldPosition().x, m_target->getWorldPosition().y));
            p->m_target = m_target;
        }
    }
    p->m_groupRelative = s.groupRelative;
    p->setPosition(position.x, position.y);

    p->m_startScale = s.startScale.randomInRange();
    p->m_endScale = s.scaleConstant ? p->m_startScale : s.endScale.randomInRange();
    p->m_lifeTotal = p->m_lifeLeft = s.life.randomInRange();

    p->m_velocity = s.drawVelocity();

    p->m_startOpacity = s.startOpacity.randomInRange();
    p->m_endOpacity = s.opacityConstant ? p->m_startOpacity : s.endOpacity.randomInRange();

    s.drawJitter(*p);

    p->setVisible(true);
    p->m_force = s.force;
    // Mended: dead particles leave in one pass
    appendNewChild(p); // idle, so not among the children
}

void ParticleStream::update(UpdateContext& context)
{
    // Mended: dead particles leave in one pass
    // The dead go back to the pool: only its reference is left on them.
    // Quirk: zero life left stays a frame
    removeChildrenWhere([](SceneObject* child) { return static_cast<Particle*>(child)->lifeLeft() < 0.0f; });

    if (m_settings.startDelay > 0.0f && m_startDelayLeft > 0.0f) {
        m_startDelayLeft -= context.dt;
        // Mended: start delay ends at zero
        if (m_startDelayLeft <= 0.0f)
            m_emitting = true;
    }

    if (m_emitting) {
        if (m_settings.autoStop > 0.0f) {
            m_autoStopLeft -= context.dt;
            // Quirk: auto-stop ends below zero
            if (m_autoStopLeft < 0.0f)
                m_emitting = false; // this update still emits
        }
        // Mended: emission bounded per update
        // No update emits more than a pool can hold: a rate so large that
        // taking 1 away no longer changes the count would never end.
        float e
            = std::min(m_settings.emitRate * context.dt + m_accumulator, static_cast<float>(maxPoolSize + 1));
        // Quirk: targeted emission lags a frame
        // Where the stream stands in the world this frame. A targeted
        // stream emits from where its previous update found it, and from
        // here while it has had none.
        Vec2 origin(context.offsetX + getX(), context.offsetY + getY());
        // Mended: first targeted emission placed now
        if (m_target && m_hasWorldPosition)
            origin = Vec2(getWorldPosition().x, getWorldPosition().y);
        while (e > 1.0f) {
            // Quirk: negative maximum stops emission
            // Counted signed: any count has reached a negative maximum.
            if (m_settings.maxParticles != 0
                && static_cast<long long>(childCount()) >= m_settings.maxParticles)
                break;
            emit(origin);
            e -= 1.0f;
        }
        m_accumulator = e;
    }

    Group::update(context);
    m_hasWorldPosition = true;
}

void ParticleStream::computeBounds()
{
    setBounds(Rect(0.0f, 0.0f, 0.0f, 0.0f));
    SceneObject::recomputeAggregateFlags(BoundsDirty);
}
