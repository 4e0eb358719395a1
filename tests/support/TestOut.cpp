/*
 * Joins the name to the build folder fixed at compile time, making missing folders.
 */
#include "support/TestOut.h"

#include <filesystem>

std::string testOutFile(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(QZ_BUILD_DIR) / "test-out" / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}
