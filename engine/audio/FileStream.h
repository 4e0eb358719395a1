// A sound source read from its open file as the handle plays it (music and
// long sounds); it serves one handle at a time.
#pragma once

#include "engine/audio/SoundDataSource.h"
#include "engine/audio/SoundFileReader.h"

#include <memory>

class FileStream : public SoundDataSource {
public:
    bool open(const std::string& file) override;
    bool getBytes(int bytes, void* destination, bool looping, int& position) override;
    void rewind() override;
    bool close() override;
    int getDataSize() override;
    float getDuration() override;
    bool isStreaming() override { return true; }
    // Refused (-1) while another handle holds the stream.
    int addReference(int identity) override;

private:
    std::unique_ptr<SoundFileReader> m_reader;
};
