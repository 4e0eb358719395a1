// Stand-ins the scene tests draw, pick and cache with: a plain image, a leaf
// with fixed bounds that notes its updates, a canvas that records what it is
// asked to draw, and an engine whose image loading counts its calls.
#pragma once

#include "engine/core/Canvas.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Surface.h"
#include "support/StubEngine.h"

#include <functional>
#include <string>
#include <vector>

class FakeSurface : public engine::Object, public Surface {
public:
    FakeSurface(int width, int height, int pivotX = 0, int pivotY = 0)
        : m_width(width)
        , m_height(height)
    {
        m_pivot.x = pivotX;
        m_pivot.y = pivotY;
    }

    int getWidth() override { return m_width; }
    int getHeight() override { return m_height; }
    void setPivotMode(int mode) override
    {
        if (mode == 1)
            setPivot(m_width / 2, m_height / 2);
    }
    void setPivot(int x, int y) override
    {
        m_pivot.x = x;
        m_pivot.y = y;
    }
    Pivot getPivot() override { return m_pivot; }
    void setAlphaType(int type, std::uint8_t threshold) override
    {
        m_alphaType = type;
        m_threshold = threshold;
    }
    int getAlphaType() override { return m_alphaType; }
    std::uint8_t getAlphaThreshold() override { return m_threshold; }
    void applyPixelFilter(PixelFilter&) override { }

private:
    int m_width;
    int m_height;
    Pivot m_pivot;
    int m_alphaType = 0;
    std::uint8_t m_threshold = 0;
};

// A leaf whose bounds are its local rectangle moved to its position. Its
// update writes its name into the log it is given and then runs `onUpdate`.
class Probe : public SceneObject {
public:
    explicit Probe(std::string label, std::vector<std::string>* log = nullptr, unsigned flags = NeedsUpdate)
        : m_label(std::move(label))
        , m_log(log)
    {
        setOwnFlags(flags);
        markBoundsDirty();
    }

    void update(UpdateContext& context) override
    {
        SceneObject::update(context);
        if (m_log)
            m_log->push_back(m_label);
        if (onUpdate) {
            const std::function<void()> call = onUpdate; // it may replace itself
            call();
        }
    }
    void draw(Canvas&) override { }
    void computeBounds() override
    {
        Rect r = local;
        r.offset(getX(), getY());
        setBounds(r);
        ++boundsComputed;
        recomputeAggregateFlags(BoundsDirty);
    }

    Rect local { 0.0f, 0.0f, 10.0f, 10.0f };
    int boundsComputed = 0;
    std::function<void()> onUpdate;

private:
    std::string m_label;
    std::vector<std::string>* m_log;
};

// Writes one line per drawing call, with the state it was drawn in.
class RecordingCanvas : public Canvas {
public:
    void drawImageRect(Surface*, const IntRect& r, float x, float y) override
    {
        note("imageRect " + num(r.left) + "," + num(r.top) + "," + num(r.right) + "," + num(r.bottom) + " at "
            + num(x) + "," + num(y));
    }
    void drawImageAt(Surface*, float x, float y) override { note("imageAt " + num(x) + "," + num(y)); }
    void drawImage(Surface* image) override { note("image " + std::to_string(image->getWidth())); }
    void drawText(const char* text) override
    {
        note(std::string("text ") + text);
        Canvas::drawText(text);
    }
    void drawRect(float w, float h) override { note("rect " + num(w) + "x" + num(h)); }
    void fillRect(float w, float h) override { note("fill " + num(w) + "x" + num(h)); }
    void drawLine(const Float2& a, const Float2& b) override
    {
        note("line " + num(a.x) + "," + num(a.y) + " " + num(b.x) + "," + num(b.y));
    }

    // What was drawn, each with " @ translate x,y scale x,y opacity a".
    std::vector<std::string> calls;

private:
    static std::string num(float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    void note(const std::string& what)
    {
        const RenderState& s = top();
        calls.push_back(what + " @ " + num(s.translate.x) + "," + num(s.translate.y) + " scale "
            + num(s.scale.x) + "," + num(s.scale.y) + " opacity " + num(s.opacity));
    }
};

// Every image an 8 x 4 FakeSurface, but a path naming "missing" fails.
class TestEngine : public StubEngine {
public:
    TestEngine()
        : StubEngine([](const std::string& path) -> Surface* {
            if (path.find("missing") != std::string::npos)
                throw engine::Exception();
            return new FakeSurface(8, 4);
        })
    {
    }
};
