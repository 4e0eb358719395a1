#include "host/headless/HeadlessCursor.h"

namespace host {

void HeadlessCursor::scheduleMoveTo(std::uint32_t ticks, WindowHandle window, Point p)
{
    m_events.schedule(ticks, [this, window, p] { moveTo(window, installedClientScale().toWindow(p)); });
}

// Quirk: scaled pointer moves in window pixels
void HeadlessCursor::scheduleMoveBy(std::uint32_t ticks, WindowHandle window, int dx, int dy)
{
    m_events.schedule(ticks, [this, window, dx, dy] { moveTo(window, { m_point.x + dx, m_point.y + dy }); });
}

Point HeadlessCursor::position(WindowHandle) { return installedClientScale().toClient(m_point); }

void HeadlessCursor::warp(WindowHandle window, Point p)
{
    m_warps.push_back(p);
    moveTo(window, installedClientScale().toWindow(p));
}

void HeadlessCursor::confine(WindowHandle, const Rect& rect)
{
    m_confine = rect;
    m_confines.push_back(rect);
    m_point = keepInside(m_point, toWindowRect(installedClientScale(), rect));
}

void HeadlessCursor::moveTo(WindowHandle window, Point windowPoint)
{
    ClientScale scale = installedClientScale();
    m_point = m_confine ? keepInside(windowPoint, toWindowRect(scale, *m_confine)) : windowPoint;
    m_events.post(mouseMessage(MessageType::MouseMove, window, scale.toClient(m_point)));
}

} // namespace host
