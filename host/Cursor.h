// The cursor service: the mouse pointer as the game sees it, in client
// pixels of its window, in place of the system's cursor calls (read, set,
// confine, show and hide, shape). Window and client pixels convert only
// through a PointerMapping, so a warp to a client point reads back that
// point at every scale of 1 or more.
#pragma once

#include "host/BackBuffer.h"
#include "host/ClientScale.h"
#include "host/EventPump.h"

#include <optional>

namespace host {

class Cursor {
public:
    virtual ~Cursor() = default;

    // Where the pointer is at this moment, not at the last message; left of
    // or above the window the values are negative, and nothing is clamped.
    virtual Point position(WindowHandle window) = 0;
    // Puts the pointer on the client point. The window then gets one
    // MouseMove message there, also when the pointer was there already.
    virtual void warp(WindowHandle window, Point p) = 0;
    // Keeps the pointer inside the client rectangle (right and bottom
    // excluded) until release.
    virtual void confine(WindowHandle window, const Rect& rect) = 0;
    virtual void release() = 0;
    // Adds one to the display count when show is true, takes one off when it
    // is false, and returns the new count. The pointer shows while the count
    // is 0 or more; it starts at 0.
    virtual int show(bool show) = 0;
    // The standard arrow.
    virtual void setArrow() = 0;
    // Drops the pointer moves not yet dispatched, so that the move a warp
    // brings is the first the window sees after it.
    virtual void dropPendingMotion() = 0;
};

// How the pointer's window pixels read as client pixels. While it shows,
// through the installed display's ClientScale: a click lands on the client
// pixel under it. While it is hidden (in play, where the game steers by its
// movement and warps it back every frame), a movement of n window pixels is
// n client pixels whatever the scale, so that a hand steers alike in a
// window and on a scaled full screen: the unit scale, anchored where the
// pointer went into hiding and again at every warp, and the point read kept
// inside the confinement.
class PointerMapping {
public:
    // The pointer, at the window point, goes into hiding; or shows again.
    void hide(Point windowPoint);
    void show() { m_unit.reset(); }
    // The window point that shows the client point, for a warp there; the
    // hidden pointer is anchored there anew.
    Point warpTo(Point client);
    // The client rectangle the pointer is confined to, or none.
    void confine(const Rect& client) { m_confine = client; }
    void release() { m_confine.reset(); }

    Point toClient(Point window) const;
    Point toWindow(Point client) const;

private:
    std::optional<ClientScale> m_unit;
    std::optional<Rect> m_confine;
};

// The window pixels that show the client rectangle: from the first client
// pixel's window pixel to the last one's (right and bottom excluded).
Rect toWindowRect(const ClientScale& scale, const Rect& client);
// The point moved to the nearest pixel inside the rectangle.
Point keepInside(Point p, const Rect& rect);

} // namespace host
