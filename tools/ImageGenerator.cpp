// Draws the sample images, the same bytes on every run:
//
//   qz_imagegen <folder>   writes under <folder>/resources: fish strips
//                          (JPEG frames, each with its grey PNG mask),
//                          bubbles, sparkles, a splat burst, a background
//                          and interface images
//
// The list of files and their sizes is in tools/README.md.

#include "tools/ImageWriters.h"
#include "tools/MenuImages.h"
#include "tools/Raster.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace raster;

namespace {

constexpr float pi = 3.14159265f;

std::string g_root; // the output folder's resources/

std::string output(const std::string& relative)
{
    const std::filesystem::path path = std::filesystem::path(g_root) / relative;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

// One shape of a picture: inside where the distance is negative, with an
// outline of the given width along its edge.
Rgba shade(float d, const Rgba& fill, const Rgba& line, float lineWidth)
{
    if (d >= 0.0f)
        return {};
    return d > -lineWidth ? line : fill;
}

// ---- Fish --------------------------------------------------------------

struct FishLook {
    int width, height;
    Rgba body, belly, fin, stripe, line;
    float lineWidth;
    int stripes; // dark bands across the back
    bool teeth; // shown while the mouth is open
    // The body's length and depth against the plain fish's, in the same
    // frame; the fins and tail follow.
    float length = 1.0f;
    float depth = 1.0f;
};

// Where one frame of a strip has the fish: tail and fin swing (radians),
// mouth opening 0 to 1, horizontal squash (1 facing left, -1 facing right,
// near 0 seen head-on) and a forward lunge in pixels.
struct FishPose {
    float swing = 0.0f;
    float mouth = 0.0f;
    float squash = 1.0f;
    float lunge = 0.0f;
};

// A vertical stretch of a fish about its middle, for a taller picture.
struct Stretch {
    float factor = 1.0f; // 1 draws the fish as it is
    float height = 0.0f; // of the picture
};

Rgba fishAt(const FishLook& look, const FishPose& pose, float px, float py)
{
    const float w = static_cast<float>(look.width), h = static_cast<float>(look.height);
    // Undo the squash about the picture's centre, then the lunge.
    const float x = w * 0.5f + (px - w * 0.5f) / pose.squash + pose.lunge;
    const float y = py;
    const float lw = look.lineWidth;
    const float cy = 0.52f * h;
    const float s = std::sin(pose.swing);
    const float rx = 0.35f * w * look.length, ry = 0.31f * h * look.depth;
    // A fin point's height for the body's depth.
    auto deep = [&](float fy) { return cy + (fy * h - cy) * look.depth; };

    Rgba c;
    auto layer = [&](float d, const Rgba& fill) { c = over(shade(d, fill, look.line, lw), c); };

    // Behind the body: tail, dorsal and lower fins.
    const float tailY = cy + 0.10f * h * s;
    float tail = triangle(x, y, 0.45f * w + rx - 0.10f * w, cy, 0.99f * w, tailY - 0.36f * h * look.depth,
        0.99f * w, tailY + 0.36f * h * look.depth);
    tail = std::max(tail, -circle(x, y, 1.04f * w, tailY, 0.16f * h));
    layer(tail, look.fin);
    layer(triangle(
              x, y, 0.30f * w, deep(0.32f), 0.64f * w, deep(0.28f), 0.50f * w + 0.02f * w * s, deep(0.03f)),
        look.fin);
    layer(triangle(
              x, y, 0.40f * w, deep(0.74f), 0.58f * w, deep(0.76f), 0.52f * w - 0.03f * w * s, deep(0.96f)),
        look.fin);

    // The body, lighter toward the belly, with bands across the back.
    const float body = ellipse(x, y, 0.45f * w, cy, rx, ry);
    Rgba skin = mix(look.body, look.belly, (y - cy) / ry * 1.4f + 0.2f);
    if (look.stripes > 0 && y < cy + 0.08f * h) {
        const float band = std::sin((x / w - 0.30f) * pi * static_cast<float>(look.stripes) * 2.0f);
        if (x > 0.30f * w && band > 0.55f)
            skin = mix(skin, look.stripe, 0.8f);
    }
    layer(body, skin);

    if (body < -lw) {
        // Gill line, an arc behind the eye.
        const float gill = std::fabs(circle(x, y, 0.20f * w, cy, 0.17f * h));
        if (gill < lw * 0.6f && x > 0.30f * w)
            c = look.line;
        // Side fin, flapping.
        const float fin = triangle(x, y, 0.40f * w, 0.58f * h, 0.54f * w, 0.60f * h,
            0.50f * w + 0.03f * w * s, 0.74f * h + 0.04f * h * s);
        c = over(shade(fin, mix(look.fin, look.belly, 0.3f), look.line, lw * 0.7f), c);
    }

    // The mouth: a dark wedge opening at the front, teeth along its edges.
    const float mouthY = 0.58f * h;
    if (pose.mouth > 0.0f) {
        const float open = pose.mouth * 0.30f * h;
        const float wedge = triangle(x, y, 0.34f * w, mouthY, 0.0f, mouthY - open, 0.0f, mouthY + open);
        if (wedge < 0.0f && body < 0.0f) {
            c = shade(wedge, rgb(80, 10, 25), look.line, lw);
            if (look.teeth && wedge > -lw - 0.05f * h) {
                const float tooth = std::fmod(x, 0.05f * w);
                if (tooth < 0.025f * w && x < 0.28f * w)
                    c = rgb(250, 250, 240);
            }
        }
    } else if (segment(x, y, 0.12f * w, mouthY, 0.22f * w, mouthY + 0.02f * h) < lw * 0.5f && body < 0.0f) {
        c = look.line;
    }

    // The eye: white, dark pupil, a spot of light.
    const float eyeX = 0.24f * w, eyeY = 0.44f * h, eyeR = std::max(0.09f * h, 2.0f);
    layer(circle(x, y, eyeX, eyeY, eyeR), rgb(255, 255, 255));
    if (circle(x, y, eyeX - 0.2f * eyeR, eyeY, eyeR * 0.55f) < 0.0f)
        c = rgb(10, 10, 20);
    if (circle(x, y, eyeX - 0.4f * eyeR, eyeY - 0.3f * eyeR, eyeR * 0.2f) < 0.0f)
        c = rgb(255, 255, 255);
    return c;
}

// A JPEG at path + ".jpg" with its mask beside it: "swim_cycle.3.jpg" and
// "_swim_cycle.3.png".
void writeMasked(const Image& image, const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string folder = file.parent_path().string() + "/";
    imagewriters::writeJpeg(output(folder + file.filename().string() + ".jpg"), image);
    imagewriters::writeMask(output(folder + "_" + file.filename().string() + ".png"), image);
}

void writeFishFrame(const FishLook& look, const FishPose& pose, const std::string& stem, int number,
    const Stretch& stretch = {})
{
    const float height = stretch.height > 0.0f ? stretch.height : static_cast<float>(look.height);
    // The fish's middle row stays where it is unless the picture is taller.
    const float cy = 0.52f * static_cast<float>(look.height);
    const float middle = stretch.height > 0.0f ? 0.5f * height : cy;
    Image image(look.width, static_cast<int>(height));
    paint(image, [&](float x, float y) { return fishAt(look, pose, x, cy + (y - middle) / stretch.factor); });
    writeMasked(image, stem + std::to_string(number));
}

// The strips of one fish under fish/<name>/, numbered from 1.
void writeFish(const std::string& name, const FishLook& look, bool idle)
{
    const std::string dir = "fish/" + name + "/";
    for (int i = 0; i < 8; ++i) {
        FishPose pose;
        pose.swing = 2.0f * pi * static_cast<float>(i) / 8.0f;
        writeFishFrame(look, pose, dir + "swim/swim_cycle.", i + 1);
    }
    for (int i = 0; i < 7; ++i) {
        FishPose pose;
        const float k = std::cos(pi * static_cast<float>(i) / 6.0f);
        pose.squash = std::fabs(k) < 0.15f ? (i < 3 ? 0.15f : -0.15f) : k;
        pose.swing = 0.6f * static_cast<float>(i);
        writeFishFrame(look, pose, dir + "turn/turn_cycle.", i + 1);
    }
    const float mouth[] = { 0.0f, 0.35f, 0.75f, 1.0f, 1.0f, 0.6f, 0.25f, 0.0f };
    for (int i = 0; i < 8; ++i) {
        FishPose pose;
        pose.mouth = mouth[i];
        pose.lunge = mouth[i] * 0.06f * static_cast<float>(look.width);
        pose.swing = 0.5f * static_cast<float>(i);
        writeFishFrame(look, pose, dir + "eat/eat_cycle.", i + 1);
    }
    if (idle) {
        for (int i = 0; i < 6; ++i) {
            FishPose pose;
            pose.swing = 0.35f * std::sin(2.0f * pi * static_cast<float>(i) / 6.0f);
            writeFishFrame(look, pose, dir + "idle/idle_cycle.", i + 1);
        }
    }
}

// A puff strip: 8 frames of the fish's width and the given height in which
// its body swells to 1.5 times its height, the tail still swinging.
void writePuff(const FishLook& look, const std::string& stem, float height)
{
    for (int i = 0; i < 8; ++i) {
        FishPose pose;
        pose.swing = 0.7f * static_cast<float>(i);
        const Stretch stretch { 1.0f + 0.5f * static_cast<float>(i) / 7.0f, height };
        writeFishFrame(look, pose, stem, i + 1, stretch);
    }
}

// The eye a lured fish shows, 24 x 24: a white eye round a dark spiral,
// grown from nothing while the fish swims toward its lurer.
void writeHypnoEye()
{
    Image image(24, 24);
    paint(image, [](float x, float y) {
        const float d = circle(x, y, 12.0f, 12.0f, 11.0f);
        if (d >= 0.0f)
            return Rgba {};
        if (d > -1.5f)
            return rgb(20, 10, 40);
        const float r = std::hypot(x - 12.0f, y - 12.0f);
        const float turn = std::fmod(std::atan2(y - 12.0f, x - 12.0f) + 2.0f * pi + r * 0.9f, 2.0f * pi);
        return turn < pi ? rgb(120, 40, 170) : rgb(250, 245, 255);
    });
    imagewriters::writeRgbaPng(output("fish/lure/hypnoEye.png"), image);
}

void writeAllFish()
{
    const FishLook player { 80, 52, rgb(240, 150, 30), rgb(255, 230, 160), rgb(220, 80, 30), rgb(170, 60, 20),
        rgb(40, 20, 10), 1.6f, 3, false };
    writeFish("player", player, true);
    // The player's puffer form: 80 x 80.
    writePuff(player, "fish/player/Puff/puff_cycle.", 80.0f);
    // The other player forms, each in the plain player's frames (their
    // bounds come from them) and coloured as on the map.
    const struct {
        const char* name;
        FishLook look;
    } forms[] = {
        // The lion: red with many white bands, a tall crest of fins.
        { "lionPlayer",
            { 80, 52, rgb(220, 90, 50), rgb(250, 220, 200), rgb(230, 120, 80), rgb(255, 245, 235),
                rgb(40, 15, 10), 1.6f, 6, false, 0.95f, 1.1f } },
        // The angler: dark brown, short and round, teeth in a wide mouth.
        { "anglerPlayer",
            { 80, 52, rgb(90, 70, 60), rgb(150, 120, 100), rgb(70, 55, 50), rgb(60, 45, 40), rgb(20, 15, 12),
                1.6f, 0, true, 0.85f, 1.2f } },
        // The john dory: olive grey, flat and deep; deeper still, its tail
        // would reach the corners of the turn frames.
        { "jdPlayer",
            { 80, 52, rgb(170, 170, 140), rgb(220, 220, 200), rgb(140, 140, 110), rgb(40, 40, 35),
                rgb(30, 30, 25), 1.6f, 0, false, 1.0f, 1.2f } },
        // The puffer: yellow and round with brown bands.
        { "pufferPlayer",
            { 80, 52, rgb(200, 170, 70), rgb(250, 240, 200), rgb(170, 130, 50), rgb(110, 80, 30),
                rgb(40, 30, 10), 1.6f, 4, false, 0.75f, 1.2f } },
    };
    for (const auto& form : forms)
        writeFish(form.name, form.look, true);
    writePuff(forms[3].look, "fish/pufferPlayer/Puff/puff_cycle.", 80.0f);
    writeFish("smallfry",
        { 40, 26, rgb(30, 170, 210), rgb(200, 245, 255), rgb(20, 110, 190), rgb(10, 80, 140), rgb(5, 25, 45),
            1.0f, 2, false },
        false);
    writeFish("bigjaw",
        { 140, 84, rgb(150, 40, 110), rgb(235, 180, 210), rgb(100, 20, 80), rgb(70, 10, 60), rgb(25, 5, 20),
            2.2f, 4, true },
        false);
    writeHypnoEye();
}

// The small and middling fish classes, each its own shape and colour. They
// keep the frames of the plain small and large fish (40 x 26, 140 x 84),
// which their bounds come from, and draw their own body inside; each class's
// scale then shows it as large as its eat size makes it.
void writeSmallFish()
{
    const struct {
        const char* name;
        FishLook look;
    } classes[] = {
        // Brine shrimp: tiny, slim and pale pink, a thin outline.
        { "shrimp",
            { 40, 26, rgb(240, 170, 160), rgb(255, 235, 225), rgb(225, 130, 120), rgb(200, 110, 100),
                rgb(90, 40, 35), 0.8f, 0, false, 0.9f, 0.55f } },
        // Golden minnow: short and gold with a bright belly.
        { "goldminnow",
            { 40, 26, rgb(245, 190, 30), rgb(255, 245, 170), rgb(230, 150, 20), rgb(200, 120, 10),
                rgb(90, 55, 5), 1.0f, 0, false, 0.85f, 0.8f } },
        // Poison minnow: sickly green with dark purple bands.
        { "poisonminnow",
            { 40, 26, rgb(120, 200, 60), rgb(215, 245, 170), rgb(80, 150, 40), rgb(90, 30, 110),
                rgb(25, 45, 10), 1.0f, 3, false, 1.0f, 0.7f } },
        // Suicide fish: a long purple dart with red fins and teeth.
        { "dartfish",
            { 40, 26, rgb(140, 60, 190), rgb(225, 190, 245), rgb(210, 40, 60), rgb(70, 20, 110),
                rgb(30, 5, 45), 1.0f, 2, true, 1.05f, 0.5f } },
        // Soldier fish: deep bodied and red with dark bands.
        { "soldier",
            { 40, 26, rgb(215, 50, 40), rgb(255, 190, 160), rgb(190, 30, 30), rgb(110, 15, 15),
                rgb(50, 10, 5), 1.1f, 2, false, 0.9f, 1.15f } },
        // Chaser fish: stocky and green with dark stripes, teeth when eating.
        { "chaser",
            { 140, 84, rgb(60, 160, 70), rgb(200, 240, 180), rgb(40, 120, 50), rgb(20, 70, 30),
                rgb(10, 35, 15), 2.0f, 5, true, 0.85f, 1.1f } },
        // Fly-by fish: long and deep blue with a pale belly, teeth when eating.
        { "flyby",
            { 140, 84, rgb(40, 80, 190), rgb(180, 210, 250), rgb(30, 50, 150), rgb(30, 50, 150),
                rgb(10, 20, 60), 2.0f, 0, true, 1.05f, 0.6f } },
    };
    for (const auto& c : classes)
        writeFish(c.name, c.look, false);
}

// ---- Bubbles -----------------------------------------------------------

void writeBubbles()
{
    const int sizes[] = { 8, 12, 16, 24 };
    for (int i = 0; i < 4; ++i) {
        const float n = static_cast<float>(sizes[i]);
        Image image(sizes[i], sizes[i]);
        paint(image, [&](float x, float y) {
            const float r = n * 0.5f - 0.5f;
            const float d = circle(x, y, n * 0.5f, n * 0.5f, r);
            if (d >= 0.0f)
                return Rgba {};
            // Clear inside, brighter toward the rim.
            const float rim = std::clamp(1.0f + d / (r * 0.45f), 0.0f, 1.0f);
            Rgba c = rgb(200, 235, 255, 0.22f + 0.65f * rim * rim);
            if (circle(x, y, n * 0.36f, n * 0.34f, r * 0.22f) < 0.0f)
                c = rgb(255, 255, 255, 0.95f);
            return c;
        });
        imagewriters::writeRgbaPng(output("particles/bubble" + std::to_string(i) + ".png"), image);
    }
}

// ---- Sparkles and splats -------------------------------------------------

// Four-pointed stars of 9, 13 and 17 pixels: two thin crossed diamonds
// around a soft core.
void writeSparkles()
{
    const int sizes[] = { 9, 13, 17 };
    for (int i = 0; i < 3; ++i) {
        const float n = static_cast<float>(sizes[i]);
        Image image(sizes[i], sizes[i]);
        paint(image, [&](float x, float y) {
            const float dx = std::fabs(x - n * 0.5f);
            const float dy = std::fabs(y - n * 0.5f);
            const float r = n * 0.5f;
            const float d = std::min(dx + dy * 4.0f, dx * 4.0f + dy) - r;
            const float core = std::hypot(dx, dy) / (r * 0.45f);
            const float a
                = std::max(std::clamp(-d / (r * 0.6f), 0.0f, 1.0f), std::clamp(1.0f - core, 0.0f, 1.0f));
            return a > 0.0f ? rgb(255, 250, 200, a) : Rgba {};
        });
        imagewriters::writeRgbaPng(output("particles/sparkle" + std::to_string(i) + ".png"), image);
    }
}

// A 48 x 48 eight-pointed burst behind a chomp, and the chomps.
void writeSplats()
{
    Image image(48, 48);
    paint(image, [&](float x, float y) {
        const float angle = std::atan2(y - 24.0f, x - 24.0f);
        const float reach = 23.0f * (0.72f + 0.28f * std::cos(8.0f * angle));
        const float d = std::hypot(x - 24.0f, y - 24.0f) - reach;
        return shade(d, rgb(255, 220, 60), rgb(230, 110, 20), 2.0f);
    });
    imagewriters::writeRgbaPng(output("splats/burst.png"), image);

    // Three 48 x 48 chomps, one drawn at random for each fish eaten: a disc
    // with three bites out of its rim, a ring of teeth, and a splash of
    // droplets around a drop.
    Image bitten(48, 48);
    paint(bitten, [&](float x, float y) {
        float bites = 1e9f;
        for (float degrees : { -110.0f, -65.0f, -20.0f }) {
            const float a = degrees * pi / 180.0f;
            bites = std::min(
                bites, circle(x, y, 24.0f + 20.0f * std::cos(a), 24.0f + 20.0f * std::sin(a), 7.0f));
        }
        const float d = std::max(circle(x, y, 24.0f, 24.0f, 20.0f), -bites);
        return shade(d, rgb(255, 245, 210), rgb(205, 95, 30), 2.0f);
    });
    imagewriters::writeRgbaPng(output("splats/chomp1.png"), bitten);

    Image teeth(48, 48);
    paint(teeth, [&](float x, float y) {
        const float r = std::hypot(x - 24.0f, y - 24.0f);
        const float turn = (std::atan2(y - 24.0f, x - 24.0f) + pi) / (2.0f * pi) * 12.0f;
        const float tooth = 1.0f - std::fabs(2.0f * (turn - std::floor(turn)) - 1.0f);
        const float d = std::max(r - 21.0f, 17.0f - 8.0f * tooth - r);
        return shade(d, rgb(255, 255, 250), rgb(150, 30, 40), 1.5f);
    });
    imagewriters::writeRgbaPng(output("splats/chomp2.png"), teeth);

    Image splash(48, 48);
    paint(splash, [&](float x, float y) {
        float d = circle(x, y, 24.0f, 24.0f, 9.0f);
        for (int k = 0; k < 7; ++k) {
            const float a = 0.3f + static_cast<float>(k) * 2.0f * pi / 7.0f;
            d = std::min(d,
                circle(x, y, 24.0f + 16.0f * std::cos(a), 24.0f + 16.0f * std::sin(a),
                    3.0f + static_cast<float>(k % 3)));
        }
        return shade(d, rgb(150, 220, 255), rgb(40, 110, 190), 1.5f);
    });
    imagewriters::writeRgbaPng(output("splats/chomp3.png"), splash);
}

// ---- The player's attachments ------------------------------------------

// A five-pointed star of outer radius r at (cx, cy), turned by angle.
float star(float x, float y, float cx, float cy, float r, float angle)
{
    const float a = std::atan2(y - cy, x - cx) - angle;
    const float sector = std::fmod(std::fabs(a) + 2.0f * pi, 2.0f * pi / 5.0f) - pi / 5.0f;
    const float reach = r * (0.45f + 0.55f * std::fabs(sector) / (pi / 5.0f));
    return std::hypot(x - cx, y - cy) - reach;
}

// Stars circling a stunned or poisoned head: 8 frames of 40 x 20, three
// stars on an ellipse, the nearer ones larger.
void writeStunStars()
{
    for (int i = 0; i < 8; ++i) {
        Image image(40, 20);
        const float turn = 2.0f * pi * static_cast<float>(i) / 8.0f;
        paint(image, [&](float x, float y) {
            Rgba c;
            for (int k = 0; k < 3; ++k) {
                const float a = turn + 2.0f * pi * static_cast<float>(k) / 3.0f;
                const float r = 4.0f + 1.5f * std::sin(a);
                const float d = star(x, y, 20.0f + 14.0f * std::cos(a), 10.0f + 4.0f * std::sin(a), r, a);
                c = over(shade(d, rgb(255, 235, 60), rgb(200, 120, 10), 1.0f), c);
            }
            return c;
        });
        // The code names the folder "Fx\Stun" here and "fx\stun" for the
        // stun burst: one folder serves both spellings.
        imagewriters::writeRgbaPng(output("fx/stun/stars." + std::to_string(i + 1) + ".png"), image);
    }
}

void writeAttachments()
{
    writeStunStars();

    // The food bubble, 100 x 90: a green speech bubble whose middle, at
    // (50, 45), holds the icon of the fish to eat, its tail pointing down.
    Image bubble(100, 90);
    paint(bubble, [](float x, float y) {
        const float body = ellipse(x, y, 50.0f, 42.0f, 44.0f, 38.0f);
        const float tail = triangle(x, y, 30.0f, 70.0f, 46.0f, 74.0f, 22.0f, 89.0f);
        const float d = std::min(body, tail);
        if (d >= 0.0f)
            return Rgba {};
        return d > -2.5f ? rgb(40, 150, 60) : rgb(200, 255, 200, 0.75f);
    });
    imagewriters::writeRgbaPng(output("Hud/playerBubbleGreen.png"), bubble);

    // The stun pick-up's shock wave, 64 x 64: a bright ring fading inward.
    Image wave(64, 64);
    paint(wave, [](float x, float y) {
        const float d = std::fabs(circle(x, y, 32.0f, 32.0f, 28.0f));
        const float a = std::clamp(1.0f - d / 4.0f, 0.0f, 1.0f);
        return a > 0.0f ? rgb(200, 240, 255, a) : Rgba {};
    });
    imagewriters::writeRgbaPng(output("fx/stun/stunBubbleBurst.png"), wave);

    // A result word's letter bubble, 72 x 72: a rim of light around a clear
    // middle, since it is drawn over its letter, and a spot of light high
    // enough to clear the letter's top.
    Image letterBubble(72, 72);
    paint(letterBubble, [](float x, float y) {
        const float d = circle(x, y, 36.0f, 36.0f, 34.0f);
        if (d >= 0.0f)
            return Rgba {};
        const float rim = std::clamp(1.0f + d / 8.0f, 0.0f, 1.0f);
        Rgba c = over(rgb(220, 240, 255, 0.85f * rim), rgb(170, 220, 255, 0.12f));
        if (ellipse(x, y, 21.0f, 13.0f, 7.0f, 3.5f) < 0.0f)
            c = rgb(255, 255, 255, 0.9f);
        return c;
    });
    imagewriters::writeRgbaPng(output("fx/BubbleLetterBubble.png"), letterBubble);

    // The angler's lure light, 32 x 32: a soft yellow glow.
    Image glow(32, 32);
    paint(glow, [](float x, float y) {
        const float r = std::hypot(x - 16.0f, y - 16.0f) / 15.0f;
        const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        return a > 0.0f ? rgb(255, 250, 170, a * a) : Rgba {};
    });
    imagewriters::writeRgbaPng(output("angler/stunBubbleBurst.png"), glow);
}

// ---- Bonus givers --------------------------------------------------------

// A bonus bubble of size x size: a clear sphere with a bright rim and a spot
// of light over the icon at its middle.
Image bonusBubble(int size, const Scene& icon)
{
    const float n = static_cast<float>(size);
    const float r = n * 0.5f - 1.0f;
    Image image(size, size);
    paint(image, [&](float x, float y) {
        const float d = circle(x, y, n * 0.5f, n * 0.5f, r);
        if (d >= 0.0f)
            return Rgba {};
        const float rim = std::clamp(1.0f + d / (r * 0.35f), 0.0f, 1.0f);
        Rgba c = over(icon(x, y), rgb(170, 220, 255, 0.25f));
        c = over(rgb(230, 245, 255, 0.8f * rim * rim), c);
        if (ellipse(x, y, n * 0.34f, n * 0.28f, r * 0.22f, r * 0.14f) < 0.0f)
            c = rgb(255, 255, 255, 0.95f);
        return c;
    });
    return image;
}

// The seven bubbles' icons, each on a 40 x 40 sphere, and the timed game's
// star bubble.
void writeBonusBubbles()
{
    const Rgba gold = rgb(250, 200, 40), goldLine = rgb(150, 90, 10);
    auto coins = [&](float x, float y) {
        const Rgba back = shade(circle(x, y, 23.0f, 22.0f, 8.0f), gold, goldLine, 1.5f);
        return over(shade(circle(x, y, 16.0f, 19.0f, 8.0f), gold, goldLine, 1.5f), back);
    };
    auto chevrons = [](float x, float y) {
        const float a = triangle(x, y, 9.0f, 20.0f, 20.0f, 11.0f, 20.0f, 29.0f);
        const float b = triangle(x, y, 19.0f, 20.0f, 30.0f, 11.0f, 30.0f, 29.0f);
        return shade(std::min(a, b), rgb(90, 230, 120), rgb(20, 110, 40), 1.5f);
    };
    auto spikes = [](float x, float y) {
        const float angle = std::atan2(y - 20.0f, x - 20.0f);
        const float d = std::hypot(x - 20.0f, y - 20.0f) - 12.0f * (0.65f + 0.35f * std::cos(9.0f * angle));
        return shade(d, rgb(240, 60, 30), rgb(120, 10, 10), 1.5f);
    };
    const FishLook tiny { 24, 16, rgb(240, 150, 30), rgb(255, 230, 160), rgb(220, 80, 30), rgb(170, 60, 20),
        rgb(40, 20, 10), 1.0f, 2, false };
    auto fish = [&](float x, float y) { return fishAt(tiny, FishPose {}, x - 8.0f, y - 12.0f); };
    auto shield = [](float x, float y) {
        const float d = std::min(box(x, y, 11.0f, 9.0f, 29.0f, 21.0f, 2.0f),
            triangle(x, y, 11.0f, 20.0f, 29.0f, 20.0f, 20.0f, 33.0f));
        return shade(d, rgb(80, 140, 240), rgb(20, 40, 120), 1.5f);
    };
    auto bolt = [](float x, float y) {
        const float d = std::min(triangle(x, y, 23.0f, 7.0f, 12.0f, 23.0f, 21.0f, 21.0f),
            triangle(x, y, 19.0f, 19.0f, 28.0f, 17.0f, 16.0f, 33.0f));
        return shade(d, rgb(255, 240, 80), rgb(160, 110, 0), 1.2f);
    };
    auto fivePoints = [&](float x, float y) {
        return shade(star(x, y, 20.0f, 21.0f, 13.0f, -pi / 2.0f), gold, goldLine, 1.5f);
    };
    auto clock = [](float x, float y) {
        if (segment(x, y, 20.0f, 20.0f, 20.0f, 11.0f) < 1.2f
            || segment(x, y, 20.0f, 20.0f, 27.0f, 22.0f) < 1.2f)
            return rgb(30, 30, 40);
        return shade(circle(x, y, 20.0f, 20.0f, 12.0f), rgb(250, 250, 235), rgb(60, 60, 70), 1.5f);
    };
    writeMasked(bonusBubble(40, coins), "bonus/bubble2X.1");
    writeMasked(bonusBubble(40, chevrons), "bonus/speedBubble.1");
    writeMasked(bonusBubble(40, clock), "bonus/timeBubble1");
    imagewriters::writeRgbaPng(output("bonus/furyBubble.1.png"), bonusBubble(40, spikes));
    imagewriters::writeRgbaPng(output("bonus/freeLifeBubble.1.png"), bonusBubble(40, fish));
    // The heads-up display's lives: a pale fish, no stage's player, since
    // one display serves every stage whatever fish it plays.
    const FishLook pale { 24, 16, rgb(236, 242, 250), rgb(255, 255, 255), rgb(205, 220, 238),
        rgb(236, 242, 250), rgb(60, 80, 110), 1.0f, 0, false };
    auto paleFish = [&](float x, float y) { return fishAt(pale, FishPose {}, x - 8.0f, y - 12.0f); };
    imagewriters::writeRgbaPng(output("Hud/lifeBubble.png"), bonusBubble(40, paleFish));
    imagewriters::writeRgbaPng(output("bonus/shieldBubble.1.png"), bonusBubble(40, shield));
    imagewriters::writeRgbaPng(output("bonus/stunBubble.1.png"), bonusBubble(40, bolt));
    imagewriters::writeRgbaPng(output("bonus/starBubble.1.png"), bonusBubble(40, fivePoints));
    // The oyster's bubble pearl: a small fish in a 24 x 24 bubble.
    const FishLook smaller { 14, 10, rgb(240, 150, 30), rgb(255, 230, 160), rgb(220, 80, 30),
        rgb(170, 60, 20), rgb(40, 20, 10), 0.8f, 1, false };
    imagewriters::writeRgbaPng(output("bonus/fishBubble1.png"),
        bonusBubble(24, [&](float x, float y) { return fishAt(smaller, FishPose {}, x - 5.0f, y - 7.0f); }));
}

// The oyster's strip: 6 frames of 96 x 64 in which the upper shell lifts
// from shut to wide open about the hinge on the right, showing the pink
// inside; and its pearls, 16 x 16.
void writeOyster()
{
    const Rgba shell = rgb(120, 105, 95), rim = rgb(60, 50, 45), inside = rgb(235, 170, 175);
    for (int i = 0; i < 6; ++i) {
        const float lift = 0.55f * static_cast<float>(i) / 5.0f; // radians
        Image image(96, 64);
        paint(image, [&](float x, float y) {
            Rgba c;
            const float lower = ellipse(x, y, 48.0f, 46.0f, 44.0f, 14.0f);
            if (i > 0)
                c = over(shade(ellipse(x, y, 46.0f, 40.0f, 38.0f, 8.0f), inside, rgb(170, 90, 100), 1.0f), c);
            const float ridges = 0.5f + 0.5f * std::sin(x * 0.6f);
            c = over(shade(lower, mix(shell, rim, 0.25f * ridges), rim, 1.5f), c);
            // The upper shell turned by lift about the hinge at (90, 40).
            const float dx = x - 90.0f, dy = y - 40.0f;
            const float ux = 90.0f + dx * std::cos(lift) - dy * std::sin(lift);
            const float uy = 40.0f + dx * std::sin(lift) + dy * std::cos(lift);
            const float upper = ellipse(ux, uy, 48.0f, 36.0f, 44.0f, 12.0f);
            const float grooves = 0.5f + 0.5f * std::sin(ux * 0.6f);
            return over(shade(upper, mix(shell, rgb(170, 150, 140), 0.4f * grooves), rim, 1.5f), c);
        });
        writeMasked(image, "Oyster/open." + std::to_string(i + 1));
    }
    auto pearl = [](const Rgba& body, const Rgba& shine) {
        Image image(16, 16);
        paint(image, [&](float x, float y) {
            const float d = circle(x, y, 8.0f, 8.0f, 7.0f);
            if (d >= 0.0f)
                return Rgba {};
            const float light = std::clamp(1.0f - std::hypot(x - 5.5f, y - 5.5f) / 6.0f, 0.0f, 1.0f);
            return mix(body, shine, light);
        });
        return image;
    };
    writeMasked(pearl(rgb(225, 220, 230), rgb(255, 255, 255)), "Oyster/pearl");
    writeMasked(pearl(rgb(35, 30, 50), rgb(150, 140, 190)), "Oyster/blackPearl");
}

// The mermaid's swim strip: 8 frames of 120 x 72 facing left, her head and
// arms at the front, her scaled tail swinging behind.
void writeMermaid()
{
    const Rgba skin = rgb(245, 200, 170), hair = rgb(200, 60, 40), scales = rgb(40, 170, 150),
               fin = rgb(30, 120, 160), line = rgb(40, 25, 20);
    for (int i = 0; i < 8; ++i) {
        const float s = std::sin(2.0f * pi * static_cast<float>(i) / 8.0f);
        Image image(120, 72);
        paint(image, [&](float x, float y) {
            Rgba c;
            auto layer = [&](float d, const Rgba& fill) { c = over(shade(d, fill, line, 1.2f), c); };
            const float tailY = 40.0f + 7.0f * s;
            layer(
                triangle(x, y, 100.0f, 40.0f + 5.0f * s, 119.0f, tailY - 16.0f, 119.0f, tailY + 16.0f), fin);
            const float bend = (x - 50.0f) / 60.0f * 5.0f * s;
            const float tail = std::min(ellipse(x, y - bend, 72.0f, 40.0f, 32.0f, 9.0f),
                triangle(x, y - bend, 45.0f, 31.0f, 45.0f, 49.0f, 104.0f, 40.0f));
            const float band = std::sin(x * 0.9f) * std::sin((y - bend) * 0.9f);
            layer(tail, mix(scales, rgb(110, 230, 200), 0.3f + 0.3f * band));
            // Torso, arms reaching forward and the head with streaming hair.
            layer(ellipse(x, y, 36.0f, 36.0f, 14.0f, 9.0f), skin);
            layer(segment(x, y, 30.0f, 34.0f, 12.0f, 30.0f + 3.0f * s) - 2.5f, skin);
            layer(std::min(ellipse(x, y, 38.0f, 24.0f, 16.0f, 7.0f + s),
                      circle(x, y, 48.0f, 30.0f + 2.0f * s, 5.0f)),
                hair);
            layer(circle(x, y, 24.0f, 24.0f, 8.0f), skin);
            if (circle(x, y, 20.0f, 22.0f, 1.4f) < 0.0f)
                c = rgb(20, 40, 80);
            return c;
        });
        writeMasked(image, "fish/mermaid/swim/swim_cycle." + std::to_string(i + 1));
    }
}

void writeBonusGivers()
{
    writeBonusBubbles();
    writeOyster();
    writeMermaid();
}

// ---- Prey, predators and hazards ---------------------------------------

// A jelly fish's pulse, 12 frames of 48 x 64: the bell squeezes and opens
// again while its tentacles trail and curl.
void writeJelly()
{
    for (int i = 0; i < 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        const float squeeze = 0.5f - 0.5f * std::cos(2.0f * pi * t); // 0 open, 1 squeezed
        Image image(48, 64);
        paint(image, [&](float x, float y) {
            Rgba c;
            for (int k = 0; k < 4; ++k) {
                const float root = 12.0f + 8.0f * static_cast<float>(k);
                const float along = (y - 26.0f) / 36.0f;
                if (along < 0.0f || along > 1.0f)
                    continue;
                const float wave = 3.0f * std::sin(along * 7.0f + 2.0f * pi * t + static_cast<float>(k));
                const float width = 1.6f * (1.0f - 0.6f * along);
                if (std::fabs(x - root - wave * along - (root - 24.0f) * 0.3f * squeeze * along) < width)
                    c = rgb(230, 150, 220, 0.8f * (1.0f - along));
            }
            const float rx = 20.0f - 5.0f * squeeze, ry = 16.0f + 4.0f * squeeze;
            float bell = ellipse(x, y, 24.0f, 24.0f, rx, ry);
            bell = std::max(bell, y - 28.0f); // the open rim below
            const float inner = std::clamp(1.0f + bell / 6.0f, 0.0f, 1.0f);
            return over(shade(bell, rgb(250, 180, 240, 0.55f + 0.3f * inner), rgb(200, 90, 190), 1.2f), c);
        });
        writeMasked(image, "fish/jelly/jelly." + std::to_string(i + 1));
    }
}

// A floating mine, 4 frames of 40 x 40 numbered from 0: a dark ball with
// six spikes whose light blinks red.
void writeMine()
{
    for (int i = 0; i < 4; ++i) {
        Image image(40, 40);
        paint(image, [&](float x, float y) {
            Rgba c;
            for (int k = 0; k < 6; ++k) {
                const float a = pi * static_cast<float>(k) / 3.0f;
                const float d
                    = segment(x, y, 20.0f, 20.0f, 20.0f + 18.0f * std::cos(a), 20.0f + 18.0f * std::sin(a));
                c = over(shade(d - 2.2f, rgb(90, 95, 100), rgb(30, 30, 35), 1.0f), c);
            }
            const float light = std::clamp(1.0f - std::hypot(x - 15.0f, y - 15.0f) / 12.0f, 0.0f, 1.0f);
            c = over(shade(circle(x, y, 20.0f, 20.0f, 12.0f), mix(rgb(45, 50, 60), rgb(120, 130, 140), light),
                         rgb(15, 15, 20), 1.2f),
                c);
            if (circle(x, y, 20.0f, 20.0f, 3.0f) < 0.0f)
                c = i % 2 == 0 ? rgb(255, 40, 30) : rgb(110, 20, 20);
            return c;
        });
        writeMasked(image, "fish/mine/mine" + std::to_string(i));
    }
}

// A mine's explosion, 8 frames of 64 x 64 numbered from 1: a fireball that
// swells, turns from white to red and fades.
void writeExplosion()
{
    for (int i = 0; i < 8; ++i) {
        const float t = static_cast<float>(i) / 7.0f;
        Image image(64, 64);
        paint(image, [&](float x, float y) {
            const float angle = std::atan2(y - 32.0f, x - 32.0f);
            const float reach = (10.0f + 20.0f * t) * (0.85f + 0.15f * std::sin(7.0f * angle + 3.0f * t));
            const float r = std::hypot(x - 32.0f, y - 32.0f) / reach;
            if (r >= 1.0f)
                return Rgba {};
            const Rgba hot = mix(rgb(255, 250, 220), rgb(255, 170, 40), t * 1.5f);
            const Rgba edge = mix(rgb(255, 90, 20), rgb(120, 30, 20), t);
            Rgba c = mix(hot, edge, r);
            c.a = (1.0f - t * 0.8f) * std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
            return c;
        });
        writeMasked(image, "mine/explode." + std::to_string(i + 1));
    }
}

// The warning sign a barracuda shows at the edge of the view, 40 x 36: a
// yellow triangle with a red rim and an exclamation mark.
void writeDangerSign()
{
    Image image(40, 36);
    paint(image, [](float x, float y) {
        const float d = triangle(x, y, 20.0f, 2.0f, 38.0f, 34.0f, 2.0f, 34.0f);
        if (d >= 0.0f)
            return Rgba {};
        if (d > -3.0f)
            return rgb(220, 30, 20);
        if (segment(x, y, 20.0f, 12.0f, 20.0f, 22.0f) < 2.0f || circle(x, y, 20.0f, 28.0f, 2.0f) < 0.0f)
            return rgb(30, 20, 10);
        return rgb(255, 220, 40);
    });
    imagewriters::writeRgbaPng(output("Hud/dangerSign.png"), image);
}

// A small white tick standing over the growth meter at each size level.
void writeGrowMeterMarker()
{
    Image image(12, 12);
    paint(image, [](float x, float y) {
        if (triangle(x, y, 6.0f, 12.0f, 11.0f, 1.0f, 1.0f, 1.0f) >= 0.0f)
            return Rgba {};
        return rgb(250, 250, 250);
    });
    imagewriters::writeRgbaPng(output("Hud/growMeterMarker.png"), image);
}

void writeFishClasses()
{
    writeFish("angel",
        { 64, 64, rgb(250, 215, 60), rgb(255, 245, 190), rgb(240, 170, 40), rgb(40, 40, 60), rgb(40, 30, 10),
            1.4f, 3, false },
        false);
    writeFish("barracuda",
        { 160, 44, rgb(150, 165, 175), rgb(230, 235, 240), rgb(110, 125, 140), rgb(60, 70, 85),
            rgb(20, 25, 30), 1.8f, 6, true },
        false);
    writeFish("shark",
        { 200, 90, rgb(110, 125, 140), rgb(225, 230, 235), rgb(85, 95, 110), rgb(85, 95, 110),
            rgb(20, 25, 30), 2.4f, 0, true },
        false);
    const FishLook puffer { 60, 40, rgb(200, 170, 70), rgb(250, 240, 200), rgb(170, 130, 50),
        rgb(110, 80, 30), rgb(40, 30, 10), 1.2f, 4, false };
    writeFish("puffer", puffer, false);
    writePuff(puffer, "fish/puffer/puff/puff_cycle.", 64.0f);
    writeSmallFish();
    writeJelly();
    writeMine();
    writeExplosion();
    writeDangerSign();
    writeGrowMeterMarker();
}

// ---- Background --------------------------------------------------------

struct Rock {
    float x, y, rx, ry;
};

// The water from the surface to the bottom of the picture, how bright the
// rays of light are, and the sand.
struct SeaColours {
    Rgba surface = rgb(60, 165, 215), deep = rgb(8, 35, 85);
    float rays = 0.5f;
    Rgba sand = rgb(205, 180, 125), sandDeep = rgb(150, 125, 85);
};

// Water darkening with depth under slanted rays of light, weed swaying up
// from a wavy sand floor 75 pixels above the bottom, and grey rocks on it.
void writeSeaScene(const std::string& name, int width, int height, int weedCount, float weedHeight,
    const std::vector<Rock>& rocks, const SeaColours& colours = {})
{
    Image image(width, height);
    struct Weed {
        float x, height, phase, width;
    };
    std::vector<Weed> weeds;
    Noise noise { 0x2545F491u };
    for (int i = 0; i < weedCount; ++i)
        weeds.push_back({ 20.0f + 58.0f * static_cast<float>(i) + 30.0f * noise.next(),
            weedHeight + 90.0f * noise.next(), 6.0f * noise.next(), 4.0f + 3.0f * noise.next() });
    const float floor = static_cast<float>(height) - 75.0f;

    paint(image, [&](float x, float y) {
        const float depth = y / static_cast<float>(height);
        Rgba c = mix(colours.surface, colours.deep, depth);
        // Light from above, in slanted bands that fade with depth.
        const float ray = std::max(0.0f, std::sin((x + y * 0.45f) * 0.018f) - 0.55f) * (1.0f - depth);
        c = mix(c, rgb(190, 240, 255), ray * colours.rays);

        const float sandTop = floor + 14.0f * std::sin(x / 70.0f) + 6.0f * std::sin(x / 23.0f + 1.0f);
        for (const Weed& w : weeds) {
            const float t = (sandTop + 8.0f - y) / w.height; // 0 at the foot, 1 at the tip
            if (t < 0.0f || t > 1.0f)
                continue;
            const float centre = w.x + 9.0f * t * std::sin(y / 22.0f + w.phase);
            const float half = w.width * (1.0f - 0.8f * t);
            if (std::fabs(x - centre) < half)
                c = mix(rgb(40, 130, 60), rgb(20, 70, 40), std::fabs(x - centre) / half);
        }
        if (y > sandTop) {
            // Sand, speckled by a fixed hash of the pixel.
            const unsigned h
                = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const float speck = static_cast<float>((h >> 7) % 100u) / 100.0f;
            c = mix(colours.sand, colours.sandDeep, (y - sandTop) / 90.0f + (speck > 0.9f ? 0.35f : 0.0f));
        }
        for (const Rock& r : rocks)
            if (ellipse(x, y, r.x, r.y, r.rx, r.ry) < 0.0f) {
                c = mix(rgb(120, 115, 110), rgb(60, 58, 62), (y - (floor - 10.0f)) / 50.0f);
                break;
            }
        return c;
    });
    imagewriters::writeJpeg(output("backgrounds/" + name), image, 90);
}

void writeBackgrounds()
{
    writeSeaScene("reef.jpg", 640, 480, 11, 70.0f,
        { { 470.0f, 420.0f, 60.0f, 34.0f }, { 120.0f, 430.0f, 38.0f, 22.0f } });
    // The scrolling stage's: twice the reef each way, its kelp tall.
    writeSeaScene("kelpCanyon.jpg", 1280, 960, 22, 260.0f,
        { { 480.0f, 905.0f, 90.0f, 40.0f }, { 950.0f, 915.0f, 70.0f, 30.0f },
            { 60.0f, 900.0f, 60.0f, 36.0f } });
    // The first stage's: bright, shallow water over pale sand, a little weed.
    writeSeaScene("shallows.jpg", 640, 480, 5, 40.0f, { { 540.0f, 430.0f, 34.0f, 18.0f } },
        { rgb(110, 210, 230), rgb(40, 140, 180), 0.8f, rgb(240, 225, 170), rgb(200, 180, 130) });
    // The survival stage's: dark, deep water with faint rays over grey silt
    // between many rocks.
    writeSeaScene("trench.jpg", 640, 480, 7, 110.0f,
        { { 90.0f, 425.0f, 80.0f, 50.0f }, { 330.0f, 440.0f, 50.0f, 28.0f },
            { 560.0f, 420.0f, 90.0f, 60.0f } },
        { rgb(20, 60, 100), rgb(2, 8, 25), 0.15f, rgb(90, 95, 100), rgb(45, 48, 55) });
}

// ---- Interface ---------------------------------------------------------

void writeButton(
    const std::string& name, const Rgba& top, const Rgba& bottom, const Rgba& border, float shift)
{
    Image image(160, 40);
    paint(image, [&](float x, float y) {
        y -= shift;
        const float d = box(x, y, 1.0f, 1.0f, 159.0f, 38.0f, 12.0f);
        if (d >= 0.0f)
            return Rgba {};
        Rgba c = mix(top, bottom, (y - 1.0f) / 37.0f);
        if (y < 16.0f && box(x, y, 8.0f, 4.0f, 152.0f, 16.0f, 7.0f) < 0.0f)
            c = mix(c, rgb(255, 255, 255), 0.25f); // gloss
        return d > -2.0f ? border : c;
    });
    imagewriters::writeRgbaPng(output("ui/" + name), image);
}

void writeCheckBox(const std::string& name, bool checked, bool over)
{
    Image image(28, 28);
    paint(image, [&](float x, float y) {
        const float d = box(x, y, 1.0f, 1.0f, 27.0f, 27.0f, 5.0f);
        if (d >= 0.0f)
            return Rgba {};
        if (d > (over ? -3.0f : -2.0f))
            return over ? rgb(255, 190, 40) : rgb(30, 80, 160);
        if (checked
            && std::min(segment(x, y, 7.0f, 14.5f, 12.0f, 20.0f), segment(x, y, 12.0f, 20.0f, 21.0f, 8.0f))
                < 2.0f)
            return rgb(30, 150, 60);
        return over ? rgb(255, 250, 235) : rgb(235, 245, 255);
    });
    imagewriters::writeRgbaPng(output("ui/" + name), image);
}

void writeInterface()
{
    writeButton("button_up.png", rgb(70, 140, 215), rgb(30, 80, 160), rgb(200, 230, 255), 0.0f);
    writeButton("button_over.png", rgb(110, 185, 245), rgb(50, 115, 205), rgb(255, 255, 255), 0.0f);
    writeButton("button_down.png", rgb(25, 65, 135), rgb(45, 105, 185), rgb(170, 200, 235), 1.0f);
    writeCheckBox("checkbox_off.png", false, false);
    writeCheckBox("checkbox_off_over.png", false, true);
    writeCheckBox("checkbox_on.png", true, false);
    writeCheckBox("checkbox_on_over.png", true, true);

    // The frame around a 239 x 8 meter drawn at (4, 4) inside it.
    Image frame(247, 16);
    paint(frame, [](float x, float y) {
        const float d = box(x, y, 0.5f, 0.5f, 246.5f, 15.5f, 4.0f);
        return shade(d, rgb(10, 20, 40, 0.75f), rgb(220, 230, 240), 1.5f);
    });
    imagewriters::writeRgbaPng(output("ui/meter_frame.png"), frame);

    // A dark veil over the whole screen, deeper toward the corners.
    Image veil(640, 480);
    paint(veil, [](float x, float y) {
        const float dx = (x - 320.0f) / 320.0f, dy = (y - 240.0f) / 240.0f;
        return rgb(0, 10, 30, 0.5f + 0.3f * std::min(1.0f, (dx * dx + dy * dy) * 0.5f));
    });
    imagewriters::writeRgbaPng(output("ui/overlay.png"), veil);

    // The HUD's bar across the top of the window: deep blue glass with a
    // bright lower rim, and dark troughs under the growth meter (239 x 8 at
    // (79, 58)) and the special meter (102 x 8 at (435, 62)).
    Image bar(640, 80);
    paint(bar, [](float x, float y) {
        const float d = box(x, y, 0.0f, -20.0f, 640.0f, 80.0f, 14.0f);
        if (d >= 0.0f)
            return Rgba {};
        if (d > -3.0f)
            return rgb(150, 210, 245);
        if (box(x, y, 75.0f, 54.0f, 322.0f, 70.0f, 4.0f) < 0.0f
            || box(x, y, 431.0f, 58.0f, 541.0f, 74.0f, 4.0f) < 0.0f)
            return rgb(5, 15, 35, 0.9f);
        return mix(rgb(35, 90, 150, 0.85f), rgb(10, 35, 80, 0.85f), y / 80.0f);
    });
    imagewriters::writeRgbaPng(output("Hud/hudBar.png"), bar);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz_imagegen <folder>\n");
        return 2;
    }
    g_root = (std::filesystem::path(argv[1]) / "resources").string();
    writeAllFish();
    writeBubbles();
    writeSparkles();
    writeSplats();
    writeAttachments();
    writeBonusGivers();
    writeFishClasses();
    writeBackgrounds();
    writeInterface();
    menuimages::writeMenuImages(g_root);
    return 0;
}
