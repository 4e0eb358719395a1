/*
 * Opening a file walks its chunks twice, first for the format and then for the data, and leaves
 * the file position at the first data byte. Reads then go straight on from there, with m_remaining
 * holding how much may still be delivered. The format step must come first, because it stores the
 * RIFF bounds that the data search uses. Rewinding runs the data search again, which restores both
 * position and count.
 */
#include "engine/audio/WaveFileReader.h"

#include "host/Files.h"

#include <algorithm>
#include <climits>

namespace {

constexpr uint32_t fourcc(const char (&s)[5])
{
    // Each character goes through uint8_t so that a negative char can't spread its sign over the
    // other bytes. "RIFF" gives 0x46464952, the value le32 reads from the same four bytes.
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16
        | uint32_t(uint8_t(s[3])) << 24;
}

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t le32(const uint8_t* p)
{
    // Widened before shifting: a top byte of 0x80 or more would overflow int at << 24.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

WaveFileReader::~WaveFileReader() { close(); }

bool WaveFileReader::open(const std::string& file) { return openFile(file); }

bool WaveFileReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_remaining = 0;
    return true;
}

int WaveFileReader::read(void* destination, int bytes) { return readData(destination, bytes); }

int WaveFileReader::getSampleRate() { return m_format ? static_cast<int>(m_format->samplesPerSec) : 0; }

int WaveFileReader::getBitsPerSample() { return m_format ? m_format->bitsPerSample : 0; }

int WaveFileReader::getChannels() { return m_format ? m_format->channels : 0; }

bool WaveFileReader::isPCM() const { return m_format && m_format->formatTag == host::WaveFormat::pcm; }

// There are no sounds built into the program: a name that is not a file
// fails to open.
bool WaveFileReader::openFile(const std::string& name)
{
    // close keeps the format, so it is dropped here; otherwise a failed open would still report
    // the previous file's.
    m_format.reset();
    close();
    m_file = host::openFile(name, "rb");
    if (!m_file)
        return false;
    // Mended: format extras inside the chunk
    if (std::fseek(m_file, 0, SEEK_END) != 0 || (m_fileSize = std::ftell(m_file)) < 0 || !readFormat()
        || !seekToData()) {
        m_format.reset();
        close();
        return false;
    }
    return true;
}

bool WaveFileReader::readFormat()
{
    uint8_t head[12];
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fread(head, 1, 12, m_file) != 12)
        return false;
    if (le32(head) != fourcc("RIFF") || le32(head + 8) != fourcc("WAVE"))
        return false;
    m_riff = { fourcc("RIFF"), 8, le32(head + 4) };
    // Offsets count from the file's start, so a stated size of 1000 ends at 1008, or at 500 in a
    // 500-byte file. The chunks begin at 12, past the "WAVE" that opens the RIFF data.
    const long riffEnd = std::min(m_fileSize, m_riff.dataOffset + long { m_riff.size });
    const std::optional<Chunk> fmt = findChunk(fourcc("fmt "), m_riff.dataOffset + 4, riffEnd);
    if (!fmt || fmt->size < 16)
        return false;

    // The format's fields, and for compressed formats the extra bytes, all
    // come from inside the chunk.
    const long size = std::min(long { fmt->size }, m_fileSize - fmt->dataOffset);
    // Tested again after the cut: a chunk that states 18 bytes with 10 left in the file passes the
    // first test and stops here.
    if (size < 16)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fseek(m_file, fmt->dataOffset, SEEK_SET) != 0
        || std::fread(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return false;
    host::WaveFormat f;
    f.formatTag = le16(&bytes[0]);
    f.channels = le16(&bytes[2]);
    f.samplesPerSec = le32(&bytes[4]);
    f.avgBytesPerSec = le32(&bytes[8]);
    f.blockAlign = le16(&bytes[12]);
    f.bitsPerSample = le16(&bytes[14]);
    if (f.formatTag != host::WaveFormat::pcm) {
        // Bytes 16 and 17 count the extras, which start at 18. In a 20-byte chunk a count of 2
        // fits, while 4 would need 22 and fails.
        if (size < 18)
            return false;
        const size_t extra = le16(&bytes[16]);
        // Mended: format extras inside the chunk
        if (18 + extra > bytes.size())
            return false;
        f.extra.assign(bytes.begin() + 18, bytes.begin() + 18 + static_cast<long>(extra));
    }
    m_format = std::move(f);
    return true;
}

bool WaveFileReader::seekToData()
{
    // rewind comes here directly, possibly with no file open.
    if (!m_file)
        return false;
    const long riffEnd = std::min(m_fileSize, m_riff.dataOffset + long { m_riff.size });
    const std::optional<Chunk> data = findChunk(fourcc("data"), m_riff.dataOffset + 4, riffEnd);
    if (!data || std::fseek(m_file, data->dataOffset, SEEK_SET) != 0)
        return false;
    // Mended: data size cut to the file
    // A size beyond the end of the file counts only what the file holds.
    const long held = std::min({ long { data->size }, m_fileSize - data->dataOffset, long { INT_MAX } });
    m_dataSize = static_cast<int>(held);
    m_remaining = static_cast<uint32_t>(held);
    return true;
}

int WaveFileReader::readData(void* destination, int bytes)
{
    // A negative count must stop here, as the cast to size_t would make it huge.
    if (!m_file || bytes <= 0)
        return 0;
    const size_t n = std::min<size_t>(m_remaining, static_cast<size_t>(bytes));
    m_remaining -= static_cast<uint32_t>(n);
    return static_cast<int>(std::fread(destination, 1, n, m_file));
}

// Steps from header to header by the stated sizes: a chunk at 12 with 5 bytes is followed by one
// at 12 + 8 + 5 + 1 = 26. Each step is at least 8, so empty chunks can't stall the loop.
std::optional<WaveFileReader::Chunk> WaveFileReader::findChunk(uint32_t id, long from, long end)
{
    for (long at = from; at + 8 <= end;) {
        uint8_t head[8];
        if (std::fseek(m_file, at, SEEK_SET) != 0 || std::fread(head, 1, 8, m_file) != 8)
            return std::nullopt;
        const uint32_t size = le32(head + 4);
        if (le32(head) == id)
            return Chunk { id, at + 8, size };
        // Mended: odd chunks skip their pad
        at += 8 + long { size } + (size & 1);
    }
    return std::nullopt;
}
