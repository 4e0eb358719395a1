// A short-lived picture or text over the scene: score numbers, chomps,
// bonus texts, announcements. Spawned by a SplatFactory, it drifts or flies
// to a destination, scales and fades over its life, and reports its end
// through a plain callback.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <string>

class Splat : public Group {
public:
    using EndCallback = void (*)(std::intptr_t argument);

    Splat();
    ~Splat() override;

    // The spawn point; the splat moves there.
    void setHome(float x, float y);
    void setDestination(float x, float y);
    // None is allowed.
    void setEndCallback(EndCallback callback, std::intptr_t argument);
    void fireEndCallback();
    // A centred label in the splat's font replaces its picture or text, and
    // the splat is moved horizontally into the window. An empty text changes
    // nothing.
    void setText(const std::string& text);

    // Position, scale, opacity and font; no rotation, add colour or effect.
    using Group::setPosition;
    // Moves without flagging the bounds dirty.
    void setPosition(float x, float y) override { setPositionKeepingBounds(x, y); }
    void applyRenderState(Canvas& canvas) override;
    // Ages; while alive, fades, scales between the start and end alphas and
    // moves, then updates its picture and controllers.
    void update(UpdateContext& context) override;

    float lifeLeft() const { return m_lifeLeft; }
    bool hasDestination() const { return m_hasDestination; }
    const Vec2& velocity() const { return m_velocity; }

private:
    friend class SplatFactory;

    Vec2 m_velocity;
    float m_accelerationRate = 0.0f;
    Vec2 m_force;
    float m_startScale = 1.0f;
    float m_endScale = 1.0f;
    float m_startAlpha = 0.0f;
    float m_endAlpha = 0.0f;
    float m_startOpacity = 1.0f;
    float m_endOpacity = 1.0f;
    Vec2 m_home;
    Vec2 m_destination;
    bool m_hasDestination = false;
    engine::RefPtr<Font> m_textFont; // the template's; none: a text shows nothing
    float m_lifeTotal = 1.0f;
    float m_lifeLeft = 1.0f;
    EndCallback m_endCallback = nullptr;
    std::intptr_t m_callbackArgument = 0;
};
