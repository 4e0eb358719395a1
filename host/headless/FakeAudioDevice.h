// An audio device for tests: it mixes only when a test advances it, so the
// play cursor moves only then, and it records every volume, pan and
// frequency its buffers are given.
#pragma once

#include "host/AudioDevice.h"
#include "host/Mixer.h"

#include <memory>
#include <vector>

namespace host {

class FakeAudioDevice : public AudioDevice {
public:
    // What one buffer was made with and given, kept after the buffer goes.
    struct BufferLog {
        WaveFormat format;
        uint32_t bytes = 0;
        bool frequencyControl = false;
        bool destroyed = false;
        std::vector<double> volumes;
        std::vector<double> pans;
        std::vector<double> frequencies;
    };

    FakeAudioDevice();

    std::unique_ptr<AudioBuffer> createBuffer(
        const WaveFormat& format, uint32_t bytes, bool frequencyControl) override;

    // Mixes `frames` output frames and returns them, interleaved stereo.
    const std::vector<int16_t>& advance(int frames);

    // While set, every buffer request fails as a device out of buffers would.
    void refuseBuffers(bool refuse) { m_refuse = refuse; }

    // Logs of every buffer made, in creation order.
    const std::vector<std::shared_ptr<BufferLog>>& buffers() const { return m_logs; }
    const BufferLog& lastBuffer() const { return *m_logs.back(); }

private:
    std::shared_ptr<Mixer> m_mixer;
    std::vector<std::shared_ptr<BufferLog>> m_logs;
    std::vector<int16_t> m_output;
    bool m_refuse = false;
};

} // namespace host
