// The headless cursor: a pointer that only scripted events move, to a client
// point or by a step, keeping to the confine rectangle as the real one does.
// It keeps its point in window pixels, like the real pointer, reads it
// through the same PointerMapping, and records what the game did with it:
// warps, confine rectangles, the display count.
#pragma once

#include "host/Cursor.h"
#include "host/headless/ScriptedEvents.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace host {

class HeadlessCursor : public Cursor {
public:
    explicit HeadlessCursor(ScriptedEvents& events)
        : m_events(events)
    {
    }

    // Moves made once the clock reads the tick count, in turn with the
    // scripted messages: to a client point, or by (dx, dy) window pixels from
    // wherever the pointer is then, as a mouse moves (so relative steps
    // steer against the warps). The window gets a MouseMove message at the
    // new point.
    void scheduleMoveTo(std::uint32_t ticks, WindowHandle window, Point p);
    void scheduleMoveBy(std::uint32_t ticks, WindowHandle window, int dx, int dy);

    Point position(WindowHandle window) override;
    // Posts the MouseMove message at once.
    void warp(WindowHandle window, Point p) override;
    void confine(WindowHandle window, const Rect& rect) override;
    void release() override;
    int show(bool show) override;
    void setArrow() override { ++m_arrowSets; }
    // The scripted moves already due and the move messages queued.
    void dropPendingMotion() override { m_events.dropDue(MessageType::MouseMove); }

    // What tests look at: the client points warped to, every rectangle
    // confined to (the one in force, if any, is confinedTo), the count.
    const std::vector<Point>& warps() const { return m_warps; }
    const std::vector<Rect>& confines() const { return m_confines; }
    std::optional<Rect> confinedTo() const { return m_confine; }
    int displayCount() const { return m_displayCount; }
    int arrowSets() const { return m_arrowSets; }

private:
    // Puts the pointer on the window pixel, kept inside the confine
    // rectangle, and tells the window.
    void moveTo(WindowHandle window, Point windowPoint);

    ScriptedEvents& m_events;
    Point m_point; // window pixels
    PointerMapping m_mapping;
    std::optional<Rect> m_confine; // client pixels
    std::vector<Point> m_warps;
    std::vector<Rect> m_confines;
    int m_displayCount = 0;
    int m_arrowSets = 0;
};

} // namespace host
