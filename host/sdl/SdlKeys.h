// The SDL key table: SDL keys into the Windows virtual-key codes the game
// reads.
#pragma once

#include <SDL.h>

namespace host {

// The virtual-key code of the key, or 0 for a key the game never sees.
// Alt and F10 are system keys and give 0 as well.
int virtualKeyOf(const SDL_Keysym& key);

} // namespace host
