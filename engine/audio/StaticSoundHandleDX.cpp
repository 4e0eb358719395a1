/*
 * Plays a short sound from one device buffer that holds all of it, so nothing is refilled and the
 * device does the looping. open lets the source go once the copy is made; the fade position is
 * therefore worked out from m_bufferSize and m_bytesPerSecond, as m_source is null by then.
 */
#include "engine/audio/StaticSoundHandleDX.h"

#include "engine/audio/SoundDataSource.h"
#include "engine/audio/SoundListener.h"

bool StaticSoundHandleDX::open(const std::string& name, bool /*softwareBuffer*/)
{
    if (!acquireSource(name) || !openBuffer(name, m_source->getDataSize(), true))
        return false;
    m_bytesPerSecond = int(m_source->getFormat().avgBytesPerSec);
    dropSource();
    return true;
}

bool StaticSoundHandleDX::play() { return startPlaying(m_looping); }

void StaticSoundHandleDX::rewind()
{
    if (m_playing)
        halt();
    m_bytesPlayed = 0;
    m_readPosition = 0;
    if (m_buffer)
        m_buffer->setPosition(0);
}

// A sound that is not looping stops in the device at its end, and this is where the handle
// notices.
void StaticSoundHandleDX::refreshStatus() { m_playing = m_buffer->isPlaying(); }

void StaticSoundHandleDX::updateData()
{
    int cursor = int(m_buffer->getPosition());
    // Quirk: finished sound reports a loop
    if (m_listener && cursor < m_lastCursor)
        m_listener->onLoop(this);
    m_lastCursor = cursor;
    m_bytesPlayed = cursor;
}

int StaticSoundHandleDX::getFadeOutPosition()
{
    return int(float(m_bufferSize) - m_fadeOutTime * float(m_bytesPerSecond));
}
