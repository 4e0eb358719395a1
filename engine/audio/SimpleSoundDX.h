// On Linux, the sound system: sound sources and handles played on the host audio device (docs/names.md).
// The sound system on the host audio device: the named sources, the live
// handles and the volumes they play at.
#pragma once

#include "engine/audio/SoundManager.h"
#include "host/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

class SoundDataSource;
class SoundHandleDX;

class SimpleSoundDX : public SoundManager {
public:
    explicit SimpleSoundDX(host::AudioDevice* device);
    // Frees the sources; every handle must have been released before.
    ~SimpleSoundDX() override;

    // False without a device.
    bool init();
    // The one sound system made by createSoundSystem, or none.
    static SimpleSoundDX* instance();

    bool loadSound(const std::string& name, const std::string& file) override;
    bool loadStreamingSound(const std::string& name, const std::string& file) override;
    int getSourceCount() override { return static_cast<int>(m_sources.size()); }
    void unloadUnused() override;
    void unloadSound(const std::string& name) override;
    SoundHandle* createHandle(const std::string& name, bool softwareBuffer, int category) override;
    void setMasterVolume(float volume) override;
    float getMasterVolume() override { return m_masterVolume; }
    void stopAll() override;
    void updateAll(int milliseconds) override;
    // The log is silent, so these show nothing.
    void dumpSources() override { }
    void dumpHandles() override { }

    SoundDataSource* findSource(const std::string& name);
    void removeHandle(SoundHandleDX* handle);
    host::AudioDevice* device() { return m_device; }

private:
    friend SoundManager* createSoundSystem();
    bool addSource(const std::string& name, SoundDataSource* source, const std::string& file);
    // Whether the handle is still live (a listener may release handles
    // while the list is walked).
    bool isLive(SoundHandleDX* handle) const;

    host::AudioDevice* m_device;
    std::vector<SoundHandleDX*> m_handles;
    std::map<std::string, SoundDataSource*> m_sources;
    float m_masterVolume = 1.0f;
};
