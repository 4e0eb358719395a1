// The two stream interfaces the readers and writers of data files go
// through: characters in, bytes out.
#pragma once

#include "engine/core/Object.h"

class InputStream : public virtual engine::Interface {
public:
    virtual int close() = 0;
    // Up to count bytes into buffer + offset; returns how many were stored.
    virtual int read(char* buffer, int offset, int count) = 0;
    // The next character as 0 to 255, or -1 at the end of input.
    virtual int getChar() = 0;

protected:
    ~InputStream() = default;
};

class OutputStream : public virtual engine::Interface {
public:
    virtual int close() = 0;
    // Writes count bytes; returns how many were written.
    virtual int write(const char* data, int count) = 0;

protected:
    ~OutputStream() = default;
};
