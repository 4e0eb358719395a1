#include "host/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <cstdlib>

namespace host {

namespace {

    bool displayExists() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

} // namespace

void SdlMessageBox::showError(const std::string& caption, const std::string& text)
{
    if (!showBox(caption, text))
        writeBoxToStderr(caption, text);
}

bool SdlMessageBox::showBox(const std::string& caption, const std::string& text)
{
    return !boxesGoToStderr() && displayExists()
        && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace host
