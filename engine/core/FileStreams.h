// Streams on files named in Windows form: text files read with their line
// ends folded, and text written exactly as given.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Streams.h"
#include "host/TextReader.h"

#include <cstdio>
#include <string_view>

// Reads a file in text mode. A file that cannot be opened reads as empty:
// getChar gives -1 at once and read gives 0.
class FileInputStream : public engine::Object, public InputStream {
public:
    explicit FileInputStream(std::string_view path);
    // Reads a file already open (none: reads as empty), which it closes.
    explicit FileInputStream(std::FILE* file);

    // Whether the file was opened (and not closed since).
    bool isOpen() const { return m_file.isOpen(); }
    int close() override;
    int read(char* buffer, int offset, int count) override;
    int getChar() override;

private:
    host::TextReader m_file;
};

// Creates or empties a file and writes to it. A file that cannot be opened
// writes nothing: write gives 0.
class FileOutputStream : public engine::Object, public OutputStream {
public:
    explicit FileOutputStream(std::string_view path);
    ~FileOutputStream() override;
    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;

    int close() override;
    int write(const char* data, int count) override;

private:
    std::FILE* m_file = nullptr;
};
