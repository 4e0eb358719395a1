// The headless event pump: messages scripted for given tick counts of a fake
// clock, delivered when the clock reaches them. Waiting moves the clock on
// to the earlier of the timeout and the next scripted message.
#pragma once

#include "host/EventPump.h"
#include "host/headless/FakeClock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace host {

class ScriptedEvents : public EventPump {
public:
    explicit ScriptedEvents(FakeClock& clock)
        : m_clock(clock)
    {
    }

    // The message arrives once the clock reads the tick count; messages for
    // the same tick arrive in the order they were scripted.
    void schedule(std::uint32_t ticks, const Message& message);
    // The action runs once the clock reads the tick count, in turn with the
    // messages scripted for that tick; what it posts arrives in its place.
    void schedule(std::uint32_t ticks, std::function<void()> action);
    // Delivers what is due, then drops the queued messages of the type.
    void dropDue(MessageType type);
    // The message arrives at once.
    void post(const Message& message) override;

    bool peek(Message& message) override;
    // With nothing queued, the clock jumps to the next scripted message; a
    // script that has run out reads as the quit message with code 0.
    bool get(Message& message) override;
    void postQuit(int code) override;
    void wait(unsigned milliseconds) override;

    // Messages queued or still scripted.
    std::size_t pending() const { return m_queue.size() + m_script.size(); }

private:
    struct Scripted {
        std::uint32_t ticks;
        Message message;
        std::function<void()> action; // when set, runs instead of queuing the message
    };

    void insert(Scripted scripted);

    void deliverDue();

    FakeClock& m_clock;
    std::vector<Scripted> m_script; // in order of arrival
    std::deque<Message> m_queue;
};

} // namespace host
