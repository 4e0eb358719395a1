// The window service: the one top-level window the game shows, its window
// procedure and the calls the application and the display make on it.
#pragma once

#include "host/EventPump.h"

#include <string>

namespace host {

// Receives every message of a window; returns 0 when handled (-1 from
// Create makes the creation fail).
using WindowProc = long (*)(WindowHandle window, const Message& message);

class WindowService {
public:
    virtual ~WindowService() = default;

    // Keeps the procedure and icon for windows of that class; false when a
    // class of that name exists already.
    virtual bool registerClass(const std::string& className, WindowProc proc, int iconId) = 0;
    // Makes a window whose client area is width x height pixels. Its
    // procedure receives Create (param: createParam) before this returns; 0
    // when the class is unknown or Create refused. The window is not shown.
    virtual WindowHandle create(
        const std::string& className, const std::string& title, int width, int height, void* createParam)
        = 0;
    // Sends Destroy to the procedure and closes the window; false when there
    // was no such window.
    virtual bool destroy(WindowHandle window) = 0;
    // Runs the window's procedure on the message at once.
    virtual long send(const Message& message) = 0;

    // One pointer of the caller's own stored with the window.
    virtual void setUserData(WindowHandle window, void* data) = 0;
    virtual void* userData(WindowHandle window) const = 0;

    // Shows the window, opening it again when it is minimised.
    virtual void show(WindowHandle window) = 0;
    // Brings the window to the front and gives it the keyboard focus.
    virtual void raise(WindowHandle window) = 0;
    // Resizes the window so that its client area is width x height.
    virtual void setClientSize(WindowHandle window, int width, int height) = 0;
    // Full screen: a borderless window over the whole screen, in the
    // desktop's own mode; false when the switch failed. Off: the captioned
    // window again.
    virtual bool setFullScreenStyle(WindowHandle window, bool fullScreen) = 0;
    virtual void minimize(WindowHandle window) = 0;
    virtual bool isMinimized(WindowHandle window) const = 0;

    // While captured, mouse messages keep coming to the window when the
    // pointer is outside it.
    virtual void captureMouse(WindowHandle window) = 0;
    virtual void releaseMouse() = 0;
};

} // namespace host
