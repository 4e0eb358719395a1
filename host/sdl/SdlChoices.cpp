#include "host/sdl/SdlChoices.h"

#include <SDL.h>

#include <cstdio>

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
    // A box the window manager closes leaves the result as it was.
    int result = -1;
    if (SDL_ShowMessageBox(&data, &result) != 0) {
        std::fprintf(stderr, "choice box: %s\n", SDL_GetError());
        return std::nullopt;
    }
    return result;
}

} // namespace host
