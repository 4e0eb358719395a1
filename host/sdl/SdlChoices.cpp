#include "host/sdl/SdlChoices.h"

#include "host/sdl/SdlBoxProcess.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace host {

std::optional<int> SdlChoices::choose(const ChoiceBox& box)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < box.entries.size(); ++i)
        buttons.push_back(SDL_MessageBoxButtonData { 0, static_cast<int>(i), box.entries[i].c_str() });
    // Without entries the one button answers "none picked".
    if (buttons.empty())
        buttons.push_back(SDL_MessageBoxButtonData { 0, -1, "Done" });
    // Escape does not close the box: no button carries its flag.
    buttons.front().flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const SDL_MessageBoxData data { SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        nullptr, box.caption.c_str(), box.message.c_str(), static_cast<int>(buttons.size()), buttons.data(),
        nullptr };
    // Mended: choice box ends on a signal
    // SDL shows its box from a child process and waits for it, and takes
    // SIGTERM and SIGINT as quit events that nobody reads meanwhile: the box
    // stayed up through them, and SIGHUP ended the process but left its box
    // on the screen. Now each ends the box and the wait as closing the box
    // does.
    std::string problem;
    const std::optional<int> picked = showBoxInItsOwnProcess(data, problem);
    if (!picked)
        std::fprintf(stderr, "choice box: %s\n", problem.c_str());
    return picked;
}

} // namespace host
