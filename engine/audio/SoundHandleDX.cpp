/*
 * Plays a sound through a device buffer and, for long sources, keeps a looping two-second ring
 * supplied. A handle must be opened before it can play: open takes a reference on the source,
 * makes the buffer and fills it. While it plays, update does the work: updateData follows the
 * cursor and refills the half it has left, updateFade sets the volume, and refreshStatus comes
 * last. Refills, fades and stops share the cursor, the byte count and the end-of-data mark, which
 * rewind resets together. release drops the reference and deletes the handle.
 */
#include "engine/audio/SoundHandleDX.h"

#include "engine/audio/SimpleSoundDX.h"
#include "engine/audio/SoundDataSource.h"
#include "engine/audio/SoundListener.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Each handle takes the next number, so a source can drop one handle's references and leave the
// others alone.
int g_nextIdentity = 1;
}

SoundHandleDX::SoundHandleDX()
    : m_identity(g_nextIdentity++)
{
}

SoundHandleDX::~SoundHandleDX() = default;

// Half loudness gives 2000 x ln 0.5 = -1386.29, truncated to -1386; the floor of -10000 is reached
// at a loudness of about 0.0067.
double SoundHandleDX::toDeviceVolume(float loudness)
{
    if (loudness == 0)
        return host::AudioBuffer::minVolume;
    // Mended: volume logarithm in double
    // Quirk: logarithmic volume law
    double v = std::trunc(2000.0 * std::log(static_cast<double>(loudness)));
    return v < host::AudioBuffer::minVolume ? host::AudioBuffer::minVolume : v;
}

bool SoundHandleDX::acquireSource(const std::string& name)
{
    SimpleSoundDX* system = SimpleSoundDX::instance();
    if (m_source || !system)
        return false;
    SoundDataSource* source = system->findSource(name);
    // The reference is taken before the rewind, so a refused handle does not disturb the position
    // of a source that others may be playing.
    if (!source || source->addReference(m_identity) < 0)
        return false;
    source->rewind();
    m_source = source;
    return true;
}

void SoundHandleDX::dropSource()
{
    if (m_source)
        m_source->removeReference(m_identity);
    m_source = nullptr;
}

bool SoundHandleDX::openBuffer(const std::string& name, int bytes, bool frequencyControl)
{
    SimpleSoundDX* system = SimpleSoundDX::instance();
    if (bytes > 0 && system && system->device())
        m_buffer = system->device()->createBuffer(m_source->getFormat(), uint32_t(bytes), frequencyControl);
    if (!m_buffer) {
        dropSource();
        return false;
    }
    m_name = name;
    m_bufferSize = bytes;
    m_halfSize = bytes / 2;
    m_sampleRate = int(m_source->getFormat().samplesPerSec);
    m_readPosition = 0;
    fillBuffer(0, bytes);
    return true;
}

bool SoundHandleDX::open(const std::string& name, bool softwareBuffer)
{
    // Quirk: pitch needs frequency control
    if (!acquireSource(name)
        || !openBuffer(name, int(m_source->getFormat().avgBytesPerSec * 2.0), softwareBuffer))
        return false;
    // Both halves are full after opening, so the first refill waits until the cursor is past the
    // middle and then rewrites the first half.
    m_nextFill = m_halfSize;
    return true;
}

bool SoundHandleDX::play()
{
    if (m_endOfData)
        stop();
    // The ring always loops.
    return startPlaying(true);
}

bool SoundHandleDX::startPlaying(bool loopBuffer)
{
    // Quirk: playing handle ignores play
    if (m_playing)
        return true;
    if (!m_buffer)
        return false;
    if (m_fadeInTime > 0) {
        m_fadeCounter = m_fadeInTime;
        m_fadeState = FadeState::fadingIn;
        // The volume drops to 0 before the buffer starts; otherwise the first moments would sound
        // at the old level until the next update.
        applyVolume(0);
    } else {
        applyVolume(m_volume);
        m_fadeState = FadeState::steady;
    }
    m_buffer->play(loopBuffer);
    m_playing = true;
    return true;
}

void SoundHandleDX::halt()
{
    m_buffer->stop();
    m_playing = false;
    if (m_listener)
        m_listener->onStop(this);
}

