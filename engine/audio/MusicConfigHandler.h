// Reads a music file: "musicSystem" sets the volume category, each
// "musicLayer" makes a layer, and the "clip" elements inside it give the
// layer its clips and their roles.
#pragma once

#include "engine/audio/MusicLayer.h"
#include "engine/core/XmlHandler.h"

class MusicSystem;
class SoundHandle;

class MusicConfigHandler : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;
    virtual void parseLayer(const XmlAttributes& attributes);

    // Makes the system the target and deletes all its layers.
    void setMusicSystem(MusicSystem* system);

    // A handle on the stream registered under name, or none (the reason goes
    // to the engine's log).
    static SoundHandle* registerClip(const std::string& path, const std::string& name, int category);

private:
    void parseClip(const XmlAttributes& attributes);

    MusicSystem* m_system = nullptr;
    engine::RefPtr<MusicLayer> m_layer;
    int m_category = 1;
};
