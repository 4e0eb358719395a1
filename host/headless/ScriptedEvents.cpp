/*
 * Plays scripted messages and actions against a fake clock. Entries wait in m_script until
 * deliverDue moves them to m_queue or runs their action; peek, get, wait and dropDue call it
 * before they look at the queue. Since post goes straight to m_queue, a posted message stands
 * ahead of entries that are due but not yet delivered.
 */
#include "host/headless/ScriptedEvents.h"

#include <algorithm>

namespace host {

namespace {

    // Ticks wrap; a time counts as reached when it lies at most 2^31 ms back.
    bool reached(std::uint32_t at, std::uint32_t now) { return static_cast<std::int32_t>(now - at) >= 0; }

} // namespace

void ScriptedEvents::schedule(std::uint32_t ticks, const Message& message) { insert({ ticks, message, {} }); }

void ScriptedEvents::schedule(std::uint32_t ticks, std::function<void()> action)
{
    insert({ ticks, Message {}, std::move(action) });
}

void ScriptedEvents::insert(Scripted scripted)
{
    // Ordering by signed distance from now survives the tick wrap: at 0xFFFFFFF0, tick 0x10 lies
    // 32 ahead and sorts after 0xFFFFFFF8, which lies 8 ahead.
    std::uint32_t now = m_clock.ticks();
    auto fromNow = [now](std::uint32_t at) { return static_cast<std::int32_t>(at - now); };
    auto later = std::find_if(m_script.begin(), m_script.end(),
        [&](const Scripted& s) { return fromNow(s.ticks) > fromNow(scripted.ticks); });
    m_script.insert(later, std::move(scripted));
}

void ScriptedEvents::post(const Message& message) { m_queue.push_back(message); }

void ScriptedEvents::dropDue(MessageType type)
{
    deliverDue();
    m_queue.erase(
        std::remove_if(m_queue.begin(), m_queue.end(), [type](const Message& m) { return m.type == type; }),
        m_queue.end());
}

void ScriptedEvents::deliverDue()
{
    std::uint32_t now = m_clock.ticks();
    while (!m_script.empty() && reached(m_script.front().ticks, now)) {
        // The entry leaves the script before its action runs, because the action may schedule more
        // and so shift or reallocate m_script.
        Scripted due = std::move(m_script.front());
        m_script.erase(m_script.begin());
        if (due.action)
            due.action();
        else
            m_queue.push_back(due.message);
    }
}

bool ScriptedEvents::peek(Message& message)
{
    deliverDue();
    if (m_queue.empty())
        return false;
    message = m_queue.front();
    return true;
}

bool ScriptedEvents::get(Message& message)
{
    deliverDue();
    // An action may post nothing: the clock moves on to the next entry.
    while (m_queue.empty() && !m_script.empty()) {
        m_clock.advance(m_script.front().ticks - m_clock.ticks());
        deliverDue();
    }
    return takeMessage(m_queue, message);
}

void ScriptedEvents::postQuit(int code)
{
    Message quit { MessageType::Quit };
    quit.code = code;
    m_queue.push_back(quit);
}

void ScriptedEvents::wait(unsigned milliseconds)
{
    deliverDue();
    if (!m_queue.empty())
        return;
    std::uint32_t step = milliseconds;
    // With 100 ms asked and the next entry 30 ticks ahead, the clock moves 30.
    if (!m_script.empty())
        step = std::min(step, m_script.front().ticks - m_clock.ticks());
    m_clock.advance(step);
    deliverDue();
}

} // namespace host