void SoundHandleDX::pause()
{
    if (!m_buffer)
        return;
    m_buffer->stop();
    m_playing = false;
}

void SoundHandleDX::stop()
{
    // This only marks the fade; later updates of the playing handle bring the volume down, then
    // halt and rewind it.
    if (m_fadeOutTime > 0) {
        m_fadeState = FadeState::fadingOut;
        m_fadeCounter = m_fadeOutTime;
        return;
    }
    stopNow();
}

void SoundHandleDX::stopNow()
{
    if (!m_buffer)
        return;
    m_buffer->stop();
    m_playing = false;
    // Mended: fading stream ends as a stop
    // A fade under way ends with the sound: this update's fade step must
    // not stop it a second time.
    m_fadeState = FadeState::steady;
    // m_playing is already false, so rewind skips halt and the listener hears a single onStop.
    rewind();
    if (m_listener)
        m_listener->onStop(this);
}

void SoundHandleDX::rewind()
{
    if (m_playing)
        halt();
    if (m_buffer)
        m_buffer->setPosition(0);
    if (m_source)
        m_source->rewind();
    m_readPosition = 0;
    m_nextFill = 0;
    m_bytesPlayed = 0;
    m_lastCursor = 0;
    m_endOfData = false;
    // Only the first half is filled, and m_nextFill at 0 makes the next update fill the second.
    // The end mark must be cleared before this call, or fillBuffer would write silence.
    fillBuffer(0, m_halfSize);
}

void SoundHandleDX::release()
{
    if (m_buffer) {
        if (SimpleSoundDX* system = SimpleSoundDX::instance())
            system->removeHandle(this);
        m_buffer->stop();
        m_buffer.reset();
    }
    dropSource();
    delete this;
}

void SoundHandleDX::setPitch(float pitch)
{
    if (pitch < 0)
        return;
    m_pitch = pitch;
    if (!m_buffer)
        return;
    // Not a number passes the limits to the device, which ignores it;
    // infinity is held at the top.
    double hz = std::trunc(double(pitch * float(m_sampleRate)));
    if (hz < host::AudioBuffer::minFrequency)
        hz = host::AudioBuffer::minFrequency;
    if (hz > host::AudioBuffer::maxFrequency)
        hz = host::AudioBuffer::maxFrequency;
    m_buffer->setFrequency(hz);
}

void SoundHandleDX::setPan(float pan)
{
    m_pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_buffer)
        m_buffer->setPan(std::trunc(m_pan * -10000.0f));
}

bool SoundHandleDX::isUnheard()
{
    // A buffer that has played to its end is back at 0 but stopped.
    return m_playing && m_buffer && m_buffer->isPlaying() && m_bytesPlayed == 0
        && m_buffer->getPosition() == 0;
}

// Only stores the value; it reaches the device through applyVolume at the next start or update.
void SoundHandleDX::setVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void SoundHandleDX::applyVolume(float volume)
{
    SimpleSoundDX* system = SimpleSoundDX::instance();
    if (!m_buffer || !system)
        return;
    float loudness = system->getMasterVolume() * system->getCategoryVolume(m_category) * volume;
    m_buffer->setVolume(toDeviceVolume(loudness));
}

void SoundHandleDX::update(int milliseconds)
{
    if (!m_buffer || !m_playing)
        return;
    updateData();
    updateFade(milliseconds);
    refreshStatus();
}

void SoundHandleDX::zeroBuffer(int offset, int bytes)
{
    host::AudioBuffer::Regions r;
    if (!m_buffer || !m_buffer->lock(uint32_t(offset), uint32_t(bytes), r))
        return;
    // 8-bit PCM rests at 128 rather than 0, so the fill byte has to come from the format.
    const int silence = m_source ? m_source->getFormat().silenceByte() : 0;
    std::memset(r.first, silence, r.firstBytes);
    if (r.second)
        std::memset(r.second, silence, r.secondBytes);
    m_buffer->unlock(r);
}

