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
    const float heardVolume = volume * m_volume;
    const float heardPitch = pitch * m_pitch;
    // Mended: one sound started twice at once plays once
    // A voice started at the same pitch that the device has not mixed yet
    // would sound sample for sample with this play, twice as loud as
    // either: it plays this one too, the louder of the two.
    SoundHandle* voice = unheardVoice(heardPitch);
    if (voice) {
        if (voice->getVolume() >= heardVolume)
            return;
        voice->stop();
    } else {
        voice = getFreeVoice(false);
    }
    if (voice) {
        voice->setVolume(heardVolume);
        voice->setPitch(heardPitch);
        voice->play();
    }
}

SoundHandle* PooledSound::unheardVoice(float pitch)
{
    for (SoundHandle* voice : m_voices) {
        if (voice->isUnheard() && voice->getPitch() == pitch)
            return voice;
    }
    return nullptr;
}

int PooledSound::countPlaying()
{
    int playing = 0;
    for (SoundHandle* voice : m_voices)
        playing += voice->isPlaying() ? 1 : 0;
    return playing;
}
