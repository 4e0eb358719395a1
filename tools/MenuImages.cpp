#include "tools/MenuImages.h"

#include "tools/ImageWriters.h"
#include "tools/Raster.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

using namespace raster;

namespace menuimages {

namespace {

    std::string g_resources;

    std::string output(const std::string& relative)
    {
        const std::filesystem::path path = std::filesystem::path(g_resources) / relative;
        std::filesystem::create_directories(path.parent_path());
        return path.string();
    }

    // A filled shape with an outline of the given width along its edge, over c.
    Rgba layer(const Rgba& c, float d, const Rgba& fill, const Rgba& line, float lineWidth)
    {
        if (d >= 0.0f)
            return c;
        return over(d > -lineWidth ? line : fill, c);
    }

    // A soft glow around a point: alpha falling from a at the centre to 0 at r.
    Rgba glow(float x, float y, float cx, float cy, float r, const Rgba& colour, float a)
    {
        const float t = std::max(0.0f, 1.0f - std::hypot(x - cx, y - cy) / r);
        return { colour.r, colour.g, colour.b, a * t * t };
    }

    // ---- Title pictures ----------------------------------------------------

    // Deep water lit from above: soft rings of light spreading from a point high
    // in the picture, a band of waves across the middle and rising bubbles; in
    // the middle our mark, a golden fish inside a golden ring.
    void writeFirstTitle()
    {
        Image image(640, 480);
        Noise noise { 0x1F2E3D4Cu };
        struct Bubble {
            float x, y, r;
        };
        std::vector<Bubble> bubbles;
        for (int i = 0; i < 40; ++i)
            bubbles.push_back(
                { 40.0f + 560.0f * noise.next(), 40.0f + 420.0f * noise.next(), 3.0f + 9.0f * noise.next() });
        paint(image, [&](float x, float y) {
            Rgba c = mix(rgb(20, 90, 150), rgb(5, 15, 45), y / 480.0f);
            const float ring = std::sin(std::hypot(x - 320.0f, y - 60.0f) * 0.06f);
            c = mix(c, rgb(120, 210, 240), std::max(0.0f, ring) * 0.18f * (1.0f - y / 600.0f));
            const float wave = 250.0f + 26.0f * std::sin(x / 55.0f) + 10.0f * std::sin(x / 17.0f + 2.0f);
            const float band = std::fabs(y - wave);
            if (band < 34.0f)
                c = mix(c, rgb(70, 200, 200), (1.0f - band / 34.0f) * 0.55f);
            for (const Bubble& b : bubbles) {
                const float d = circle(x, y, b.x, b.y, b.r);
                if (d < 0.0f && d > -1.6f)
                    c = mix(c, rgb(220, 245, 255), 0.8f);
                else if (d < 0.0f && circle(x, y, b.x - b.r * 0.35f, b.y - b.r * 0.35f, b.r * 0.25f) < 0.0f)
                    c = mix(c, rgb(255, 255, 255), 0.7f);
            }
            const Rgba gold = rgb(250, 190, 70), edge = rgb(10, 25, 55);
            c = over(glow(x, y, 320.0f, 240.0f, 130.0f, edge, 0.8f), c);
            c = layer(c, std::fabs(circle(x, y, 320.0f, 240.0f, 92.0f)) - 8.0f, gold, edge, 2.0f);
            const float fish = std::min(ellipse(x, y, 300.0f, 240.0f, 46.0f, 28.0f),
                triangle(x, y, 336.0f, 240.0f, 372.0f, 208.0f, 372.0f, 272.0f));
            c = layer(c, fish, gold, edge, 2.5f);
            if (circle(x, y, 276.0f, 232.0f, 5.0f) < 0.0f)
                c = edge;
            return c;
        });
        imagewriters::writeJpeg(output("splash/vandrySplash.jpg"), image, 90);
    }

