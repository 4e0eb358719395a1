// What the X server says of an SDL window, where SDL's own idea can be wrong:
// without a window manager a window asked into full screen keeps its place
// and size while SDL reports the screen's. The window's real place and size
// are read from the server here, and the window moved and sized in the
// manager's stead. For a window that is not on X (another video driver)
// there is nothing to read and nothing is done.
#pragma once

#include "host/BackBuffer.h"

#include <optional>

struct SDL_Window;

namespace host::x11 {

// The window's client area on the screen, in screen pixels.
std::optional<Rect> windowRect(SDL_Window* window);
// True when a window manager runs that puts a window into full screen when
// the window asks for it.
bool managerDoesFullScreen(SDL_Window* window);
// Moves and sizes the window to the screen rectangle and raises it, as a
// window manager would.
void place(SDL_Window* window, const Rect& rect);
// For tests that stand in for a window manager on a bare server: sets the
// property, of type WINDOW as a manager's check is, to the window named, on
// the window holder or, with onRoot, on the root window.
void setWindowProperty(SDL_Window* holder, bool onRoot, const char* property, SDL_Window* named);
// The window's pixels as the server shows them, bytes B, G, R, 0; empty when
// they cannot be read.
BackBuffer pixels(SDL_Window* window);

} // namespace host::x11
