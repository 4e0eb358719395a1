#include "host/MessageBoxService.h"

#include "host/PrintableText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

void writeBoxToStderr(const std::string& caption, const std::string& text)
{
    // Mended: messages show their whole text
    std::fprintf(stderr, "%s: %s\n", printable(caption).c_str(), printable(text).c_str());
    std::fflush(stderr);
}

bool boxesGoToStderr()
{
    const char* setting = std::getenv("QZ_MESSAGEBOX");
    return setting && std::strcmp(setting, "stderr") == 0;
}

} // namespace host
