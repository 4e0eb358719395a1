// qz_validate <folder>: checks a game folder (the build folder, or any
// folder holding config and resources) with the game's own readers. Prints
// one line per problem; exits with 1 when there is any, 0 when none.
#include "host/PrintableText.h"
#include "tools/validate/DataCheck.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz_validate <folder>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error) {
        // Mended: messages show their whole text
        host::tellOnStderr(std::string("qz_validate: ") + argv[1] + ": " + error.message());
        return 2;
    }
    DataCheck check;
    const std::vector<std::string> problems = check.run();
    // Mended: messages show their whole text
    // A line names paths from the files, which may hold any byte.
    for (const std::string& problem : problems)
        std::printf("%s\n", host::printable(problem).c_str());
    return problems.empty() ? 0 : 1;
}
