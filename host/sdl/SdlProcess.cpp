/*
 * Ends SDL before std::exit, which runs static but not automatic destructors.
 */
#include "host/sdl/SdlProcess.h"

#include <SDL.h>

#include <cstdlib>

namespace host {

void SdlProcess::exit(int code)
{
    SDL_Quit();
    std::exit(code);
}

} // namespace host
