#include "engine/core/CountUpTicker.h"

#include <cstdlib>

void CountUpTicker::init(int from, int to, float stepDelay, bool accelerate)
{
    m_stepDelay = stepDelay;
    m_from = from;
    m_to = to;
    m_accelerate = accelerate;
    m_current = from;
    m_direction = from < to ? 1 : -1;
    m_running = false;
    m_finished = false;
}

void CountUpTicker::start()
{
    m_countdown = m_stepDelay;
    m_running = true;
    m_finished = false;
}

void CountUpTicker::update(const UpdateContext& context)
{
    if (!m_running)
        return;
    // Once there, every update while running emits the target again.
    // Quirk: ticker repeats its target
    if (m_current == m_to) {
        emit(m_current);
        m_finished = true;
        return;
    }
    m_countdown -= context.dt;
    if (m_countdown > 0.0f)
        return;

    // Tenfold steps while far away, never past the target.
    const int distance = std::abs(m_current - m_to);
    int step = 1;
    if (m_accelerate && distance > 10) {
        for (int i = 1; i < m_maxStepDigits; ++i) {
            step *= 10;
            if (step * 10 >= distance)
                break;
        }
    }
    m_current += step * m_direction;
    emit(m_current);

    // Time left over is dropped: at most one step per update.
    if (m_current == m_to)
        m_finished = true;
    else
        // Quirk: ticker drops leftover time
        m_countdown = m_stepDelay;
}
