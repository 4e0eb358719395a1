// A fresh game folder for a test that writes what the game keeps (the food
// bank, the options and scores): the build folder's config/ copied into a
// temporary folder without the files a game keeps, its resources/ linked, and
// XDG_CONFIG_HOME set to an empty folder inside it until the test ends. Run
// from the build folder.
#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class GameFolder {
public:
    GameFolder()
    {
        namespace fs = std::filesystem;
        fs::copy("config", dir.file("config"), fs::copy_options::recursive);
        // What a game played in the build folder kept there (the food bank,
        // options and scores of scripts/run or the stage runner) is not this
        // test's.
        for (const char* name :
            { "foodBank.dat", "gameOptions.xml", "gameOptions.xml.bad", "scoreNormal.dat", "scoreTimed.dat" })
            fs::remove(dir.file("config/" + std::string(name)));
        fs::create_directory_symlink(fs::absolute("resources"), dir.file("resources"));
        fs::create_directory(dir.file("xdg"));
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousXdg = previous;
        setenv("XDG_CONFIG_HOME", dir.file("xdg").c_str(), 1);
    }
    ~GameFolder()
    {
        if (m_previousXdg)
            setenv("XDG_CONFIG_HOME", m_previousXdg->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // A path the game names, in Windows form, within the folder.
    std::string gamePath(const std::string& path) const { return dir.path() + "\\" + path; }

    TempDir dir;

private:
    std::optional<std::string> m_previousXdg;
};
