// The signals that ask the process to end (a terminal's interrupt, a kill,
// the end of a session), taken by a handler of ours while the game runs and
// while a box waits; one the process was started with ignored stays ignored.
#pragma once

#include <array>
#include <csignal>

namespace host {

inline constexpr std::array<int, 3> endingSignals { SIGTERM, SIGINT, SIGHUP };

// While one lives, each ending signal that is not ignored goes to the
// handler; each is put back as it was when it goes.
class EndingSignalHandler {
public:
    explicit EndingSignalHandler(void (*handler)(int));
    ~EndingSignalHandler();
    EndingSignalHandler(const EndingSignalHandler&) = delete;
    EndingSignalHandler& operator=(const EndingSignalHandler&) = delete;

    // In a child process: each signal taken here ends it.
    void endOnSignals() const;

private:
    std::array<struct sigaction, endingSignals.size()> m_previous {};
    std::array<bool, endingSignals.size()> m_taken {};
};

// The game's run: each ending signal is a request to close the game, as its
// window's close button is, which the event pump takes. Made before SDL
// starts, which then leaves the signals alone.
class CloseOnEndingSignals {
public:
    CloseOnEndingSignals();

    // Whether an ending signal came since the last call.
    bool takeRequest();

private:
    EndingSignalHandler m_handler;
};

} // namespace host
