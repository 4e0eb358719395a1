#include "host/AdpcmCodec.h"

#include <algorithm>

namespace host {

namespace {

    int16_t readInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

    uint16_t readUint16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

    int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

    // The step sizes and index changes of the IMA ADPCM format.
    constexpr int imaSteps[89] = { 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41,
        45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337,
        371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
        2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442,
        11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767 };
    constexpr int imaIndexChange[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };

    // Microsoft ADPCM: how each code scales the step (in 1/256), and the
    // smallest step.
    constexpr int msAdaptation[16]
        = { 230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230 };
    constexpr int msMinDelta = 16;
    // Steps this large already saturate every sample; the cap keeps a damaged
    // block from overflowing the arithmetic.
    constexpr int msMaxDelta = 1 << 20;

    // Mended: codec refuses unusable formats
    bool adpcmBasicsFit(const WaveFormat& f)
    {
        return f.channels >= 1 && f.channels <= 2 && f.samplesPerSec != 0 && f.blockAlign != 0
            && f.bitsPerSample == 4;
    }

} // namespace

AdpcmCodec::AdpcmCodec(const WaveFormat& format, unsigned samplesPerBlock)
    : m_channels(format.channels)
    , m_blockAlign(format.blockAlign)
    , m_samplesPerBlock(samplesPerBlock)
{
}

size_t AdpcmCodec::outputSizeFor(size_t sourceBytes) const
{
    return sourceBytes / m_blockAlign * m_samplesPerBlock * m_channels * 2;
}

size_t AdpcmCodec::sourceSizeFor(size_t outputBytes) const
{
    return outputBytes / (m_samplesPerBlock * m_channels * 2) * m_blockAlign;
}

size_t AdpcmCodec::convert(const uint8_t* source, size_t length, uint8_t* output, size_t capacity)
{
    const size_t blockOutput = m_samplesPerBlock * m_channels * 2;
    // Quirk: partial adpcm block dropped
    const size_t blocks = std::min(length / m_blockAlign, capacity / blockOutput);
    std::vector<int16_t> samples(m_samplesPerBlock * m_channels);
    for (size_t b = 0; b < blocks; ++b) {
        decodeBlock(source + b * m_blockAlign, samples.data());
        uint8_t* out = output + b * blockOutput;
        for (int16_t s : samples) {
            *out++ = static_cast<uint8_t>(s & 0xff);
            *out++ = static_cast<uint8_t>((s >> 8) & 0xff);
        }
    }
    return blocks * blockOutput;
}

// A block: per channel a 4-byte header (first sample, step index, a spare
// byte), then groups of 4 bytes per channel in turn, each holding 8 codes,
// low nibble first.
unsigned ImaAdpcmCodec::samplesPerBlock(const WaveFormat& f)
{
    if (!adpcmBasicsFit(f) || f.extra.size() < 2)
        return 0;
    const unsigned samples = readUint16(f.extra.data());
    const unsigned header = 4u * f.channels;
    if (samples < 1 || f.blockAlign < header)
        return 0;
    const unsigned groups = (samples - 1 + 7) / 8;
    return groups * 4 * f.channels <= f.blockAlign - header ? samples : 0;
}

ImaAdpcmCodec::ImaAdpcmCodec(const WaveFormat& format)
    : AdpcmCodec(format, samplesPerBlock(format))
{
}

void ImaAdpcmCodec::decodeBlock(const uint8_t* block, int16_t* out) const
{
    for (unsigned c = 0; c < m_channels; ++c) {
        const uint8_t* header = block + 4 * c;
        int sample = readInt16(header);
        int index = std::min<int>(header[2], 88);
        out[c] = static_cast<int16_t>(sample);
        const uint8_t* data = block + 4 * m_channels;
        for (unsigned i = 1; i < m_samplesPerBlock; ++i) {
            const unsigned n = i - 1;
            const uint8_t byte = data[(n / 8) * 4 * m_channels + 4 * c + (n % 8) / 2];
            const int code = (n % 2 == 0) ? (byte & 0x0f) : (byte >> 4);
            const int step = imaSteps[index];
            int diff = step >> 3;
            if (code & 4)
                diff += step;
            if (code & 2)
                diff += step >> 1;
            if (code & 1)
                diff += step >> 2;
            sample = clamp16((code & 8) ? sample - diff : sample + diff);
            index = std::clamp(index + imaIndexChange[code & 7], 0, 88);
            out[i * m_channels + c] = static_cast<int16_t>(sample);
        }
    }
}

// A block: per channel a predictor index byte, then per channel the step,
// the second sample and the first sample (16 bits each); then the codes,
// high nibble first, channels in turn. The extra bytes hold the samples per
// block, the number of predictor pairs and the pairs themselves.
unsigned MsAdpcmCodec::samplesPerBlock(const WaveFormat& f)
{
    if (!adpcmBasicsFit(f) || f.extra.size() < 4)
        return 0;
    const unsigned samples = readUint16(f.extra.data());
    const unsigned coefficients = readUint16(f.extra.data() + 2);
    // Mended: codec refuses unusable formats
    if (coefficients == 0 || coefficients > 256 || f.extra.size() < 4 + 4 * coefficients)
        return 0;
    const unsigned header = 7u * f.channels;
    if (samples < 2 || f.blockAlign < header)
        return 0;
    return (samples - 2) * f.channels <= (f.blockAlign - header) * 2u ? samples : 0;
}

MsAdpcmCodec::MsAdpcmCodec(const WaveFormat& format)
    : AdpcmCodec(format, samplesPerBlock(format))
{
    const unsigned count = readUint16(format.extra.data() + 2);
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* p = format.extra.data() + 4 + 4 * i;
        m_coefficients.push_back({ readInt16(p), readInt16(p + 2) });
    }
}

