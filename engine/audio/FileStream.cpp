/*
 * Feeds a sound handle with PCM straight from an open file, adding silence or rewinding where the
 * data ends. open picks the reader and keeps its format, which getBytes needs for the silence
 * value and getDuration for the byte rate.
 */
#include "engine/audio/FileStream.h"

#include <cstring>

bool FileStream::open(const std::string& file)
{
    close();
    m_reader = createSoundFileReader(file);
    if (!m_reader)
        return false;
    m_format = m_reader->pcmFormat();
    return true;
}

// A looping stream whose reader gives nothing even right after a rewind (an
// empty data chunk) fills the rest of the request with silence.
bool FileStream::getBytes(int bytes, void* destination, bool looping, int&)
{
    if (bytes <= 0)
        return false;
    uint8_t* out = static_cast<uint8_t*>(destination);
    int got = 0;
    bool ranOut = false;
    // Looping with 300 bytes left and 1000 wanted: 300 are read, the file rewinds, 700 follow and
    // the result is true. A request that ends exactly on the last byte returns false; the next one
    // reports the end.
    while (got < bytes) {
        const int n = m_reader ? m_reader->read(out + got, bytes - got) : 0;
        got += n;
        if (got >= bytes)
            break;
        if (!looping || !m_reader || (ranOut && n == 0)) {
            std::memset(out + got, m_format.silenceByte(), static_cast<size_t>(bytes - got));
            return true;
        }
        m_reader->rewind();
        ranOut = true;
    }
    return ranOut;
}

void FileStream::rewind()
{
    if (m_reader)
        m_reader->rewind();
}

bool FileStream::close()
{
    if (m_reader)
        m_reader->close();
    m_reader.reset();
    m_format = host::WaveFormat();
    return true;
}

int FileStream::getDataSize() { return m_reader ? m_reader->getDataSize() : 0; }

float FileStream::getDuration()
{
    return m_format.avgBytesPerSec
        ? static_cast<float>(getDataSize()) / static_cast<float>(m_format.avgBytesPerSec)
        : 0.0f;
}

int FileStream::addReference(int identity)
{
    // The single reader has one position, which two handles cannot share.
    if (!m_references.empty())
        return -1;
    return SoundDataSource::addReference(identity);
}
