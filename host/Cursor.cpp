/*
 * Converts pointer positions through one optional anchored mapping: while it is set, points only
 * shift by its offset; while it is empty, the installed display's scale is looked up at each call.
 * Hiding sets it and a warp moves it.
 */
#include "host/Cursor.h"

#include <algorithm>

namespace host {

namespace {

    // The unit scale that puts the client point at the window point.
    ClientScale unitScaleAt(Point client, Point window)
    {
        // Client (100, 50) at window (300, 200) gives the offset (200, 150).
        return { 1.0, window.x - client.x, window.y - client.y };
    }

} // namespace

// Mended: hidden pointer moves unscaled
void PointerMapping::hide(Point windowPoint)
{
    // Anchoring at the scaled reading keeps the client point from jumping as the pointer hides.
    m_unit = unitScaleAt(installedClientScale().toClient(windowPoint), windowPoint);
}

Point PointerMapping::warpTo(Point client)
{
    const Point window = installedClientScale().toWindow(client);
    if (m_unit)
        m_unit = unitScaleAt(client, window);
    return window;
}

Point PointerMapping::toClient(Point window) const
{
    if (!m_unit)
        return installedClientScale().toClient(window);
    const Point client = m_unit->toClient(window);
    return m_confine ? keepInside(client, *m_confine) : client;
}

Point PointerMapping::toWindow(Point client) const
{
    return m_unit ? m_unit->toWindow(client) : installedClientScale().toWindow(client);
}

Rect toWindowRect(const ClientScale& scale, const Rect& client)
{
    Point first = scale.toWindow({ client.left, client.top });
    // Right is excluded, so the last pixel is converted and 1 added: at scale 2, 0 to 10 becomes 1
    // to 20.
    Point last = scale.toWindow({ client.right - 1, client.bottom - 1 });
    return { first.x, first.y, last.x + 1, last.y + 1 };
}

Point keepInside(Point p, const Rect& rect)
{
    // The outer max wins for an empty rectangle, giving its left and top.
    return { std::max(rect.left, std::min(p.x, rect.right - 1)),
        std::max(rect.top, std::min(p.y, rect.bottom - 1)) };
}

} // namespace host
