/*
 * Builds mouse messages, takes messages off a back end's queue and hands them to the window
 * service for their window's procedure.
 */
#include "host/EventPump.h"

#include "host/Services.h"
#include "host/WindowService.h"

namespace host {

Message mouseMessage(MessageType type, WindowHandle window, Point p)
{
    Message message { type, window };
    // Going through 16 unsigned bits wraps the value modulo 65536: 65535 becomes -1, and 40000
    // becomes -25536.
    message.x = static_cast<std::int16_t>(static_cast<std::uint16_t>(p.x));
    message.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(p.y));
    return message;
}

bool takeMessage(std::deque<Message>& queue, Message& message)
{
    if (queue.empty()) {
        message = Message { MessageType::Quit };
        return false;
    }
    message = queue.front();
    queue.pop_front();
    return message.type != MessageType::Quit;
}

long EventPump::dispatch(const Message& message)
{
    WindowService* windows = services().window;
    if (!windows || message.window == 0)
        return 0;
    return windows->send(message);
}

} // namespace host
