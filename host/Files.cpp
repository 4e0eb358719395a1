#include "host/Files.h"

#include "host/PrintableText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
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

    // Writes bytes over the file at a resolved path: see replaceFile.
    bool replaceResolved(const std::string& target, std::string_view bytes)
    {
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

    char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    std::string lowered(std::string_view name)
    {
        std::string text(name);
        std::transform(text.begin(), text.end(), text.begin(), lower);
        return text;
    }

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

    // One name of a folder.
    struct FolderEntry {
        std::string name;
        unsigned char type = DT_UNKNOWN;
        // Whether a link, or an entry of a type the listing did not give,
        // leads to a file or folder: asked of the disk once.
        std::optional<bool> leads;
    };

    // A folder's names as one listing gave them, in byte order.
    struct Folder {
        int error = 0; // why the folder could not be listed, or 0
        std::vector<FolderEntry> entries;
        // The first entry, in byte order, of each name in lower case.
        std::unordered_map<std::string, std::size_t> firstOfLowerName;
    };

    Folder listFolder(const std::string& path)
    {
        Folder folder;
        DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
        if (!dir) {
            folder.error = errno;
            return folder;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                folder.entries.push_back({ std::string(name), entry->d_type, std::nullopt });
        }
        ::closedir(dir);
        std::sort(folder.entries.begin(), folder.entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        for (std::size_t i = 0; i < folder.entries.size(); ++i)
            folder.firstOfLowerName.emplace(lowered(folder.entries[i].name), i);
        return folder;
    }

    bool leads(FolderEntry& entry, const std::string& path)
    {
        if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
            return true;
        if (!entry.leads)
            entry.leads = exists(path);
        return *entry.leads;
    }

    // The folders listed, by their path as resolved, each with a '/' at its
    // end ("" for the working directory); each is listed on its first use.
    class Listings {
    public:
        Folder& folder(const std::string& path)
        {
            auto it = m_folders.find(path);
            if (it == m_folders.end())
                it = m_folders.emplace(path, listFolder(path)).first;
            return it->second;
        }

        void clear() { m_folders.clear(); }

    private:
        std::unordered_map<std::string, Folder> m_folders;
    };

    // The entry a path component names in a folder: the exact name when it
    // leads somewhere, otherwise the first name that matches it
    // case-insensitively in byte order; none when nothing matches.
    FolderEntry* lookUp(Folder& folder, const std::string& folderPath, std::string_view component)
    {
        auto exact = std::lower_bound(folder.entries.begin(), folder.entries.end(), component,
            [](const FolderEntry& entry, std::string_view name) { return entry.name < name; });
        if (exact != folder.entries.end() && exact->name == component
            && leads(*exact, folderPath + exact->name))
            return &*exact;
        // Quirk: first case match wins
        auto match = folder.firstOfLowerName.find(lowered(component));
        return match == folder.firstOfLowerName.end() ? nullptr : &folder.entries[match->second];
    }

    // What the listings tell of a resolved path: that it leads to a file or
    // folder, that its last name is there but leads nowhere (a dangling
    // link), that some name of it is not there, or nothing (the disk is
    // asked).
    enum class Standing { exists, leadsNowhere, absent, unknown };

    struct Resolution {
        std::string path;
        Standing standing = Standing::unknown;
    };

    Resolution resolveIn(Listings& listings, std::string_view path)
    {
        std::string written(path);
        std::replace(written.begin(), written.end(), '\\', '/');

        std::string resolved;
        Standing standing = Standing::unknown;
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
            if (component.empty() || component == "." || component == "..") {
                resolved += component;
                standing = Standing::unknown;
            } else {
                const std::string folderPath = resolved;
                Folder& folder = listings.folder(folderPath);
                FolderEntry* entry = folder.error ? nullptr : lookUp(folder, folderPath, component);
                if (!entry) {
                    // Not there: the rest stays as written. A folder that
                    // could not be listed for another reason than not being
                    // there leaves the answer to the disk.
                    const bool known = folder.error == 0 || folder.error == ENOENT || folder.error == ENOTDIR;
                    return { folderPath + written.substr(at), known ? Standing::absent : Standing::unknown };
                }
                resolved = folderPath + entry->name;
                standing = leads(*entry, resolved) ? Standing::exists : Standing::leadsNowhere;
            }
            if (end == written.size())
                break;
            resolved += '/';
            at = end + 1;
        }
        return { resolved, standing };
    }

    // Mended: paths resolved once a run
    // While an application runs, the files under the game change only
    // through this service, so each folder is listed once and each path
    // resolved once, until a write of ours drops them all. Outside a run
    // every call lists the folders it looks into anew.
    bool g_keepListings = false;
    Listings g_listings;
    std::unordered_map<std::string, Resolution> g_resolved; // by the path as written

    // The path hook's replacement, which the disk answers for, or the
    // path's resolution.
    Resolution resolution(std::string_view path)
    {
        if (g_pathHook) {
            if (std::optional<std::string> replacement = g_pathHook(path))
                return { *replacement, Standing::unknown };
        }
        if (!g_keepListings) {
            Listings once;
            return resolveIn(once, path);
        }
        std::string written(path);
        auto it = g_resolved.find(written);
        if (it == g_resolved.end())
            it = g_resolved.emplace(std::move(written), resolveIn(g_listings, path)).first;
        return it->second;
    }

} // namespace

