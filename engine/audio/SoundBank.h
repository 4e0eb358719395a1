// Sound effects by name: each name is one PooledSound, read from sound
// definition files or added in code. Nothing is ever removed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

class PooledSound;

class SoundBank {
public:
    SoundBank();
    ~SoundBank();

    // Reads a sound definition file into the bank; false when the file
    // cannot be read or breaks off, keeping the sounds defined before.
    bool load(const std::string& path);
    // A name already held only takes the new base volume and pitch. Without
    // a sound system, or when the file cannot be loaded, false.
    bool add(
        const std::string& name, const std::string& file, int count, float volume, float pitch, int category);
    PooledSound* find(const std::string& name);
    // Plays the named sound on a free voice; an unknown name plays nothing.
    void play(const std::string& name, float volume, float pitch);

    // Tests note the names played that no bank holds: while a hook is
    // installed, play tells it each unknown name. An empty function removes
    // it.
    static void setUnknownNameHook(std::function<void(const std::string& name)> hook);

private:
    std::map<std::string, std::unique_ptr<PooledSound>> m_sounds;
};
