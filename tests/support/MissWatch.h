// What a run of the game must never meet, noted while the watch lives: every
// open that gives no file, save a user file the fresh game folder lacks, and
// every sound name played that the bank does not hold.
#pragma once

#include "engine/audio/SoundBank.h"
#include "game/fish/GameFiles.h"
#include "host/Files.h"

#include <string>
#include <string_view>
#include <vector>

class MissWatch {
public:
    MissWatch()
    {
        host::setFailedOpenHook([this](std::string_view path) {
            if (!(isUserFile(path) && host::fileMissing(path)))
                misses.push_back("open " + std::string(path));
        });
        SoundBank::setUnknownNameHook([this](const std::string& name) { misses.push_back("sound " + name); });
    }
    ~MissWatch()
    {
        host::setFailedOpenHook({});
        SoundBank::setUnknownNameHook({});
    }
    MissWatch(const MissWatch&) = delete;
    MissWatch& operator=(const MissWatch&) = delete;

    // The files the game keeps for the user.
    static bool isUserFile(std::string_view path)
    {
        for (const char* file :
            { gamefiles::options, gamefiles::normalScores, gamefiles::timedScores, gamefiles::foodBank })
            if (path == file)
                return true;
        return false;
    }

    // "open <path>" or "sound <name>", in the order met.
    std::vector<std::string> misses;
};
