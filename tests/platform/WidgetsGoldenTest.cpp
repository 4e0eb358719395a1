// One screen of the sample data's fonts, image strips and small widgets, run
// by the application on the headless host for ten frames and drawn through
// the software renderer into the back buffer, compared with its stored
// picture (golden/textAndWidgets.png). A few pixels are worked out by hand
// as well, so that the stored picture is not the only judge.
#include "support/GoldenFrame.h"
#include "support/HeadlessApplication.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Window.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/FadeOverlay.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "engine/ui/MeterBar.h"
#include "engine/ui/TextLabel.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Ten updates of 0.033 s (30 frames a second) before the picture is taken.
constexpr std::size_t frameCount = 10;

TextLabel* addLabel(Group& parent, const char* font, const std::string& text, float x, float y,
    int hAlign = 0, int vAlign = 0)
{
    auto* label = new TextLabel;
    parent.addChild(label);
    label->setFont(std::string("resources\\fonts\\") + font + ".xml");
    label->setText(text);
    label->setHAlign(hAlign);
    label->setVAlign(vAlign);
    label->setPosition(x, y);
    return label;
}

// A flat bar, also used for guide lines and a plain panel.
MeterBar* addBar(Group& parent, float x, float y, float width, float height, float r, float g, float b,
    float fraction = 1.0f)
{
    auto* bar = new MeterBar;
    parent.addChild(bar);
    bar->setRect(Rect(0.0f, 0.0f, width, height));
    bar->setColor(r, g, b);
    bar->setFraction(fraction);
    bar->setPosition(x, y);
    return bar;
}

// The player's swim strip (eight frames, files 1 to 8), looping at 10
// frames a second from the frame given.
AnimImage* addStrip(Group& parent, float x, float y, int startFrame, HsvOffsetFilter* filter = nullptr)
{
    auto* strip = new AnimImage;
    parent.addChild(strip);
    strip->loadFramesTinted("resources\\fish\\player\\swim\\swim_cycle.", ".jpg", 1, filter);
    strip->setPosition(x, y);
    strip->setFrame(startFrame);
    strip->play();
    return strip;
}

struct Screen {
    std::vector<AnimImage*> strips;
    FadeOverlay* fade = nullptr;
    MeterBar* meter = nullptr;
    engine::RefPtr<HsvOffsetFilter> filter = new HsvOffsetFilter;

