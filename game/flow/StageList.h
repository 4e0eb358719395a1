// The stages of the game (or the screen savers) in the order of play, read
// from a stage manifest, with the points at which a new player fish takes
// over and the game's version text. The game application owns one for the
// game and one for the screen savers.
#pragma once

#include "engine/core/Vec2.h"

#include <string>
#include <vector>

struct StageInfo {
    // The friendly name.
    std::string name;
    // The stage folder, "config\stages\" and the manifest's path.
    std::string path;
    // The 1-based place in the list.
    int index = 0;
    // The checkpoint on the map; for a screen saver, x is the food-bank
    // points from which it is offered.
    Vec2 mapPos;
};

struct FishChange {
    // The player fish's character name on the map.
    std::string name;
    // The 0-based index of the first stage it plays.
    int firstStage = 0;
};

class StageList {
public:
    // Appends the manifest's entries as its elements come; a syntax error
    // throws engine::Exception after the entries before it.
    void loadManifest(const std::string& path);

    // Appends a stage, giving it the next index.
    void addStage(StageInfo stage);
    // A player fish that takes over from the next stage added.
    void addFishChange(const std::string& name);
    void setVersion(const std::string& version) { m_version = version; }

    int stageCount() const { return int(m_stages.size()); }
    // i from 0 to stageCount() - 1.
    const StageInfo& stageAt(int i) const { return m_stages[std::size_t(i)]; }
    // The first fish change of exactly this name, or none.
    const FishChange* findFishChange(const std::string& name) const;
    const std::vector<FishChange>& fishChanges() const { return m_fishChanges; }
    const std::string& version() const { return m_version; }

private:
    std::vector<StageInfo> m_stages;
    std::vector<FishChange> m_fishChanges;
    std::string m_version;
};
