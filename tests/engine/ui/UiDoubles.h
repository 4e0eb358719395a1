// Stand-ins for the screen and button tests: an engine whose images take
// their size from their names and whose fonts are made in code, and a
// listener that notes what buttons report. The listener and the sound
// system of support/LoggedSound.h write into one shared log, so a test sees
// the order of sounds and notifications.
#pragma once

#include "engine/core/SceneDoubles.h"
#include "support/SceneTexts.h"

#include "engine/core/Font.h"
#include "engine/core/Vec2.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/ButtonListener.h"
#include "host/CRuntime.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Pairs and colours as short texts, for comparisons (rectangles in
// support/SceneTexts.h).
inline std::string text(const Float2& p)
{
    std::ostringstream out;
    out << p.x << "," << p.y;
    return out.str();
}
inline std::string text(const Vec3& c)
{
    std::ostringstream out;
    out << c.x << "," << c.y << "," << c.z;
    return out.str();
}

// What the range gives for the generator's draw of the index (0 the first)
// after seeding it with the seed. The generator is seeded again after, so
// that the code under test makes that same draw.
inline float drawAfterSeed(unsigned seed, int index, const Vec2& range)
{
    host::srand(seed);
    for (int i = 0; i < index; ++i)
        host::rand();
    const float drawn = range.randomInRange();
    host::srand(seed);
    return drawn;
}

// The direction of a velocity in degrees, clockwise from +x on the screen.
inline float degrees(const Vec2& v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }

// A picture that keeps the alpha threshold it was given.
class UiSurface : public FakeSurface {
public:
    using FakeSurface::FakeSurface;
    void setAlphaType(int type, std::uint8_t threshold) override
    {
        FakeSurface::setAlphaType(type, threshold);
        alphaThreshold = threshold;
    }
    int alphaThreshold = -1;
};

// Images: a name with ".png" or ".jpg" in it is an image whose size is the
// first "WxH" in the name (16 x 8 without one); a name with "missing" in it
// cannot be read; any other name gives an empty 0 x 0 image, as the real
// image reader does. Fonts: any path gives a font of 10-pixel cells with a
// line height of 12, except names with "missing" in them, which throw.
class UiEngine : public TestEngine {
public:
    Surface* loadImage(const std::string& path) override
    {
        loads.push_back(path);
        if (path.find("missing") != std::string::npos)
            throw engine::Exception("cannot read " + path);
        if (path.find(".png") == std::string::npos && path.find(".jpg") == std::string::npos)
            return new UiSurface(0, 0);
        int width = 16;
        int height = 8;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (std::sscanf(path.c_str() + i, "%dx%d", &width, &height) == 2)
                break;
            width = 16;
            height = 8;
        }
        return new UiSurface(width, height);
    }

    Font* loadFont(const std::string& path) override
    {
        if (path.find("missing") != std::string::npos)
            throw engine::Exception("cannot read " + path);
        Font* font = new Font(*this);
        FontLayout layout;
        layout.height = 12;
        layout.spaceWidth = 10;
        font->setLayout(new FakeSurface(1024, 1024), layout);
        for (int c = '!'; c <= '~'; ++c)
            font->addGlyph(static_cast<unsigned char>(c), 0, 10, 0);
        return font;
    }
};

// Notes "over x", "clicked x" and "out x" for the action texts it gets,
// after running `onEvent` (which may note what it sees at that moment).
class RecordingListener : public ButtonListener, public ActionListener {
public:
    explicit RecordingListener(std::vector<std::string>& log, std::string prefix = "")
        : m_log(log)
        , m_prefix(std::move(prefix))
    {
    }

    void buttonOver(std::string action) override { note("over " + action); }
    void buttonClicked(std::string action) override { note("clicked " + action); }
    void buttonOut(std::string action) override { note("out " + action); }
    void onAction(std::string action) override { note("action " + action); }

    std::function<void()> onEvent;

private:
    void note(const std::string& what)
    {
        if (onEvent)
            onEvent();
        m_log.push_back(m_prefix + what);
    }

    std::vector<std::string>& m_log;
    std::string m_prefix;
};
