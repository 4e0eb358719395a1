#include "host/sdl/SdlMessageBox.h"

#include "host/PrintableText.h"
#include "host/sdl/SdlBoxProcess.h"

#include <SDL.h>

#include <cstdlib>

namespace host {

namespace {

    bool displayExists() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

} // namespace

void SdlMessageBox::showError(const std::string& caption, const std::string& text)
{
    // Mended: messages show their whole text
    // SDL takes the texts as UTF-8 strings that end at their first NUL.
    if (!showBox(printable(caption), printable(text)))
        writeBoxToStderr(caption, text);
}

bool SdlMessageBox::showBox(const std::string& caption, const std::string& text)
{
    if (boxesGoToStderr() || !displayExists())
        return false;
    // SDL's simple box: one "OK", for Return and Escape alike.
    SDL_MessageBoxButtonData ok {
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"
    };
    const SDL_MessageBoxData data { SDL_MESSAGEBOX_ERROR, nullptr, caption.c_str(), text.c_str(), 1, &ok,
        nullptr };
    // Mended: error box ends on a signal
    // As with the choice box, SDL's own wait for its box let SIGTERM and
    // SIGINT go unread and SIGHUP leave the box on the screen. A signal now
    // ends the box as its OK does, and the process goes on to end as after
    // it. Where the box cannot show, its text goes to standard error in its
    // place, without SDL's reason, as before.
    std::string problem;
    return showBoxInItsOwnProcess(data, problem).has_value();
}

} // namespace host