    // A warm sky over the sea: a low sun with rays, three layers of coral hills
    // and the shimmer of the water below them.
    void writeSecondTitle()
    {
        Image image(640, 480);
        paint(image, [](float x, float y) {
            Rgba c = mix(rgb(250, 170, 90), rgb(40, 150, 160), y / 300.0f);
            const float sunD = std::hypot(x - 320.0f, y - 230.0f);
            const float angle = std::atan2(y - 230.0f, x - 320.0f);
            if (std::sin(angle * 12.0f) > 0.6f && y < 230.0f)
                c = mix(c, rgb(255, 225, 150), 0.25f * std::max(0.0f, 1.0f - sunD / 420.0f));
            if (sunD < 70.0f)
                c = mix(rgb(255, 240, 180), rgb(255, 200, 110), sunD / 70.0f);
            const Rgba hills[] = { rgb(200, 80, 90), rgb(150, 50, 90), rgb(90, 30, 70) };
            for (int i = 0; i < 3; ++i) {
                const float k = static_cast<float>(i);
                const float top = 250.0f + 40.0f * k + 30.0f * std::sin(x / (60.0f + 25.0f * k) + k * 1.7f);
                if (y > top)
                    c = hills[i];
            }
            if (y > 380.0f) {
                const float shimmer = std::sin(x / 9.0f + y / 3.0f) * std::sin(y / 5.0f);
                c = mix(rgb(20, 90, 120), rgb(5, 30, 60), (y - 380.0f) / 100.0f);
                c = mix(c, rgb(255, 210, 140), std::max(0.0f, shimmer - 0.7f) * 1.5f);
            }
            return c;
        });
        imagewriters::writeJpeg(output("splash/tavvelSplash.jpg"), image, 90);
    }

    // ---- Logo --------------------------------------------------------------

    // A plaque with the game's two initials drawn in strokes and a small fish.
    void writeLogo()
    {
        Image image(240, 90);
        const Rgba ink = rgb(255, 245, 215);
        const Rgba edge = rgb(20, 30, 60);
        paint(image, [&](float x, float y) {
            Rgba c;
            const float plaque = box(x, y, 2.0f, 2.0f, 238.0f, 88.0f, 20.0f);
            c = layer(
                c, plaque, mix(rgb(40, 120, 200), rgb(15, 50, 120), y / 90.0f), rgb(250, 200, 70), 4.0f);
            if (plaque >= 0.0f)
                return c;
            // Q: a ring and its tail.
            const float ring = std::fabs(circle(x, y, 66.0f, 43.0f, 24.0f)) - 5.0f;
            const float tail = segment(x, y, 78.0f, 56.0f, 96.0f, 74.0f) - 5.0f;
            // Z: three strokes.
            const float z = std::min({ segment(x, y, 118.0f, 22.0f, 162.0f, 22.0f),
                                segment(x, y, 162.0f, 22.0f, 118.0f, 66.0f),
                                segment(x, y, 118.0f, 66.0f, 162.0f, 66.0f) })
                - 5.0f;
            const float letters = std::min({ ring, tail, z });
            c = layer(c, letters - 1.5f, ink, edge, 1.5f);
            // The fish, facing left.
            const float body = ellipse(x, y, 196.0f, 45.0f, 18.0f, 11.0f);
            const float fin = triangle(x, y, 210.0f, 45.0f, 226.0f, 33.0f, 226.0f, 57.0f);
            c = layer(c, std::min(body, fin), rgb(250, 170, 60), edge, 1.5f);
            if (circle(x, y, 186.0f, 42.0f, 2.5f) < 0.0f)
                c = edge;
            return c;
        });
        imagewriters::writeRgbaPng(output("menus/logo.png"), image);
    }

    // ---- Stage map ---------------------------------------------------------

