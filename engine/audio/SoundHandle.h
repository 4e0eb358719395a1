// One playable instance of a named sound, made by SoundManager::createHandle
// and ended by its owner with release(). Volumes are 0..1 and pans -1..1
// floats here; only the handle turns them into device units.
#pragma once

class SoundListener;

class SoundHandle {
public:
    // False when the handle cannot play (no device buffer).
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Stops at once, or fades out first when a fade-out time is set.
    virtual void stop() = 0;
    virtual void rewind() = 0;
    // Ends the handle and frees it; the pointer is dead afterwards.
    virtual void release() = 0;

    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() = 0;
    virtual void setPan(float pan) = 0;
    virtual float getPan() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() = 0;
    virtual bool isPlaying() = 0;
    // True while it plays and the device has mixed none of it yet: a play
    // started since the mixer last ran.
    virtual bool isUnheard() = 0;
    virtual void setFadeInTime(float seconds) = 0;
    virtual void setFadeOutTime(float seconds) = 0;

    virtual void setListener(SoundListener* listener) { m_listener = listener; }
    // Clears the listener, whichever one is passed.
    virtual void removeListener(SoundListener*) { m_listener = nullptr; }
    virtual void setCategory(int category) { m_category = category; }
    virtual int getCategory() { return m_category; }

protected:
    virtual ~SoundHandle() = default;

    SoundListener* m_listener = nullptr;
    int m_category = 0;
};
