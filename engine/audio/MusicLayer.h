// One layer of a piece of music: streamed clips played one after another
// (at random, in order, or one clip looping), with pauses between them and
// optional start, final and bridge clips.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

class SoundHandle;
struct UpdateContext;

enum MusicSequence { MusicRandom = 0, MusicRandomNotLast = 1, MusicSequential = 2, MusicLoop = 3 };
enum MusicStopMode { MusicStopImmediate = 0, MusicStopFadeOut = 1, MusicStopPlayFinal = 2 };

class MusicLayer : public engine::Object {
public:
    MusicLayer() = default;
    // Releases every clip handle the layer was given, each once.
    ~MusicLayer() override;

    void start();
    void stop();
    void update(UpdateContext& context);
    // The layer's volume, given to the current clip only.
    void setVolume(float volume);

    // Registers the stream and adds it to the rotation at the layer's volume,
    // not looping and without fades; none when it cannot be registered.
    SoundHandle* addClip(const std::string& path, const std::string& name, int category);
    void pushClip(SoundHandle* clip);
    // The roles; the layer releases what it is given.
    void setStartClip(SoundHandle* clip);
    void setFinalClip(SoundHandle* clip);
    void setBridgeClip(SoundHandle* clip);

    MusicSequence sequence = MusicRandom;
    Vec2 delay { 0, 0 };
    Vec2 initialDelay { 0, 0 };
    float fadeInTime = 0;
    float fadeOutTime = 0;
    float volume = 1.0f;
    MusicStopMode stopMode = MusicStopFadeOut;
    std::string name;

    const std::vector<SoundHandle*>& clips() const { return m_clips; }
    SoundHandle* startClip() const { return m_startClip; }
    SoundHandle* finalClip() const { return m_finalClip; }
    SoundHandle* bridgeClip() const { return m_bridgeClip; }
    SoundHandle* current() const { return m_current; }
    bool isStarted() const { return m_started; }
    float countdown() const { return m_countdown; }

private:
    SoundHandle* chooseNextClip();
    // Starts the current clip from its beginning; in a "loop" layer it loops
    // unless mayLoop is false.
    void playCurrentClip(bool mayLoop = true);
    void own(SoundHandle* clip);

    std::vector<SoundHandle*> m_clips;
    float m_countdown = 0;
    SoundHandle* m_startClip = nullptr;
    SoundHandle* m_finalClip = nullptr;
    SoundHandle* m_bridgeClip = nullptr;
    SoundHandle* m_current = nullptr;
    // Quirk: layers begin at the second clip
    int m_currentIndex = 0;
    bool m_started = false;
    std::vector<SoundHandle*> m_owned;
};
