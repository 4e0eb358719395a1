// One named sound effect with a fixed set of voices, so that it can overlap
// itself a limited number of times.
#pragma once

#include <string>
#include <vector>

class SoundHandle;
class SoundManager;

class PooledSound {
public:
    // The most voices one sound has, whatever its file asks for.
    // Mended: voices bounded at 256
    static constexpr int maxVoices = 256;

    // Makes `count` voices on the named source (none for 0 or less, at most
    // maxVoices); a voice the sound system cannot make is left out.
    PooledSound(SoundManager* soundManager, const std::string& name, int count, float volume, float pitch,
        int category);
    // Releases the voices.
    virtual ~PooledSound();
    PooledSound(const PooledSound&) = delete;
    PooledSound& operator=(const PooledSound&) = delete;

    // The first voice not playing; when all play and grow is set, a new one
    // while the sound has fewer than maxVoices.
    virtual SoundHandle* getFreeVoice(bool grow);
    // Plays on the first free voice, scaled by the base factors; nothing when
    // every voice is busy. A voice that has started the sound at the same
    // pitch but not yet sounded takes the play instead, at the louder of the
    // two volumes.
    virtual void play(float volume, float pitch);
    virtual int countPlaying();
    // Base factors, heard from the next play.
    virtual void setVolume(float volume) { m_volume = volume; }
    virtual void setPitch(float pitch) { m_pitch = pitch; }

    const std::vector<SoundHandle*>& voices() const { return m_voices; }
    float volume() const { return m_volume; }
    float pitch() const { return m_pitch; }

private:
    SoundHandle* makeVoice(int category);
    // A voice playing at the pitch that the device has mixed none of.
    SoundHandle* unheardVoice(float pitch);

    float m_volume;
    float m_pitch;
    std::string m_name;
    std::vector<SoundHandle*> m_voices;
    SoundManager* m_soundManager;
};
