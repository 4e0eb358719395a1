// A sound system that writes down what it is asked: the loads, the handles
// made (with their arguments) and what is done with each, the master
// volume. Installed as the engine's sound system for as long as it lives.
#pragma once

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"

#include <sstream>
#include <string>
#include <vector>

// A handle that makes no sound and writes a line such as "play bite" to the shared log. Pause,
// rewind, pitch and pan leave no line. The log is held by reference and must outlive the handle.
class LoggedSoundHandle : public SoundHandle {
public:
    LoggedSoundHandle(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    bool play() override
    {
        note("play");
        // Only play and stop change this, so a sound never finishes by itself.
        m_playing = true;
        return true;
    }
    void pause() override { }
    void stop() override
    {
        note("stop");
        m_playing = false;
    }
    void rewind() override { }
    void release() override
    {
        // The line is written first because it needs the name, which goes with the object.
        // Deleting itself means the handle must come from new, as createHandle makes it, and must
        // not be used afterwards.
        note("release");
        delete this;
    }
    void setPitch(float) override { }
    float getPitch() override { return 1.0f; }
    void setPan(float) override { }
    float getPan() override { return 0.0f; }
    void setVolume(float volume) override
    {
        note("volume", volume);
        m_volume = volume;
    }
    float getVolume() override { return m_volume; }
    void setLooping(bool on) override { note(on ? "loop" : "no loop"); }
    bool isLooping() override { return false; }
    bool isPlaying() override { return m_playing; }
    // Nothing mixes here.
    bool isUnheard() override { return false; }
    void setFadeInTime(float seconds) override { note("fade in", seconds); }
    void setFadeOutTime(float seconds) override { note("fade out", seconds); }

private:
    void note(const std::string& what) { m_log.push_back(what + " " + m_name); }
    void note(const std::string& what, float value)
    {
        std::ostringstream text;
        // The stream writes short numbers, so 1.0 is logged as 1 and 0.5 as 0.5; expected lines in
        // tests have to match that.
        text << what << " " << m_name << " " << value;
        m_log.push_back(text.str());
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    float m_volume = 1.0f;
    bool m_playing = false;
};

// The engine's sound system for a test, sharing one log with the handles it makes, so the lines of
// both stand in call order.
class LoggedSoundSystem : public SoundManager {
public:
    explicit LoggedSoundSystem(std::vector<std::string>& log)
        : m_log(log)
    {
        // The engine must exist by now and still exist at destruction, which sets the sound system
        // to null, not to an earlier one.
        Engine::instance()->setSoundSystem(this);
    }
    ~LoggedSoundSystem() override { Engine::instance()->setSoundSystem(nullptr); }

    bool loadSound(const std::string& name, const std::string& file) override
    {
        // The file is named in the log but not opened, so loading succeeds without it.
        m_log.push_back("load " + name + " from " + file);
        return true;
    }
    bool loadStreamingSound(const std::string& name, const std::string&) override
    {
        m_log.push_back("stream " + name);
        return true;
    }
    int getSourceCount() override { return 0; }
    void unloadUnused() override { m_log.push_back("unload unused"); }
    void unloadSound(const std::string&) override { }
    SoundHandle* createHandle(const std::string& name, bool softwareBuffer, int category) override
    {
        m_log.push_back("handle " + name + (softwareBuffer ? " software" : " hardware") + " category "
            + std::to_string(category));
        // Nothing here keeps track of the handle; it lives until its release is called.
        return new LoggedSoundHandle(name, m_log);
    }
    void setMasterVolume(float volume) override
    {
        std::ostringstream text;
        text << "master " << volume;
        m_log.push_back(text.str());
        m_master = volume;
    }
    float getMasterVolume() override { return m_master; }
    void stopAll() override { }
    void updateAll(int) override { }
    void dumpSources() override { }
    void dumpHandles() override { }

private:
    std::vector<std::string>& m_log;
    float m_master = 1.0f;
};
