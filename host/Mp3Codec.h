// MPEG Layer III data of a WAV file decoded through libmpg123, fed as it
// comes, into 16-bit PCM at exactly the rate and channels the file states.
#pragma once

#include "host/AudioCodec.h"

struct mpg123_handle_struct;

namespace host {

class Mp3Codec : public AudioCodec {
public:
    // None when libmpg123 cannot give exactly this rate and channel count.
    static std::unique_ptr<Mp3Codec> open(const WaveFormat& source);
    ~Mp3Codec() override;

    size_t outputSizeFor(size_t sourceBytes) const override;
    size_t sourceSizeFor(size_t outputBytes) const override;
    // Decodes what it can; decoded samples beyond `capacity` stay in the
    // decoder and come first at the next call.
    size_t convert(const uint8_t* source, size_t length, uint8_t* output, size_t capacity) override;
    void reset() override;

private:
    Mp3Codec(mpg123_handle_struct* handle, const WaveFormat& source);

    mpg123_handle_struct* m_handle;
    uint64_t m_sourceByteRate;
    uint64_t m_outputByteRate;
    uint64_t m_frameBytes;
};

} // namespace host
