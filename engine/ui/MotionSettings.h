// The motion that particles and splats share, read from the same elements
// of their files: the start velocity and its turn, the acceleration, the
// scales, the jitter and a constant force. Each particle or splat draws its
// own values from these ranges when it starts; how it moves stays its own.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/core/XmlHandler.h"

#include <string>

class SceneObject;

struct MotionSettings {
    // Ranges are (min, max); a range no element sets stays (0, 0).
    Vec2 velocityX, velocityY;
    Vec2 accelerationRate; // along the direction of motion
    // Quirk: splat without scale shows nothing
    Vec2 startScale, endScale;
    Vec2 rotation; // degrees by which the start velocity turns
    Vec2 jitterXRate, jitterXAmplitude, jitterYRate, jitterYAmplitude;
    Vec2 force; // constant acceleration

    // Reads the motion's part of an element: "velocity", "acceleration",
    // "extForce", "rotation", "jitter" and the scales of "scale". Any other
    // element changes nothing.
    void readElement(const std::string& name, const XmlAttributes& attributes);

    // A start velocity: x, then y, then the turn, drawn in that order.
    Vec2 drawVelocity() const;
    // Draws the jitter rates and, when either is not 0, the amplitudes; the
    // object's controllers then give way to a wobble with them.
    void drawJitter(SceneObject& object) const;
};
