// A signal of integers that counts from one value to another at a steady
// pace, emitting every value on the way (the result screens count scores up
// with it). Its owner calls update once a frame.
#pragma once

#include "engine/core/Signal.h"
#include "engine/core/UpdateContext.h"

class CountUpTicker : public Signal<int> {
public:
    void init(int from, int to, float stepDelay, bool accelerate);
    void start();
    void update(const UpdateContext& context);
    bool isFinished() const { return m_finished; }
    void setMaxStepDigits(int n) { m_maxStepDigits = n; }

private:
    int m_from = 0;
    int m_to = 0;
    int m_current = 0;
    float m_countdown = 0.0f;
    float m_stepDelay = 0.0f;
    bool m_running = false;
    int m_direction = 1;
    bool m_finished = false;
    bool m_accelerate = false;
    int m_maxStepDigits = 4;
};
