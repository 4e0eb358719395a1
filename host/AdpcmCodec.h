// Block decoders for the two ADPCM formats of WAV files: IMA ADPCM and
// Microsoft ADPCM. Each block decodes on its own, so only whole blocks are
// converted and the decoders keep no state between calls.
#pragma once

#include "host/AudioCodec.h"

#include <array>
#include <vector>

namespace host {

// The common frame: block sizes, estimates and the loop over whole blocks.
class AdpcmCodec : public AudioCodec {
public:
    size_t outputSizeFor(size_t sourceBytes) const override;
    size_t sourceSizeFor(size_t outputBytes) const override;
    size_t convert(const uint8_t* source, size_t length, uint8_t* output, size_t capacity) override;
    void reset() override { }

protected:
    AdpcmCodec(const WaveFormat& format, unsigned samplesPerBlock);
    // Decodes one block of blockAlign bytes into samplesPerBlock x channels
    // interleaved samples.
    virtual void decodeBlock(const uint8_t* block, int16_t* out) const = 0;

    unsigned m_channels;
    unsigned m_blockAlign;
    unsigned m_samplesPerBlock;
};

class ImaAdpcmCodec : public AdpcmCodec {
public:
    // The samples per block of a usable IMA ADPCM format, or 0 when the
    // format cannot be decoded.
    static unsigned samplesPerBlock(const WaveFormat& format);
    explicit ImaAdpcmCodec(const WaveFormat& format);

private:
    void decodeBlock(const uint8_t* block, int16_t* out) const override;
};

class MsAdpcmCodec : public AdpcmCodec {
public:
    static unsigned samplesPerBlock(const WaveFormat& format);
    explicit MsAdpcmCodec(const WaveFormat& format);

private:
    void decodeBlock(const uint8_t* block, int16_t* out) const override;

    std::vector<std::array<int, 2>> m_coefficients;
};

} // namespace host
