#include "engine/audio/PooledSound.h"

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"

PooledSound::PooledSound(
    SoundManager* soundManager, const std::string& name, int count, float volume, float pitch, int category)
    : m_volume(volume)
    , m_pitch(pitch)
    , m_name(name)
    , m_soundManager(soundManager)
{
    for (int i = 0; i < count && i < maxVoices; ++i) {
        if (SoundHandle* voice = makeVoice(category))
            m_voices.push_back(voice);
    }
}

PooledSound::~PooledSound()
{
    for (SoundHandle* voice : m_voices)
        voice->release();
}

SoundHandle* PooledSound::makeVoice(int category)
{
    SoundHandle* voice = m_soundManager->createHandle(m_name, true, 0);
    if (voice)
        voice->setCategory(category);
    return voice;
}

SoundHandle* PooledSound::getFreeVoice(bool grow)
{
    for (SoundHandle* voice : m_voices) {
        if (!voice->isPlaying())
            return voice;
    }
    if (!grow || m_voices.size() >= static_cast<std::size_t>(maxVoices))
        return nullptr;
    // A grown voice keeps the category the sound system gives it: 0.
    SoundHandle* voice = m_soundManager->createHandle(m_name, true, 0);
    if (voice)
        m_voices.push_back(voice);
    return voice;
}

void PooledSound::play(float volume, float pitch)
{
    if (SoundHandle* voice = getFreeVoice(false)) {
        voice->setVolume(volume * m_volume);
        voice->setPitch(pitch * m_pitch);
        voice->play();
    }
}

int PooledSound::countPlaying()
{
    int playing = 0;
    for (SoundHandle* voice : m_voices)
        playing += voice->isPlaying() ? 1 : 0;
    return playing;
}
