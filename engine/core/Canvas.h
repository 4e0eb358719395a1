// The drawing interface the scene draws through: a few drawing operations and
// a stack of render states. Objects draw at the top state's origin; their
// group pushes a state, lets them add their own transform and colours to it,
// lets them draw, and pops.
#pragma once

#include "engine/core/Float2.h"
#include "engine/core/IntRect.h"
#include "engine/core/RenderState.h"

#include <vector>

class Surface;

class Canvas {
public:
    // The stack starts with one identity state.
    Canvas();
    virtual ~Canvas();

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A part of the image at (x, y) from the state's origin, placed by the
    // image's pivot.
    virtual void drawImageRect(Surface* image, const IntRect& source, float x, float y) = 0;
    virtual void drawImageAt(Surface* image, float x, float y) = 0;
    // The whole image at the state's origin, placed by its pivot.
    virtual void drawImage(Surface* image) = 0;
    // One line of 8-bit text in the state's font, ending at the first NUL,
    // placed about the origin by the state's alignments and drawn glyph by
    // glyph through drawImageRect; nothing without a font. Line breaks are
    // the caller's.
    virtual void drawText(const char* text);
    // Exactly what drawText draws for the one-character text.
    virtual void drawChar(char c);
    // Outline and filled rectangle from the origin, and a line, in the tint
    // colour at the state's opacity.
    virtual void drawRect(float width, float height) = 0;
    virtual void fillRect(float width, float height) = 0;
    virtual void drawLine(const Float2& from, const Float2& to) = 0;

    // A copy of the top state goes on top; pop drops it again. Every push is
    // paired with a pop, and the identity state at the bottom is never
    // dropped.
    void push() { m_states.push_back(m_states.back()); }
    // Mended: bottom state never popped
    void pop()
    {
        if (m_states.size() > 1)
            m_states.pop_back();
    }
    RenderState& top() { return m_states.back(); }
    const RenderState& top() const { return m_states.back(); }

    // Translation is plainly added, never scaled or rotated by the state.
    void setTranslate(float x, float y) { top().translate.set(x, y); }
    void translate(float dx, float dy)
    {
        top().translate.x += dx;
        top().translate.y += dy;
    }
    void setScale(float sx, float sy) { top().scale.set(sx, sy); }
    void scale(float sx, float sy)
    {
        top().scale.x *= sx;
        top().scale.y *= sy;
    }
    float scaleX() const { return top().scale.x; }
    float scaleY() const { return top().scale.y; }
    void rotate(float radians) { top().rotation += radians; }
    float rotation() const { return top().rotation; }
    void setOpacity(float a) { top().opacity = a; }
    void multiplyOpacity(float a) { top().opacity *= a; }
    float opacity() const { return top().opacity; }
    void setTint(float r, float g, float b) { top().tint.set(r, g, b); }
    const Vec3& tint() const { return top().tint; }
    void addToAddColor(float r, float g, float b)
    {
        Vec3& c = top().addColor;
        c.set(c.x + r, c.y + g, c.z + b);
    }
    const Vec3& addColor() const { return top().addColor; }
    // Font and effect may be none.
    void setFont(Font* font);
    Font* font() const { return top().font.get(); }
    void setEffect(RenderEffect* effect);
    RenderEffect* effect() const { return top().effect.get(); }
    void setXAlign(int align) { top().xAlign = align; }
    void setYAlign(int align) { top().yAlign = align; }
    void setPixelSnap(int mode) { top().pixelSnap = mode; }
    int pixelSnap() const { return top().pixelSnap; }

private:
    // Keeps its storage between pushes, so that a frame allocates nothing
    // once it has reached its deepest nesting.
    std::vector<RenderState> m_states;
};
