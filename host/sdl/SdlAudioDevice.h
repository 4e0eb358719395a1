// The SDL audio device: an output at 44100 Hz, 16-bit stereo whose callback
// (about every 10 ms, on SDL's audio thread) does nothing but mix.
#pragma once

#include "host/AudioDevice.h"
#include "host/Mixer.h"

#include <cstdint>
#include <memory>

namespace host {

class SdlAudioDevice : public AudioDevice {
public:
    // The opened, running device; none when SDL has no audio output for us.
    static std::unique_ptr<SdlAudioDevice> open();
    // Pauses and closes the output before the mixer can go.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::unique_ptr<AudioBuffer> createBuffer(
        const WaveFormat& format, uint32_t bytes, bool frequencyControl) override;

private:
    SdlAudioDevice();
    static void callback(void* device, uint8_t* stream, int bytes);

    std::shared_ptr<Mixer> m_mixer;
    uint32_t m_id = 0;
};

} // namespace host
