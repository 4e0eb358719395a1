// The base of every object that receives signals: it remembers the signals it
// is connected to, so that destroying it removes its connections.
#pragma once

#include <cstddef>
#include <vector>

class SignalBase;

class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { disconnectAll(); }

    // Removes every connection of this object from every signal.
    void disconnectAll();

    // The signals this object is connected to, each counted once.
    std::size_t signalCount() const { return m_signals.size(); }

private:
    friend class SignalBase;
    void signalConnected(SignalBase* signal);
    void signalDisconnected(SignalBase* signal);

    std::vector<SignalBase*> m_signals;
};
