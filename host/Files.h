// The host file service: opens the paths the game names in Windows form
// (backslashes, any letter case) on a case-sensitive Linux file system.
//
// Resolution happens at open time only: separators become '/', and each
// component is looked up in its folder, the exact name first, otherwise the
// first name that matches it case-insensitively in byte order. A component
// that is not found, and everything after it, stays as written, so a file
// that is missing is created under the name the game gave it while a
// missing folder makes the open fail, as on Windows. Callers keep the path
// as written (cache keys, registries) and resolve only to open.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The Linux path for a path in Windows form.
std::string resolvePath(std::string_view path);

// Tests stand other files in for paths: while a hook is installed, a path
// it gives a replacement for resolves to that replacement, a Linux path taken
// as it is, for every open and query. An empty function removes it.
void setPathHook(std::function<std::optional<std::string>(std::string_view path)> hook);

// fopen on the resolved path (mode as for fopen; there is no text mode here:
// TextReader folds line ends, and text is written as given).
std::FILE* openFile(std::string_view path, const char* mode);

// Whether a file or folder exists at the resolved path.
bool fileExists(std::string_view path);

// The first entry, in byte order of the names as they are on disk, of the
// folder whose name starts with prefix, compared case-insensitively: what a
// search for the pattern prefix + "*" finds on Windows. The folder is
// written as the game writes it ("resources\\images\\", or empty for the
// working directory). Gives the entry's name as found on disk, without the
// folder; none when nothing matches or the folder does not exist.
std::optional<std::string> findFirstFile(std::string_view folder, std::string_view prefix);

} // namespace host
