/*
 * Turns SDL's events into the game's messages and keeps them in one queue. Peeking, getting and
 * waiting ask SDL for events only when that queue is empty, and pass each one through translate,
 * which appends none, one or two messages and leaves window, key and button events to helpers.
 * Window states are checked against the window service and mouse points go through the cursor,
 * when one is set, so both must outlive their use here.
 */
#include "host/sdl/SdlEvents.h"

#include "host/sdl/SdlCursor.h"
#include "host/sdl/SdlKeys.h"

#include <algorithm>

namespace host {

namespace {

    // translateKey compares this with virtualKeyOf's result, so it must stay the code that
    // function gives for F4.
    constexpr int f4 = 115;

} // namespace

// A mouse message at a window point, in the game's client pixels (a scaled
// full screen has bars and a factor; windowed it is the identity), read as
// the cursor reads its pointer.
Message SdlEvents::mouseAt(MessageType type, WindowHandle window, Point p) const
{
    return mouseMessage(type, window, m_cursor ? m_cursor->toClient(p) : installedClientScale().toClient(p));
}

SdlEvents::SdlEvents(SdlWindow& windows, CloseOnEndingSignals& endings)
    : m_windows(windows)
    , m_endings(endings)
{
    // A close request is a close message only; the loop decides to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

// SDL counts the users of a subsystem, so this gives back only the constructor's own start and
// leaves events running for a video subsystem still in use.
SdlEvents::~SdlEvents() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

void SdlEvents::push(MessageType type, WindowHandle window, int code)
{
    Message message { type, window };
    message.code = code;
    m_queue.push_back(message);
}

void SdlEvents::dropMotion()
{
    // Pumping first brings motion still waiting in the system into SDL's queue, where the flush
    // can reach it; motion already translated sits in m_queue and has to be erased separately.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                      [](const Message& m) { return m.type == MessageType::MouseMove; }),
        m_queue.end());
}

void SdlEvents::drainSdl()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        translate(event);
    if (m_endings.takeRequest())
        push(MessageType::Close, m_windows.firstWindow());
}

bool SdlEvents::peek(Message& message)
{
    if (m_queue.empty())
        drainSdl();
    if (m_queue.empty())
        return false;
    // Copied and not removed: peeking again gives the same message until something takes it.
    message = m_queue.front();
    return true;
}

bool SdlEvents::get(Message& message)
{
    // Many events stand for no message, so one wait may not be enough. When SDL's wait fails, the
    // loop ends with the queue still empty.
    while (m_queue.empty()) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            break;
        translate(event);
    }
    return takeMessage(m_queue, message);
}

void SdlEvents::postQuit(int code) { push(MessageType::Quit, 0, code); }

void SdlEvents::wait(unsigned milliseconds)
{
    if (!m_queue.empty())
        return;
    SDL_Event event;
    // The wait takes the event out of SDL's queue, so it must be translated here or it would be
    // lost.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)))
        translate(event);
}

void SdlEvents::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // A close request like any other.
        push(MessageType::Close, m_windows.firstWindow());
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key);
        break;
    case SDL_MOUSEMOTION: {
        Point p { event.motion.x, event.motion.y };
        if (m_cursor && m_cursor->isVirtual())
            p = m_cursor->moveVirtual(event.motion.xrel, event.motion.yrel);
        m_queue.push_back(mouseAt(MessageType::MouseMove, event.motion.windowID, p));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translateButton(event.button);
        break;
    default:
        break;
    }
}

void SdlEvents::translateWindowEvent(const SDL_WindowEvent& event)
{
    WindowHandle window = event.windowID;
    // Shown, exposed, moved, resized, minimized, restored: each may come
    // with a new place or size, which the window system tells better than
    // the event.
    m_windows.geometryMayHaveChanged(window);
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        push(MessageType::Close, window);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        push(MessageType::Activate, window, Active);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        push(MessageType::Activate, window, Inactive);
        push(MessageType::KillFocus, window);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // False for a state already noted: minimize() records it before asking SDL, so the game's
        // own minimizing sends no SysCommand, while the user's does.
        if (m_windows.noteReportedState(window, SdlWindow::State::minimized))
            push(MessageType::SysCommand, window, Minimize);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (m_windows.noteReportedState(window, SdlWindow::State::maximized)) {
            // Puts the noted state back to normal, so the restored event that follows finds no
            // change and sends no Restore.
            m_windows.undoMaximize(window);
            push(MessageType::SysCommand, window, Maximize);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (m_windows.noteReportedState(window, SdlWindow::State::normal))
            push(MessageType::SysCommand, window, Restore);
        break;
    default:
        break;
    }
}

void SdlEvents::translateKey(const SDL_KeyboardEvent& event)
{
    WindowHandle window = event.windowID;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    int key = virtualKeyOf(event.keysym);
    // Alt, F10 and whatever is pressed with Alt are system keys; of those
    // only Alt+F4 does something: it asks to close.
    if (alt) {
        // Key repeats are left out, so holding Alt+F4 asks to close once.
        if (event.type == SDL_KEYDOWN && !event.repeat && key == f4)
            push(MessageType::Close, window);
        return;
    }
    if (key == 0)
        return;
    if (event.type == SDL_KEYDOWN) {
        Message down { MessageType::KeyDown, window };
        down.code = key;
        down.repeat = event.repeat != 0;
        m_queue.push_back(down);
    } else {
        push(MessageType::KeyUp, window, key);
    }
}

void SdlEvents::translateButton(const SDL_MouseButtonEvent& event)
{
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    MessageType type;
    if (event.button == SDL_BUTTON_LEFT)
        type = down ? MessageType::LeftButtonDown : MessageType::LeftButtonUp;
    else if (event.button == SDL_BUTTON_RIGHT)
        type = down ? MessageType::RightButtonDown : MessageType::RightButtonUp;
    else
        return;
    Point p { event.x, event.y };
    // A button event moves nothing: the click lands where motion last left the virtual pointer.
    if (m_cursor && m_cursor->isVirtual())
        p = m_cursor->virtualPoint();
    m_queue.push_back(mouseAt(type, event.windowID, p));
}

} // namespace host
