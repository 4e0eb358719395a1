// A group that fades in and out as a whole: every screen, every group of a
// layout file, the player's food bubble. A fade-out can hide the container
// and take it out of the scene when it ends, and a callback can be told.
#pragma once

#include "engine/core/Group.h"

class FadeContainer : public Group {
public:
    // Called with its argument at the end of every timed fade.
    using FadeCallback = void (*)(void* argument);

    FadeContainer();
    ~FadeContainer() override;

    // Fades in from opacity 0 to alpha, or out from 1 to 1 - alpha, over the
    // seconds. A fade the same way that is still running, or a container
    // already in the end state, is left alone. With 0 seconds the end state
    // is applied at once and no callback runs; a negative time starts
    // nothing. removeWhenDone: a fade-out ending fully transparent (alpha 1)
    // asks the parent to drop the container.
    virtual void fade(bool in, float seconds, float alpha, bool removeWhenDone);
    virtual void setFadeCallback(FadeCallback callback, void* argument);
    virtual void clearFadeCallback();

    // The children first, then one step of the running fade. At the end the
    // callback runs before the final opacity is written.
    void update(UpdateContext& context) override;

    bool isFadingIn() const { return m_fadingIn; }
    float fadeTimeLeft() const { return m_timeLeft; }

private:
    float m_timeLeft = 0.0f;
    float m_duration = 1.0f;
    bool m_fadingIn = false;
    FadeCallback m_callback = nullptr;
    void* m_callbackArgument = nullptr;
    float m_targetAlpha = 1.0f;
    bool m_removeWhenDone = false;
};
