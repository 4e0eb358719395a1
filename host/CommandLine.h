// The program's command line as one string, in the form the system hands a
// Windows program: the program name in double quotes, then the arguments
// joined by single blanks. The game reads its launch mode from it.
#pragma once

#include <string>

namespace host {

// The line rebuilt from main's arguments; argv[0] is the program name.
std::string windowsCommandLine(int argc, const char* const* argv);

} // namespace host
