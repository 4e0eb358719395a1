/*
 * Plays one layer of music by moving m_current through its clips. start picks the first clip or
 * sets m_countdown for a delay; update runs the countdowns and, when a clip has ended, chooses and
 * plays the next; stop ends this and may play a final clip. m_started and m_countdown together
 * hold the state: a countdown before the start is a pending start, one after it is a pause between
 * clips. m_owned lists the handles to release, whatever roles they have.
 */
#include "engine/audio/MusicLayer.h"

#include "engine/audio/MusicConfigHandler.h"
#include "engine/audio/SoundHandle.h"
#include "engine/core/Random.h"
#include "engine/core/UpdateContext.h"

#include <algorithm>

MusicLayer::~MusicLayer()
{
    for (SoundHandle* clip : m_owned)
        clip->release();
}

void MusicLayer::own(SoundHandle* clip)
{
    // A clip can be in the rotation and have a role as well; listing it once keeps the destructor
    // from releasing it twice.
    if (clip && std::find(m_owned.begin(), m_owned.end(), clip) == m_owned.end())
        m_owned.push_back(clip);
}

SoundHandle* MusicLayer::addClip(const std::string& path, const std::string& clipName, int category)
{
    SoundHandle* clip = MusicConfigHandler::registerClip(path, clipName, category);
    if (clip) {
        clip->setLooping(false);
        clip->setFadeInTime(0);
        clip->setFadeOutTime(0);
        clip->setVolume(volume);
        pushClip(clip);
    }
    return clip;
}

void MusicLayer::pushClip(SoundHandle* clip)
{
    own(clip);
    m_clips.push_back(clip);
}

void MusicLayer::setStartClip(SoundHandle* clip)
{
    own(clip);
    m_startClip = clip;
}

void MusicLayer::setFinalClip(SoundHandle* clip)
{
    own(clip);
    m_finalClip = clip;
}

void MusicLayer::setBridgeClip(SoundHandle* clip)
{
    own(clip);
    m_bridgeClip = clip;
}

SoundHandle* MusicLayer::chooseNextClip()
{
    const int count = int(m_clips.size());
    if (count == 0) {
        m_current = nullptr;
        return nullptr;
    }
    const int previous = m_currentIndex;
    switch (sequence) {
    case MusicRandom:
        m_currentIndex = randomInt(0, count);
        break;
    case MusicRandomNotLast:
        if (count == 1) {
            m_currentIndex = 0;
        } else {
            // One of the other count - 1 indices, each as likely.
            // Quirk: layers begin at the second clip
            int drawn = randomInt(0, count - 1);
            // With 4 clips and previous 1, the draws 0, 1 and 2 become 0, 2 and 3, so clip 1
            // cannot follow itself.
            m_currentIndex = drawn >= previous ? drawn + 1 : drawn;
        }
        break;
    case MusicSequential:
        // Quirk: layers begin at the second clip
        m_currentIndex = previous + 1 >= count ? 0 : previous + 1;
        break;
    case MusicLoop:
        break;
    }
    // The bridge starts here and the caller plays the chosen clip right after, without waiting for
    // the bridge to end. A loop layer keeps its index and so gets no bridge.
    if (m_bridgeClip && m_currentIndex != previous) {
        m_bridgeClip->setLooping(false);
        m_bridgeClip->play();
    }
    m_current = m_clips[size_t(m_currentIndex)];
    return m_current;
}

void MusicLayer::playCurrentClip(bool mayLoop)
{
    if (!m_current)
        return;
    if (m_current->isPlaying())
        m_current->stop();
    if (mayLoop && sequence == MusicLoop)
        m_current->setLooping(true);
    m_current->play();
    // Moves the index to a start clip that is also in the rotation, so the next choice counts from
    // it. A clip outside the rotation leaves the index alone.
    auto it = std::find(m_clips.begin(), m_clips.end(), m_current);
    if (it != m_clips.end())
        m_currentIndex = int(it - m_clips.begin());
}

void MusicLayer::start()
{
    if (m_started)
        return;
    float d = initialDelay.randomInRange();
    // m_started stays false during the delay; update sets it when the countdown ends.
    if (d > 0) {
        m_countdown = d;
        return;
    }
    m_current = m_startClip ? m_startClip : chooseNextClip();
    if (m_current) {
        m_current->setFadeInTime(fadeInTime);
        playCurrentClip();
        m_started = true;
    }
}

void MusicLayer::update(UpdateContext& context)
{
    const float dt = context.dt;
    if (!m_started) {
        if (m_countdown == 0)
            return;
        m_countdown -= dt;
        if (m_countdown > 0)
            return;
        m_countdown = 0;
        // Quirk: delayed start skips fade-in
        m_current = m_startClip ? m_startClip : chooseNextClip();
        playCurrentClip();
        m_started = true;
        return;
    }
    // With a pause of 3 and a dt of 0.5, the sixth update starts the next clip.
    if (m_countdown > 0) {
        m_countdown -= dt;
        if (m_countdown <= 0) {
            m_countdown = 0;
            chooseNextClip();
            playCurrentClip();
        }
    } else if (m_current && !m_current->isPlaying()) {
        // During the pause there is no current clip, so stop has nothing to silence and setVolume
        // only stores the value.
        m_current = nullptr;
        float d = delay.randomInRange();
        if (d > 0) {
            m_countdown = d;
        } else {
            chooseNextClip();
            playCurrentClip();
        }
    }
}

void MusicLayer::stop()
{
    if (!m_started) {
        // Mended: stop cancels the delayed start
        // A stop during the initial delay cancels the pending start.
        m_countdown = 0;
        return;
    }
    // Cleared first for every stop mode: update then does nothing, so a final clip plays without
    // another following it.
    m_started = false;
    m_countdown = 0;
    switch (stopMode) {
    case MusicStopImmediate:
        if (m_current && m_current->isPlaying()) {
            m_current->setFadeOutTime(0);
            m_current->stop();
        }
        break;
    case MusicStopFadeOut:
        if (m_current && m_current->isPlaying()) {
            m_current->setFadeOutTime(fadeOutTime);
            m_current->stop();
        }
        break;
    case MusicStopPlayFinal:
        if (m_current && m_current->isPlaying())
            m_current->stop();
        if (m_finalClip) {
            m_current = m_finalClip;
            // Mended: final clip plays once
            // Not looping from the start: a whole-sound handle keeps the
            // looping it was played with.
            m_current->setLooping(false);
            playCurrentClip(false);
        }
        break;
    }
}

void MusicLayer::setVolume(float v)
{
    volume = v;
    // Quirk: music volume reaches no idle clip
    if (m_current)
        m_current->setVolume(v);
}
