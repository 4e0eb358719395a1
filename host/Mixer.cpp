/*
 * Mixes sound buffers in software: each playing MixerBuffer adds its resampled, weighted samples
 * to a float stereo sum, which Mixer then clips to 16 bits. A buffer registers with its mixer when
 * made and leaves when destroyed, so the mixer holds plain pointers while the buffer keeps the
 * mixer alive. The mixer's one mutex guards the list and the buffers' playing state; helpers such
 * as cursorFrame and updateGains expect it to be held. A mix also records where it started, how
 * far it read and when, from which the play cursor is worked out.
 */
#include "host/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace {

    // One whole frame in the 32.32 fixed-point units of positions and steps; fractionScale turns
    // the low 32 bits back into a blend weight.
    constexpr uint64_t one = uint64_t(1) << 32;
    constexpr float fractionScale = 1.0f / 4294967296.0f;

    struct Unsigned8 {
        static constexpr int bytes = 1;
        // Silence is 128 in 8-bit data, so it maps to 0; 0 maps to -32768 and 255 to 32512, the
        // scale of 16-bit samples.
        static float at(const uint8_t* p) { return (float(*p) - 128.0f) * 256.0f; }
    };

    struct Signed16 {
        static constexpr int bytes = 2;
        static float at(const uint8_t* p)
        {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            return float(v);
        }
    };

    uint64_t stepFor(double hz)
    {
        // At an output rate of 44100, 22050 Hz gives half of `one`: the buffer moves on half a
        // frame per output frame.
        return static_cast<uint64_t>(std::llround(hz * double(one) / AudioDevice::outputRate));
    }

    float gainFor(double hundredthsOfDb)
    {
        // Amplitude ratio, hence 20 dB per factor of ten: -600 gives 10^-0.3, about 0.5.
        return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
    }

} // namespace

Mixer::Mixer(std::function<double()> clock)
    : m_clock(std::move(clock))
{
}

double Mixer::now() const { return m_clock ? m_clock() : 0.0; }

bool Mixer::accepts(const WaveFormat& f, uint32_t bytes)
{
    if (f.formatTag != WaveFormat::pcm || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
        return false;
    if (f.channels < 1 || f.channels > 2)
        return false;
    if (f.samplesPerSec < AudioBuffer::minFrequency || f.samplesPerSec > AudioBuffer::maxFrequency)
        return false;
    // At least one whole frame must fit, since cursorFrame and mixFrames take remainders by the
    // frame count.
    return f.blockAlign == f.bitsPerSample / 8 * f.channels && bytes >= f.blockAlign;
}

void Mixer::mix(int16_t* out, int frames)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sum.assign(size_t(frames) * 2, 0.0f);
    double t = now();
    for (MixerBuffer* b : m_buffers) {
        if (b->m_playing)
            b->mixInto(m_sum.data(), frames, t);
    }
    for (size_t i = 0; i < m_sum.size(); ++i) {
        // Clipping happens only here, on the finished sum, so loud buffers that cancel each other
        // out are not distorted; it also keeps the cast to 16 bits in range.
        float v = std::clamp(m_sum[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

// The data starts as silence, which is 128 for 8-bit samples and 0 for 16-bit ones. The buffer
// joins the mixer's list only in the body, once the members a mix would read are set.
MixerBuffer::MixerBuffer(
    std::shared_ptr<Mixer> mixer, const WaveFormat& format, uint32_t bytes, bool frequencyControl)
    : m_mixer(std::move(mixer))
    , m_format(format)
    , m_data(bytes, format.bitsPerSample == 8 ? uint8_t(128) : uint8_t(0))
    , m_frames(bytes / format.blockAlign)
    , m_frequencyControl(frequencyControl)
    , m_frequency(format.samplesPerSec)
    , m_step(stepFor(format.samplesPerSec))
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    m_mixer->m_buffers.push_back(this);
}

MixerBuffer::~MixerBuffer()
{
    // Waits for a running mix to finish, so that mix never uses a buffer that is being destroyed.
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    auto& list = m_mixer->m_buffers;
    list.erase(std::find(list.begin(), list.end(), this));
}

bool MixerBuffer::lock(uint32_t offset, uint32_t bytes, Regions& regions)
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    regions = Regions {};
    uint32_t total = size();
    if (offset >= total || bytes == 0 || bytes > total)
        return false;
    regions.first = m_data.data() + offset;
    // A range past the end wraps to the start: in 1000 bytes, offset 900 with 300 bytes gives 100
    // bytes at 900 and 200 at 0.
    regions.firstBytes = std::min(bytes, total - offset);
    if (regions.firstBytes < bytes) {
        regions.second = m_data.data();
        regions.secondBytes = bytes - regions.firstBytes;
    }
    return true;
}

void MixerBuffer::unlock(const Regions&)
{
    // Taking the lock once more hands what the caller wrote to the mixer.
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
}

void MixerBuffer::play(bool looping)
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    // Playing a buffer that already plays changes only its looping. A fresh start clears the
    // advance, so the cursor stands at the start frame until the first mix.
    if (!m_playing) {
        m_playing = true;
        m_cursorStart = uint32_t(m_position >> 32);
        m_cursorAdvance = 0;
        m_cursorTime = m_mixer->now();
    }
    m_looping = looping;
}

void MixerBuffer::stop()
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    if (!m_playing)
        return;
    // Resume later from what was heard, not from what the mixer read ahead.
    m_position = uint64_t(cursorFrame(m_mixer->now())) << 32;
    m_playing = false;
}

