// The PNG reader on any bytes: an image alone, an image with a good mask
// beside it, and a mask beside a good PNG and a good JPEG image. The chunk
// checksums are mended first, so that damage reaches past libpng's checks.
#include "fuzz/FuzzHost.h"

#include <zlib.h>

#include <vector>

namespace {

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t { p[0] } << 24 | std::uint32_t { p[1] } << 16 | std::uint32_t { p[2] } << 8 | p[3];
}

void mendChecksums(std::vector<std::uint8_t>& bytes)
{
    std::size_t at = 8; // past the signature
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = be32(&bytes[at]);
        if (length > bytes.size() - at - 12)
            return;
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &bytes[at + 4], length + 4));
        std::uint8_t* out = &bytes[at + 8 + length];
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    mendChecksums(bytes);
    fuzz::readImageEveryWay(".png", bytes.data(), bytes.size());
    return 0;
}
