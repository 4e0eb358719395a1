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
//
// While an application runs it keeps what it learns of the folders: each is
// listed once, each path resolved once, and a name that is not there is
// answered from the listing. Every write, replacement, creation or removal
// of a file through this service drops all of it. Frame thread only.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The Linux path for a path in Windows form.
std::string resolvePath(std::string_view path);

// The resolved path made absolute, with ".", ".." and links taken out as
// far as the path exists: what names one file however a path spells it.
std::string canonicalPath(std::string_view path);

// Starts or ends keeping the folder listings and resolved paths, dropping
// those kept so far either way: the application keeps them for its run, in
// which the files under the game change only through this service. Outside
// a run each call lists the folders it looks into anew, so a file made
// behind the service's back is always seen.
void keepFolderListings(bool keep);

// Drops the folder listings and resolved paths kept so far: for what changes
// the folders under a running application other than through this service,
// such as the files a test plants.
void forgetFolderListings();

// Makes path (a Linux path, taken as it is) the working folder and drops
// the folder listings and resolved paths kept so far, which were of the
// folder left. Gives false, with the working folder as it was and errno
// saying why, when the folder cannot be entered.
bool setWorkingFolder(const std::string& path);

// Tests stand other files in for paths: while a hook is installed, a path
// it gives a replacement for resolves to that replacement, a Linux path taken
// as it is, for every open and query. An empty function removes it.
void setPathHook(std::function<std::optional<std::string>(std::string_view path)> hook);

// fopen on the resolved path (mode as for fopen; there is no text mode here:
// TextReader folds line ends, and text is written as given).
std::FILE* openFile(std::string_view path, const char* mode);

// Tests note the opens that fail: while a hook is installed, every open of
// openFile that gives no file tells it the path as the caller wrote it. An
// empty function removes it.
void setFailedOpenHook(std::function<void(std::string_view path)> hook);

// Whether a file or folder exists at the resolved path.
bool fileExists(std::string_view path);

// Whether no name of the path exists at all, in any case: what tells a file
// that is not there (which may be created) from one that is there but cannot
// be opened, for which openFile gives none as well. A link is a name that
// exists, whether or not it leads to a file.
bool fileMissing(std::string_view path);

// The first entry, in byte order of the names as they are on disk, of the
// folder whose name starts with prefix, compared case-insensitively: what a
// search for the pattern prefix + "*" finds on Windows. The folder is
// written as the game writes it ("resources\\images\\", or empty for the
// working directory). Gives the entry's name as found on disk, without the
// folder; none when nothing matches or the folder does not exist.
std::optional<std::string> findFirstFile(std::string_view folder, std::string_view prefix);

// The steps of writing a file that tests can make fail.
enum class FileOperation { open, write, sync, rename };

// While a hook is installed, a step on a resolved path fails (as the system
// call would, with EIO) when the hook says so: every open of openFile and
// every step of replaceFile, whose folder sync is a sync of the folder's
// path. Tests run as root, which file permissions do not stop. An empty
// function removes it.
void setFileFaultHook(std::function<bool(FileOperation operation, std::string_view path)> hook);

// Replaces the file at path, resolved as for writing (an existing file of
// any case is the one replaced), with bytes, so that at every moment the file
// holds either its old bytes or the new ones: writes a temporary file of a
// unique name beside it, syncs it, renames it over the target, then syncs
// the folder. A failure before the rename removes the temporary and leaves
// the target as it was; a failed folder sync leaves the new bytes in place.
// Either gives false, with errno set by the step that failed.
bool replaceFile(std::string_view path, std::string_view bytes);

// The files the game keeps for the player (the options, the score tables,
// the food bank, the registry file) are small: none it writes comes near
// this many bytes.
constexpr long maxUserFileBytes = 1 << 20;

// Opens such a file for reading ("rb") when it is a regular file of at most
// maxUserFileBytes, checked on the open file itself, so that a FIFO neither
// blocks the open nor a link to a device streams without end. Otherwise
// gives none and sets why to "is not a regular file", "is longer than
// 1048576 bytes" or "cannot be opened (the system's reason)"; fileMissing
// tells a file that is not there from the rest.
std::FILE* openUserFile(std::string_view path, std::string& why);

// replaceFile for such a file: a failure is said in one line on standard
// error naming the path and the reason.
bool saveUserFile(std::string_view path, std::string_view bytes);

// Removes what replaceFile leaves beside the file when it is killed before
// its rename: the regular files named as the file resolves followed by
// ".new-" and six letters or digits. Nothing else is touched.
void removeLeftoverTemporaries(std::string_view path);

} // namespace host
