// What every per-frame update receives: the world offset of the parent being
// updated and the seconds this frame lasts.
#pragma once

struct UpdateContext {
    float offsetX = 0.0f; // sum of the positions of all ancestors
    float offsetY = 0.0f;
    float dt = 0.0f; // seconds of this frame
};
