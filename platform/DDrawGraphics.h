// On Linux, the renderer: our blit kernels drawing into the back buffer the display locks (docs/names.md).
// The software renderer: the canvas the scene draws through each frame. Every
// request becomes one kernel blit into the locked back buffer, chosen once per
// blit from the image's alpha type, the opacity and the add colour.
#pragma once

#include "engine/core/Canvas.h"
#include "engine/core/Object.h"
#include "platform/SurfaceBase.h"

#include <cstdint>

// The renderer's test for an opacity or a scale of exactly 1: |a - b| < 2^-22.
bool floatEquals(float a, float b);

class DDrawGraphics : public Canvas {
public:
    // Draws into the display (its lock interface); holds a reference on it.
    explicit DDrawGraphics(SurfaceBase* display);

    void drawImageRect(Surface* image, const IntRect& source, float x, float y) override;
    void drawImageAt(Surface* image, float x, float y) override;
    void drawImage(Surface* image) override;
    void drawRect(float width, float height) override;
    void fillRect(float width, float height) override;
    void drawLine(const Float2& from, const Float2& to) override;

private:
    template <class Family>
    void blit(const Family& family, SurfaceBase& image, const IntRect& source, float x, float y);
    // A blit under a rotation: the whole source through one transform.
    template <class Family>
    void blitRotated(const Family& family, SurfaceBase& image, const IntRect& source, float x, float y);
    // The shapes' colour: the tint as bytes B, G, R and the opacity as A.
    uint32_t shapeColor() const;
    // The locked screen rectangle of a shape at the origin, or none.
    LockedPixels* lockShape(float width, float height);

    engine::RefPtr<SurfaceBase> m_display;
};
