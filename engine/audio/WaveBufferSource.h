// A sound source decoded whole into memory when it is opened (effects).
#pragma once

#include "engine/audio/SoundDataSource.h"

#include <cstdint>
#include <vector>

class WaveBufferSource : public SoundDataSource {
public:
    bool open(const std::string& file) override;
    bool getBytes(int bytes, void* destination, bool looping, int& position) override;
    void rewind() override { }
    bool close() override;
    int getDataSize() override { return m_size; }
    float getDuration() override;
    bool isStreaming() override { return false; }

private:
    int m_size = 0;
    std::vector<uint8_t> m_data;
};
