/*
 * Checks the canvas's stack of drawing states and how scene objects draw through it. The
 * RecordingCanvas keeps each draw call as text in calls, so a test can compare the position, scale
 * and opacity in force with plain strings. The first tests work the stack directly through push
 * and pop. The later ones let groups, sprites and probes change the state, then look at what was
 * recorded or at what the top state holds.
 */
#include "SceneDoubles.h"

#include "engine/core/Font.h"
#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/RenderEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Changes build on the pushed copy instead of replacing it: translation 1 + 5 = 6, opacity 0.5 *
// 0.5 = 0.25, added colour 0.25 + 0.25 = 0.5. These values are exact in binary, so the floats can
// be compared for equality.
TEST(CanvasState, PushCopiesTheTopAndPopRestoresIt)
{
    RecordingCanvas canvas;
    canvas.translate(1.0f, 2.0f);
    canvas.push();
    canvas.translate(5.0f, 5.0f);
    canvas.scale(2.0f, 3.0f);
    canvas.multiplyOpacity(0.5f);
    canvas.multiplyOpacity(0.5f);
    canvas.addToAddColor(0.25f, 0.0f, -0.5f);
    canvas.addToAddColor(0.25f, 0.0f, 0.0f);
    EXPECT_EQ(canvas.top().translate.x, 6.0f);
    EXPECT_EQ(canvas.scaleY(), 3.0f);
    EXPECT_EQ(canvas.opacity(), 0.25f);
    EXPECT_EQ(canvas.addColor().x, 0.5f);
    EXPECT_EQ(canvas.addColor().z, -0.5f);

    canvas.pop();
    EXPECT_EQ(canvas.top().translate.x, 1.0f);
    EXPECT_EQ(canvas.top().translate.y, 2.0f);
    EXPECT_EQ(canvas.scaleY(), 1.0f);
    EXPECT_EQ(canvas.opacity(), 1.0f);
    EXPECT_EQ(canvas.addColor().x, 0.0f);

    // Only the bottom state is left by now, so both pops must leave it as it is.
    canvas.pop();
    canvas.pop();
    EXPECT_EQ(canvas.top().translate.x, 1.0f) << "the bottom state is never dropped";
}

TEST(CanvasState, StatesHoldTheirOwnFontAndEffectReferences)
{
    TestEngine engine;
    engine::RefPtr<Font> font = new Font(engine);
    engine::RefPtr<WaveEffect> wave = new WaveEffect;
    {
        RecordingCanvas canvas;
        canvas.setFont(font.get());
        canvas.setEffect(wave.get());
        canvas.push();
        canvas.push();
        // One reference is the test's own, and one belongs to each of the three states: the bottom
        // and its two pushed copies.
        EXPECT_EQ(font->getRefCount(), 4);
        EXPECT_EQ(wave->getRefCount(), 4);
        // Clearing the effect gives up the top state's reference only. The pop then drops a state
        // that still has the font but no effect, which brings both counts to 3.
        canvas.setEffect(nullptr);
        EXPECT_EQ(canvas.effect(), nullptr);
        canvas.pop();
        EXPECT_EQ(canvas.effect(), wave.get());
        EXPECT_EQ(font->getRefCount(), 3);
        EXPECT_EQ(wave->getRefCount(), 3);
    }
    EXPECT_EQ(font->getRefCount(), 1);
    EXPECT_EQ(wave->getRefCount(), 1);
}

TEST(CanvasText, DrawCharIsTheOneCharacterText)
{
    RecordingCanvas canvas;
    canvas.drawChar('A');
    canvas.drawText("A");
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0], canvas.calls[1]);
}

// Root -> [back sprite at (5, 5), group at (10, 0) scale 2 opacity 0.5 ->
// [sprite at (3, 0) scale 2], front sprite] and objects that are not drawn.
TEST(SceneDraw, GroupsDrawBackToFrontEachChildInItsOwnState)
{
    engine::RefPtr<Group> root = new Group;
    engine::RefPtr<FakeSurface> image1 = new FakeSurface(1, 1);
    engine::RefPtr<FakeSurface> image2 = new FakeSurface(2, 1);
    engine::RefPtr<FakeSurface> image3 = new FakeSurface(3, 1);

    auto* back = new ImageSprite(image1.get());
    back->setPosition(5.0f, 5.0f);
    root->addChild(back);

    // The group's scale multiplies the child's scale but not its position: the nested sprite lands
    // at 10 + 3 = 13, not at 10 + 2 * 3 = 16, with scale 2 * 2 = 4.
    auto* group = new Group;
    group->setPosition(10.0f, 0.0f);
    group->setScale(2.0f, 2.0f);
    group->setOpacity(0.5f);
    root->addChild(group);
    auto* nested = new ImageSprite(image2.get());
    nested->setPosition(3.0f, 0.0f);
    nested->setScale(2.0f, 2.0f);
    group->addChild(nested);
    auto* hidden = new ImageSprite(image2.get());
    hidden->setVisible(false);
    group->addChild(hidden);

    // The sprite inside is itself visible, so its absence from the calls shows that a hidden group
    // keeps its children from drawing.
    auto* hiddenGroup = new Group;
    hiddenGroup->setVisible(false);
    hiddenGroup->addChild(new ImageSprite(image3.get()));
    root->addChild(hiddenGroup);
    root->addChild(new Probe("not drawable", nullptr, 0));

    auto* front = new ImageSprite(image3.get());
    root->addChild(front);

    RecordingCanvas canvas;
    root->draw(canvas);
    const std::vector<std::string> expected = {
        "image 1 @ 5,5 scale 1,1 opacity 1",
        "image 2 @ 13,0 scale 4,4 opacity 0.5",
        "image 3 @ 0,0 scale 1,1 opacity 1",
    };
    EXPECT_EQ(canvas.calls, expected);
    EXPECT_EQ(canvas.top().translate.x, 0.0f) << "every push was popped";

    root->setVisible(false);
    canvas.calls.clear();
    root->draw(canvas);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(SceneDraw, ObjectsReplaceFontAndEffectOnlyWhenTheyHaveOne)
{
    TestEngine engine;
    engine::RefPtr<Font> outer = new Font(engine);
    engine::RefPtr<Font> inner = new Font(engine);
    engine::RefPtr<WaveEffect> wave = new WaveEffect;
    engine::RefPtr<Probe> withBoth = new Probe("both");
    withBoth->setFont(inner.get());
    withBoth->setEffect(wave.get());
    withBoth->setRotation(0.5f);
    withBoth->setAddColor(Vec3(0.1f, 0.0f, 0.0f));
    engine::RefPtr<Probe> plain = new Probe("plain");

    RecordingCanvas canvas;
    canvas.setFont(outer.get());
    canvas.rotate(0.25f);
    canvas.push();
    // Both objects are applied to the same pushed state, the plain one first, while the outer font
    // is still there to be kept. Rotation adds up to 0.25 + 0.5 = 0.75.
    plain->applyRenderState(canvas);
    EXPECT_EQ(canvas.font(), outer.get());
    EXPECT_EQ(canvas.effect(), nullptr);
    withBoth->applyRenderState(canvas);
    EXPECT_EQ(canvas.font(), inner.get());
    EXPECT_EQ(canvas.effect(), wave.get());
    EXPECT_EQ(canvas.rotation(), 0.75f);
    EXPECT_EQ(canvas.addColor().x, 0.1f);
    canvas.pop();
    EXPECT_EQ(canvas.font(), outer.get());
}

} // namespace
