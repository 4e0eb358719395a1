// One stream of a particle effect: emits particles at a rate from a pool
// made when the effect is loaded, each drawing its values from the stream's
// (min, max) ranges. Its children are its live particles.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Vec2.h"
#include "engine/ui/MotionSettings.h"

#include <string>
#include <vector>

class Particle;

class ParticleStream : public Group {
public:
    // What a particle file sets: the motion and the stream's own. Ranges
    // are (min, max); a range no element sets stays (0, 0).
    struct Settings : MotionSettings {
        float emitRate = 5.0f; // particles per second
        int maxParticles = 0; // live at a time; 0: no limit
        bool groupRelative = false; // false: particles live in world space
        float autoStop = -1.0f; // seconds of emission after each start; 0 or below: none
        float startDelay = -1.0f; // seconds before the first emission; 0 or below: none
        Vec2 startX, startY; // offset from the emission point
        bool scaleConstant = false; // the end scale is the drawn start scale
        Vec2 life; // seconds
        Vec2 startOpacity, endOpacity;
        bool opacityConstant = false;
        bool blackHole = false;
        Vec2 blackHolePosition; // in the stream's own coordinates
        float blackHoleAcceleration = 0.0f;
        std::string resourcePath = "INVALID_RES_PATH"; // base name of the image strip
        int filter = 0; // pixel-snap mode of world particles
    };

    // The most particles a pool holds, whatever the file asks for.
    // Mended: pool bounded at 10000
    static constexpr int maxPoolSize = 10000;

    ParticleStream();
    // Releases the pool.
    ~ParticleStream() override;

    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    // Builds the pool from the resource path, the emit rate and the longest
    // life: the images are the path followed by 0, 1, 2, ... and ".png", or
    // ".jpg" where no ".png" exists, up to the first missing index; they
    // cycle over the particles. Without image 0 the pool stays empty.
    void createPool();
    std::size_t poolSize() const { return m_pool.size(); }
    Particle* pooledParticle(std::size_t index) const { return m_pool[index].get(); }

    // Re-arms the auto-stop and the start delay; without a delay emission
    // begins at once.
    void reset();
    void stop() { m_emitting = false; }
    bool isEmitting() const { return m_emitting; }
    // Not emitting, not waiting, and no live particle.
    bool isDone() const;
    void setTarget(SceneObject* target) { m_target = target; }
    // The object registered under the name, or none.
    void setTargetByName(const std::string& name);
    SceneObject* getTarget() const { return m_target; }
    // Live particles leave the stream; every pooled one is hidden.
    void killAll();
    // Takes an idle particle (up to 25 random tries) and starts it at the
    // origin, or at the stream for a group-relative stream.
    void emit(const Vec2& origin);

    // Drops the dead particles, counts the delays, emits what the rate has
    // accumulated, then moves the live particles.
    void update(UpdateContext& context) override;
    // Empty bounds, never gathered from the particles.
    void computeBounds() override;

private:
    Settings m_settings;
    std::vector<engine::RefPtr<Particle>> m_pool;
    // Quirk: first update emits at once
    float m_accumulator = 1.0f;
    bool m_emitting = false;
    float m_autoStopLeft = 0.0f;
    float m_startDelayLeft = 0.0f;
    SceneObject* m_target = nullptr; // no reference held
    bool m_hasWorldPosition = false; // an update has stored it
};
