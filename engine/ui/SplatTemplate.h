// How one kind of splat looks and moves: the ranges each spawn draws from,
// its life and fades, and its picture or text. Read from a splat file.
#pragma once

#include "engine/core/Vec2.h"

#include <string>

struct SplatTemplate {
    // Ranges are (min, max).
    Vec2 velocityX, velocityY;
    Vec2 accelerationRate; // along the direction of motion; negative slows to a stop
    Vec2 startScale, endScale;
    Vec2 rotation; // degrees by which the start velocity turns
    Vec2 jitterXRate, jitterXAmplitude, jitterYRate, jitterYAmplitude;
    // The fractions of the life between which the scale changes.
    float startAlpha = 0.0f;
    float endAlpha = 0.0f;
    float startOpacity = 0.0f;
    float endOpacity = 0.0f;
    float lifeTime = 0.0f; // seconds
    Vec2 force; // constant acceleration
    // Reached at the end of the life, in the factory's coordinates; used
    // only when both coordinates are not 0.
    Vec2 destination;
    std::string imagePath;
    std::string fontPath;
    std::string text;
};
