/*
 * Passes a message on to the window service, or answers 0 when no service is installed or the
 * message names no window.
 */
#include "platform/host/Events.h"

#include "platform/host/Host.h"
#include "platform/host/Window.h"

namespace host {

long EventPump::dispatch(const Message& message)
{
    WindowService* windows = services().window;
    if (!windows || message.window == 0) return 0;
    return windows->send(message);
}

} // namespace host
