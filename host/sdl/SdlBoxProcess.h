// SDL's message box shown from a child process of its own, so that SIGTERM,
// SIGINT or SIGHUP can end it, and every process it made, as closing it
// would, and so that it ends with the game however the game ends.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace host {

// Shows the box in a child process, in a process group of its own, and waits
// for its answer or for an ending signal, which ends the group and counts as
// the box closed without a pick. The group ends itself when the game goes
// without ending it (a SIGKILL). The id of the button picked, -1 for a box
// closed without one; none where the box could not be shown, with why in
// problem.
std::optional<int> showBoxInItsOwnProcess(const SDL_MessageBoxData& data, std::string& problem);

} // namespace host
