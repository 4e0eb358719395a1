// On Linux, a sound handle: a buffer of the host audio device, here a streaming ring (docs/names.md).
// A sound handle on the audio device. This one streams a long source through
// a 2-second ring that it refills by halves as the play cursor leaves them;
// StaticSoundHandleDX holds a short sound whole.
#pragma once

#include "engine/audio/SoundHandle.h"
#include "host/AudioDevice.h"

#include <memory>
#include <string>

class SoundDataSource;

class SoundHandleDX : public SoundHandle {
public:
    SoundHandleDX();

    bool play() override;
    void pause() override;
    void stop() override;
    void rewind() override;
    void release() override;

    void setPitch(float pitch) override;
    float getPitch() override { return m_pitch; }
    void setPan(float pan) override;
    float getPan() override { return m_pan; }
    void setVolume(float volume) override;
    float getVolume() override { return m_volume; }
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() override { return m_looping; }
    bool isPlaying() override { return m_playing; }
    bool isUnheard() override;
    void setFadeInTime(float seconds) override { m_fadeInTime = seconds < 0 ? 0 : seconds; }
    void setFadeOutTime(float seconds) override { m_fadeOutTime = seconds < 0 ? 0 : seconds; }

    virtual const std::string& getName() { return m_name; }
    virtual bool isStatic() { return false; }
    // Takes the named source of the sound system and makes the device
    // buffer; false leaves the handle without one.
    virtual bool open(const std::string& name, bool softwareBuffer);
    // Called once per frame by the sound system while the handle lives.
    virtual void update(int milliseconds);

    // The device volume, in hundredths of a decibel, of a 0..1 loudness:
    // 2000 ln(a) truncated, and silence (-10000) at 0 or below -10000.
    static double toDeviceVolume(float loudness);

protected:
    ~SoundHandleDX() override;

    virtual void refreshStatus() { }
    virtual void updateFade(int milliseconds);
    virtual void updateData();
    virtual void fillBuffer(int offset, int bytes);
    virtual void zeroBuffer(int offset, int bytes);
    virtual int getFadeOutPosition();
    // Sets the device volume of master x category x the given volume.
    virtual void applyVolume(float volume);

    // Makes the device buffer of `bytes` for the held source and fills it
    // from the start; false, with the source let go, when the device gives
    // none.
    bool openBuffer(const std::string& name, int bytes, bool frequencyControl);
    // Takes a reference on the named source and rewinds it; false when there
    // is no such source or it refuses.
    bool acquireSource(const std::string& name);
    void dropSource();
    // Stops at once, rewinds and tells the listener, whatever the fade-out.
    void stopNow();
    // Starts the buffer from where it stands, fading in or at the volume;
    // true at once while playing, false without a buffer.
    bool startPlaying(bool loopBuffer);
    // Stops the playing buffer where it is and tells the listener.
    void halt();

    SoundDataSource* m_source = nullptr;
    std::unique_ptr<host::AudioBuffer> m_buffer;
    int m_bufferSize = 0;
    int m_halfSize = 0;
    int m_nextFill = 0;
    int m_readPosition = 0;
    std::string m_name;

    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    bool m_looping = false;
    bool m_playing = false;
    bool m_endOfData = false;
    int m_endOffset = 0;
    int m_sampleRate = 0;

    int m_bytesPlayed = 0;
    int m_lastCursor = 0;

    float m_fadeInTime = 0;
    float m_fadeOutTime = 0;
    float m_fadeCounter = -1.0f;
    enum class FadeState { fadingIn = 0, steady = 1, fadingOut = 2 };
    FadeState m_fadeState = FadeState::steady;

    // Told to the source when taking and dropping a reference.
    const int m_identity;
};
