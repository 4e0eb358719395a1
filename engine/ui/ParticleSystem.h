// A particle effect: bubbles, sparkles, trails and bursts. A scene group
// whose children are its streams, in the order of its particle file; it is
// started, stopped, pointed at a target, warmed up or given a duration.
#pragma once

#include "engine/core/Group.h"

#include <cstddef>
#include <string>

class ParticleStream;

class ParticleSystem : public Group {
public:
    // Stopped, without streams or duration, named "ParticleSystem".
    ParticleSystem();
    ~ParticleSystem() override;

    // Takes the file's path as its name and reads the particle file into
    // this system. False when the file cannot be opened or an error stopped
    // the reading; the streams completed before the error stay.
    bool load(const std::string& path);

    // On a stopped system the live particles go first; then every stream
    // re-arms its delays and auto-stop, and the duration starts over.
    void start();
    // Streams stop emitting; live particles finish their lives.
    void stop();
    bool isRunning() const { return m_running; }
    // True when no stream emits, waits or shows a particle.
    bool isFinished() const;
    // Seconds after each start at which emission stops; 0 or below: none.
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    // The object every stream's particles follow, or none.
    void setTarget(SceneObject* target);
    // The same for one stream; an index outside the streams is ignored.
    void setStreamTarget(int index, SceneObject* target);
    void killParticles();
    // Runs the effect for the seconds in one update at the origin, so that
    // it shows in full at once; the duration does not count down.
    void warmUp(float seconds);

    std::size_t streamCount() const { return childCount(); }
    ParticleStream* streamAt(std::size_t index) const;

    // Counts the duration down while running, then updates the streams.
    void update(UpdateContext& context) override;
    // Effects have empty bounds: they cost nothing in the bounds pass and
    // are never picked.
    void computeBounds() override;

private:
    bool m_running = false;
    float m_duration = -1.0f;
    float m_durationLeft = 0.0f;
};
