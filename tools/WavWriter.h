// Writes RIFF/WAVE files for the tools: PCM from float samples, or any
// format record with its data bytes as they are.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace wavwriter {

inline void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

inline void putChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body)
{
    out.insert(out.end(), id, id + 4);
    put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2)
        out.push_back(0);
}

// A "fmt " chunk body, without the extra-size field when `extra` is null
// (plain PCM) and with it and the bytes otherwise.
inline std::vector<uint8_t> formatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byteRate,
    uint16_t blockAlign, uint16_t bits, const std::vector<uint8_t>* extra)
{
    std::vector<uint8_t> fmt;
    put16(fmt, tag);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, byteRate);
    put16(fmt, blockAlign);
    put16(fmt, bits);
    if (extra) {
        put16(fmt, uint32_t(extra->size()));
        fmt.insert(fmt.end(), extra->begin(), extra->end());
    }
    return fmt;
}

// The whole file: "fmt ", an optional "fact" (sample frames) and "data".
inline bool writeFile(const std::string& path, const std::vector<uint8_t>& fmt,
    const std::vector<uint8_t>& data, const uint32_t* factFrames = nullptr)
{
    std::vector<uint8_t> body { 'W', 'A', 'V', 'E' };
    putChunk(body, "fmt ", fmt);
    if (factFrames) {
        std::vector<uint8_t> fact;
        put32(fact, *factFrames);
        putChunk(body, "fact", fact);
    }
    putChunk(body, "data", data);
    std::vector<uint8_t> file;
    putChunk(file, "RIFF", body);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

// PCM, 8-bit unsigned or 16-bit signed, from interleaved samples in -1..1.
inline bool writePcm(const std::string& path, uint16_t channels, uint32_t rate, uint16_t bits,
    const std::vector<float>& samples)
{
    std::vector<uint8_t> data;
    for (float s : samples) {
        const float v = std::clamp(s, -1.0f, 1.0f);
        if (bits == 8)
            data.push_back(uint8_t(std::lround(v * 127.0f) + 128));
        else
            put16(data, uint16_t(int16_t(std::lround(v * 32767.0f))));
    }
    const uint16_t blockAlign = uint16_t(channels * bits / 8);
    return writeFile(
        path, formatChunk(1, channels, rate, blockAlign * rate, blockAlign, bits, nullptr), data);
}

} // namespace wavwriter