void SoundHandleDX::fillBuffer(int offset, int bytes)
{
    if (m_endOfData) {
        zeroBuffer(offset, bytes);
        return;
    }
    host::AudioBuffer::Regions r;
    if (!m_buffer || !m_source || !m_buffer->lock(uint32_t(offset), uint32_t(bytes), r))
        return;
    bool ranOut = m_source->getBytes(int(r.firstBytes), r.first, m_looping, m_readPosition);
    if (m_looping || !ranOut) {
        if (r.second) {
            ranOut = m_source->getBytes(int(r.secondBytes), r.second, m_looping, m_readPosition);
            if (!m_looping && ranOut) {
                m_endOfData = true;
                m_endOffset = offset;
            }
        }
    } else {
        // The source has already rewound its position, so the second region takes silence; another
        // getBytes would replay the start.
        m_endOfData = true;
        m_endOffset = offset;
        if (r.second)
            std::memset(r.second, m_source->getFormat().silenceByte(), r.secondBytes);
    }
    if (m_listener && m_looping && ranOut)
        m_listener->onLoop(this);
    m_buffer->unlock(r);
}

void SoundHandleDX::updateData()
{
    // The distance played includes a wrap of the ring: in a 1000-byte ring, moving from 900 to 100
    // counts 1000 - 900 + 100 = 200 bytes.
    int cursor = int(m_buffer->getPosition());
    // Mended: stalled cursor counts nothing
    // A cursor that has not moved since the last update has played nothing.
    if (cursor > m_lastCursor)
        m_bytesPlayed += cursor - m_lastCursor;
    else if (cursor < m_lastCursor)
        m_bytesPlayed += m_bufferSize - m_lastCursor + cursor;
    int dataSize = m_source->getDataSize();
    // Looping playback runs past the data size, so the count is folded back to a position within
    // the sound.
    if (m_bytesPlayed > dataSize)
        m_bytesPlayed -= dataSize;
    m_lastCursor = cursor;

    // m_nextFill names the half the cursor must be in before the other one is refilled. If the
    // data ran out while the second half was filled, the cursor is back in the first only after
    // that last piece has played, so the stream ends here.
    if (m_nextFill == 0 && cursor < m_halfSize) {
        // Quirk: stream ends with its half
        if (m_endOfData && m_endOffset == m_halfSize) {
            zeroBuffer(m_halfSize, m_halfSize);
            stopNow();
        } else {
            fillBuffer(m_halfSize, m_halfSize);
            m_nextFill = m_halfSize;
        }
    } else if (m_nextFill == m_halfSize && cursor > m_halfSize) {
        // Quirk: stream ends with its half
        if (m_endOfData && m_endOffset == 0) {
            zeroBuffer(0, m_halfSize);
            stopNow();
        } else {
            fillBuffer(0, m_halfSize);
            m_nextFill = 0;
        }
    }
}

int SoundHandleDX::getFadeOutPosition()
{
    // With 400000 bytes of data at 176400 bytes a second, a 0.5 second fade begins at 400000 -
    // 88200 = 311800.
    return int(float(m_source->getDataSize()) - m_fadeOutTime * float(m_source->getFormat().avgBytesPerSec));
}

void SoundHandleDX::updateFade(int milliseconds)
{
    float d = float(milliseconds) * 0.001f;
    float volume = m_volume;
    if (m_fadeState == FadeState::fadingIn) {
        m_fadeCounter -= d;
        if (m_fadeCounter < 0) {
            m_fadeCounter = 0;
            m_fadeState = FadeState::steady;
        }
        volume = (m_fadeInTime - m_fadeCounter) / m_fadeInTime * m_volume;
    } else if (m_fadeState == FadeState::steady) {
        if (m_fadeOutTime > 0 && !m_looping && m_bytesPlayed >= getFadeOutPosition()) {
            m_fadeCounter = m_fadeOutTime;
            m_fadeState = FadeState::fadingOut;
        }
    } else {
        m_fadeCounter = std::max(m_fadeCounter - d, 0.0f);
        // With 0.5 of 2 seconds left this gives 1 - 1.5 / 2 = 0.25 of the volume.
        volume = (1 - (m_fadeOutTime - m_fadeCounter) / m_fadeOutTime) * m_volume;
    }
    applyVolume(volume);
    // A handle whose own volume is 0 ends on its first fading step. halt clears m_playing, so the
    // rewind after it does not tell the listener again.
    if (m_fadeState == FadeState::fadingOut && volume <= 0) {
        halt();
        rewind();
    }
}