void MsAdpcmCodec::decodeBlock(const uint8_t* block, int16_t* out) const
{
    const unsigned ch = m_channels;
    const size_t total = size_t { m_samplesPerBlock } * ch;
    int delta[2], sample1[2], sample2[2];
    const std::array<int, 2>* coefficient[2];
    for (unsigned c = 0; c < ch; ++c) {
        const unsigned predictor = block[c];
        // Mended: bad predictor gives silence
        if (predictor >= m_coefficients.size()) {
            std::fill(out, out + total, int16_t { 0 });
            return;
        }
        coefficient[c] = &m_coefficients[predictor];
        delta[c] = readInt16(block + ch + 2 * c);
        sample1[c] = readInt16(block + 3 * ch + 2 * c);
        sample2[c] = readInt16(block + 5 * ch + 2 * c);
        out[c] = static_cast<int16_t>(sample2[c]);
        out[ch + c] = static_cast<int16_t>(sample1[c]);
    }
    const uint8_t* data = block + 7 * ch;
    for (size_t i = 2 * ch; i < total; ++i) {
        const size_t n = i - 2 * ch;
        const unsigned c = static_cast<unsigned>(i % ch);
        const int code = (n % 2 == 0) ? (data[n / 2] >> 4) : (data[n / 2] & 0x0f);
        const int signedCode = code >= 8 ? code - 16 : code;
        // The prediction rounds down (an arithmetic shift), as encoders
        // track it.
        const long long predicted
            = (1LL * sample1[c] * (*coefficient[c])[0] + 1LL * sample2[c] * (*coefficient[c])[1]) >> 8;
        const int sample = static_cast<int>(std::clamp(predicted + signedCode * delta[c], -32768LL, 32767LL));
        delta[c] = std::clamp(msAdaptation[code] * delta[c] / 256, msMinDelta, msMaxDelta);
        sample2[c] = sample1[c];
        sample1[c] = sample;
        out[i] = static_cast<int16_t>(sample);
    }
}

} // namespace host
