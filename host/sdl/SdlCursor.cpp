/*
 * Drives the real pointer or, where that cannot be set, a virtual one, and reports positions as
 * client points. Hiding, confining and warping all go through m_mapping as well, which does the
 * conversion to client points. The virtual pointer switches on and off as the display count in
 * show crosses zero; while on, warp and moveVirtual keep it within virtualBounds.
 */
#include "host/sdl/SdlCursor.h"

#include <cstdlib>
#include <string>

namespace host {

namespace {

    // Wayland lets no program set the pointer.
    bool pointerCannotBeSet()
    {
        const char* setting = std::getenv("QZ_VIRTUAL_CURSOR");
        if (setting && std::string(setting) == "1")
            return true;
        // The driver is null until SDL's video has started, which counts as a pointer that can be
        // set. The constructor asks just once, so video has to be running by then.
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::string(driver) == "wayland";
    }

    SDL_Rect toSdl(const Rect& r) { return { r.left, r.top, r.right - r.left, r.bottom - r.top }; }

} // namespace

SdlCursor::SdlCursor(SdlWindow& windows, SdlEvents& events)
    : m_windows(windows)
    , m_events(events)
    , m_virtualWarps(pointerCannotBeSet())
{
    m_events.setCursor(this);
}

SdlCursor::~SdlCursor()
{
    // The events let go of this cursor first, so they hold no pointer to it once it is gone.
    m_events.setCursor(nullptr);
    release();
    if (m_virtualOn)
        SDL_SetRelativeMouseMode(SDL_FALSE);
    if (m_displayCount < 0)
        SDL_ShowCursor(SDL_ENABLE);
}

Point SdlCursor::position(WindowHandle window)
{
    return m_mapping.toClient(m_virtualOn ? m_virtual : realPointer(window));
}

void SdlCursor::warp(WindowHandle window, Point p)
{
    // Mended: virtual pointer where warps fail
    if (m_virtualWarps) {
        if (!m_virtualOn)
            return;
        m_virtual = keepInside(m_mapping.warpTo(p), virtualBounds());
        m_events.post(mouseMessage(MessageType::MouseMove, window, m_mapping.toClient(m_virtual)));
        return;
    }
    Point target = m_mapping.warpTo(p);
    SDL_Window* sdl = m_windows.sdlWindow(window);
    if (!sdl)
        return;
    // SDL's X11 back end skips a warp while a mouse rectangle is set: the
    // pointer stays and no motion is reported. Play warps every frame while
    // confined, so the rectangle goes for the warp and comes back after it.
    bool confined = m_confine && m_confinedWindow == window;
    if (confined)
        SDL_SetWindowMouseRect(sdl, nullptr);
    SDL_WarpMouseInWindow(sdl, target.x, target.y);
    if (confined) {
        SDL_Rect rect = toSdl(*m_confine);
        SDL_SetWindowMouseRect(sdl, &rect);
    }
}

void SdlCursor::confine(WindowHandle window, const Rect& rect)
{
    m_confinedWindow = window;
    // Kept in window pixels for SDL and the virtual pointer, while the mapping below gets the
    // client rectangle as given.
    m_confine = toWindowRect(installedClientScale(), rect);
    m_mapping.confine(rect);
    if (SDL_Window* sdl = m_windows.sdlWindow(window)) {
        SDL_Rect r = toSdl(*m_confine);
        SDL_SetWindowMouseRect(sdl, &r);
    }
    // A virtual pointer outside the new rectangle is pulled in at once, without a message.
    if (m_virtualOn)
        m_virtual = keepInside(m_virtual, *m_confine);
}

void SdlCursor::release()
{
    if (SDL_Window* sdl = m_windows.sdlWindow(m_confinedWindow))
        SDL_SetWindowMouseRect(sdl, nullptr);
    m_confinedWindow = 0;
    m_confine.reset();
    m_mapping.release();
}

int SdlCursor::show(bool show)
{
    // Hide and show calls nest: from 0, two hides give -2, and the pointer comes back only with
    // the second show, at 0. Calls that do not cross between -1 and 0 change the count alone.
    bool wasShown = m_displayCount >= 0;
    m_displayCount += show ? 1 : -1;
    bool shown = m_displayCount >= 0;
    if (shown == wasShown)
        return m_displayCount;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    if (m_virtualWarps) {
        // The virtual pointer takes over where the real one is.
        if (!shown)
            m_virtual = keepInside(realPointer(m_windows.firstWindow()), virtualBounds());
        m_virtualOn = !shown;
        SDL_SetRelativeMouseMode(shown ? SDL_FALSE : SDL_TRUE);
    }
    // This comes after the virtual pointer is placed, since hide is given the point where the
    // pointer in use now stands.
    if (shown)
        m_mapping.show();
    else
        m_mapping.hide(m_virtualOn ? m_virtual : realPointer(m_windows.firstWindow()));
    return m_displayCount;
}

void SdlCursor::setArrow() { SDL_SetCursor(SDL_GetDefaultCursor()); }

// Mended: hidden pointer moves unscaled
Point SdlCursor::moveVirtual(int dx, int dy)
{
    m_virtual = keepInside({ m_virtual.x + dx, m_virtual.y + dy }, virtualBounds());
    return m_virtual;
}

Point SdlCursor::realPointer(WindowHandle window) const
{
    int x = 0;
    int y = 0;
    // SDL gives desktop coordinates: a pointer at (500, 300) over a window whose origin is (100,
    // 50) reads as (400, 250).
    SDL_GetGlobalMouseState(&x, &y);
    const Rect on = m_windows.screenRect(window);
    return { x - on.left, y - on.top };
}

Rect SdlCursor::virtualBounds() const
{
    if (m_confine)
        return *m_confine;
    const Rect on = m_windows.screenRect(m_windows.firstWindow());
    return { 0, 0, on.right - on.left, on.bottom - on.top };
}

} // namespace host
