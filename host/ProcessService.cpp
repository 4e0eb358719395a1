/*
 * Ends the program through the installed process service, falling back to std::exit.
 */
#include "host/ProcessService.h"

#include "host/Services.h"

#include <cstdlib>

namespace host {

void exitProcess(int code)
{
    if (ProcessService* process = services().process)
        process->exit(code);
    std::exit(code);
}

} // namespace host
