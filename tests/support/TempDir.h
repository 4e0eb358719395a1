// A fresh directory under the system's temporary folder for one test,
// removed with everything in it when the test ends. Making it and writing
// into it tell the host's file service that folders changed, so that a
// running application sees what the test plants.
#pragma once

#include "host/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qz-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory");
        m_path = pattern;
        host::forgetFolderListings();
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The full path of a name in the directory.
    std::string file(const std::string& name) const
    {
        return (std::filesystem::path(m_path) / name).string();
    }

    // Writes a file (folders made as needed) at a path relative to the
    // directory, with '/' separators; returns its full path.
    std::string write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        host::forgetFolderListings();
        return full.string();
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream in(std::filesystem::path(m_path) / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};
