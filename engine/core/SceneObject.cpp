/*
 * Keeps a scene node's place, look and name, forwards its mouse events, and tells its ancestors
 * what work the subtree needs. A new position, scale or font flags the bounds dirty, and the flag
 * climbs through the parents until one already has it. Changes of the aggregate word pass through
 * setAggregateFlags, so the parent's counts agree with it.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Font.h"
#include "engine/core/Group.h"
#include "engine/core/RenderEffect.h"

#include <algorithm>

SceneObject::SceneObject() = default;

SceneObject::~SceneObject()
{
    if (!m_name.empty()) {
        if (Engine* engine = Engine::instance())
            engine->unregisterName(this);
    }
}

void SceneObject::setPosition(const Float2& position)
{
    m_position = position;
    markBoundsDirty();
}

void SceneObject::setPosition(float x, float y) { setPosition(Float2(x, y)); }

void SceneObject::setScale(float sx, float sy)
{
    m_scale.set(sx, sy);
    markBoundsDirty();
}

void SceneObject::setFont(Font* font)
{
    m_font = font;
    markBoundsDirty();
}

void SceneObject::setEffect(RenderEffect* effect) { m_effect = effect; }

void SceneObject::setName(const std::string& name)
{
    // The engine is handed the object rather than a name, so it unregisters while the old name is
    // still in place.
    Engine* engine = Engine::instance();
    if (engine && !m_name.empty())
        engine->unregisterName(this);
    m_name = name;
    if (engine && !m_name.empty())
        engine->registerName(this);
}

void SceneObject::applyRenderState(Canvas& canvas)
{
    canvas.translate(m_position.x, m_position.y);
    canvas.scale(m_scale.x, m_scale.y);
    canvas.rotate(m_rotation);
    canvas.multiplyOpacity(m_opacity);
    canvas.addToAddColor(m_addColor.x, m_addColor.y, m_addColor.z);
    // With no font of its own the object leaves the top state's font alone, so one set by an
    // ancestor still holds; the effect works alike.
    if (m_font)
        canvas.setFont(m_font.get());
    if (m_effect)
        canvas.setEffect(m_effect.get());
}

// Quirk: picks use the last bounds
bool SceneObject::hitTest(const Float2& point) { return m_bounds.containsPoint(point.x, point.y); }

SceneObject* SceneObject::pick(Float2& point)
{
    return m_visible && m_enabled && hitTest(point) ? this : nullptr;
}

SceneObject* SceneObject::pick(unsigned mask, Float2& point)
{
    return (m_aggregateFlags & mask) != 0 ? pick(point) : nullptr;
}

void SceneObject::globalToLocal(Float2& point)
{
    if (!m_parent)
        return;
    // With the root's child at (50, 20) and this object below it at (10, 5), (200, 100) becomes
    // (150, 80) and then (140, 75).
    m_parent->globalToLocal(point);
    point.x -= m_position.x;
    point.y -= m_position.y;
}

void SceneObject::globalToParent(Float2& point)
{
    if (m_parent)
        m_parent->globalToLocal(point);
}

void SceneObject::update(UpdateContext& context)
{
    // Set before the controllers run, so a move made by one shows here only after the next update.
    m_worldPosition.set(context.offsetX + m_position.x, context.offsetY + m_position.y);
    runControllers(context);
}

void SceneObject::dumpXml(int depth)
{
    if (Engine* engine = Engine::instance())
        engine->log("%*s<object name=\"%s\" x=\"%g\" y=\"%g\" refs=\"%d\"/>\n", depth * 2, "", m_name.c_str(),
            m_position.x, m_position.y, getRefCount());
}

void SceneObject::leftDown(const Float2& point)
{
    leftDownSignal.emit(point);
    onLeftDown();
}

void SceneObject::leftUp(const Float2& point)
{
    leftUpSignal.emit(point);
    onLeftUp();
}

void SceneObject::rightDown(const Float2& point)
{
    rightDownSignal.emit(point);
    onRightDown();
}

void SceneObject::rightUp(const Float2& point)
{
    rightUpSignal.emit(point);
    onRightUp();
}

void SceneObject::mouseMove(const Float2& point) { mouseMoveSignal.emit(point); }

void SceneObject::mouseEnter(const Float2& point)
{
    mouseEnterSignal.emit(point);
    onMouseEnter();
}

void SceneObject::mouseLeave(const Float2& point)
{
    mouseLeaveSignal.emit(point);
    onMouseLeave();
}

void SceneObject::setParent(Group* parent)
{
    m_parent = parent;
    // The parent counts the flags as newly gained from 0; clearParent hands over the reverse pair.
    parent->countChildFlags(0, m_aggregateFlags);
    addRef();
}

void SceneObject::clearParent(Group*)
{
    if (m_parent)
        m_parent->countChildFlags(m_aggregateFlags, 0);
    m_parent = nullptr;
    // Last, because it may destroy this object.
    release();
}

void SceneObject::addAggregateFlags(unsigned bits)
{
    if ((m_aggregateFlags & bits) == bits)
        return;
    setAggregateFlags(m_aggregateFlags | bits);
    if (m_parent)
        m_parent->addAggregateFlags(bits);
}

void SceneObject::recomputeAggregateFlags(unsigned bits)
{
    // Called on an object with BoundsDirty only at the end of its own
    // computeBounds (and by a group that flags its bounds again at once).
    if (bits & BoundsDirty)
        m_ownBoundsStale = false;
    dropAggregateFlags(bits, 0);
}

void SceneObject::dropAggregateFlags(unsigned bits, unsigned childFlags)
{
    // Mended: own bounds stay dirty
    const unsigned droppable = m_ownBoundsStale ? bits & ~BoundsDirty : bits;
    // With own flags 5 and aggregate 13, dropping 8 leaves 5, or 13 again if childFlags is 8.
    // While the own bounds are stale, 8 is not droppable and stays.
    if ((m_aggregateFlags & droppable & ~m_ownFlags) == 0)
        return;
    setAggregateFlags(m_ownFlags | (m_aggregateFlags & ~droppable) | childFlags);
    if (m_parent)
        m_parent->childFlagsChanged(bits);
}

void SceneObject::setAggregateFlags(unsigned flags)
{
    // Before the overwrite, since the parent needs both the old and the new word.
    if (m_parent)
        m_parent->countChildFlags(m_aggregateFlags, flags);
    m_aggregateFlags = flags;
}

void SceneObject::markBoundsDirty()
{
    // Recorded even when a child has already set the aggregate bit; otherwise that child's report
    // could drop the bit before this object's computeBounds.
    m_ownBoundsStale = true;
    addAggregateFlags(BoundsDirty);
}

// The size is read on each pass, so a controller attached during the loop runs in the same update.
void SceneObject::runControllers(UpdateContext& context)
{
    // By index, holding each controller while it runs: a controller may
    // attach or remove controllers.
    for (std::size_t i = 0; i < m_controllers.size(); ++i) {
        engine::RefPtr<Controller> controller = m_controllers[i];
        controller->update(context, this);
    }
}

void SceneObject::setOwnFlags(unsigned bits)
{
    m_ownFlags |= bits;
    addAggregateFlags(bits);
}

void SceneObject::clearOwnFlags(unsigned bits)
{
    // Cleared first, since the drop keeps whatever the own flags still hold.
    m_ownFlags &= ~bits;
    recomputeAggregateFlags(bits);
}

void SceneObject::addController(Controller* controller)
{
    auto held = [controller](const engine::RefPtr<Controller>& c) { return c.get() == controller; };
    if (std::find_if(m_controllers.begin(), m_controllers.end(), held) == m_controllers.end())
        m_controllers.emplace_back(controller);
    setOwnFlags(NeedsUpdate);
}

void SceneObject::removeAllControllers()
{
    std::vector<engine::RefPtr<Controller>> controllers;
    // The member list is empty before the first release, so code run by a controller's destruction
    // finds none attached.
    controllers.swap(m_controllers);
    for (engine::RefPtr<Controller>& controller : controllers)
        controller = nullptr;
}
