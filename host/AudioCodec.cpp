/*
 * Checks a pair of formats and builds the decoder that fits them. Opening runs the query first, so
 * the ADPCM constructors meet only formats with a usable block layout; they rely on this, since
 * they read the extra bytes unchecked and their size estimates divide by the block sizes.
 */
#include "host/AudioCodec.h"

#include "host/AdpcmCodec.h"
#include "host/Mp3Codec.h"

namespace host {

bool AudioCodec::query(const WaveFormat& source, const WaveFormat& output)
{
    if (output.formatTag != WaveFormat::pcm || output.bitsPerSample != 16
        || output.channels != source.channels || output.samplesPerSec != source.samplesPerSec)
        return false;
    // Mended: codec refuses unusable formats
    if (source.channels == 0 || source.channels > 2 || source.samplesPerSec == 0 || source.blockAlign == 0)
        return false;
    switch (source.formatTag) {
    case WaveFormat::imaAdpcm:
        return ImaAdpcmCodec::samplesPerBlock(source) != 0;
    case WaveFormat::msAdpcm:
        return MsAdpcmCodec::samplesPerBlock(source) != 0;
    case WaveFormat::mpegLayer3:
        // The size estimates divide by the stated byte rate.
        return source.avgBytesPerSec != 0;
    default:
        return false;
    }
}

std::unique_ptr<AudioCodec> AudioCodec::open(const WaveFormat& source, const WaveFormat& output)
{
    if (!query(source, output))
        return nullptr;
    switch (source.formatTag) {
    case WaveFormat::imaAdpcm:
        return std::make_unique<ImaAdpcmCodec>(source);
    case WaveFormat::msAdpcm:
        return std::make_unique<MsAdpcmCodec>(source);
    // Only MPEG Layer III gets here, as the query has already refused the tags its own switch does
    // not list.
    default:
        return Mp3Codec::open(source);
    }
}

} // namespace host
