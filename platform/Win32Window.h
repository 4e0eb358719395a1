// On Linux, the game window: the scene root over a window of the host window service (docs/names.md).
// The program's one top-level window: the root of the scene, and the owner
// of the system window that shows it. Its window procedure turns the
// system's messages into the root's input calls and signals.
#pragma once

#include "engine/core/Window.h"
#include "host/WindowService.h"

#include <string>

// Registers the window class the window is made from; its name is kept for
// Win32Window::create. False (and the name not kept) when it fails.
bool registerWindowClass(const std::string& className, int iconId);

// The window procedure of that class.
long windowProc(host::WindowHandle window, const host::Message& message);

class Win32Window : public Window {
public:
    // Mouse-capture bits.
    enum Button : unsigned { LeftButton = 1, RightButton = 2 };

    Win32Window() = default;
    ~Win32Window() override;

    // Opens the window with a client area of width x height, gives it the
    // keyboard focus and shows it.
    void create(const std::string& title, int width, int height);
    // Resizes the window so that its client area is width x height.
    void setClientSize(int width, int height);
    // Closes the system window; false when there was none.
    bool destroy();
    host::WindowHandle getHwnd() const { return m_handle; }

    // The system capture is taken with the first held button and ends with
    // the last one released.
    void captureMouse(unsigned button);
    void releaseMouse(unsigned button);
    // Keeps a point inside the client area (the mouse is captured, so
    // points outside it arrive).
    Float2 clampToClient(Float2 point) const;

private:
    friend long windowProc(host::WindowHandle window, const host::Message& message);

    host::WindowHandle m_handle = 0;
    unsigned m_capture = 0;
};
