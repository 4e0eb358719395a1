// The event pump: our stand-in for the message queue. The back ends turn
// their input into this small set of messages; the frame loop peeks, gets
// and dispatches them to the window's procedure, and sleeps in wait().
#pragma once

#include "host/ClientScale.h"

#include <cstdint>
#include <deque>

namespace host {

// Identifies a top-level window of the window service; 0 is no window.
using WindowHandle = std::uintptr_t;

// The messages keep the capitalised names of the window messages they stand
// for.
// NOLINTBEGIN(readability-identifier-naming)
enum class MessageType {
    Create, // param: the creation parameter given to WindowService::create
    Destroy,
    Activate, // code: an Activation
    KillFocus,
    Close,
    SysCommand, // code: a SysCommand
    KeyDown, // code: virtual-key code; repeat: the key was already down
    KeyUp, // code: virtual-key code
    MouseMove, // x, y: client point
    LeftButtonDown,
    LeftButtonUp,
    RightButtonDown,
    RightButtonUp,
    Quit, // code: the exit code given to EventPump::postQuit
};
// NOLINTEND(readability-identifier-naming)

enum Activation { Inactive = 0, Active = 1, ClickActive = 2 };

enum SysCommand { Minimize, Maximize, Restore, ScreenSave };

struct Message {
    MessageType type = MessageType::Quit;
    WindowHandle window = 0;
    int code = 0;
    bool repeat = false;
    // Client point in pixels, as signed 16-bit values: negative left of or
    // above the window while the mouse is captured.
    std::int16_t x = 0;
    std::int16_t y = 0;
    void* param = nullptr;
};

// A mouse message for the window at the client point, each coordinate
// wrapped to 16 bits as the system's are.
Message mouseMessage(MessageType type, WindowHandle window, Point p);

// The quit rule of get, for a back end's queue once its wait for a message
// has ended: removes the next message and gives whether it is not the quit
// message; a queue still empty (the wait gave up) gives a quit message with
// code 0, and false.
bool takeMessage(std::deque<Message>& queue, Message& message);

class EventPump {
public:
    virtual ~EventPump() = default;

    // The next message, left in the queue; false when the queue is empty.
    virtual bool peek(Message& message) = 0;
    // Removes the next message, waiting for one when the queue is empty;
    // false when it is the quit message.
    virtual bool get(Message& message) = 0;
    // Queues the message behind those already queued.
    virtual void post(const Message& message) = 0;
    // Queues the quit message with the exit code.
    virtual void postQuit(int code) = 0;
    // Sleeps at most the given milliseconds, returning as soon as a message
    // arrives.
    virtual void wait(unsigned milliseconds) = 0;

    // Runs the procedure of the message's window (through the window
    // service); messages for no window go nowhere.
    long dispatch(const Message& message);
};

} // namespace host
