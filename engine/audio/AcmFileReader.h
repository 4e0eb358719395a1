// On Linux, the compressed-WAV reader: decoding through the host audio codec (docs/names.md).
// Reads a WAV file whose data is compressed: converts it through the host's
// codec into 16-bit PCM at the file's rate and channels.
#pragma once

#include "engine/audio/WaveFileReader.h"
#include "host/AudioCodec.h"

#include <memory>
#include <vector>

class AcmFileReader : public SoundFileReader {
public:
    ~AcmFileReader() override;

    // Takes the reader (an open WAV file) and sets up its conversion; on
    // failure the reader is closed and false returned.
    bool attach(std::unique_ptr<WaveFileReader> reader);

    bool open(const std::string& file) override;
    bool close() override;
    int read(void* destination, int bytes) override;
    int getSampleRate() override;
    int getBitsPerSample() override { return 16; }
    int getSourceDataSize() override;
    int getDataSize() override { return m_convertedSize; }
    int getChannels() override;
    void rewind() override;

private:
    std::unique_ptr<WaveFileReader> m_reader;
    host::WaveFormat m_outputFormat;
    std::unique_ptr<host::AudioCodec> m_codec;
    int m_convertedSize = 0;
    std::vector<uint8_t> m_source;
    std::vector<uint8_t> m_output;
    // Converted bytes not delivered yet: m_output[m_leftoverOffset..m_leftoverSize).
    size_t m_leftoverSize = 0;
    size_t m_leftoverOffset = 0;
};
