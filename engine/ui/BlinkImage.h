// An image that toggles its visibility at a fixed period: warning signs.
#pragma once

#include "engine/core/ImageSprite.h"

class BlinkImage : public ImageSprite {
public:
    // Blinking from the start; its timer starts below zero, so the first
    // update hides it at once, and from then on it toggles every period.
    explicit BlinkImage(Surface* image);

    virtual void setPeriod(float seconds) { m_period = seconds; }
    // Shown now, toggled every period from now on.
    virtual void startBlinking();
    // Hidden until blinking starts again.
    virtual void stopBlinking();

    // Only the blink timer: no world position, no controllers.
    void update(UpdateContext& context) override;

private:
    float m_period = 1.0f;
    // Quirk: new blink hides first
    float m_timer = -1.0f;
    bool m_blinking = true;
};
