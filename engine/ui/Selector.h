// A group that shows one of its children at a time, and can switch to another
// with a fade: the frames of an animation strip, the states of a button, the
// animation set of a fish.
#pragma once

#include "engine/core/Group.h"

class Selector : public Group {
public:
    Selector();

    // With 0 seconds the child index is shown at once (a running switch goes
    // on, and shows its own target when it ends). Otherwise a switch to index
    // starts; a switch still pending first shows its target at once. With
    // crossFade the new child fades in over the old one; without, the old
    // one fades out under the new one. -1 shows nothing.
    virtual void select(int index, float seconds, bool crossFade);
    virtual int selectedIndex() const { return m_current; }
    // The child shown, or none when the index names no child.
    virtual SceneObject* selected() const { return childOrNone(m_current); }
    virtual int count() const { return static_cast<int>(childCount()); }

    // The shown child, then the one being switched to, whatever their
    // drawable flags; nothing while invisible. An index beyond the list is
    // lowered to the last child first.
    void draw(Canvas& canvas) override;
    // The group's update, then one step of the running switch.
    void update(UpdateContext& context) override;
    // The shown child's bounds united with the origin, scaled and moved into
    // the parent's coordinates; with none shown, the group's rule.
    void computeBounds() override;

protected:
    SceneObject* childOrNone(int index) const
    {
        return index >= 0 && index < count() ? childAt(static_cast<std::size_t>(index)) : nullptr;
    }

private:
    void drawChild(Canvas& canvas, SceneObject* child);

    int m_current = -1;
    int m_pending = -1;
    float m_fadeLeft = 0.0f;
    float m_fadeTime = 0.0f; // 0 while no switch runs
    bool m_crossFade = false;
};
