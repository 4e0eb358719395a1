// The cursor service: the mouse pointer as the game sees it, in client
// pixels of its window, in place of the system's cursor calls (read, set,
// confine, show and hide, shape). Window and client pixels convert only
// through the installed display's ClientScale, so a warp to a client point
// reads back that point at every scale of 1 or more.
#pragma once

#include "host/BackBuffer.h"
#include "host/ClientScale.h"
#include "host/EventPump.h"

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

// The window pixels that show the client rectangle: from the first client
// pixel's window pixel to the last one's (right and bottom excluded).
Rect toWindowRect(const ClientScale& scale, const Rect& client);
// The point moved to the nearest pixel inside the rectangle.
Point keepInside(Point p, const Rect& rect);

} // namespace host
