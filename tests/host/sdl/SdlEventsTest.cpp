/*
 * Feeds hand-made SDL events to the event pump and compares the messages that come out, as text,
 * with expected lines. The builders fill in one event each, addressed to the same window id. A
 * fresh pump translates the list in order, its queue is emptied into strings, and the expected
 * side is written in the same format. No window is created here, so the addressee of a message can
 * come only from the event. The scaling test alone changes shared state, the display in the host
 * services.
 */
#include "host/sdl/SdlEvents.h"

#include "host/Services.h"
#include "host/headless/HeadlessDisplayDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::Message;
using host::MessageType;

// Must not be 0: the quit request goes to window 0 here, and its line would then lose the " to 0"
// that tells it apart.
constexpr Uint32 windowId = 7;

// The held modifiers are part of the event: the F4 case carries KMOD_RALT although no right Alt
// press comes before it.
SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = 0, Uint8 repeat = 0)
{
    SDL_Event e {};
    e.type = type;
    e.key.windowID = windowId;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button, Sint32 x, Sint32 y)
{
    SDL_Event e {};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = id;
    return e;
}

// The messages the events translate into, one line each.
std::vector<std::string> translated(std::initializer_list<SDL_Event> events)
{
    // The pump is built on the other two, so they are declared first and outlive it.
    host::SdlWindow windows;
    host::CloseOnEndingSignals endings;
    host::SdlEvents pump(windows, endings);
    for (const SDL_Event& e : events)
        pump.translate(e);
    // The quit is queued behind the translated messages, so the loop below reads them all before
    // get returns false and ends it.
    pump.postQuit(0);
    std::vector<std::string> lines;
    Message m;
    while (pump.get(m)) {
        std::string line = std::to_string(static_cast<int>(m.type)) + " code " + std::to_string(m.code);
        if (m.repeat)
            line += " repeat";
        // Relies on the order of MessageType: the mouse types start at MouseMove, and key, close
        // and focus messages are numbered below it.
        if (m.type >= MessageType::MouseMove)
            line += " at " + std::to_string(m.x) + "," + std::to_string(m.y);
        // Named only when it is not the usual window, so an expected line without " to" also
        // checks the addressee.
        if (m.window != windowId)
            line += " to " + std::to_string(m.window);
        lines.push_back(line);
    }
    return lines;
}

// The rest must be spelled as above, with its leading space, since whole strings are compared.
std::string line(MessageType type, int code, const char* rest = "")
{
    return std::to_string(static_cast<int>(type)) + " code " + std::to_string(code) + rest;
}

TEST(SdlEvents, KeysBecomeKeyMessagesAndSystemKeysAreDropped)
{
    // Eight events leave four messages: Alt itself, Alt+X down and up, and F10 give nothing, while
    // Alt+F4 becomes a Close in place of a KeyDown.
    EXPECT_EQ(
        translated({ keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, 1), keyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_LALT),
            keyEvent(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x, KMOD_LALT),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10),
            keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT) }),
        (std::vector<std::string> { line(MessageType::KeyDown, 65), line(MessageType::KeyDown, 65, " repeat"),
            line(MessageType::KeyUp, 65), line(MessageType::Close, 0) }));
}

TEST(SdlEvents, OnlyLeftAndRightButtonsWithTheirPoints)
{
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = -12;
    motion.motion.y = 700;
    // Points are not clamped: -12,700 and 640,-1 come out as they went in.
    EXPECT_EQ(translated({ buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4),
                  buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4),
                  buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 3, 4), wheel, motion,
                  buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
                  buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6),
                  buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, -1) }),
        (std::vector<std::string> { line(MessageType::LeftButtonDown, 0, " at 3,4"),
            line(MessageType::MouseMove, 0, " at -12,700"), line(MessageType::RightButtonDown, 0, " at 5,6"),
            line(MessageType::RightButtonUp, 0, " at 5,6"),
            line(MessageType::LeftButtonUp, 0, " at 640,-1") }));
}

// A full screen of 1600 x 960 shows the picture at scale 2 between bars of 160.
struct ScaledDisplay : host::HeadlessDisplayDevice {
    host::ClientScale clientScale() const override { return { 2.0, 160, 0 }; }
};

TEST(SdlEvents, MousePointsAreClientPixelsOfAScaledFullScreen)
{
    ScaledDisplay display;
    host::services().display = &display;
    auto lines = translated({ buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 811, 531),
        buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 0) });
    // The display is a local object, so the shared pointer must not outlast this test. The second
    // point shows rounding down, not towards zero: (100 - 160 + 0.5) / 2 = -29.75 gives -30.
    host::services().display = nullptr;
    // floor((811 - 160 + 0.5) / 2) = 325, floor((531 + 0.5) / 2) = 265; a bar lies outside.
    EXPECT_EQ(lines,
        (std::vector<std::string> { line(MessageType::LeftButtonDown, 0, " at 325,265"),
            line(MessageType::LeftButtonUp, 0, " at -30,0") }));
}

TEST(SdlEvents, CloseFocusAndQuitRequests)
{
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    // Losing the focus gives two messages, Activate with Inactive first and then KillFocus.
    EXPECT_EQ(translated({ windowEvent(SDL_WINDOWEVENT_CLOSE), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), quit }),
        (std::vector<std::string> { line(MessageType::Close, 0), line(MessageType::Activate, host::Active),
            line(MessageType::Activate, host::Inactive), line(MessageType::KillFocus, 0),
            // No window is open: the quit request has nowhere to go.
            line(MessageType::Close, 0, " to 0") }));
}

} // namespace
