// A node of the scene tree: everything the game shows, moves or clicks. It
// carries its place, scale, rotation, opacity and colours, two flag words
// (its own needs, and those of its whole subtree) that let the per-frame
// passes skip what has nothing to do, and the mouse operations input reaches
// it through. Groups hold the children; see Group.h.
#pragma once

#include "engine/core/Controller.h"
#include "engine/core/Float2.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Signal.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Vec3.h"

#include <string>
#include <vector>

class Canvas;
class Font;
class Group;
class RenderEffect;

class SceneObject : public engine::Object {
public:
    // The bits of both flag words.
    enum Flags : unsigned {
        Drawable = 1, // Group::draw draws children whose aggregate flags have it
        TakesMouse = 2, // the window picks only objects with it
        NeedsUpdate = 4, // Group::update updates children whose aggregate flags have it
        BoundsDirty = 8, // aggregate only: the bounds pass recomputes along it
        RemoveMe = 16, // own flag: the group drops the object at its next update
    };

    SceneObject();
    ~SceneObject() override;

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    virtual float getX() const { return m_position.x; }
    virtual float getY() const { return m_position.y; }
    virtual const Float2& getPosition() const { return m_position; }
    // The sum of the positions of the object and its ancestors, as of the
    // object's last update; (0, 0) before its first.
    virtual const Float2& getWorldPosition() const { return m_worldPosition; }
    virtual void setPosition(const Float2& position);
    virtual void setPosition(float x, float y);
    virtual void setScale(float sx, float sy);
    virtual Float2 getScale() const { return m_scale; }
    virtual void setRotation(float radians) { m_rotation = radians; }
    // The bounds of the last computeBounds, in the parent's coordinates;
    // never recomputed here.
    virtual const Rect& getBounds() const { return m_bounds; }
    virtual void setOpacity(float opacity) { m_opacity = opacity; }
    virtual float getOpacity() const { return m_opacity; }
    virtual void setFont(Font* font);
    virtual void setAddColor(const Vec3& color) { m_addColor = color; }
    virtual void setEffect(RenderEffect* effect);
    // An object is registered with the engine instance under its name while
    // the name is not empty (objects made while no engine exists are not).
    virtual void setName(const std::string& name);
    virtual std::string getName() const { return m_name; }
    // Adds the object's position, scale, rotation, opacity, add colour, font
    // and effect to the canvas's top state.
    virtual void applyRenderState(Canvas& canvas);
    // Point in the parent's coordinates.
    virtual bool hitTest(const Float2& point);
    // The object itself when it is visible, enabled and hit; with a mask its
    // aggregate flags must also share a bit with the mask. A group's search
    // leaves the point in the coordinates in which it found the result.
    virtual SceneObject* pick(Float2& point);
    virtual SceneObject* pick(unsigned mask, Float2& point);
    // Window coordinates to the object's own, by subtracting the positions
    // of it and its ancestors; the root's position is not subtracted.
    virtual void globalToLocal(Float2& point);
    virtual void globalToParent(Float2& point);
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual bool isVisible() const { return m_visible; }
    // Only enabled objects take part in picking.
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool isEnabled() const { return m_enabled; }

    // Draws at the canvas's origin with its top state, which the parent has
    // prepared through applyRenderState.
    virtual void draw(Canvas& canvas) = 0;
    // Sets the world position and runs the controllers.
    virtual void update(UpdateContext& context);
    // Must end with recomputeAggregateFlags(BoundsDirty).
    virtual void computeBounds() = 0;
    // One line describing the object for the engine's log.
    virtual void dumpXml(int depth);

