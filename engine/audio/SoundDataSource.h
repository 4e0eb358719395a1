// Named PCM data that sound handles play: decoded into memory when loaded
// (WaveBufferSource) or read on demand from an open file (FileStream).
#pragma once

#include "host/WaveFormat.h"

#include <string>
#include <vector>

class SoundDataSource {
public:
    virtual bool open(const std::string& file) = 0;
    // Fills `bytes` bytes of `destination` from `position` (a byte offset
    // that the handle keeps; streams keep their own and ignore it). Looping
    // sources wrap to the start; others zero-fill what is missing and rewind
    // the position to 0. True when the data ran out during this request.
    virtual bool getBytes(int bytes, void* destination, bool looping, int& position) = 0;
    virtual void rewind() = 0;
    virtual bool close() = 0;
    virtual int getDataSize() = 0;
    virtual const host::WaveFormat& getFormat() { return m_format; }
    virtual float getDuration() = 0;
    virtual bool isStreaming() = 0;
    virtual ~SoundDataSource() = default;

    // Handles that play the source register their identity here. Returns the
    // new count, or -1 when the source refuses another reference.
    virtual int addReference(int identity);
    // Removes every occurrence of the identity; returns the new count.
    virtual int removeReference(int identity);
    virtual int getReferenceCount();
    // With no reference open the source deletes itself and returns true;
    // otherwise it stays and the result is false.
    virtual bool free();

protected:
    std::vector<int> m_references;
    host::WaveFormat m_format;
};
