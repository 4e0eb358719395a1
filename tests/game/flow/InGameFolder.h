// A fresh game folder (support/GameFolder.h) that is also the working
// directory for as long as it lives: the game's relative paths, the food
// bank's among them, then read and write there. Made in the build folder.
#pragma once

#include "support/GameFolder.h"

#include <filesystem>

class InGameFolder {
public:
    InGameFolder()
        : m_back(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder.dir.path());
    }
    ~InGameFolder() { std::filesystem::current_path(m_back); }
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

    GameFolder folder;

private:
    std::filesystem::path m_back;
};
