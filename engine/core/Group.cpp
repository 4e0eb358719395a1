#include "engine/core/Group.h"

#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

Group::~Group() { removeAllChildren(); }

namespace {

// Makes the point local to the group and tries the children from the top
// down, each from that same point, until pickOne finds something.
template <class PickOne> SceneObject* pickChild(const Group& group, Float2& point, PickOne pickOne)
{
    // Quirk: picking ignores group scale
    point.x -= group.getPosition().x;
    point.y -= group.getPosition().y;
    const Float2 local = point;
    for (std::size_t i = group.childCount(); i-- > 0;) {
        if (SceneObject* found = pickOne(group.childAt(i), point))
            return found;
        point = local;
    }
    return nullptr;
}

} // namespace

SceneObject* Group::pick(Float2& point)
{
    if (isEnabled() && !hitTest(point))
        return nullptr;
    const auto pickAny = [](SceneObject* child, Float2& p) { return child->pick(p); };
    if (SceneObject* found = pickChild(*this, point, pickAny))
        return found;
    return isEnabled() && isVisible() ? this : nullptr;
}

SceneObject* Group::pick(unsigned mask, Float2& point)
{
    if (isEnabled() && !hitTest(point))
        return nullptr;
    const auto pickMasked = [mask](SceneObject* child, Float2& p) { return child->pick(mask, p); };
    if (SceneObject* found = pickChild(*this, point, pickMasked))
        return found;
    return isEnabled() && isVisible() && hasAggregateFlag(mask) ? this : nullptr;
}

void Group::draw(Canvas& canvas)
{
    if (!isVisible())
        return;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        SceneObject* child = m_children[i];
        if (!child->hasAggregateFlag(Drawable))
            continue;
        canvas.push();
        child->applyRenderState(canvas);
        child->draw(canvas);
        canvas.pop();
    }
}

void Group::update(UpdateContext& context)
{
    SceneObject::update(context);
    const Float2 position = getPosition();
    context.offsetX += position.x;
    context.offsetY += position.y;

    // Mended: update survives list changes
    // By index, to the current end: children appended meanwhile are reached
    // in this pass. Each child is held while it updates, so that it outlives
    // its own removal, or its group's, from inside its update.
    std::size_t i = 0;
    while (i < m_children.size()) {
        engine::RefPtr<SceneObject> child = m_children[i];
        if (child->hasAggregateFlag(NeedsUpdate | RemoveMe))
            child->update(context);

        if (i >= m_children.size() || m_children[i] != child.get()) {
            // The update changed the list in front of the child, or took the
            // child out (or out and back on top). Go on from the child when
            // it is still at or before its old place, else from the entry
            // now at i.
            auto it = std::find(m_children.begin(), m_children.end(), child.get());
            const std::size_t now = static_cast<std::size_t>(it - m_children.begin());
            if (it == m_children.end() || now > i)
                continue;
            i = now;
        }
        if (child->hasOwnFlag(RemoveMe)) {
            removeFinishedChild(i);
            continue;
        }
        ++i;
    }

    context.offsetX -= position.x;
    context.offsetY -= position.y;
}

void Group::removeFinishedChild(std::size_t index)
{
    SceneObject* child = m_children[index];
    child->clearOwnFlags(RemoveMe);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->clearParent(this);
    childrenChanged();
}

void Group::computeBounds()
{
    // Quirk: group bounds hold its origin
    Rect bounds = m_contentRect;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        SceneObject* child = m_children[i];
        if (child->hasAggregateFlag(BoundsDirty))
            child->computeBounds();
        if (countsInBounds(child))
            bounds.unite(child->getBounds());
    }
    const Float2 scale = getScale();
    bounds.scale(std::fabs(scale.x), std::fabs(scale.y));
    bounds.offset(getPosition().x, getPosition().y);
    setBounds(bounds);
    recomputeAggregateFlags(BoundsDirty);
}

void Group::dumpXml(int depth)
{
    Engine* engine = Engine::instance();
    if (!engine)
        return;
    engine->log("%*s<group name=\"%s\" x=\"%g\" y=\"%g\" refs=\"%d\">\n", depth * 2, "", getName().c_str(),
        getPosition().x, getPosition().y, getRefCount());
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->dumpXml(depth + 1);
    engine->log("%*s</group>\n", depth * 2, "");
}

void Group::recomputeAggregateFlags(unsigned bits)
{
    if (bits & BoundsDirty)
        m_ownBoundsStale = false;
    dropAggregateFlags(bits, childFlags());
}

void Group::childFlagsChanged(unsigned bits) { dropAggregateFlags(bits, childFlags()); }

unsigned Group::childFlags() const
{
    // Mended: siblings counted, not walked
    // Each flag bit keeps the number of children that have it, so that a
    // change of one child's flags costs the same however many siblings it
    // has: walking them all made building a group of many children take
    // time in the square of their number.
    unsigned flags = 0;
    for (std::size_t bit = 0; bit < flagBits; ++bit) {
        if (m_childFlagCounts[bit] != 0)
            flags |= 1u << bit;
    }
    return flags;
}

void Group::countChildFlags(unsigned before, unsigned after)
{
    for (std::size_t bit = 0; bit < flagBits; ++bit) {
        const unsigned mask = 1u << bit;
        if ((before & mask) == (after & mask))
            continue;
        if (after & mask)
            ++m_childFlagCounts[bit];
        else
            --m_childFlagCounts[bit];
    }
}

void Group::childrenChanged()
{
    recomputeAggregateFlags(~m_ownFlags);
    markBoundsDirty();
}

void Group::removeChild(SceneObject* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // Out of the list before the reference goes: the child's destruction
    // must not find itself here.
    m_children.erase(it);
    child->clearParent(this);
    childrenChanged();
}

void Group::setContentRect(float left, float top, float right, float bottom)
{
    m_contentRect.set(left, top, right, bottom);
}

void Group::addChild(SceneObject* child)
{
    // Mended: siblings counted, not walked
    // A child here has this group for its parent, and only such a one: no
    // search of the list.
    if (child->m_parent == this)
        return;
    appendNewChild(child);
}

void Group::insertChildFirst(SceneObject* child)
{
    if (child->m_parent == this)
        return;
    m_children.insert(m_children.begin(), child);
    adoptNewChild(child);
}

void Group::appendNewChild(SceneObject* child)
{
    m_children.push_back(child);
    adoptNewChild(child);
}

void Group::adoptNewChild(SceneObject* child)
{
    addAggregateFlags(child->m_aggregateFlags);
    markBoundsDirty();
    child->setParent(this);
}

void Group::removeAllChildren()
{
    std::vector<SceneObject*> children;
    children.swap(m_children);
    for (SceneObject* child : children)
        child->clearParent(this);
    childrenChanged();
}
