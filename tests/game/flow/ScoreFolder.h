// The working directory of the score tests: a fresh temporary folder with an
// empty "config" folder and the build folder's resources linked (fonts for
// the screens' layouts), and XDG_CONFIG_HOME on an empty folder inside it,
// for as long as the test runs; the game's own relative paths
// ("config\\scoreNormal.dat") land there and never in the build folder. The
// fault hook is removed at the end.
#pragma once

#include "host/Files.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ScoreFolder {
public:
    ScoreFolder()
        : m_previousDir(std::filesystem::current_path())
    {
        std::filesystem::create_directory(dir.file("config"));
        std::filesystem::create_directory(dir.file("xdg"));
        // The build folder's fonts and images, for the screens' layouts.
        if (std::filesystem::exists("resources"))
            std::filesystem::create_directory_symlink(
                std::filesystem::absolute("resources"), dir.file("resources"));
        std::filesystem::current_path(dir.path());
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousXdg = previous;
        setenv("XDG_CONFIG_HOME", dir.file("xdg").c_str(), 1);
    }
    ~ScoreFolder()
    {
        host::setFileFaultHook({});
        std::filesystem::current_path(m_previousDir);
        if (m_previousXdg)
            setenv("XDG_CONFIG_HOME", m_previousXdg->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ScoreFolder(const ScoreFolder&) = delete;
    ScoreFolder& operator=(const ScoreFolder&) = delete;

    // The names in "config", sorted.
    std::vector<std::string> configEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("config")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;

private:
    std::filesystem::path m_previousDir;
    std::optional<std::string> m_previousXdg;
};
