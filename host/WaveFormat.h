// The format record of a stream of sound samples, as a WAV file's "fmt "
// chunk holds it: PCM or a compressed format with its extra bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct WaveFormat {
    static constexpr uint16_t pcm = 1;
    static constexpr uint16_t msAdpcm = 0x02;
    static constexpr uint16_t imaAdpcm = 0x11;
    static constexpr uint16_t mpegLayer3 = 0x55;

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra; // the extra bytes; their count is the extra size

    // The byte that fills silence: 8-bit samples are unsigned around 128.
    // Mended: silence is the format's own
    uint8_t silenceByte() const { return bitsPerSample == 8 ? 0x80 : 0; }

    // PCM with block alignment and byte rate derived from the rest.
    static WaveFormat makePcm(uint16_t channels, uint32_t rate, uint16_t bits)
    {
        WaveFormat f;
        f.formatTag = pcm;
        f.channels = channels;
        f.samplesPerSec = rate;
        f.bitsPerSample = bits;
        f.blockAlign = static_cast<uint16_t>(bits * channels / 8);
        f.avgBytesPerSec = f.blockAlign * rate;
        return f;
    }
};

} // namespace host