bool MixerBuffer::isPlaying()
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    return m_playing;
}

uint32_t MixerBuffer::getPosition()
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    uint32_t frame = m_playing ? cursorFrame(m_mixer->now()) : uint32_t(m_position >> 32);
    return frame * m_format.blockAlign;
}

void MixerBuffer::setPosition(uint32_t offset)
{
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    if (offset >= size())
        return;
    // Rounds down to a whole frame: offset 7 with 4-byte frames is frame 1. The cursor fields are
    // reset too, so getPosition reports the new place at once and not one based on the last mix.
    m_cursorStart = offset / m_format.blockAlign;
    m_position = uint64_t(m_cursorStart) << 32;
    m_cursorAdvance = 0;
    m_cursorTime = m_mixer->now();
}

bool MixerBuffer::setVolume(double volume)
{
    // NaN and either infinity count as silence and are accepted; only finite values out of range
    // are refused.
    if (!std::isfinite(volume))
        volume = minVolume;
    if (volume < minVolume || volume > maxVolume)
        return false;
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    m_volume = volume;
    updateGains();
    return true;
}

bool MixerBuffer::setPan(double pan)
{
    if (!std::isfinite(pan))
        pan = 0;
    if (pan < -maxPan || pan > maxPan)
        return false;
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    m_pan = pan;
    updateGains();
    return true;
}

bool MixerBuffer::setFrequency(double hz)
{
    if (!m_frequencyControl || !std::isfinite(hz) || hz < minFrequency || hz > maxFrequency)
        return false;
    std::lock_guard<std::mutex> guard(m_mixer->m_mutex);
    // The frequency serves the cursor estimate and the step serves the mix, so both change under
    // one lock.
    m_frequency = hz;
    m_step = stepFor(hz);
    return true;
}

void MixerBuffer::updateGains()
{
    // A non-finite volume was turned into silence above, but a gain this
    // small must also be exactly silent.
    float gain = m_volume <= minVolume ? 0.0f : gainFor(m_volume);
    // Pan only weakens the opposite side: at 600 the left gain falls to about half while the right
    // keeps the full volume.
    m_gainLeft = m_pan > 0 ? gain * gainFor(-m_pan) : gain;
    m_gainRight = m_pan < 0 ? gain * gainFor(m_pan) : gain;
}

uint32_t MixerBuffer::cursorFrame(double now) const
{
    // The cursor follows the clock but never passes what the last mix read. With 441 frames read
    // at 44100 Hz, 5 ms later it is 220 frames on, and after 10 ms it stays at 441 until the next
    // mix. A clock that runs backwards gives the start frame.
    uint64_t advance = m_cursorAdvance;
    if (m_mixer->m_clock) {
        double heard = std::floor((now - m_cursorTime) * m_frequency);
        if (heard < double(advance))
            advance = heard > 0 ? uint64_t(heard) : 0;
    }
    return uint32_t((m_cursorStart + advance) % m_frames);
}

