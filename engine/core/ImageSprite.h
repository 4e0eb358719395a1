// The scene leaf that shows one image at its position, placed by the
// image's pivot: every still picture of a screen, every frame of an
// animation strip, every particle image.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Surface.h"

class ImageSprite : public SceneObject {
public:
    // The image must not be none.
    explicit ImageSprite(Surface* image);
    ~ImageSprite() override;

    // The whole image at the canvas origin; nothing while invisible.
    void draw(Canvas& canvas) override;
    // The image's rectangle around its pivot, scaled by the absolute scale
    // and moved to the position; rotation is not taken into account.
    void computeBounds() override;

    Surface* image() const { return m_image.get(); }
    int imageWidth() const { return m_image->getWidth(); }

private:
    engine::RefPtr<Surface> m_image;
};
