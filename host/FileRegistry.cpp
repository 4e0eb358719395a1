/*
 * Keeps the registry text in one file, whose path each call works out afresh, so reading, writing
 * and clean-up follow the environment of the moment.
 */
#include "host/FileRegistry.h"

#include "host/Files.h"
#include "host/PrintableText.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host {

std::string FileRegistry::path()
{
    std::string folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        // An empty or relative XDG_CONFIG_HOME lands here too; with HOME unset the folder is
        // /.config.
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.config";
    }
    return folder + "/QuillopZorvin/registry.txt";
}

std::optional<std::string> FileRegistry::read()
{
    // Mended: user files regular and bounded
    const std::string file = path();
    std::string why;
    std::FILE* stream = openUserFile(file, why);
    if (!stream) {
        if (!fileMissing(file))
            tellOnStderr(file + ": " + why + "; the registry is not read");
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, got);
    // fread gives 0 at the end and on an error alike, so the stream is asked before fclose; a
    // partial text is dropped.
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed)
        return std::nullopt;
    return text;
}

bool FileRegistry::write(const std::string& text)
{
    const std::string file = path();
    std::error_code error;
    // A failure here surfaces in saveUserFile, which cannot make its temporary without the folder.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    // Mended: failed saves said
    return saveUserFile(file, text);
}

void FileRegistry::removeLeftovers()
{
    // Mended: temporaries left by a kill
    removeLeftoverTemporaries(path());
}

} // namespace host
