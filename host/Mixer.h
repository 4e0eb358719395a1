// The software mixer beneath every audio back end: buffers made on it are
// resampled by linear interpolation to 44100 Hz, weighted by their volume
// and pan, summed and clipped into 16-bit stereo.
#pragma once

#include "host/AudioDevice.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

class MixerBuffer;

class Mixer {
public:
    // The clock gives seconds on the back end's own time line and lets the
    // play cursor move between two mixes; without one the cursor stands at
    // what the last mix consumed.
    explicit Mixer(std::function<double()> clock = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Writes `frames` interleaved stereo frames of the playing buffers' sum.
    void mix(int16_t* out, int frames);

    // Whether a buffer of this format and size can be made.
    static bool accepts(const WaveFormat& format, uint32_t bytes);

private:
    friend class MixerBuffer;
    double now() const;

    std::function<double()> m_clock;
    std::mutex m_mutex;
    std::vector<MixerBuffer*> m_buffers;
    std::vector<float> m_sum;
};

class MixerBuffer : public AudioBuffer {
public:
    // The format must be one Mixer::accepts.
    MixerBuffer(
        std::shared_ptr<Mixer> mixer, const WaveFormat& format, uint32_t bytes, bool frequencyControl);
    ~MixerBuffer() override;

    bool lock(uint32_t offset, uint32_t bytes, Regions& regions) override;
    void unlock(const Regions& regions) override;
    void play(bool looping) override;
    void stop() override;
    bool isPlaying() override;
    uint32_t getPosition() override;
    void setPosition(uint32_t offset) override;
    bool setVolume(double volume) override;
    bool setPan(double pan) override;
    bool setFrequency(double hz) override;
    uint32_t size() const override { return static_cast<uint32_t>(m_data.size()); }
    const WaveFormat& format() const override { return m_format; }

private:
    friend class Mixer;
    // Adds up to `frames` output frames of this buffer into `sum`.
    void mixInto(float* sum, int frames, double now);
    template <class Sample, int Channels> void mixFrames(float* sum, int frames);
    uint32_t cursorFrame(double now) const;
    void updateGains();

    std::shared_ptr<Mixer> m_mixer;
    WaveFormat m_format;
    std::vector<uint8_t> m_data;
    uint32_t m_frames;
    bool m_frequencyControl;

    double m_volume = 0;
    double m_pan = 0;
    double m_frequency;
    float m_gainLeft = 1;
    float m_gainRight = 1;

    bool m_playing = false;
    bool m_looping = false;
    // Read position in frames, 32 bits of fraction, and the step per output
    // frame in the same units.
    uint64_t m_position = 0;
    uint64_t m_step;

    // What the last mix did: where it started, how many frames it moved on
    // and when, for the play cursor.
    uint32_t m_cursorStart = 0;
    uint64_t m_cursorAdvance = 0;
    double m_cursorTime = 0;
};

} // namespace host
