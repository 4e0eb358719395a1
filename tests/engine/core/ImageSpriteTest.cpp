/*
 * Checks that an image sprite works out its bounds from image size, pivot, scale and position,
 * that it shares ownership of its image, and which values a wave effect starts with. FakeSurface
 * supplies images of a chosen size and pivot, and RecordingCanvas shows whether anything was
 * drawn.
 */
#include "SceneDoubles.h"

#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/RenderEffect.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageSprite, BoundsAreTheImageAroundItsPivotScaledAndMoved)
{
    struct Case {
        const char* name;
        int pivotX, pivotY;
        float scaleX, scaleY;
        Rect expected;
    };
    // The image is 64 x 32 and the sprite stands at (10, 20). A pivot of (32, 16) puts the left
    // edge at 10 - 32 = -22 and the right at 42; scale 2 puts the right edge at 10 + 128 = 138. A
    // scale of -1 gives the same box as 1, since its sign is left out.
    const Case cases[] = {
        { "pivot at the corner", 0, 0, 1.0f, 1.0f, { 10.0f, 20.0f, 74.0f, 52.0f } },
        { "centred pivot", 32, 16, 1.0f, 1.0f, { -22.0f, 4.0f, 42.0f, 36.0f } },
        { "scale 2", 0, 0, 2.0f, 2.0f, { 10.0f, 20.0f, 138.0f, 84.0f } },
        { "mirrored", 0, 0, -1.0f, -1.0f, { 10.0f, 20.0f, 74.0f, 52.0f } },
    };
    for (const Case& c : cases) {
        engine::RefPtr<FakeSurface> image = new FakeSurface(64, 32, c.pivotX, c.pivotY);
        engine::RefPtr<ImageSprite> sprite = new ImageSprite(image.get());
        sprite->setPosition(10.0f, 20.0f);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->computeBounds();
        const Rect& b = sprite->getBounds();
        EXPECT_EQ(b.left, c.expected.left) << c.name;
        EXPECT_EQ(b.top, c.expected.top) << c.name;
        EXPECT_EQ(b.right, c.expected.right) << c.name;
        EXPECT_EQ(b.bottom, c.expected.bottom) << c.name;
        EXPECT_FALSE(sprite->hasAggregateFlag(SceneObject::BoundsDirty)) << c.name;
    }
}

TEST(ImageSprite, NewSpriteIsDrawableWithDirtyBoundsAndHoldsItsImage)
{
    engine::RefPtr<FakeSurface> image = new FakeSurface(4, 4);
    engine::RefPtr<Group> group = new Group;
    // The group holds the only reference, so dropping the group below destroys the sprite, which
    // then lets go of the image.
    auto* sprite = new ImageSprite(image.get());
    sprite->setPosition(100.0f, 0.0f);
    sprite->setVisible(false);
    group->addChild(sprite);
    EXPECT_TRUE(group->hasAggregateFlag(SceneObject::Drawable | SceneObject::BoundsDirty));
    EXPECT_EQ(image->getRefCount(), 2);
    EXPECT_EQ(sprite->imageWidth(), 4);

    group->computeBounds();
    EXPECT_EQ(group->getBounds().right, 104.0f) << "an invisible sprite still counts in its group's bounds";
    RecordingCanvas canvas;
    sprite->draw(canvas);
    EXPECT_TRUE(canvas.calls.empty());

    group = nullptr;
    EXPECT_EQ(image->getRefCount(), 1);
}

TEST(WaveEffect, StartsWithItsRippleValues)
{
    WaveEffect wave;
    EXPECT_EQ(wave.type(), RenderEffect::Wave);
    EXPECT_EQ(wave.getPhase(), 0.0f);
    EXPECT_EQ(wave.getAmplitude(), 5.0f);
    EXPECT_EQ(wave.getFrequency(), 0.06283186f);
}

} // namespace
