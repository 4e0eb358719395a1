// A piece of background music: layers of streamed clips read from a music
// file, all started, stopped and updated together.
#pragma once

#include "engine/audio/MusicLayer.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

struct UpdateContext;

class MusicSystem : public engine::Object {
public:
    MusicSystem() = default;

    // Reads a music file in place of the layers held; false when it cannot
    // be read or breaks off, keeping the layers completed before.
    bool load(const std::string& path);
    void start();
    void stop();
    void update(UpdateContext& context);
    void setVolume(float volume);

    void addLayer(MusicLayer* layer);
    void clear();
    const std::vector<engine::RefPtr<MusicLayer>>& layers() const { return m_layers; }

private:
    std::vector<engine::RefPtr<MusicLayer>> m_layers;
};
