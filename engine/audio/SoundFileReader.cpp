/*
 * Chooses a reader for a sound file from its extension and then from its encoding. Playable PCM
 * keeps the plain wave reader, other encodings are handed to a converting reader, and a step that
 * fails yields null.
 */
#include "engine/audio/SoundFileReader.h"

#include "engine/audio/AcmFileReader.h"
#include "engine/audio/WaveFileReader.h"

#include <algorithm>

namespace {

// The extension's first characters (at most three) against a reference; an
// empty extension matches anything.
bool extensionStartsLike(const std::string& extension, const char* reference)
{
    // The extension "wave" is cut to "wav" and matches, while "wa" is compared with "wa" alone.
    const size_t n = std::min<size_t>(extension.size(), 3);
    return extension.compare(0, n, reference, n) == 0;
}

} // namespace

host::WaveFormat SoundFileReader::pcmFormat()
{
    return host::WaveFormat::makePcm(static_cast<uint16_t>(getChannels()),
        static_cast<uint32_t>(getSampleRate()), static_cast<uint16_t>(getBitsPerSample()));
}

// Mended: unplayable pcm gives no reader
bool isPlayablePcm(const host::WaveFormat& f)
{
    return (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.channels >= 1 && f.channels <= 2
        && f.samplesPerSec >= 100 && f.samplesPerSec <= 100000;
}

std::unique_ptr<SoundFileReader> createSoundFileReader(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    // A path ending in a dot has an empty extension, which matches "mp3" first and is refused.
    const std::string extension = path.substr(dot + 1);
    // Quirk: lower-case wav extensions only
    if (extensionStartsLike(extension, "mp3") || !extensionStartsLike(extension, "wav"))
        return nullptr;

    auto wave = std::make_unique<WaveFileReader>();
    if (!wave->open(path))
        return nullptr;
    if (wave->isPCM()) {
        if (!isPlayablePcm(*wave->copyFormat()))
            return nullptr;
        return wave;
    }
    auto converting = std::make_unique<AcmFileReader>();
    // Ownership of the opened wave reader moves into the converter, so wave must not be used after
    // this.
    if (!converting->attach(std::move(wave)))
        return nullptr;
    return converting;
}
