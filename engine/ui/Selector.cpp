/*
 * Shows one child of a group and switches to another over time. A timed select only records the
 * pending child and the fade; update then moves the opacities and finally makes the pending child
 * current, while draw paints both as long as the switch runs.
 */
#include "engine/ui/Selector.h"

#include "engine/core/Canvas.h"

#include <cmath>

Selector::Selector()
{
    setOwnFlags(Drawable | NeedsUpdate);
    setName("Selector");
}

void Selector::select(int index, float seconds, bool crossFade)
{
    if (seconds == 0.0f) {
        m_current = index;
        markBoundsDirty();
        return;
    }
    m_fadeTime = seconds;
    m_fadeLeft = seconds;
    m_crossFade = crossFade;
    // With a switch from 0 to 1 still running, a timed select of 2 makes 1 current and fades on
    // from there.
    if (m_pending >= 0)
        m_current = m_pending;
    m_pending = index;
}

void Selector::drawChild(Canvas& canvas, SceneObject* child)
{
    canvas.push();
    child->applyRenderState(canvas);
    child->draw(canvas);
    canvas.pop();
}

void Selector::draw(Canvas& canvas)
{
    if (!isVisible())
        return;
    // With no children this lowers the index to -1, and nothing is drawn.
    if (m_current >= count())
        m_current = count() - 1;
    if (m_current >= 0)
        drawChild(canvas, childAt(static_cast<std::size_t>(m_current)));
    if (SceneObject* pending = childOrNone(m_pending))
        drawChild(canvas, pending);
}

void Selector::update(UpdateContext& context)
{
    Group::update(context);
    // A fade time of 0 means no switch is running; returning here also keeps it out of the
    // division below.
    if (m_fadeTime == 0.0f)
        return;
    m_fadeLeft -= context.dt;
    if (m_fadeLeft <= 0.0f) {
        // Quirk: switch end overrides instant select
        m_current = m_pending;
        m_pending = -1;
        m_fadeLeft = 0.0f;
        m_fadeTime = 0.0f;
        if (SceneObject* shown = selected())
            shown->setOpacity(1.0f);
        markBoundsDirty();
        return;
    }
    // Falls from 1 to 0: with 0.2 of 0.5 seconds left it is 0.4, so an incoming child stands at
    // opacity 0.6.
    const float left = m_fadeLeft / m_fadeTime;
    if (m_crossFade) {
        if (SceneObject* incoming = childOrNone(m_pending))
            incoming->setOpacity(1.0f - left);
    } else if (SceneObject* outgoing = selected()) {
        outgoing->setOpacity(left);
    }
}

void Selector::computeBounds()
{
    SceneObject* shown = selected();
    if (!shown) {
        Group::computeBounds();
        return;
    }
    if (shown->hasAggregateFlag(BoundsDirty))
        shown->computeBounds();
    Rect bounds(0.0f, 0.0f, 0.0f, 0.0f);
    bounds.unite(shown->getBounds());
    // A mirrored child has a negative scale; its absolute value keeps the edges in order.
    bounds.scale(std::fabs(getScale().x), std::fabs(getScale().y));
    bounds.offset(getX(), getY());
    setBounds(bounds);
    recomputeAggregateFlags(BoundsDirty);
}
