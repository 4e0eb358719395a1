/*
 * Moves a pretend pointer from scripted events and warps. Both end in moveTo, which applies the
 * confine rectangle, stores the window point and posts the MouseMove message. PointerMapping
 * converts between window and client points and is told of warps, confines and changes of
 * visibility.
 */
#include "host/headless/HeadlessCursor.h"

namespace host {

void HeadlessCursor::scheduleMoveTo(std::uint32_t ticks, WindowHandle window, Point p)
{
    m_events.schedule(ticks, [this, window, p] { moveTo(window, m_mapping.toWindow(p)); });
}

// Mended: hidden pointer moves unscaled
void HeadlessCursor::scheduleMoveBy(std::uint32_t ticks, WindowHandle window, int dx, int dy)
{
    // m_point is read when the event runs, so the step starts from wherever earlier moves and
    // warps have left the pointer.
    m_events.schedule(ticks, [this, window, dx, dy] { moveTo(window, { m_point.x + dx, m_point.y + dy }); });
}

Point HeadlessCursor::position(WindowHandle) { return m_mapping.toClient(m_point); }

void HeadlessCursor::warp(WindowHandle window, Point p)
{
    m_warps.push_back(p);
    moveTo(window, m_mapping.warpTo(p));
}

void HeadlessCursor::confine(WindowHandle, const Rect& rect)
{
    m_confine = rect;
    m_confines.push_back(rect);
    m_mapping.confine(rect);
    // The pointer is pulled inside at once, but no MouseMove is posted for it.
    m_point = keepInside(m_point, toWindowRect(installedClientScale(), rect));
}

void HeadlessCursor::release()
{
    m_confine.reset();
    m_mapping.release();
}

int HeadlessCursor::show(bool show)
{
    const bool wasShown = m_displayCount >= 0;
    m_displayCount += show ? 1 : -1;
    const bool shown = m_displayCount >= 0;
    // The mapping hears only of real changes: going from 0 to -1 hides the pointer, while going on
    // to -2 or back to -1 tells it nothing.
    if (shown && !wasShown)
        m_mapping.show();
    else if (!shown && wasShown)
        m_mapping.hide(m_point);
    return m_displayCount;
}

void HeadlessCursor::moveTo(WindowHandle window, Point windowPoint)
{
    m_point
        = m_confine ? keepInside(windowPoint, toWindowRect(installedClientScale(), *m_confine)) : windowPoint;
    m_events.post(mouseMessage(MessageType::MouseMove, window, m_mapping.toClient(m_point)));
}

} // namespace host
