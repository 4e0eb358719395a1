// How one kind of splat looks and moves: the motion ranges each spawn draws
// from (a negative acceleration slows a splat to a stop), its life and
// fades, and its picture or text. Read from a splat file.
#pragma once

#include "engine/core/Font.h"
#include "engine/core/Surface.h"
#include "engine/core/Vec2.h"
#include "engine/ui/MotionSettings.h"

#include <string>

struct SplatTemplate : MotionSettings {
    // The fractions of the life between which the scale changes.
    float startAlpha = 0.0f;
    float endAlpha = 0.0f;
    float startOpacity = 0.0f;
    float endOpacity = 0.0f;
    float lifeTime = 0.0f; // seconds
    // Reached at the end of the life, in the factory's coordinates; used
    // only when both coordinates are not 0.
    Vec2 destination;
    std::string imagePath;
    std::string fontPath;
    std::string text;
    // What the paths name, loaded as the factory takes the template: none
    // for an empty path.
    engine::RefPtr<Surface> image;
    engine::RefPtr<Font> font;
};