    // A sea chart: water shading from the shallows at the top left, a faint
    // grid, sandy islands, a compass rose at the top right and a darker band at
    // the bottom behind the texts. The islands lie in the open sea, clear of
    // the logo over the top, the characters down the left edge, the band and
    // the checkpoints.
    void writeMapBackground()
    {
        Image image(640, 480);
        struct Island {
            float x, y, rx, ry;
        };
        const Island islands[] = { { 200.0f, 170.0f, 55.0f, 26.0f }, { 230.0f, 320.0f, 40.0f, 24.0f },
            { 390.0f, 300.0f, 46.0f, 34.0f }, { 600.0f, 180.0f, 36.0f, 50.0f },
            { 520.0f, 210.0f, 30.0f, 20.0f } };
        paint(image, [&](float x, float y) {
            Rgba c = mix(rgb(90, 180, 205), rgb(25, 70, 130), (x + y) / 1120.0f);
            if (std::fmod(x, 40.0f) < 1.0f || std::fmod(y, 40.0f) < 1.0f)
                c = mix(c, rgb(200, 230, 240), 0.18f);
            for (const Island& i : islands) {
                const float d = ellipse(x, y, i.x, i.y, i.rx, i.ry);
                if (d < 0.0f)
                    c = d > -5.0f ? rgb(240, 225, 170)
                                  : mix(rgb(210, 185, 120), rgb(120, 150, 80), -d / 30.0f);
                else if (d < 8.0f)
                    c = mix(c, rgb(160, 225, 225), 0.5f * (1.0f - d / 8.0f));
            }
            const float rose = std::hypot(x - 592.0f, y - 48.0f);
            const float angle = std::atan2(y - 48.0f, x - 592.0f);
            const float spoke = 28.0f * std::pow(std::fabs(std::cos(angle * 2.0f)), 6.0f) + 8.0f;
            if (rose < spoke)
                c = std::cos(angle * 2.0f) > 0.0f ? rgb(240, 230, 200) : rgb(150, 60, 50);
            if (std::fabs(rose - 30.0f) < 1.2f)
                c = rgb(240, 230, 200);
            if (y > 390.0f)
                c = mix(c, rgb(5, 20, 45), 0.55f);
            return c;
        });
        imagewriters::writeJpeg(output("menus/map/mapBackground.jpg"), image, 90);
    }

    void writeCheckpoint(const std::string& name, const std::function<Rgba(float, float)>& scene)
    {
        Image image(32, 32);
        paint(image, scene);
        imagewriters::writeRgbaPng(output("menus/map/" + name), image);
    }

    void writeCheckpoints()
    {
        const Rgba edge = rgb(15, 25, 45);
        // A stage not reached: a dim grey stone.
        writeCheckpoint("checkpointOff.png", [&](float x, float y) {
            return layer({}, circle(x, y, 16.0f, 16.0f, 9.0f), rgb(120, 130, 140), edge, 2.0f);
        });
        // A stage passed: green with a tick.
        writeCheckpoint("checkpointChecked.png", [&](float x, float y) {
            Rgba c = layer({}, circle(x, y, 16.0f, 16.0f, 11.0f), rgb(50, 170, 80), edge, 2.0f);
            if (std::min(segment(x, y, 10.5f, 16.0f, 14.5f, 20.5f), segment(x, y, 14.5f, 20.5f, 21.5f, 11.0f))
                < 1.8f)
                c = rgb(255, 255, 255);
            return c;
        });
        // The stage coming, or the one under the pointer: a bright light.
        writeCheckpoint("checkpointHigh.png", [&](float x, float y) {
            Rgba c = glow(x, y, 16.0f, 16.0f, 16.0f, rgb(255, 240, 120), 0.9f);
            c = layer(c, circle(x, y, 16.0f, 16.0f, 11.0f), rgb(255, 215, 60), rgb(255, 250, 220), 2.0f);
            if (circle(x, y, 13.0f, 13.0f, 3.0f) < 0.0f)
                c = rgb(255, 255, 240);
            return c;
        });
        // A stage that can be picked: blue with a white ring.
        writeCheckpoint("checkpointOn.png", [&](float x, float y) {
            Rgba c = layer({}, circle(x, y, 16.0f, 16.0f, 11.0f), rgb(50, 120, 220), edge, 2.0f);
            if (std::fabs(circle(x, y, 16.0f, 16.0f, 6.0f)) < 1.3f)
                c = rgb(255, 255, 255);
            return c;
        });
    }

    // ---- Characters --------------------------------------------------------

    // A character's portrait, 64 x 48, facing left: what the look adds over a
    // plain body (an ellipse about (32, 24) with a tail on the right).
    struct Character {
        const char* key;
        Rgba body, belly, fin;
        float rx, ry; // the body's radii
        std::function<Rgba(float x, float y, const Rgba& c, float body)> details;
    };

