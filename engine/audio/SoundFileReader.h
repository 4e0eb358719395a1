// A reader of one sound file that delivers its samples as PCM, piece by
// piece from the start, and can start again.
#pragma once

#include "host/WaveFormat.h"

#include <memory>
#include <string>

class SoundFileReader {
public:
    // Mended: readers destroyed virtually
    virtual ~SoundFileReader() = default;

    virtual bool open(const std::string& file) = 0;
    virtual bool close() = 0;
    // Copies up to `bytes` bytes of PCM into `destination`; returns how many
    // it delivered (0 once the data is used up or unreadable).
    virtual int read(void* destination, int bytes) = 0;
    virtual int getSampleRate() = 0;
    virtual int getBitsPerSample() = 0;
    // Bytes of the file's data chunk.
    virtual int getSourceDataSize() = 0;
    // Bytes of PCM the reader delivers in all.
    virtual int getDataSize() = 0;
    virtual int getChannels() = 0;
    virtual void rewind() = 0;

    // The PCM format of what read() delivers.
    host::WaveFormat pcmFormat();
};

// A reader for a WAV file: the plain reader for PCM the sound device can
// play, a converting one for compressed data a codec converts. None for
// other extensions (only "wav" and its prefixes, in lower case), for files
// that cannot be read and for formats nothing plays.
std::unique_ptr<SoundFileReader> createSoundFileReader(const std::string& path);

// PCM the sound device plays: 8 or 16 bits, 1 or 2 channels, 100 to 100000
// samples a second.
bool isPlayablePcm(const host::WaveFormat& format);
