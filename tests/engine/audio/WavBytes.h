// Builds the bytes of WAV files for tests, chunk by chunk, with sizes that
// can be stated wrongly on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wavbytes {

inline std::string le16(unsigned v) { return { char(v & 0xff), char((v >> 8) & 0xff) }; }

inline std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

// A chunk with its pad byte when the body is odd; `stated` replaces the
// size written in its header.
inline std::string chunk(const std::string& id, const std::string& body, std::optional<uint32_t> stated = {})
{
    std::string c = id + le32(stated.value_or(uint32_t(body.size()))) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

inline std::string riff(const std::string& chunks, std::optional<uint32_t> stated = {})
{
    return chunk("RIFF", "WAVE" + chunks, stated);
}

inline std::string fmt(
    unsigned tag, unsigned channels, uint32_t rate, uint32_t byteRate, unsigned blockAlign, unsigned bits)
{
    return le16(tag) + le16(channels) + le32(rate) + le32(byteRate) + le16(blockAlign) + le16(bits);
}

inline std::string pcmFmt(unsigned channels, uint32_t rate, unsigned bits)
{
    const unsigned align = channels * bits / 8;
    return chunk("fmt ", fmt(1, channels, rate, align * rate, align, bits));
}

inline std::string pcmFile(unsigned channels, uint32_t rate, unsigned bits, const std::string& data)
{
    return riff(pcmFmt(channels, rate, bits) + chunk("data", data));
}

// Bytes 0, 1, 2, ... (mod 251), so that every offset has its own value.
inline std::string ramp(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i % 251);
    return s;
}

} // namespace wavbytes
