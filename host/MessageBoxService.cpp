#include "host/MessageBoxService.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

void writeBoxToStderr(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

bool boxesGoToStderr()
{
    const char* setting = std::getenv("QZ_MESSAGEBOX");
    return setting && std::strcmp(setting, "stderr") == 0;
}

} // namespace host
