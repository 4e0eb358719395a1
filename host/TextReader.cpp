/*
 * Reads a file opened in binary mode and turns CR LF into LF itself. Block reads are built on
 * getChar, so both ways of reading convert alike and can be mixed.
 */
#include "host/TextReader.h"

#include "host/Files.h"

namespace host {

TextReader::TextReader(std::string_view path)
    : m_file(openFile(path, "rb"))
{
}

TextReader::TextReader(std::FILE* file)
    : m_file(file)
{
}

TextReader::~TextReader() { close(); }

int TextReader::getChar()
{
    if (!m_file)
        return -1;
    // Mended: text ends only at the end
    const int c = std::getc(m_file);
    if (c != '\r')
        return c == EOF ? -1 : c;
    const int next = std::getc(m_file);
    if (next == '\n')
        return '\n';
    // The byte after a lone CR goes back for the next call, so CR CR LF reads as CR, then LF.
    if (next != EOF)
        std::ungetc(next, m_file);
    return '\r';
}

std::size_t TextReader::read(char* buffer, std::size_t count)
{
    std::size_t stored = 0;
    // The count is tested first, so a full buffer takes no further character from the file.
    for (int c; stored < count && (c = getChar()) != -1;)
        buffer[stored++] = char(c);
    return stored;
}

int TextReader::close()
{
    if (!m_file)
        return 0;
    const int result = std::fclose(m_file);
    m_file = nullptr;
    return result;
}

} // namespace host