void setPathHook(std::function<std::optional<std::string>(std::string_view path)> hook)
{
    g_pathHook = std::move(hook);
}

void keepFolderListings(bool keep)
{
    g_keepListings = keep;
    forgetFolderListings();
}

void forgetFolderListings()
{
    // After a failed write errno still tells why.
    const int error = errno;
    g_listings.clear();
    g_resolved.clear();
    errno = error;
}

bool setWorkingFolder(const std::string& path)
{
    if (chdir(path.c_str()) != 0)
        return false;
    forgetFolderListings();
    return true;
}

std::string resolvePath(std::string_view path) { return resolution(path).path; }

std::string canonicalPath(std::string_view path)
{
    const fs::path resolved = resolvePath(path);
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(resolved, error);
    return error ? resolved.string() : canonical.string();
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
    if (std::strpbrk(mode, "wa+"))
        forgetFolderListings();
    if (!file && g_failedOpenHook)
        g_failedOpenHook(path);
    return file;
}

bool replaceFile(std::string_view path, std::string_view bytes)
{
    const std::string target = resolvePath(path);
    const bool replaced = replaceResolved(target, bytes);
    forgetFolderListings();
    return replaced;
}

bool fileExists(std::string_view path)
{
    const Resolution found = resolution(path);
    switch (found.standing) {
    case Standing::exists:
        return true;
    case Standing::leadsNowhere:
    case Standing::absent:
        return false;
    case Standing::unknown:
        break;
    }
    return exists(found.path);
}

bool fileMissing(std::string_view path)
{
    const Resolution found = resolution(path);
    switch (found.standing) {
    case Standing::exists:
    case Standing::leadsNowhere:
        return false;
    case Standing::absent:
        return true;
    case Standing::unknown:
        break;
    }
    struct stat status;
    if (::lstat(found.path.c_str(), &status) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

std::optional<std::string> findFirstFile(std::string_view folder, std::string_view prefix)
{
    std::string resolved = resolvePath(folder);
    if (!resolved.empty() && resolved.back() != '/')
        resolved += '/';
    Listings once;
    for (const FolderEntry& entry : (g_keepListings ? g_listings : once).folder(resolved).entries) {
        if (startsWithNoCase(entry.name, prefix))
            return entry.name;
    }
    return std::nullopt;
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
    const std::string why = std::strerror(errno);
    tellOnStderr(std::string(path) + ": cannot be saved (" + why + ")");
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
    forgetFolderListings();
}

} // namespace host
