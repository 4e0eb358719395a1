#include "engine/core/Trackable.h"

#include "engine/core/Signal.h"

#include <algorithm>
#include <utility>

void Trackable::disconnectAll()
{
    // Each disconnect takes the signal out of the set; work on a copy.
    const std::vector<SignalBase*> signals = std::exchange(m_signals, {});
    for (SignalBase* signal : signals)
        signal->disconnect(this);
}

void Trackable::signalConnected(SignalBase* signal)
{
    if (std::find(m_signals.begin(), m_signals.end(), signal) == m_signals.end())
        m_signals.push_back(signal);
}

void Trackable::signalDisconnected(SignalBase* signal) { std::erase(m_signals, signal); }
