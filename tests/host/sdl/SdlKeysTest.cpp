/*
 * Checks the translation of SDL key symbols into virtual key codes against a table of single keys.
 * Each row gives the place of a key, the symbol the layout puts on it and the code expected, with
 * 0 for a key that is dropped. The rows are independent of each other, and a mismatch is reported
 * under the key's name without stopping the rest.
 */
#include "host/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace {

// Place and symbol are separate because either may decide the code: place Q with symbol a gives
// 65, the letter's code, while place 1 with symbol & gives 49, the digit's.
struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    int virtualKey;
};

// The modifiers stay 0, so the table covers keys pressed alone; combinations with Alt are a matter
// for the event pump.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode keycode)
{
    SDL_Keysym k {};
    k.scancode = scancode;
    k.sym = keycode;
    return k;
}

TEST(SdlKeys, TableIntoVirtualKeys)
{
    // Rows stand at the ends of runs, where an offset goes wrong first. SDL numbers the digit
    // places 1 to 9 and then 0, but the virtual codes start with 0 at 48, so 0 has its own row,
    // and likewise on the keypad, 96 to 105. Function keys count up from 112, so F12 is 123; SDL's
    // places jump between F12 and F13, yet the codes go on at 124. F10 would be 121 but is
    // dropped. Left and right Shift share one code, as do the Ctrl keys and the two Enter keys.
    const KeyCase cases[] = {
        // Letters by what the layout puts on the key: the French A key.
        { SDL_SCANCODE_A, SDLK_a, 65 },
        { SDL_SCANCODE_Q, SDLK_a, 65 },
        { SDL_SCANCODE_Z, SDLK_z, 90 },
        // The digit row by place, whatever the layout prints on it.
        { SDL_SCANCODE_1, SDLK_AMPERSAND, 49 },
        { SDL_SCANCODE_9, SDLK_9, 57 },
        { SDL_SCANCODE_0, SDLK_0, 48 },
        { SDL_SCANCODE_KP_0, SDLK_KP_0, 96 },
        { SDL_SCANCODE_KP_9, SDLK_KP_9, 105 },
        { SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106 },
        { SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107 },
        { SDL_SCANCODE_KP_COMMA, SDLK_KP_COMMA, 108 },
        { SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109 },
        { SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110 },
        { SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111 },
        { SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13 },
        { SDL_SCANCODE_F1, SDLK_F1, 112 },
        { SDL_SCANCODE_F9, SDLK_F9, 120 },
        { SDL_SCANCODE_F11, SDLK_F11, 122 },
        { SDL_SCANCODE_F12, SDLK_F12, 123 },
        { SDL_SCANCODE_F13, SDLK_F13, 124 },
        { SDL_SCANCODE_F24, SDLK_F24, 135 },
        { SDL_SCANCODE_TAB, SDLK_TAB, 9 },
        { SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16 },
        { SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16 },
        { SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17 },
        { SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17 },
        { SDL_SCANCODE_PAUSE, SDLK_PAUSE, 19 },
        { SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 20 },
        { SDL_SCANCODE_SPACE, SDLK_SPACE, 32 },
        { SDL_SCANCODE_RETURN, SDLK_RETURN, 13 },
        { SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8 },
        { SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27 },
        { SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33 },
        { SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34 },
        { SDL_SCANCODE_END, SDLK_END, 35 },
        { SDL_SCANCODE_HOME, SDLK_HOME, 36 },
        { SDL_SCANCODE_LEFT, SDLK_LEFT, 37 },
        { SDL_SCANCODE_UP, SDLK_UP, 38 },
        { SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39 },
        { SDL_SCANCODE_DOWN, SDLK_DOWN, 40 },
        { SDL_SCANCODE_INSERT, SDLK_INSERT, 45 },
        { SDL_SCANCODE_DELETE, SDLK_DELETE, 46 },
        // Punctuation to its own codes, never SDL's (' is 39 there, which is
        // the right arrow here).
        { SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222 },
        { SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186 },
        { SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187 },
        { SDL_SCANCODE_COMMA, SDLK_COMMA, 188 },
        { SDL_SCANCODE_MINUS, SDLK_MINUS, 189 },
        { SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190 },
        { SDL_SCANCODE_SLASH, SDLK_SLASH, 191 },
        { SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192 },
        { SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219 },
        { SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220 },
        { SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221 },
        { SDL_SCANCODE_NONUSHASH, SDLK_HASH, 223 },
        { SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 226 },
        // Dropped: system keys and keys the game has no code for.
        { SDL_SCANCODE_F10, SDLK_F10, 0 },
        { SDL_SCANCODE_LALT, SDLK_LALT, 0 },
        { SDL_SCANCODE_RALT, SDLK_RALT, 0 },
        { SDL_SCANCODE_LGUI, SDLK_LGUI, 0 },
        { SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0 },
    };
    for (const KeyCase& c : cases) {
        // Names the key by its place, so a failure in the French A row is reported under Q.
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(host::virtualKeyOf(keysym(c.scancode, c.keycode)), c.virtualKey);
    }
}

} // namespace