void MixerBuffer::mixInto(float* sum, int frames, double now)
{
    // Must be taken before mixFrames, which overwrites m_position.
    m_cursorStart = uint32_t(m_position >> 32);
    m_cursorTime = now;
    if (m_format.bitsPerSample == 8)
        m_format.channels == 1 ? mixFrames<Unsigned8, 1>(sum, frames) : mixFrames<Unsigned8, 2>(sum, frames);
    else
        m_format.channels == 1 ? mixFrames<Signed16, 1>(sum, frames) : mixFrames<Signed16, 2>(sum, frames);
}

template <class Sample, int Channels> void MixerBuffer::mixFrames(float* sum, int frames)
{
    constexpr int frameBytes = Sample::bytes * Channels;
    const uint8_t* data = m_data.data();
    const uint64_t end = uint64_t(m_frames) << 32;
    const uint64_t step = m_step;
    const float gainLeft = m_gainLeft;
    const float gainRight = m_gainRight;
    uint64_t pos = m_position;
    uint64_t advanced = 0;

    auto add = [&](float* out, float left, float right) {
        out[0] += left * gainLeft;
        out[1] += right * gainRight;
    };

    int done = 0;
    while (done < frames) {
        if (pos >= end) {
            if (!m_looping) {
                m_playing = false;
                pos = 0;
                break;
            }
            // A remainder, not one subtraction, because a large step can pass a very short buffer
            // several times over.
            pos %= end;
        }
        uint32_t index = uint32_t(pos >> 32);
        const uint8_t* p = data + size_t(index) * frameBytes;
        float* out = sum + size_t(done) * 2;

        if (step == one && (pos & 0xFFFFFFFFu) == 0) {
            // The buffer plays at the output rate: whole samples, no blending.
            int run = int(std::min<uint64_t>(frames - done, m_frames - index));
            for (int k = 0; k < run; ++k, p += frameBytes, out += 2) {
                float left = Sample::at(p);
                add(out, left, Channels == 2 ? Sample::at(p + Sample::bytes) : left);
            }
            done += run;
            pos += uint64_t(run) << 32;
            advanced += uint64_t(run) << 32;
            continue;
        }

        if (index + 1 < m_frames) {
            // Every output of this run blends two samples inside the buffer.
            uint64_t limit = uint64_t(m_frames - 1) << 32;
            // Rounded-up count of outputs that start before the last frame: with 4 frames,
            // position 0 and a step of half a frame, (3 - 0) / 0.5 gives 6 outputs, at 0 to 2.5.
            // Position 3 is left to the code below, as it has no next sample in the buffer.
            int run = int(std::min<uint64_t>(frames - done, (limit - pos + step - 1) / step));
            for (int k = 0; k < run; ++k, out += 2) {
                const uint8_t* a = data + size_t(pos >> 32) * frameBytes;
                float f = float(pos & 0xFFFFFFFFu) * fractionScale;
                float l0 = Sample::at(a), l1 = Sample::at(a + frameBytes);
                float left = l0 + (l1 - l0) * f;
                float right = left;
                if (Channels == 2) {
                    float r0 = Sample::at(a + Sample::bytes), r1 = Sample::at(a + frameBytes + Sample::bytes);
                    right = r0 + (r1 - r0) * f;
                }
                add(out, left, right);
                pos += step;
            }
            done += run;
            advanced += uint64_t(run) * step;
            continue;
        }

        // The last frame blends into the start when looping, into silence
        // otherwise.
        float f = float(pos & 0xFFFFFFFFu) * fractionScale;
        float l0 = Sample::at(p);
        float r0 = Channels == 2 ? Sample::at(p + Sample::bytes) : l0;
        float l1 = 0, r1 = 0;
        if (m_looping) {
            l1 = Sample::at(data);
            r1 = Channels == 2 ? Sample::at(data + Sample::bytes) : l1;
        }
        add(out, l0 + (l1 - l0) * f, r0 + (r1 - r0) * f);
        pos += step;
        advanced += step;
        ++done;
    }
    // Without this a finished buffer would report itself as playing until another mix. A looping
    // position may be stored at or past the end; the next mix and cursorFrame wrap it.
    if (pos >= end && !m_looping) {
        // Played to its very end with this mix.
        m_playing = false;
        pos = 0;
    }
    m_position = pos;
    m_cursorAdvance = advanced >> 32;
}

} // namespace host
