// Told when a sound handle's playback wraps to its start and when it stops.
#pragma once

class SoundHandle;

class SoundListener {
public:
    virtual void onLoop(SoundHandle* handle) = 0;
    virtual void onStop(SoundHandle* handle) = 0;

protected:
    ~SoundListener() = default;
};
