/*
 * Joins main's arguments into one line, which starts with a pair of quotes even without a program
 * name.
 */
#include "host/CommandLine.h"

namespace host {

std::string windowsCommandLine(int argc, const char* const* argv)
{
    std::string line = "\"";
    if (argc > 0 && argv[0])
        line += argv[0];
    line += '"';
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace host
