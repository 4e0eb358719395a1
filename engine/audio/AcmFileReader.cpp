/*
 * Decodes a compressed WAV file into 16-bit PCM as the caller asks for bytes. attach does the
 * setup: it takes an open reader, checks the format, opens a codec and sizes the buffers; open is
 * attach on a newly opened file. read fills m_source, converts it into m_output and keeps what the
 * caller did not take for the next call. m_codec marks a usable reader: without it, read and
 * rewind do nothing.
 */
#include "engine/audio/AcmFileReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

AcmFileReader::~AcmFileReader() { close(); }

bool AcmFileReader::attach(std::unique_ptr<WaveFileReader> reader)
{
    close();
    m_reader = std::move(reader);
    // Closes the file and drops the codec, so a later read returns 0. It dereferences m_reader, so
    // the null case below returns without it.
    auto fail = [this] {
        m_reader->close();
        m_codec.reset();
        return false;
    };
    if (!m_reader || !m_reader->copyFormat())
        return m_reader ? fail() : false;
    const host::WaveFormat sourceFormat = *m_reader->copyFormat();
    // Mended: conversion bounded by the file
    // The output must be PCM the device plays; this also bounds the buffers.
    if (sourceFormat.channels < 1 || sourceFormat.channels > 2)
        return fail();
    m_outputFormat = host::WaveFormat::makePcm(sourceFormat.channels, sourceFormat.samplesPerSec, 16);
    if (!isPlayablePcm(m_outputFormat))
        return fail();

    if (!host::AudioCodec::query(sourceFormat, m_outputFormat))
        return fail();
    m_codec = host::AudioCodec::open(sourceFormat, m_outputFormat);
    if (!m_codec)
        return fail();

    // getDataSize returns an int, so a file whose converted size would not fit is refused.
    const size_t converted = m_codec->outputSizeFor(static_cast<size_t>(m_reader->getSourceDataSize()));
    if (converted > INT_MAX)
        return fail();
    m_convertedSize = static_cast<int>(converted);

    // Mended: conversion bounded by the file
    // Two seconds of output, and the source that fills it; never more source
    // than the file holds (a byte rate stated far too high would ask for more).
    const size_t outputSize = static_cast<size_t>(m_outputFormat.avgBytesPerSec * 2.0);
    const size_t dataSize = static_cast<size_t>(m_reader->getSourceDataSize());
    // If the codec wants 90000 bytes but the file holds 20000 in 1024-byte blocks, the buffer gets
    // 20000; a file with only 100 bytes still gets room for one block of 1024.
    const size_t sourceSize
        = std::min(m_codec->sourceSizeFor(outputSize), std::max<size_t>(dataSize, sourceFormat.blockAlign));
    // Mended: block larger than the buffer refused
    if (sourceSize == 0)
        return fail();
    m_output.assign(outputSize, 0);
    m_source.assign(sourceSize, 0);
    m_leftoverSize = 0;
    m_leftoverOffset = 0;
    return true;
}

bool AcmFileReader::open(const std::string& file)
{
    auto reader = std::make_unique<WaveFileReader>();
    if (!reader->open(file))
        return false;
    return attach(std::move(reader));
}

bool AcmFileReader::close()
{
    if (m_reader)
        m_reader->close();
    m_reader.reset();
    m_codec.reset();
    m_source.clear();
    m_output.clear();
    m_leftoverSize = 0;
    m_leftoverOffset = 0;
    return true;
}

int AcmFileReader::read(void* destination, int bytes)
{
    if (!m_codec || bytes <= 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t wanted = static_cast<size_t>(bytes);
    size_t delivered = 0;

    // Offset 0 means nothing is left over. The loop below stores an offset only after handing out
    // at least one byte, so a real remainder never starts at 0.
    if (m_leftoverOffset > 0 && m_leftoverOffset < m_leftoverSize) {
        delivered = std::min(wanted, m_leftoverSize - m_leftoverOffset);
        std::memcpy(out, m_output.data() + m_leftoverOffset, delivered);
        m_leftoverOffset += delivered;
        if (m_leftoverOffset >= m_leftoverSize)
            m_leftoverOffset = 0;
    }

    bool sourceEnded = false;
    while (delivered < wanted && !sourceEnded) {
        const int got = m_reader->read(m_source.data(), static_cast<int>(m_source.size()));
        // A short read marks the end of the data, but what came is still converted. With an empty
        // m_source this test could never be true, so the loop relies on attach refusing a size of
        // 0.
        sourceEnded = static_cast<size_t>(got) < m_source.size();
        const size_t produced
            = m_codec->convert(m_source.data(), static_cast<size_t>(got), m_output.data(), m_output.size());
        m_leftoverSize = produced;
        const size_t n = std::min(wanted - delivered, produced);
        std::memcpy(out + delivered, m_output.data(), n);
        delivered += n;
        // With 1000 bytes wanted and 4096 produced, 1000 go out now and the next call starts at
        // offset 1000.
        if (n < produced)
            m_leftoverOffset = n;
    }
    return static_cast<int>(delivered);
}

int AcmFileReader::getSampleRate() { return static_cast<int>(m_outputFormat.samplesPerSec); }

int AcmFileReader::getSourceDataSize() { return m_reader ? m_reader->getSourceDataSize() : 0; }

int AcmFileReader::getChannels() { return m_outputFormat.channels; }

void AcmFileReader::rewind()
{
    if (!m_codec)
        return;
    m_reader->rewind();
    m_leftoverSize = 0;
    m_leftoverOffset = 0;
    // This is the codec's own reset; m_codec.reset() would destroy it.
    m_codec->reset();
}