    // The mouse operations emit their signal and then call their hook; the
    // move has no hook.
    virtual void leftDown(const Float2& point);
    virtual void onLeftDown() { }
    virtual void leftUp(const Float2& point);
    virtual void onLeftUp() { }
    virtual void rightDown(const Float2& point);
    virtual void onRightDown() { }
    virtual void rightUp(const Float2& point);
    virtual void onRightUp() { }
    virtual void mouseMove(const Float2& point);
    virtual void mouseEnter(const Float2& point);
    virtual void onMouseEnter() { }
    virtual void mouseLeave(const Float2& point);
    virtual void onMouseLeave() { }

    // The group's reference on the object is taken in setParent and dropped
    // in clearParent, which may destroy the object. Called by Group only.
    virtual void setParent(Group* parent);
    virtual void clearParent(Group* parent);
    virtual Group* getParent() const { return m_parent; }

    // Adds bits to the aggregate flags of the object and of every ancestor
    // that lacks them, stopping where they are already set.
    virtual void addAggregateFlags(unsigned bits);
    // Drops those of the bits that neither the own flags nor (for a group)
    // a child still has, and climbs while something is dropped. Bounds the
    // object itself has marked dirty stay dirty until its own computeBounds.
    virtual void recomputeAggregateFlags(unsigned bits);
    virtual void runControllers(UpdateContext& context);

    void setOwnFlags(unsigned bits);
    void clearOwnFlags(unsigned bits);
    bool hasOwnFlag(unsigned bits) const { return (m_ownFlags & bits) != 0; }
    bool hasAggregateFlag(unsigned bits) const { return (m_aggregateFlags & bits) != 0; }
    // A controller attached twice keeps one entry; either way the object
    // needs updates from now on.
    void addController(Controller* controller);
    // Releases the controllers; the object keeps own flag NeedsUpdate.
    void removeAllControllers();

    const Vec3& getAddColor() const { return m_addColor; }
    Font* getFont() const { return m_font.get(); }
    RenderEffect* getEffect() const { return m_effect.get(); }

    Signal<const Float2&> leftDownSignal;
    Signal<const Float2&> leftUpSignal;
    Signal<const Float2&> rightDownSignal;
    Signal<const Float2&> rightUpSignal;
    Signal<const Float2&> mouseMoveSignal;
    Signal<const Float2&> mouseEnterSignal;
    Signal<const Float2&> mouseLeaveSignal;

protected:
    // For a change of the object itself that moves its bounds (a move, a
    // new scale, font or text, a change of a group's children): flags the
    // bounds dirty up to the root, and keeps them dirty on this object until
    // its own computeBounds runs, whatever its children report meanwhile.
    void markBoundsDirty();
    // For computeBounds.
    void setBounds(const Rect& bounds) { m_bounds = bounds; }
    // A move that leaves the bounds as they are, for the short-lived objects
    // that are never picked (particles, splats): no bounds pass follows them.
    void setPositionKeepingBounds(float x, float y) { m_position = Float2(x, y); }

private:
    friend class Group;

    // Drops the bits as recomputeAggregateFlags does, given what the
    // children have, and climbs.
    void dropAggregateFlags(unsigned bits, unsigned childFlags);
    // Every change of the aggregate flags goes through here, so that the
    // parent's count of its children's flags follows it.
    void setAggregateFlags(unsigned flags);

    Group* m_parent = nullptr; // no reference held
    std::string m_name;
    Float2 m_position { 0.0f, 0.0f };
    Float2 m_worldPosition { 0.0f, 0.0f };
    Float2 m_scale { 1.0f, 1.0f };
    float m_rotation = 0.0f;
    float m_opacity = 1.0f;
    engine::RefPtr<Font> m_font;
    engine::RefPtr<RenderEffect> m_effect;
    Vec3 m_addColor { 0.0f, 0.0f, 0.0f };
    unsigned m_ownFlags = 0;
    unsigned m_aggregateFlags = 0;
    bool m_ownBoundsStale = false;
    bool m_visible = true;
    bool m_enabled = true;
    Rect m_bounds { 0.0f, 0.0f, 0.0f, 0.0f };
    std::vector<engine::RefPtr<Controller>> m_controllers;
};
