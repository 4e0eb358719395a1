// The base of every clickable widget: reports the pointer entering, a left
// press and the pointer leaving to its listeners with their action texts,
// plays an optional sound on entering and on the press, grows between an up
// and an over scale while hovered, and can pulse its opacity while idle.
// Buttons act on the press of the left button; the release only clears the
// pressed state.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

class ButtonListener;
class SoundHandle;

class Button : public Group {
public:
    // The states of the scale animation.
    enum ScaleState : int { AtOver = 0, Growing = 1, Shrinking = 2, AtUp = 3 };

    Button();
    // Releases the button's sound handles, which must therefore go before
    // the sound system does.
    ~Button() override;

    // Stored, and the object's scale set to it at once.
    virtual void setBaseScale(const Vec2& base);
    // The button animates its scale exactly while the two differ.
    virtual void setUpScale(const Vec2& scale);
    virtual void setOverScale(const Vec2& scale);
    // Seconds from the up to the over scale; 0 or less changes at once.
    virtual void setScaleTime(float seconds) { m_scaleTime = seconds; }
    // The listener is not owned and must outlive the button; one listener
    // may be added several times.
    virtual void addAction(ButtonListener* listener, const std::string& action);
    // Loads each named sound file into the sound system under its own path
    // and keeps a handle on it (software buffer, category 0), releasing
    // those of an earlier call. Without a sound system, or for an empty
    // name, that sound stays silent.
    virtual void setSounds(const std::string& overFile, const std::string& activeFile);
    // Opacity falls from 1 to 0 and rises back, each over the period, while
    // the pointer is not on the button; 0 stops pulsing.
    virtual void setPulseTime(float period);
    // Whether an image button centres its images on its position.
    virtual void setCentered(bool centered) { m_centered = centered; }

    // One step of the scale animation and of the pulse, then the children.
    void update(UpdateContext& context) override;
    // Buttons send no mouse-move signal.
    void mouseMove(const Float2&) override { }
    // Pressed; the active sound; then every listener's buttonClicked.
    void onLeftDown() override;
    void onLeftUp() override { m_pressed = false; }
    // Grows towards the over scale; every listener's buttonOver; the over
    // sound; the pulse stops at opacity 1.
    void onMouseEnter() override;
    // Shrinks towards the up scale; every listener's buttonOut; the pulse
    // starts again from opacity 1.
    void onMouseLeave() override;

    bool isPressed() const { return m_pressed; }
    bool isCentered() const { return m_centered; }
    int scaleState() const { return m_scaleState; }

private:
    enum Notification { Over, Clicked, Out };

    struct Action {
        ButtonListener* listener;
        std::string text;
    };

    void notifyActions(Notification kind);
    // Scale time left for a change of direction, continuing from the size
    // reached.
    void startScaleChange(ScaleState state);
    // The scale a fraction b of the way from up to over.
    Vec2 scaleBetween(float b) const;
    // The object's scale: the given one times the base scale.
    void applyScale(const Vec2& scale);

    bool m_pressed = false;
    std::vector<Action> m_actions;
    SoundHandle* m_overSound = nullptr;
    SoundHandle* m_activeSound = nullptr;
    bool m_animated = false;
    Vec2 m_upScale { 1.0f, 1.0f };
    Vec2 m_overScale { 1.0f, 1.0f };
    Vec2 m_baseScale { 1.0f, 1.0f };
    float m_scaleTime = 0.5f;
    float m_scaleTimeLeft = 0.0f;
    int m_scaleState = AtUp;
    float m_pulsePeriod = 0.0f;
    float m_pulseTimeLeft = 0.0f;
    bool m_pulseFalling = true;
    bool m_pulsing = false;
    bool m_centered = false;
};
