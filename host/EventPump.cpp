#include "host/EventPump.h"

#include "host/Services.h"
#include "host/WindowService.h"

namespace host {

long EventPump::dispatch(const Message& message)
{
    WindowService* windows = services().window;
    if (!windows || message.window == 0)
        return 0;
    return windows->send(message);
}

} // namespace host