    void writeCharacter(const Character& look)
    {
        const Rgba edge = rgb(20, 20, 35);
        Image normal(64, 48);
        paint(normal, [&](float x, float y) {
            Rgba c;
            const float tail = triangle(x, y, 32.0f + look.rx * 0.8f, 24.0f, 62.0f, 10.0f, 62.0f, 38.0f);
            c = layer(c, tail, look.fin, edge, 1.2f);
            const float body = ellipse(x, y, 30.0f, 24.0f, look.rx, look.ry);
            c = layer(c, body, mix(look.body, look.belly, (y - 24.0f) / look.ry + 0.3f), edge, 1.2f);
            c = look.details(x, y, c, body);
            // The eye.
            const float eyeX = 30.0f - look.rx * 0.6f;
            if (circle(x, y, eyeX, 21.0f, 3.2f) < 0.0f)
                c = rgb(255, 255, 255);
            if (circle(x, y, eyeX - 0.8f, 21.0f, 1.7f) < 0.0f)
                c = rgb(10, 10, 20);
            return c;
        });
        imagewriters::writeRgbaPng(output(std::string("menus/map/") + look.key + "Normal.png"), normal);

        // Not met yet: the same outline as a dark shape.
        Image dark = normal;
        for (Rgba& p : dark.pixels) {
            const float grey = (p.r + p.g + p.b) / 3.0f;
            p = { 0.10f + 0.15f * grey, 0.12f + 0.15f * grey, 0.18f + 0.15f * grey, p.a };
        }
        imagewriters::writeRgbaPng(output(std::string("menus/map/") + look.key + "Dark.png"), dark);
    }

    void writeCharacters()
    {
        const Rgba edge = rgb(20, 20, 35);
        // The angel: tall, yellow with dark bands and long fins.
        writeCharacter({ "angel", rgb(250, 215, 60), rgb(255, 245, 190), rgb(240, 170, 40), 16.0f, 15.0f,
            [edge](float x, float y, const Rgba& c, float body) {
                Rgba r = c;
                if (body >= 0.0f) {
                    r = layer(r, triangle(x, y, 24.0f, 10.0f, 40.0f, 12.0f, 40.0f, 1.0f), rgb(240, 170, 40),
                        edge, 1.0f);
                    r = layer(r, triangle(x, y, 24.0f, 38.0f, 40.0f, 36.0f, 40.0f, 47.0f), rgb(240, 170, 40),
                        edge, 1.0f);
                } else if (body < -1.2f && std::sin((x - 20.0f) * 0.45f) > 0.6f && x > 24.0f) {
                    r = rgb(40, 40, 60);
                }
                return r;
            } });
        // The lion: striped red and white, a crest of spines.
        writeCharacter({ "lion", rgb(220, 90, 50), rgb(250, 220, 200), rgb(230, 120, 80), 20.0f, 12.0f,
            [edge](float x, float y, const Rgba& c, float body) {
                Rgba r = c;
                if (body < -1.2f && std::sin(x * 0.7f) > 0.3f)
                    r = mix(r, rgb(255, 245, 235), 0.7f);
                for (int i = 0; i < 6; ++i) {
                    const float fx = 18.0f + 5.0f * static_cast<float>(i);
                    if (body >= 0.0f && segment(x, y, fx, 14.0f, fx + 3.0f, 2.0f) < 0.9f)
                        r = edge;
                }
                return r;
            } });
        // The angler: dark and round, a wide mouth and a glowing lure.
        writeCharacter({ "angler", rgb(90, 70, 60), rgb(150, 120, 100), rgb(70, 55, 50), 19.0f, 15.0f,
            [edge](float x, float y, const Rgba& c, float body) {
                Rgba r = c;
                if (body < 0.0f && segment(x, y, 12.0f, 30.0f, 24.0f, 31.0f) < 1.2f)
                    r = rgb(240, 235, 220);
                if (body >= 0.0f) {
                    if (segment(x, y, 26.0f, 10.0f, 12.0f, 4.0f) < 0.8f)
                        r = edge;
                    r = over(glow(x, y, 10.0f, 5.0f, 6.0f, rgb(255, 250, 160), 1.0f), r);
                }
                return r;
            } });
        // The john dory: flat, olive grey, a dark spot in the middle.
        writeCharacter({ "jd", rgb(170, 170, 140), rgb(220, 220, 200), rgb(140, 140, 110), 17.0f, 17.0f,
            [edge](float x, float y, const Rgba& c, float body) {
                Rgba r = c;
                if (body < 0.0f && circle(x, y, 33.0f, 24.0f, 4.5f) < 0.0f)
                    r = layer(r, circle(x, y, 33.0f, 24.0f, 4.5f), rgb(30, 30, 30), rgb(240, 240, 220), 1.0f);
                if (body >= 0.0f && y < 24.0f && segment(x, y, 34.0f, 8.0f, 44.0f, 0.5f) < 1.0f)
                    r = edge;
                return r;
            } });
        // The puffer: round, spotted, spines all round.
        writeCharacter({ "orca", rgb(200, 170, 70), rgb(250, 240, 200), rgb(170, 130, 50), 17.0f, 16.0f,
            [edge](float x, float y, const Rgba& c, float body) {
                Rgba r = c;
                const float angle = std::atan2(y - 24.0f, x - 30.0f);
                if (body >= 0.0f && body < 3.5f && std::sin(angle * 14.0f) > 0.7f)
                    r = edge;
                if (body < -1.5f && std::sin(x * 0.9f) * std::sin(y * 0.9f) > 0.75f)
                    r = rgb(110, 80, 30);
                return r;
            } });
    }

