/*
 * Puts a message box's words on standard error through tellOnStderr and tells whether the
 * environment asks for that route.
 */
#include "host/MessageBoxService.h"

#include "host/PrintableText.h"

#include <cstdlib>
#include <cstring>

namespace host {

void writeBoxToStderr(const std::string& caption, const std::string& text)
{
    tellOnStderr(caption + ": " + text);
}

bool boxesGoToStderr()
{
    const char* setting = std::getenv("QZ_MESSAGEBOX");
    return setting && std::strcmp(setting, "stderr") == 0;
}

} // namespace host
