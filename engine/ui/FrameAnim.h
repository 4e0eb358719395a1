// A selector whose children are the frames of a numbered image strip
// ("fish0.png", "fish1.png", ...), advanced at a frame rate over a range of
// frames, looping or stopping at the range's end. Every fish animation is
// one.
#pragma once

#include "engine/ui/Selector.h"

#include <string>

class FrameAnim : public Selector {
public:
    FrameAnim();

    // Appends a frame for each file base + index + extension (".png" when the
    // extension is empty) from index first on, up to the first that does not
    // exist; shows the first frame. Returns the frame count.
    virtual int loadFrames(const std::string& base, const std::string& extension, int first);
    // Sets the pivot mode of every frame's image (1 centres it) and
    // recomputes the frames' bounds. The images are shared through the image
    // cache, so this reaches every user of them.
    virtual void setFramesCentered(int mode);
    virtual int frameCount() const { return count(); }
    virtual void setFrameRate(float framesPerSecond) { m_frameRate = framesPerSecond; }
    virtual float frameRate() const { return m_frameRate; }
    // The frame position truncated toward zero.
    virtual int currentFrame() const { return static_cast<int>(m_framePos); }
    virtual void play() { m_playing = true; }
    virtual bool isPlaying() const { return m_playing; }
    virtual void setLooping(bool looping) { m_looping = looping; }
    virtual bool isLooping() const { return m_looping; }
    virtual void stop() { m_playing = false; }
    // An index outside the strip gives the last frame.
    virtual void setFrame(int index);
    // Both ends are clamped to the strip; ends given the wrong way round are
    // swapped.
    virtual void setRange(int first, int last);
    // The whole strip.
    virtual void resetRange();

    // Advances the frame position while playing, wraps or stops it at the
    // range's ends (however far past them, in one step; a position that is
    // not finite goes to the range's first frame), shows its frame, then
    // runs the selector's update. An animation without frames is not
    // updated at all.
    void update(UpdateContext& context) override;

protected:
    // Steps 2 and 3 of a load, once the frames are appended.
    int finishLoad();

private:
    float m_frameRate = 10.0f;
    float m_framePos = 0.0f;
    bool m_playing = false;
    bool m_looping = true;
    int m_rangeFirst = 0;
    int m_rangeLast = -1;
};
