#include "host/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

    std::function<std::optional<std::string>(std::string_view)> g_pathHook;
    std::function<bool(FileOperation, std::string_view)> g_faultHook;
    std::function<void(std::string_view)> g_failedOpenHook;

    // What follows a file's name in its temporaries: mkstemp's six
    // characters replace the X's.
    constexpr std::string_view temporaryInfix = ".new-";
    constexpr std::string_view temporaryPlaceholder = "XXXXXX";

    // Whether the installed fault hook fails this step; sets errno as the
    // failed call would.
    bool faulted(FileOperation operation, const std::string& path)
    {
        if (!g_faultHook || !g_faultHook(operation, path))
            return false;
        errno = EIO;
        return true;
    }

    bool writeAll(int fd, const std::string& path, std::string_view bytes)
    {
        // In chunks of a page, as a stream would write them.
        constexpr std::size_t chunk = 4096;
        while (!bytes.empty()) {
            if (faulted(FileOperation::write, path))
                return false;
            const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), chunk));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(std::size_t(written));
        }
        return true;
    }

    bool sync(int fd, const std::string& path)
    {
        return !faulted(FileOperation::sync, path) && ::fsync(fd) == 0;
    }

    // Writes and syncs a new file of a unique name beside target; gives its
    // name, or none (and no file) on a failure.
    std::optional<std::string> writeTemporary(const std::string& target, std::string_view bytes)
    {
        std::string name = target + std::string(temporaryInfix) + std::string(temporaryPlaceholder);
        if (faulted(FileOperation::open, name))
            return std::nullopt;
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return std::nullopt;
        const bool done = ::fchmod(fd, 0644) == 0 && writeAll(fd, name, bytes) && sync(fd, name);
        if (::close(fd) != 0 || !done) {
            const int error = errno;
            ::unlink(name.c_str());
            errno = error;
            return std::nullopt;
        }
        return name;
    }

    bool syncFolder(const std::string& folder)
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        const bool done = sync(fd, folder);
        return ::close(fd) == 0 && done;
    }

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

void setFileFaultHook(std::function<bool(FileOperation operation, std::string_view path)> hook)
{
    g_faultHook = std::move(hook);
}

void setFailedOpenHook(std::function<void(std::string_view path)> hook)
{
    g_failedOpenHook = std::move(hook);
}

std::FILE* openFile(std::string_view path, const char* mode)
{
    const std::string resolved = resolvePath(path);
    std::FILE* file = faulted(FileOperation::open, resolved) ? nullptr : std::fopen(resolved.c_str(), mode);
    if (!file && g_failedOpenHook)
        g_failedOpenHook(path);
    return file;
}

bool replaceFile(std::string_view path, std::string_view bytes)
{
    const std::string target = resolvePath(path);
    const std::optional<std::string> temporary = writeTemporary(target, bytes);
    if (!temporary)
        return false;
    if (faulted(FileOperation::rename, target) || ::rename(temporary->c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary->c_str());
        errno = error;
        return false;
    }
    const std::string folder = fs::path(target).parent_path().string();
    return syncFolder(folder.empty() ? "." : folder);
}

bool fileExists(std::string_view path) { return exists(resolvePath(path)); }

bool fileMissing(std::string_view path)
{
    struct stat status;
    if (::lstat(resolvePath(path).c_str(), &status) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

std::optional<std::string> findFirstFile(std::string_view folder, std::string_view prefix)
{
    const std::string resolved = resolvePath(folder);
    return firstEntry(resolved, [&](const std::string& name) { return startsWithNoCase(name, prefix); });
}

std::FILE* openUserFile(std::string_view path, std::string& why)
{
    const std::string resolved = resolvePath(path);
    // Without blocking, so that a FIFO with no writer opens at once; the
    // type is then read from what was opened.
    const int fd = faulted(FileOperation::open, resolved)
        ? -1
        : ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = "is not a regular file";
    } else if (status.st_size > maxUserFileBytes) {
        why = "is longer than " + std::to_string(maxUserFileBytes) + " bytes";
    } else if (std::FILE* file = ::fdopen(fd, "rb")) {
        return file;
    } else {
        why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    return nullptr;
}

bool saveUserFile(std::string_view path, std::string_view bytes)
{
    if (replaceFile(path, bytes))
        return true;
    const std::string written(path);
    std::fprintf(stderr, "%s: cannot be saved (%s)\n", written.c_str(), std::strerror(errno));
    return false;
}

void removeLeftoverTemporaries(std::string_view path)
{
    const fs::path target = resolvePath(path);
    const std::string prefix = target.filename().string() + std::string(temporaryInfix);
    const auto isTemporary = [&](const std::string& name) {
        return name.size() == prefix.size() + temporaryPlaceholder.size()
            && name.compare(0, prefix.size(), prefix) == 0
            && std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
               });
    };
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (isTemporary(it->path().filename().string())
            && it->symlink_status(ignored).type() == fs::file_type::regular)
            leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers)
        fs::remove(leftover, error);
}

} // namespace host
