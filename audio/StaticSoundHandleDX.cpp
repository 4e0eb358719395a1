/*
 * Plays a sound that sits whole in one buffer: open fills it once and lets the source go, so the
 * other calls need only the buffer. play and rewind start and stop it, while refreshStatus and
 * updateData copy its state back into the fields.
 */
#include "audio/StaticSoundHandleDX.h"

#include "audio/SoundDataSource.h"
#include "audio/SoundListener.h"

bool StaticSoundHandleDX::open(const std::string& name, bool /*softwareBuffer*/)
{
    if (!acquireSource(name))
        return false;
    int bytes = m_source->getDataSize();
    if (!createBuffer(bytes, true)) {
        dropSource();
        return false;
    }
    m_name = name;
    m_bufferSize = bytes;
    m_halfSize = bytes / 2;
    m_sampleRate = int(m_source->getFormat().samplesPerSec);
    m_bytesPerSecond = int(m_source->getFormat().avgBytesPerSec);
    m_readPosition = 0;
    fillBuffer(0, bytes);
    dropSource();
    return true;
}

bool StaticSoundHandleDX::play()
{
    if (m_playing)
        return true;
    if (!m_buffer)
        return false;
    if (m_fadeInTime > 0) {
        m_fadeCounter = m_fadeInTime;
        m_fadeState = fadingIn;
        // Silenced before the buffer starts, so a fade-in doesn't open with a burst at the old
        // volume.
        applyVolume(0);
    } else {
        applyVolume(m_volume);
        m_fadeState = steady;
    }
    m_buffer->play(m_looping);
    m_playing = true;
    return true;
}

void StaticSoundHandleDX::rewind()
{
    if (m_playing) {
        m_buffer->stop();
        m_playing = false;
        if (m_listener)
            m_listener->onStop(this);
    }
    m_bytesPlayed = 0;
    m_readPosition = 0;
    if (m_buffer)
        m_buffer->setPosition(0);
}

void StaticSoundHandleDX::refreshStatus() { m_playing = m_buffer->isPlaying(); }

void StaticSoundHandleDX::updateData()
{
    int cursor = int(m_buffer->getPosition());
    // A cursor behind the last one seen means playback wrapped round to the start.
    if (m_listener && cursor < m_lastCursor)
        m_listener->onLoop(this);
    m_lastCursor = cursor;
    m_bytesPlayed = cursor;
}

int StaticSoundHandleDX::getFadeOutPosition()
{
    // With 352800 bytes at 176400 a second, a 0.5 s fade starts at byte 264600.
    return int(float(m_bufferSize) - m_fadeOutTime * float(m_bytesPerSecond));
}
