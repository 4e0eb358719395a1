#include "host/Mp3Codec.h"

#include <mpg123.h>

namespace host {

std::unique_ptr<Mp3Codec> Mp3Codec::open(const WaveFormat& source)
{
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised)
        return nullptr;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return nullptr;
    // No resampling, no trimming of encoder delay and padding (the samples
    // come out as the stream holds them), and nothing printed.
    const long flags = MPG123_QUIET;
    // Quirk: mp3 keeps its delays
    const long removed = MPG123_GAPLESS | MPG123_AUTO_RESAMPLE;
    const int channels = source.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_param(handle, MPG123_ADD_FLAGS, flags, 0) != MPG123_OK
        || mpg123_param(handle, MPG123_REMOVE_FLAGS, removed, 0) != MPG123_OK
        || mpg123_format_none(handle) != MPG123_OK
        || mpg123_format(handle, static_cast<long>(source.samplesPerSec), channels, MPG123_ENC_SIGNED_16)
            != MPG123_OK
        || mpg123_open_feed(handle) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    return std::unique_ptr<Mp3Codec>(new Mp3Codec(handle, source));
}

Mp3Codec::Mp3Codec(mpg123_handle* handle, const WaveFormat& source)
    : m_handle(handle)
    , m_sourceByteRate(source.avgBytesPerSec)
    , m_outputByteRate(uint64_t { source.samplesPerSec } * source.channels * 2)
    , m_frameBytes(source.channels * 2u)
{
}

Mp3Codec::~Mp3Codec() { mpg123_delete(m_handle); }

// Mended: mp3 estimate in whole frames
// Whole sample frames, as PCM always holds: a sound cut at the estimate
// must not end inside a frame.
size_t Mp3Codec::outputSizeFor(size_t sourceBytes) const
{
    return sourceBytes * m_outputByteRate / m_sourceByteRate / m_frameBytes * m_frameBytes;
}

size_t Mp3Codec::sourceSizeFor(size_t outputBytes) const
{
    return outputBytes * m_sourceByteRate / m_outputByteRate;
}

size_t Mp3Codec::convert(const uint8_t* source, size_t length, uint8_t* output, size_t capacity)
{
    if (length > 0 && mpg123_feed(m_handle, source, length) != MPG123_OK)
        return 0;
    size_t used = 0;
    // Mended: mp3 output waits in the decoder
    while (used < capacity) {
        size_t done = 0;
        const int result = mpg123_read(m_handle, output + used, capacity - used, &done);
        used += done;
        if (result == MPG123_NEW_FORMAT)
            continue;
        if (result != MPG123_OK || done == 0)
            break;
    }
    return used;
}

void Mp3Codec::reset()
{
    mpg123_close(m_handle);
    mpg123_open_feed(m_handle);
}

} // namespace host