    void build(Engine& engine)
    {
        Window& root = *engine.getWindow();
        root.addChild(new ImageSprite(engine.getImage("resources\\backgrounds\\reef.jpg")));
        addLabel(root, "outlined24", "Fonts, strips, meters and fades", 320, 4, 1);

        // Horizontal alignment about a guide at x = 320.
        addBar(root, 320, 46, 1, 92, 1.0f, 1.0f, 1.0f);
        addLabel(root, "sans12", "left aligned: starts on the line", 320, 50, 0);
        addLabel(root, "sansBold20", "centred on the line", 320, 70, 1);
        addLabel(root, "outlined24", "right: ends on it", 320, 98, 2);

        // Vertical alignment about a guide at y = 172. The two-line block is
        // centred with integer halves: its first line sits (2 x 15 - 15) / 2
        // = 7 pixels above the guide, not 7.5.
        addBar(root, 20, 172, 600, 1, 1.0f, 1.0f, 1.0f);
        addLabel(root, "sansBold20", "top", 30, 172, 0, 0);
        addLabel(root, "sansBold20", "middle", 90, 172, 0, 1);
        addLabel(root, "sansBold20", "bottom", 185, 172, 0, 2);
        addLabel(root, "sans12", "two lines\\ncentred on it", 300, 172, 1, 1);
        addLabel(root, "sans12", "three lines,\\nright aligned,\\nending on the line", 610, 172, 2, 2);

        // The number, padded-number and time formats, and the decorations
        // (drawn in the canvas's tint, black).
        const struct {
            const char* caption;
            float x;
        } captions[] = { { "number", 30 }, { "padded, 9 digits", 160 }, { "time", 330 },
            { "time, hours forced", 460 } };
        for (const auto& c : captions)
            addLabel(root, "sans12", c.caption, c.x, 200);
        addLabel(root, "sansBold20", "", 30, 216)->setNumber(1234567);
        addLabel(root, "sansBold20", "", 160, 216)->setPaddedNumber(1234, 2);
        addLabel(root, "sansBold20", "", 330, 216)->setTime(3725, false);
        addLabel(root, "sansBold20", "", 460, 216)->setTime(45, true);
        addLabel(root, "sans12", "underlined", 30, 250)->setStyle(TextLabel::Underline);
        addLabel(root, "sans12", "struck through", 160, 250)->setStyle(TextLabel::StrikeThrough);

        // Add colours, written for the renderer's byte order: the first
        // component reaches the blue byte, the last the red.
        const struct {
            const char* text;
            float x;
            Vec3 add;
            float opacity;
        } coloured[] = {
            { "plain", 30, { 0.0f, 0.0f, 0.0f }, 1.0f },
            { "red", 140, { 0.0f, 0.0f, 0.6f }, 1.0f },
            { "green", 220, { 0.0f, 0.5f, 0.0f }, 1.0f },
            { "blue", 340, { 0.6f, 0.0f, 0.0f }, 1.0f },
            { "faint gold", 440, { 0.0f, 0.4f, 0.5f }, 0.5f },
        };
        for (const auto& c : coloured) {
            TextLabel* label = addLabel(root, "outlined24", c.text, c.x, 272);
            label->setAddColor(c.add);
            label->setOpacity(c.opacity);
        }

        // The strip at three frames, and recoloured by a hue offset. After
        // ten updates of 0.033 s at 10 frames a second each has moved on
        // 3.3 frames: 0 to 3, 3 to 6, and 6 past the last frame (7) round
        // to 1.
        filter->set(150.0f, 0.0f, 0.0f);
        const struct {
            const char* caption;
            int start;
            HsvOffsetFilter* filter;
        } strips[] = {
            { "frame 3", 0, nullptr },
            { "frame 6", 3, nullptr },
            { "frame 1", 6, nullptr },
            { "frame 1, hue +150", 6, filter.get() },
        };
        float x = 30;
        for (const auto& s : strips) {
            this->strips.push_back(addStrip(root, x, 322, s.start, s.filter));
            addLabel(root, "sans12", s.caption, x + 40, 378, 1);
            x += 140;
        }

        // A meter inside its frame image, filled to 0.62 of 239 pixels.
        addLabel(root, "sans12", "meter at 0.62", 30, 404);
        auto* meterFrame = new ImageSprite(engine.getImage("resources\\ui\\meter_frame.png"));
        root.addChild(meterFrame);
        meterFrame->setPosition(30, 422);
        meter = addBar(root, 34, 426, 239, 8, 0.9f, 0.9f, 0.1f, 0.62f);

        // A white fade-out of 0.5 s over a plain panel with a text on it.
        addBar(root, 330, 404, 280, 60, 0.1f, 0.2f, 0.4f);
        addLabel(root, "sansBold20", "under a fade-out", 470, 434, 1, 1);
        fade = new FadeOverlay;
        root.addChild(fade);
        fade->setRect(0, 0, 280, 60);
        fade->setPosition(330, 404);
        fade->setFadeTimes(0.5f, -1.0f);
        fade->fadeOut();
    }
};

std::uint32_t bgr(const host::BackBuffer& frame, int x, int y) { return frame.row(y)[x] & 0x00FFFFFFu; }

TEST(WidgetsGolden, TextsStripsMeterAndFadeMatchTheStoredPicture)
{
    HeadlessHost host;
    engine::RefPtr<ScriptedGame> game = new ScriptedGame;
    Screen screen;
    std::vector<int> frames;
    float fadeOpacity = -1.0f;
    game->onInit = [&] { screen.build(*game->engine); };
    game->onUpdate = [](ScriptedGame& g) {
        if (g.frames.size() == frameCount)
            g.engine->quit(0);
    };
    game->onShutdown = [&] {
        for (AnimImage* strip : screen.strips)
            frames.push_back(strip->currentFrame());
        fadeOpacity = screen.fade->getOpacity();
    };
    setNextGame(game.get());
    const int result = runApplication(nullptr);
    setNextGame(nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(game->frames.size(), frameCount);

    EXPECT_EQ(frames, (std::vector<int> { 3, 6, 1, 1 }));
    // 0.5 s less ten steps of 0.033 s leaves 0.17 s of the fade.
    EXPECT_NEAR(fadeOpacity, 0.34f, 1e-5f);

    const host::BackBuffer& frame = host.display.screen();
    // The meter: 0.62 x 239 = 148.18 fills 148 columns from x = 34 in
    // (0.9, 0.9, 0.1) x 255 truncated, and its frame shows after them.
    EXPECT_EQ(bgr(frame, 34 + 147, 430), 0x00E5E519u);
    EXPECT_NE(bgr(frame, 34 + 148, 430), 0x00E5E519u);
    // The fade over the panel: the panel is B 102, G 51, R 25; white at
    // alpha 0.34 x 255 = 86 blends with k = 86 x 255 >> 4 = 1370, each
    // channel gaining floor((255 - c) x 16 x 1370 / 65536): 51, 68 and 76.
    EXPECT_EQ(bgr(frame, 332, 406), 0x00657799u);

    EXPECT_TRUE(matchesGolden(frame, "platform/golden/textAndWidgets.png"));
}

} // namespace
