#include "host/sdl/SdlKeys.h"

namespace host {

namespace {

    struct ScancodeKey {
        SDL_Scancode scancode;
        int virtualKey;
    };

    // Keys that mean the same whatever the layout, found by their place.
    constexpr ScancodeKey kByScancode[] = {
        { SDL_SCANCODE_KP_0, 96 },
        { SDL_SCANCODE_KP_1, 97 },
        { SDL_SCANCODE_KP_2, 98 },
        { SDL_SCANCODE_KP_3, 99 },
        { SDL_SCANCODE_KP_4, 100 },
        { SDL_SCANCODE_KP_5, 101 },
        { SDL_SCANCODE_KP_6, 102 },
        { SDL_SCANCODE_KP_7, 103 },
        { SDL_SCANCODE_KP_8, 104 },
        { SDL_SCANCODE_KP_9, 105 },
        { SDL_SCANCODE_KP_MULTIPLY, 106 },
        { SDL_SCANCODE_KP_PLUS, 107 },
        { SDL_SCANCODE_KP_COMMA, 108 },
        { SDL_SCANCODE_KP_MINUS, 109 },
        { SDL_SCANCODE_KP_PERIOD, 110 },
        { SDL_SCANCODE_KP_DIVIDE, 111 },
        { SDL_SCANCODE_KP_ENTER, 13 },
        { SDL_SCANCODE_TAB, 9 },
        { SDL_SCANCODE_LSHIFT, 16 },
        { SDL_SCANCODE_RSHIFT, 16 },
        { SDL_SCANCODE_LCTRL, 17 },
        { SDL_SCANCODE_RCTRL, 17 },
        { SDL_SCANCODE_PAUSE, 19 },
        { SDL_SCANCODE_CAPSLOCK, 20 },
        { SDL_SCANCODE_SPACE, 32 },
        { SDL_SCANCODE_RETURN, 13 },
        { SDL_SCANCODE_BACKSPACE, 8 },
        { SDL_SCANCODE_ESCAPE, 27 },
        { SDL_SCANCODE_PAGEUP, 33 },
        { SDL_SCANCODE_PAGEDOWN, 34 },
        { SDL_SCANCODE_END, 35 },
        { SDL_SCANCODE_HOME, 36 },
        { SDL_SCANCODE_LEFT, 37 },
        { SDL_SCANCODE_UP, 38 },
        { SDL_SCANCODE_RIGHT, 39 },
        { SDL_SCANCODE_DOWN, 40 },
        { SDL_SCANCODE_INSERT, 45 },
        { SDL_SCANCODE_DELETE, 46 },
        { SDL_SCANCODE_NONUSHASH, 223 },
        { SDL_SCANCODE_NONUSBACKSLASH, 226 },
    };

    struct KeycodeKey {
        SDL_Keycode keycode;
        int virtualKey;
    };

    // Punctuation follows the character the layout puts on the key.
    constexpr KeycodeKey kPunctuation[] = {
        { SDLK_SEMICOLON, 186 },
        { SDLK_EQUALS, 187 },
        { SDLK_COMMA, 188 },
        { SDLK_MINUS, 189 },
        { SDLK_PERIOD, 190 },
        { SDLK_SLASH, 191 },
        { SDLK_BACKQUOTE, 192 },
        { SDLK_LEFTBRACKET, 219 },
        { SDLK_BACKSLASH, 220 },
        { SDLK_RIGHTBRACKET, 221 },
        { SDLK_QUOTE, 222 },
    };

} // namespace

int virtualKeyOf(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + (key.sym - SDLK_a);
    // The digit row: 1 to 9 and then 0, as the scancodes run.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return '1' + (key.scancode - SDL_SCANCODE_1);
    if (key.scancode == SDL_SCANCODE_0)
        return '0';
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return key.scancode == SDL_SCANCODE_F10 ? 0 : 112 + (key.scancode - SDL_SCANCODE_F1);
    if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
        return 124 + (key.scancode - SDL_SCANCODE_F13);
    for (const ScancodeKey& entry : kByScancode)
        if (entry.scancode == key.scancode)
            return entry.virtualKey;
    for (const KeycodeKey& entry : kPunctuation)
        if (entry.keycode == key.sym)
            return entry.virtualKey;
    return 0;
}

} // namespace host
