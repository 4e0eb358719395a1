// One entry of the canvas's state stack: what the scene has accumulated on
// the way down to the object being drawn.
#pragma once

#include "engine/core/Float2.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"

class Font;
class RenderEffect;

struct RenderState {
    // The identity state: nothing moved, scaled, faded or coloured.
    RenderState();
    // Copies hold their own references on the font and the effect.
    RenderState(const RenderState& other);
    RenderState& operator=(const RenderState& other);
    ~RenderState();

    Float2 translate { 0.0f, 0.0f }; // origin of drawing, screen pixels
    Float2 scale { 1.0f, 1.0f };
    float rotation = 0.0f; // radians
    float opacity = 1.0f;
    Vec3 tint { 0.0f, 0.0f, 0.0f }; // colour of rectangles and lines
    Vec3 addColor { 0.0f, 0.0f, 0.0f }; // added to every image pixel
    engine::RefPtr<Font> font;
    engine::RefPtr<RenderEffect> effect;
    int xAlign = 0; // text: 0 left, 1 centre, 2 right
    int yAlign = 0; // text: 0 top, 1 middle, 2 bottom
    int pixelSnap = 0; // image position: 0 both snapped, 1 only y, 2 only x, 3 neither
};
