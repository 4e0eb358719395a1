#include "host/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace host {

namespace fs = std::filesystem;

namespace {

    std::function<std::optional<std::string>(std::string_view)> g_pathHook;

    char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    bool startsWithNoCase(std::string_view name, std::string_view prefix)
    {
        return name.size() >= prefix.size()
            && std::equal(prefix.begin(), prefix.end(), name.begin(),
                [](char a, char b) { return lower(a) == lower(b); });
    }

    bool exists(const std::string& path)
    {
        std::error_code error;
        return fs::exists(path, error);
    }

    // The first entry of the folder, in byte order, for which accept holds.
    template <class Accept> std::optional<std::string> firstEntry(const std::string& folder, Accept accept)
    {
        std::optional<std::string> first;
        std::error_code error;
        for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            if (accept(name) && (!first || name < *first))
                first = std::move(name);
        }
        return first;
    }

} // namespace

void setPathHook(std::function<std::optional<std::string>(std::string_view path)> hook)
{
    g_pathHook = std::move(hook);
}

std::string resolvePath(std::string_view path)
{
    if (g_pathHook) {
        if (std::optional<std::string> replacement = g_pathHook(path))
            return *replacement;
    }
    std::string written(path);
    std::replace(written.begin(), written.end(), '\\', '/');

    std::string resolved;
    std::size_t at = 0;
    if (!written.empty() && written[0] == '/') {
        resolved = "/";
        at = 1;
    }
    while (at <= written.size()) {
        std::size_t end = written.find('/', at);
        if (end == std::string::npos)
            end = written.size();
        const std::string_view component = std::string_view(written).substr(at, end - at);
        const std::string folder = resolved;
        std::string exact = folder + std::string(component);
        if (component.empty() || component == "." || component == ".." || exists(exact)) {
            resolved = std::move(exact);
        } else {
            // Quirk: first case match wins
            const auto match = firstEntry(folder, [&](const std::string& name) {
                return name.size() == component.size() && startsWithNoCase(name, component);
            });
            if (!match) {
                // Not there: the rest stays as written.
                return folder + written.substr(at);
            }
            resolved = folder + *match;
        }
        if (end == written.size())
            break;
        resolved += '/';
        at = end + 1;
    }
    return resolved;
}

std::FILE* openFile(std::string_view path, const char* mode)
{
    return std::fopen(resolvePath(path).c_str(), mode);
}

bool fileExists(std::string_view path) { return exists(resolvePath(path)); }

std::optional<std::string> findFirstFile(std::string_view folder, std::string_view prefix)
{
    const std::string resolved = resolvePath(folder);
    return firstEntry(resolved, [&](const std::string& name) { return startsWithNoCase(name, prefix); });
}

} // namespace host
