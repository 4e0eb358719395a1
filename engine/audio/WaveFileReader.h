// Reads a RIFF/WAVE file: finds its "fmt " and "data" chunks and delivers
// the bytes of the data chunk as they stand.
#pragma once

#include "engine/audio/SoundFileReader.h"
#include "host/WaveFormat.h"

#include <cstdint>
#include <cstdio>
#include <optional>

class WaveFileReader : public SoundFileReader {
public:
    ~WaveFileReader() override;

    bool open(const std::string& file) override;
    bool close() override;
    int read(void* destination, int bytes) override;
    int getSampleRate() override;
    int getBitsPerSample() override;
    int getSourceDataSize() override { return m_dataSize; }
    int getDataSize() override { return m_dataSize; }
    int getChannels() override;
    void rewind() override { seekToData(); }

    bool isPCM() const;
    // The format as the file states it; none until a file was opened. It
    // stays after close.
    const std::optional<host::WaveFormat>& copyFormat() const { return m_format; }

private:
    struct Chunk {
        uint32_t id = 0;
        long dataOffset = 0; // file offset of the chunk's first data byte
        uint32_t size = 0;
    };

    bool openFile(const std::string& name);
    bool readFormat();
    bool seekToData();
    int readData(void* destination, int bytes);
    // Looks for a chunk with this id among the chunks from `from` up to
    // `end`, each padded to an even size.
    std::optional<Chunk> findChunk(uint32_t id, long from, long end);

    std::FILE* m_file = nullptr;
    long m_fileSize = 0;
    std::optional<host::WaveFormat> m_format;
    Chunk m_riff;
    uint32_t m_remaining = 0;
    int m_dataSize = 0;
};
