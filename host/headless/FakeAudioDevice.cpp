/*
 * Makes mixer buffers that note what they are told before passing it on to the real mixing code.
 * The buffers share one Mixer, which runs only inside advance. Each buffer also shares a log with
 * the device, so a test can still read the log after the buffer is gone.
 */
#include "host/headless/FakeAudioDevice.h"

namespace host {

namespace {

    class FakeAudioBuffer : public MixerBuffer {
    public:
        FakeAudioBuffer(std::shared_ptr<Mixer> mixer, const WaveFormat& format, uint32_t bytes,
            bool frequencyControl, std::shared_ptr<FakeAudioDevice::BufferLog> log)
            : MixerBuffer(std::move(mixer), format, bytes, frequencyControl)
            , m_log(std::move(log))
        {
        }
        ~FakeAudioBuffer() override { m_log->destroyed = true; }

        bool setVolume(double v) override
        {
            // Logged before the mixer buffer sees it, so the log holds the value as given,
            // whatever the call returns.
            m_log->volumes.push_back(v);
            return MixerBuffer::setVolume(v);
        }
        bool setPan(double p) override
        {
            m_log->pans.push_back(p);
            return MixerBuffer::setPan(p);
        }
        bool setFrequency(double hz) override
        {
            m_log->frequencies.push_back(hz);
            return MixerBuffer::setFrequency(hz);
        }

    private:
        std::shared_ptr<FakeAudioDevice::BufferLog> m_log;
    };

} // namespace

FakeAudioDevice::FakeAudioDevice()
    : m_mixer(std::make_shared<Mixer>())
{
}

std::unique_ptr<AudioBuffer> FakeAudioDevice::createBuffer(
    const WaveFormat& format, uint32_t bytes, bool frequencyControl)
{
    // A refused request leaves no log, so buffers() lists just the buffers that were made.
    if (m_refuse || !Mixer::accepts(format, bytes))
        return nullptr;
    auto log = std::make_shared<BufferLog>();
    log->format = format;
    log->bytes = bytes;
    log->frequencyControl = frequencyControl;
    m_logs.push_back(log);
    return std::make_unique<FakeAudioBuffer>(m_mixer, format, bytes, frequencyControl, log);
}

const std::vector<int16_t>& FakeAudioDevice::advance(int frames)
{
    // Two samples per frame: 100 frames take 200 entries. The caller gets a reference to this same
    // vector, so the next advance overwrites what it reads.
    m_output.resize(size_t(frames) * 2);
    m_mixer->mix(m_output.data(), frames);
    return m_output;
}

} // namespace host
