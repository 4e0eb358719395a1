// The sound system as its users see it: named sound sources, handles made
// from them, a master volume and 64 volume categories, and one update per
// frame that advances every live handle.
#pragma once

#include <string>

class SoundHandle;

class SoundManager {
public:
    static constexpr int categoryCount = 64;

    SoundManager();
    virtual ~SoundManager() = default;

    // Decodes the whole file into memory under the name; true at once when
    // the name is already loaded.
    virtual bool loadSound(const std::string& name, const std::string& file) = 0;
    // Registers the file under the name, to be read while it plays.
    virtual bool loadStreamingSound(const std::string& name, const std::string& file) = 0;
    virtual int getSourceCount() = 0;
    // Frees every source no handle holds open.
    virtual void unloadUnused() = 0;
    virtual void unloadSound(const std::string& name) = 0;
    // A new handle on the named source, or none. The caller owns it and ends
    // it with SoundHandle::release.
    virtual SoundHandle* createHandle(const std::string& name, bool softwareBuffer, int category) = 0;
    virtual void setMasterVolume(float volume) = 0;
    virtual float getMasterVolume() = 0;
    // Indices outside 0..63 are ignored (set) or read as 1.0 (get).
    virtual void setCategoryVolume(int index, float volume);
    virtual float getCategoryVolume(int index);
    virtual void stopAll() = 0;
    virtual void updateAll(int milliseconds) = 0;
    virtual void dumpSources() = 0;
    virtual void dumpHandles() = 0;

private:
    float m_categoryVolumes[categoryCount];
};

// Makes the one sound system on the audio device installed in the host services;
// none when there is no device, and the program then runs silent.
SoundManager* createSoundSystem();
