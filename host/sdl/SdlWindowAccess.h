// For the SDL display device: the SDL window behind the window service's
// handle, and where the window system has it, when the installed window
// service is the SDL one.
#pragma once

#include "host/BackBuffer.h"
#include "host/EventPump.h"

#include <SDL.h>

namespace host {

// Null when there is no such window or the SDL window service is not the
// one installed.
SDL_Window* sdlWindowOf(WindowHandle window);
// SdlWindow::screenRect of the window; empty without it.
Rect screenRectOf(WindowHandle window);

} // namespace host
