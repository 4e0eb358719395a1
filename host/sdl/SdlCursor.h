// The SDL cursor: the real pointer, read from SDL's global mouse state and
// set with SDL's warp. Where the pointer cannot be set (a native Wayland
// session, or QZ_VIRTUAL_CURSOR=1, which also runs under X) it is a virtual
// pointer while hidden: SDL's relative mouse mode moves a point of our own,
// and every mouse message carries that point.
#pragma once

#include "host/Cursor.h"
#include "host/sdl/SdlEvents.h"
#include "host/sdl/SdlWindow.h"

#include <SDL.h>

#include <optional>

namespace host {

class SdlCursor : public Cursor {
public:
    // Takes over the events' virtual pointer for as long as it lives.
    SdlCursor(SdlWindow& windows, SdlEvents& events);
    ~SdlCursor() override;
    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;

    Point position(WindowHandle window) override;
    // The virtual pointer moves at once and posts the MouseMove message; a
    // real warp leaves the message to SDL, which reports one for every warp.
    // Virtual but shown, nothing happens.
    void warp(WindowHandle window, Point p) override;
    void confine(WindowHandle window, const Rect& rect) override;
    void release() override;
    int show(bool show) override;
    void setArrow() override;
    void dropPendingMotion() override { m_events.dropMotion(); }

    // True when warps go to the virtual pointer instead of the real one.
    bool warpsVirtually() const { return m_virtualWarps; }
    // True while the virtual pointer is on: hidden, in relative mode.
    bool isVirtual() const { return m_virtualOn; }
    // For the event pump: moves the virtual pointer by a motion's relative
    // movement, kept inside the confine rectangle or the window, and returns
    // its new place; window pixels.
    Point moveVirtual(int dx, int dy);
    Point virtualPoint() const { return m_virtual; }
    // For the event pump: the client point a window point reads as.
    Point toClient(Point window) const { return m_mapping.toClient(window); }

private:
    // The real pointer less the window's origin.
    Point realPointer(WindowHandle window) const;
    // Where the virtual pointer may go, in window pixels.
    Rect virtualBounds() const;

    SdlWindow& m_windows;
    SdlEvents& m_events;
    bool m_virtualWarps;
    bool m_virtualOn = false;
    Point m_virtual; // window pixels
    int m_displayCount = 0;
    WindowHandle m_confinedWindow = 0;
    std::optional<Rect> m_confine; // window pixels
    PointerMapping m_mapping;
};

} // namespace host
