/*
 * Holds a whole sound as decoded PCM in memory and serves pieces of it. open sizes the buffer from
 * the reader's estimate and shrinks it to what was delivered; getBytes then copies from the
 * caller's position, so several handles can share one source.
 */
#include "engine/audio/WaveBufferSource.h"

#include "engine/audio/SoundFileReader.h"

#include <algorithm>
#include <cstring>

bool WaveBufferSource::open(const std::string& file)
{
    std::unique_ptr<SoundFileReader> reader = createSoundFileReader(file);
    if (!reader)
        return false;
    m_format = reader->pcmFormat();
    m_size = reader->getDataSize();
    // Quirk: decoded sound cut at the estimate
    m_data.assign(static_cast<size_t>(m_size), 0);
    const int delivered = reader->read(m_data.data(), m_size);
    reader->close();
    if (delivered > 0) {
        // A converted file may come out shorter than its estimate.
        m_size = delivered;
        m_data.resize(static_cast<size_t>(delivered));
        return true;
    }
    m_data.clear();
    m_size = 0;
    return false;
}

bool WaveBufferSource::getBytes(int bytes, void* destination, bool looping, int& position)
{
    if (bytes <= 0)
        return false;
    uint8_t* out = static_cast<uint8_t*>(destination);
    int wanted = bytes;
    int at = std::clamp(position, 0, m_size);

    const int first = std::min(wanted, m_size - at);
    std::memcpy(out, m_data.data() + at, static_cast<size_t>(first));
    out += first;
    wanted -= first;
    at += first;
    // A request that ends exactly at the last byte returns false; the next one reports the end.
    if (wanted == 0) {
        position = at;
        return false;
    }
    // The check for an empty sound also protects the loop below, which would never finish without
    // data.
    if (!looping || m_size == 0) {
        std::memset(out, m_format.silenceByte(), static_cast<size_t>(wanted));
        position = 0;
        return true;
    }
    // With 100 bytes of sound and 250 still wanted, the passes copy 100, 100 and 50, leaving the
    // position at 50.
    while (wanted > 0) {
        at = std::min(wanted, m_size);
        std::memcpy(out, m_data.data(), static_cast<size_t>(at));
        out += at;
        wanted -= at;
    }
    position = at;
    return false;
}

bool WaveBufferSource::close()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_size = 0;
    return true;
}

float WaveBufferSource::getDuration()
{
    return m_format.avgBytesPerSec ? static_cast<float>(m_size) / static_cast<float>(m_format.avgBytesPerSec)
                                   : 0.0f;
}
