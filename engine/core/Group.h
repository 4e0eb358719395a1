// A scene node with ordered children: the first child is drawn first (at the
// back), the last is topmost and picked first. The group holds one reference
// on each child, so removing a child destroys it unless someone else holds
// it.
#pragma once

#include "engine/core/SceneObject.h"

#include <array>
#include <cstddef>
#include <vector>

class Group : public SceneObject {
public:
    Group() = default;
    // Removes every child first.
    ~Group() override;

    SceneObject* pick(Float2& point) override;
    // A disabled group skips its own bounds test and searches its children
    // only; an invisible one still lets its visible children be picked.
    SceneObject* pick(unsigned mask, Float2& point) override;
    // Draws the children whose aggregate flags have Drawable, each in a
    // state of its own; nothing when the group is invisible.
    void draw(Canvas& canvas) override;
    // Updates the children that need it and drops those that ask to be
    // removed. A child may add or remove children anywhere in the tree
    // during its update, this group's ancestors included.
    void update(UpdateContext& context) override;
    // The content rectangle united with every child's bounds (recomputing
    // the dirty ones), scaled and moved into the parent's coordinates.
    void computeBounds() override;
    void dumpXml(int depth) override;
    void recomputeAggregateFlags(unsigned bits) override;

    // A child that is not here is ignored.
    virtual void removeChild(SceneObject* child);
    // The local rectangle the bounds start from; (0, 0, 0, 0) at first, so
    // a group's bounds include its own origin.
    virtual void setContentRect(float left, float top, float right, float bottom);
    // Appends the child on top; a child already here stays where it is. An
    // object belongs to one group at a time.
    virtual void addChild(SceneObject* child);
    // As addChild, but the child goes first, drawn behind the others.
    void insertChildFirst(SceneObject* child);
    virtual void removeAllChildren();

    std::size_t childCount() const { return m_children.size(); }
    SceneObject* childAt(std::size_t index) const { return m_children[index]; }

protected:
    // Whether computeBounds unites the child's bounds into the group's.
    virtual bool countsInBounds(const SceneObject*) const { return true; }
    // addChild for a child known not to be here, without searching the list
    // (a pooled particle coming back to its stream).
    void appendNewChild(SceneObject* child);
    // Takes out in one pass every child that pick(child) chooses; the others
    // keep their order. A group that drops many children at once pays one
    // walk of the list, not one per child.
    template <class Pick> void removeChildrenWhere(Pick pick)
    {
        std::vector<SceneObject*> gone;
        std::erase_if(m_children, [&](SceneObject* child) {
            if (!pick(child))
                return false;
            gone.push_back(child);
            return true;
        });
        if (gone.empty())
            return;
        for (SceneObject* child : gone)
            child->clearParent(this);
        childrenChanged();
    }

private:
    friend class SceneObject;

    // A child's aggregate flags lost some of the bits.
    void childFlagsChanged(unsigned bits);
    // The union of the children's aggregate flags, from the counts.
    unsigned childFlags() const;
    // A child's aggregate flags go from before to after (0 when it joins or
    // leaves).
    void countChildFlags(unsigned before, unsigned after);
    // After the child list changed: drop what the children no longer need
    // and flag the bounds.
    void childrenChanged();
    // The bookkeeping of a child just put into the list: its flags, the
    // bounds, its parent.
    void adoptNewChild(SceneObject* child);
    // Erases entry index, whose child has just finished and asked to go.
    void removeFinishedChild(std::size_t index);

    static constexpr std::size_t flagBits = 5; // those of SceneObject::Flags

    std::vector<SceneObject*> m_children; // one reference each
    // For each flag bit, the children whose aggregate flags have it.
    std::array<std::size_t, flagBits> m_childFlagCounts {};
    Rect m_contentRect { 0.0f, 0.0f, 0.0f, 0.0f };
};
