// Our stand-in for the system's audio compression manager: one conversion
// stream from a compressed WAV format to 16-bit PCM at the same rate and
// channels. IMA ADPCM and Microsoft ADPCM are decoded by our own block
// decoders, MPEG Layer III through libmpg123.
#pragma once

#include "host/WaveFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace host {

class AudioCodec {
public:
    // Whether a codec converts `source` into `output`. The output must be
    // 16-bit PCM with the source's rate and channels; a source format with no
    // codec, or with fields no decoder can work with, is refused.
    static bool query(const WaveFormat& source, const WaveFormat& output);
    // A conversion stream, or none when the query refuses or the decoder
    // cannot be set up for exactly this output.
    static std::unique_ptr<AudioCodec> open(const WaveFormat& source, const WaveFormat& output);

    virtual ~AudioCodec() = default;

    // Output bytes that `sourceBytes` bytes of source convert to.
    virtual size_t outputSizeFor(size_t sourceBytes) const = 0;
    // Source bytes that fill at most `outputBytes` bytes of output (0 when
    // not even one block fits).
    virtual size_t sourceSizeFor(size_t outputBytes) const = 0;
    // Converts `length` bytes of source into `output` (room for `capacity`
    // bytes); returns the output bytes used.
    virtual size_t convert(const uint8_t* source, size_t length, uint8_t* output, size_t capacity) = 0;
    // Forgets all decoder state: the next convert starts a new stream.
    virtual void reset() = 0;
};

} // namespace host
