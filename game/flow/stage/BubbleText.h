// A result word ("STAGE", "CLEAR!", "TIME UP!"...) as a row of letters in
// bubbles that grow in one after the other, bob gently, and burst when the
// word is popped.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

class ImageSprite;
class ParticleSystem;
class TextLabel;

// One letter of a word: its text, the bubble over it and the burst, drawn in
// that order.
class BubbleLetter : public Group {
public:
    enum State { Growing = 0, Waiting = 1, Shown = 2, Popped = 4 };

    BubbleLetter();
    ~BubbleLetter() override;

    // Makes the children, the letter hidden; a blank never shows.
    void init(char character, float startDelay);
    // Placed in its word; grows in after its start delay.
    void appear(const Vec2& position);
    // Bursts a growing or shown letter; a waiting or popped one ignores it.
    void pop();
    void update(UpdateContext& context) override;

    State state() const { return m_state; }
    TextLabel* text() const { return m_text.get(); }
    ImageSprite* bubble() const { return m_bubble.get(); }
    ParticleSystem* burst() const { return m_burst.get(); }

private:
    engine::RefPtr<TextLabel> m_text; // also children
    engine::RefPtr<ImageSprite> m_bubble;
    engine::RefPtr<ParticleSystem> m_burst;
    State m_state = Popped;
    float m_timer = 0.0f;
    float m_growTime = 0.2f;
    float m_startDelay = 0.0f;
    bool m_blank = false;
};

class BubbleText : public Group {
public:
    BubbleText();
    ~BubbleText() override;

    // One letter per character, the i-th starting i x delayStep + firstDelay
    // seconds after the word is shown, each bobbing from a random phase.
    void setText(const std::string& text, float delayStep, float spacing, float firstDelay);
    // The word at the position, its first letter one spacing to the right.
    void showAt(const Vec2& position);
    void popAll();
    // The word is drawn with only x snapped to whole pixels, so the letters
    // bob smoothly.
    void applyRenderState(Canvas& canvas) override;

    const std::vector<engine::RefPtr<BubbleLetter>>& letters() const { return m_letters; }

private:
    std::vector<engine::RefPtr<BubbleLetter>> m_letters; // also children
    float m_spacing = 0.0f;
};
