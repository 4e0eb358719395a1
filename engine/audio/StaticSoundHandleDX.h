// On Linux, a whole-sound handle: one buffer of the host audio device holding the sound (docs/names.md).
// A sound handle for a short sound (2 seconds or less): the whole sound is
// copied into one device buffer when it opens, and the source is let go.
#pragma once

#include "engine/audio/SoundHandleDX.h"

class StaticSoundHandleDX : public SoundHandleDX {
public:
    bool play() override;
    void rewind() override;
    bool isStatic() override { return true; }
    bool open(const std::string& name, bool softwareBuffer) override;

protected:
    void refreshStatus() override;
    void updateData() override;
    int getFadeOutPosition() override;

private:
    int m_bytesPerSecond = 0;
};
