/*
 * Finds the virtual-key code of an SDL key in one of two ways: by the character the layout gives
 * it, for letters and punctuation, or by its place on the keyboard, for digits, function keys, the
 * keypad and control keys. Ranges that run in step are computed; the rest is looked up in two
 * tables, places before characters, and the first match wins.
 */
#include "host/sdl/SdlKeys.h"

#include "host/VirtualKeys.h"

namespace host {

namespace {

    // Several places may share a code, as both Shift keys and both Enter keys do, so the code
    // alone does not tell them apart.
    struct ScancodeKey {
        SDL_Scancode scancode;
        int virtualKey;
    };

    // Keys that mean the same whatever the layout, found by their place.
    constexpr ScancodeKey byScancode[] = {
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
        { SDL_SCANCODE_KP_ENTER, keys::enter },
        { SDL_SCANCODE_TAB, keys::tab },
        { SDL_SCANCODE_LSHIFT, keys::shift },
        { SDL_SCANCODE_RSHIFT, keys::shift },
        { SDL_SCANCODE_LCTRL, keys::control },
        { SDL_SCANCODE_RCTRL, keys::control },
        { SDL_SCANCODE_PAUSE, keys::pause },
        { SDL_SCANCODE_CAPSLOCK, keys::capsLock },
        { SDL_SCANCODE_SPACE, keys::space },
        { SDL_SCANCODE_RETURN, keys::enter },
        { SDL_SCANCODE_BACKSPACE, keys::backspace },
        { SDL_SCANCODE_ESCAPE, keys::escape },
        { SDL_SCANCODE_PAGEUP, keys::pageUp },
        { SDL_SCANCODE_PAGEDOWN, keys::pageDown },
        { SDL_SCANCODE_END, keys::end },
        { SDL_SCANCODE_HOME, keys::home },
        { SDL_SCANCODE_LEFT, keys::left },
        { SDL_SCANCODE_UP, keys::up },
        { SDL_SCANCODE_RIGHT, keys::right },
        { SDL_SCANCODE_DOWN, keys::down },
        { SDL_SCANCODE_INSERT, keys::insert },
        { SDL_SCANCODE_DELETE, keys::del },
        { SDL_SCANCODE_NONUSHASH, 223 },
        { SDL_SCANCODE_NONUSBACKSLASH, 226 },
    };

    // The keycode is the key's character without Shift, so one entry serves the key whether Shift
    // is held or not.
    struct KeycodeKey {
        SDL_Keycode keycode;
        int virtualKey;
    };

    // Punctuation follows the character the layout puts on the key.
    constexpr KeycodeKey punctuation[] = {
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
    // On a French layout the key in the American Q's place reports SDLK_a and so gives 'A', 65;
    // SDLK_c gives 65 + 2 = 67.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + (key.sym - SDLK_a);
    // The digit row: 1 to 9 and then 0, as the scancodes run.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return '1' + (key.scancode - SDL_SCANCODE_1);
    if (key.scancode == SDL_SCANCODE_0)
        return '0';
    // F5 gives keys::f1 + 4. F13 to F24 need a range of their own because their scancodes do not
    // follow F12's.
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
        return key.scancode == SDL_SCANCODE_F10 ? 0 : keys::f1 + (key.scancode - SDL_SCANCODE_F1);
    if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24)
        return keys::f13 + (key.scancode - SDL_SCANCODE_F13);
    // Searched before punctuation, so the extra key beside the left Shift gives 226 whatever
    // punctuation the layout puts on it.
    for (const ScancodeKey& entry : byScancode)
        if (entry.scancode == key.scancode)
            return entry.virtualKey;
    for (const KeycodeKey& entry : punctuation)
        if (entry.keycode == key.sym)
            return entry.virtualKey;
    return 0;
}

} // namespace host
