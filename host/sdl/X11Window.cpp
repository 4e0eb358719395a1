/*
 * Goes past SDL to the X server for a window's real place, size and pixels and for what the window
 * manager supports, and moves the window itself when asked. Each public function first turns the
 * SDL window into an X display and window id, and gives up with a neutral result when there is
 * none. The reading functions and the move run under a guard that swaps Xlib's process-wide error
 * handler. Guards share one flag, so they must not be nested: a second one would clear what the
 * first had noted.
 */
#include "host/sdl/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace host::x11 {

namespace {

    struct Handle {
        Display* display = nullptr;
        Window window = 0;
    };

    std::optional<Handle> handleOf(SDL_Window* window)
    {
        if (!window)
            return std::nullopt;
        SDL_SysWMinfo info;
        // SDL reads this version to learn which layout of the struct the caller was built with, so
        // it must be filled in before the call.
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return std::nullopt;
        return Handle { info.info.x11.display, info.info.x11.window };
    }

    // While one lives, an X error is noted instead of ending the program (as
    // Xlib's own handler does): a window named by a property may be gone.
    class CaughtErrors {
    public:
        explicit CaughtErrors(Display* display)
            : m_display(display)
        {
            // Xlib sends requests late and errors come back later still. Syncing first lets errors
            // of earlier requests reach the previous handler instead of being counted here.
            XSync(m_display, False);
            s_caught = false;
            m_previous = XSetErrorHandler(&CaughtErrors::note);
        }
        ~CaughtErrors()
        {
            // Errors of requests made under the guard must arrive while note is still installed;
            // the old handler could end the program over them.
            XSync(m_display, False);
            XSetErrorHandler(m_previous);
        }
        CaughtErrors(const CaughtErrors&) = delete;
        CaughtErrors& operator=(const CaughtErrors&) = delete;

        bool caught()
        {
            XSync(m_display, False);
            return s_caught;
        }

    private:
        static int note(Display*, XErrorEvent*)
        {
            s_caught = true;
            return 0;
        }

        // Static because Xlib calls a plain function and passes it no pointer of ours.
        static inline bool s_caught = false;
        Display* m_display;
        int (*m_previous)(Display*, XErrorEvent*) = nullptr;
    };

    // The values of a property of 32-bit items (windows, atoms).
    std::vector<unsigned long> property(Display* display, Window window, const char* name, Atom type)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        // Reads at most 1024 items; a missing property or another type leaves the list empty.
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                &actualType, &format, &count, &after, &data)
                == Success
            && actualType == type && format == 32) {
            // Xlib hands over 32-bit items as an array of long, which is 8 bytes each on 64-bit
            // Linux, so reading them as uint32_t would go wrong.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return values;
    }

} // namespace

std::optional<Rect> windowRect(SDL_Window* window)
{
    std::optional<Handle> x = handleOf(window);
    if (!x)
        return std::nullopt;
    CaughtErrors errors(x->display);
    XWindowAttributes attributes {};
    int left = 0;
    int top = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a manager's frame, so
    // the window's own origin is translated to the root. A window of 800 by 600 at (100, 50) gives
    // 100, 50, 900, 650.
    if (!XGetWindowAttributes(x->display, x->window, &attributes)
        || !XTranslateCoordinates(x->display, x->window, attributes.root, 0, 0, &left, &top, &child)
        || errors.caught())
        return std::nullopt;
    return Rect { left, top, left + attributes.width, top + attributes.height };
}

// The manager names a window of its own on the root window and again on that
// window (a manager that went away leaves the first behind), and lists the
// full-screen state among what it supports.
bool managerDoesFullScreen(SDL_Window* window)
{
    std::optional<Handle> x = handleOf(window);
    // With no X window to ask about, true keeps a caller from stepping in for a manager; place
    // would do nothing there anyway.
    if (!x)
        return true;
    CaughtErrors errors(x->display);
    const Window root = DefaultRootWindow(x->display);
    const std::vector<unsigned long> check
        = property(x->display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    const std::vector<unsigned long> own
        = property(x->display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // A leftover id fails either way: a destroyed window raises an error, and a reused id does not
    // name itself.
    if (errors.caught() || own.empty() || own[0] != check[0])
        return false;
    const Atom fullScreen = XInternAtom(x->display, "_NET_WM_STATE_FULLSCREEN", False);
    for (unsigned long atom : property(x->display, root, "_NET_SUPPORTED", XA_ATOM))
        if (atom == fullScreen)
            return true;
    return false;
}

void place(SDL_Window* window, const Rect& rect)
{
    std::optional<Handle> x = handleOf(window);
    if (!x)
        return;
    CaughtErrors errors(x->display);
    XMoveResizeWindow(x->display, x->window, rect.left, rect.top,
        static_cast<unsigned>(rect.right - rect.left), static_cast<unsigned>(rect.bottom - rect.top));
    XRaiseWindow(x->display, x->window);
}

void setWindowProperty(SDL_Window* holder, bool onRoot, const char* property, SDL_Window* named)
{
    std::optional<Handle> x = handleOf(holder);
    std::optional<Handle> value = handleOf(named);
    if (!x || !value)
        return;
    const Window on = onRoot ? DefaultRootWindow(x->display) : x->window;
    // Items of format 32 are passed as longs, and a Window is one, so its address serves directly.
    XChangeProperty(x->display, on, XInternAtom(x->display, property, False), XA_WINDOW, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&value->window), 1);
    XSync(x->display, False);
}

BackBuffer pixels(SDL_Window* window)
{
    std::optional<Handle> x = handleOf(window);
    // Runs before the guard below is made, so the two guards do not overlap.
    std::optional<Rect> rect = windowRect(window);
    if (!x || !rect)
        return {};
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    CaughtErrors errors(x->display);
    XImage* image = XGetImage(x->display, x->window, 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // The server refuses, for example, a window that is not mapped or reaches beyond the screen.
    if (!image)
        return {};
    BackBuffer picture;
    // The 24-bit true colour of every usual server; another is not read.
    if (image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff) {
        picture = BackBuffer(width, height, width);
        for (int y = 0; y < height; ++y)
            for (int px = 0; px < width; ++px)
                picture.row(y)[px] = static_cast<std::uint32_t>(XGetPixel(image, px, y) & 0xffffff);
    }
    XDestroyImage(image);
    return picture;
}

} // namespace host::x11