    // ---- Panels and icon ---------------------------------------------------

    // A rounded panel with a light rim, its fill opacity growing by up to 0.06 downward.
    void writePanel(const std::string& name, int width, int height, float opacity)
    {
        Image image(width, height);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        paint(image, [&](float x, float y) {
            const float d = box(x, y, 1.0f, 1.0f, w - 1.0f, h - 1.0f, 18.0f);
            const Rgba fill
                = mix(rgb(20, 60, 110, opacity), rgb(5, 20, 50, std::min(1.0f, opacity + 0.06f)), y / h);
            return layer({}, d, fill, rgb(150, 210, 245), 3.0f);
        });
        imagewriters::writeRgbaPng(output(name), image);
    }

    // A yellow fish in a blue disc.
    void writeIcon()
    {
        Image image(32, 32);
        const Rgba edge = rgb(15, 25, 45);
        paint(image, [&](float x, float y) {
            Rgba c = layer({}, circle(x, y, 16.0f, 16.0f, 15.0f), rgb(40, 120, 200), rgb(250, 200, 70), 1.5f);
            const float fish = std::min(ellipse(x, y, 14.0f, 16.0f, 8.0f, 5.5f),
                triangle(x, y, 20.0f, 16.0f, 27.0f, 10.0f, 27.0f, 22.0f));
            c = layer(c, fish, rgb(250, 170, 60), edge, 1.0f);
            if (circle(x, y, 10.0f, 15.0f, 1.3f) < 0.0f)
                c = edge;
            return c;
        });
        imagewriters::writeRgbaPng(output("ui/windowIcon.png"), image);
    }

} // namespace

void writeMenuImages(const std::string& resources)
{
    g_resources = resources;
    writeFirstTitle();
    writeSecondTitle();
    writeLogo();
    writeMapBackground();
    writeCheckpoints();
    writeCharacters();
    writePanel("menus/menuPanel.png", 240, 300, 0.82f);
    // Opaque: the main menu's buttons must not read through a popup.
    writePanel("menus/popupPanel.png", 480, 372, 1.0f);
    // The pause popup's, the size of its few lines.
    writePanel("menus/pausePanel.png", 240, 300, 1.0f);
    // The saver unlock popup's, wide enough for the longest saver's name and
    // over the whole of the complete screen's panel, whose results it holds
    // back.
    writePanel("menus/unlockPanel.png", 600, 372, 1.0f);
    writePanel("menus/hintPanel.png", 500, 32, 0.82f);
    writeIcon();
}

} // namespace menuimages
