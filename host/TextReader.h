// A file read in the original runtime's text mode: a CR LF pair reads as one
// LF, in single-character and block reads alike; a lone CR is kept and a
// 0x1A byte is read like any other.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace host {

class TextReader {
public:
    // Opens the path (in Windows form, see Files.h); a file that cannot be
    // opened leaves the reader closed, and it then reads nothing.
    explicit TextReader(std::string_view path);
    // Reads a file already open (none: closed), which it closes.
    explicit TextReader(std::FILE* file);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool isOpen() const { return m_file != nullptr; }

    // The next character as 0 to 255, or -1 at the end of input.
    int getChar();

    // Up to count characters into buffer; returns how many were stored.
    std::size_t read(char* buffer, std::size_t count);

    // Closes the file and forgets it; fclose's result, or 0 when nothing
    // was open.
    int close();

private:
    std::FILE* m_file = nullptr;
};

} // namespace host
