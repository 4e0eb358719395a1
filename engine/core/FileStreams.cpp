/*
 * Reading is passed on to the host's text reader, while writing goes through a C file that the
 * output stream owns and closes.
 */
#include "engine/core/FileStreams.h"

#include "host/Files.h"

FileInputStream::FileInputStream(std::string_view path)
    : m_file(path)
{
}

FileInputStream::FileInputStream(std::FILE* file)
    : m_file(file)
{
}

int FileInputStream::close() { return m_file.close(); }

int FileInputStream::read(char* buffer, int offset, int count)
{
    // Turned away before the cast, which would make a negative count huge.
    if (count <= 0)
        return 0;
    return int(m_file.read(buffer + offset, std::size_t(count)));
}

int FileInputStream::getChar() { return m_file.getChar(); }

FileOutputStream::FileOutputStream(std::string_view path)
    : m_file(host::openFile(path, "w+b"))
{
}

FileOutputStream::~FileOutputStream() { close(); }

int FileOutputStream::close()
{
    if (!m_file)
        return 0;
    const int result = std::fclose(m_file);
    // Cleared so that the destructor's close, after an explicit one, finds nothing to close twice.
    m_file = nullptr;
    return result;
}

int FileOutputStream::write(const char* data, int count)
{
    if (!m_file || count <= 0)
        return 0;
    return int(std::fwrite(data, 1, std::size_t(count), m_file));
}
