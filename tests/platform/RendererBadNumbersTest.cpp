// Numbers from damaged data reaching the renderer: a draw whose translation,
// scale, rotation or opacity is not finite draws nothing; finite values too
// large for int coordinates are clipped to the screen. The screen's rows are
// padded with guard pixels and end at a page that cannot be touched.
#include "GuardedSurface.h"

#include "platform/DDrawGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using Ref = engine::RefPtr<GuardedSurface>;

constexpr int width = 8, height = 6, pitch = 10; // columns 8 and 9 are guards
constexpr std::uint32_t background = 0x11223344u, guardColour = 0xDEADBEEFu;

// Which drawing request a case makes, at the canvas origin.
enum class Draw { image, fill, outline, line };

struct Values {
    float tx = 0, ty = 0, sx = 1, sy = 1, rotation = 0, opacity = 1;
};

void draw(DDrawGraphics& g, Draw what, Surface* image, const Values& v)
{
    g.setTranslate(v.tx, v.ty);
    g.setScale(v.sx, v.sy);
    g.rotate(v.rotation);
    g.setOpacity(v.opacity);
    g.setTint(1, 0, 0);
    switch (what) {
    case Draw::image:
        g.drawImageAt(image, 0, 0);
        break;
    case Draw::fill:
        g.fillRect(4, 3);
        break;
    case Draw::outline:
        g.drawRect(4, 3);
        break;
    case Draw::line:
        g.drawLine(Float2(0, 0), Float2(5, 4));
        break;
    }
}

// Draws on a fresh screen with each guard; counts the screen pixels that
// changed, and fails when a guard pixel did.
int changedPixels(Draw what, const Values& v, const std::string& label)
{
    int changed = -1;
    for (auto side : { GuardedSurface::Guard::after, GuardedSurface::Guard::before }) {
        Ref screen = new GuardedSurface(width, height, pitch, side, background);
        for (int y = 0; y < height; ++y)
            for (int x = width; x < pitch; ++x)
                screen->at(x, y) = guardColour;
        Ref image = new GuardedSurface(2, 2, 2, side, 0xFF00FF00u);
        image->setAlphaType(Surface::AlphaBlend, 0);
        {
            DDrawGraphics g(screen.get());
            draw(g, what, image.get(), v);
        }
        changed = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < pitch; ++x) {
                if (x >= width)
                    EXPECT_EQ(screen->at(x, y), guardColour) << label << ": guard (" << x << ", " << y << ")";
                else
                    changed += screen->at(x, y) != background;
            }
        }
    }
    return changed;
}

const char* name(Draw what)
{
    switch (what) {
    case Draw::image:
        return "image";
    case Draw::fill:
        return "fill";
    case Draw::outline:
        return "outline";
    case Draw::line:
        return "line";
    }
    return "";
}

} // namespace

TEST(RendererBadNumbers, NonFiniteValuesDrawNothing)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        const char* what;
        Values values;
    };
    const Case cases[] = {
        { "translation infinite", { inf, 0, 1, 1, 0, 1 } },
        { "translation not a number", { 0, nan, 1, 1, 0, 1 } },
        { "opacity infinite", { 0, 0, 1, 1, 0, inf } },
        { "opacity minus infinite", { 0, 0, 1, 1, 0, -inf } },
        { "opacity not a number", { 0, 0, 1, 1, 0, nan } },
    };
    for (Draw what : { Draw::image, Draw::fill, Draw::outline, Draw::line }) {
        // Each request draws with good numbers, so that nothing drawn below
        // is the request's doing.
        EXPECT_GT(changedPixels(what, Values { 1, 1, 1, 1, 0, 1 }, name(what)), 0) << name(what);
        for (const Case& c : cases) {
            const std::string label = std::string(name(what)) + ", " + c.what;
            EXPECT_EQ(changedPixels(what, c.values, label), 0) << label;
        }
    }
    // Scale and rotation reach images only (shapes are never scaled).
    for (Values v : { Values { 0, 0, inf, 1, 0, 1 }, Values { 0, 0, 1, nan, 0, 1 },
             Values { 0, 0, 1, 1, inf, 1 }, Values { 0, 0, 1, 1, nan, 1 } })
        EXPECT_EQ(changedPixels(Draw::image, v, "image scale or rotation"), 0);
}

TEST(RendererBadNumbers, HugeFiniteValuesAreClippedToTheScreen)
{
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        Values values;
        int changed; // screen pixels, -1: some, as long as no guard changes
    };
    const Case cases[] = {
        // The whole screen lies inside one scaled pixel; a source span that
        // holds no whole pixel draws nothing, at any scale.
        { "huge scale", { -1, -1, 1e30f, 1e30f, 0, 1 }, 0 },
        // Scale 4 from (-1, -1): the image covers -1 to 7 across and down,
        // all but the screen's last column.
        { "scaled past the top-left corner", { -1, -1, 4, 4, 0, 1 }, (width - 1) * height },
        { "scale whose product leaves float", { -1, -1, big, big, 0, 1 }, -1 },
        { "largest scale from far left", { -1e30f, 0, 1e30f, 1e30f, 0, 1 }, -1 },
        { "largest negative scale", { 1, 1, -big, -big, 0, 1 }, -1 },
        { "far off the screen", { -1e30f, 1e30f, 1, 1, 0, 1 }, 0 },
        { "largest translation", { big, big, 1, 1, 0, 1 }, 0 },
        { "huge turn", { 4, 3, 1, 1, 1e30f, 1 }, -1 },
        { "turned at the largest scale", { 4, 3, 1e30f, 1e30f, 0.5f, 1 }, -1 },
        { "huge opacity is opaque", { 1, 1, 1, 1, 0, 1e30f }, 4 },
    };
    for (const Case& c : cases) {
        const int changed = changedPixels(Draw::image, c.values, c.what);
        if (c.changed >= 0) {
            EXPECT_EQ(changed, c.changed) << c.what;
        }
    }
    for (Draw what : { Draw::fill, Draw::outline, Draw::line }) {
        for (Values v : { Values { -big, -big }, Values { big, 0 }, Values { -1e20f, 3 },
                 Values { 2, 2, 1, 1, 0, 1e30f } })
            changedPixels(what, v, name(what));
    }
}
