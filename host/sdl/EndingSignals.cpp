#include "host/sdl/EndingSignals.h"

#include <SDL.h>

namespace host {

namespace {

    // Written by the handler, read by the event pump.
    volatile std::sig_atomic_t g_closeRequested = 0;

    void requestClose(int) { g_closeRequested = 1; }

} // namespace

EndingSignalHandler::EndingSignalHandler(void (*handler)(int))
{
    struct sigaction taking { };
    taking.sa_handler = handler;
    sigemptyset(&taking.sa_mask);
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        sigaction(endingSignals[i], nullptr, &m_previous[i]);
        m_taken[i] = m_previous[i].sa_handler != SIG_IGN;
        if (m_taken[i])
            sigaction(endingSignals[i], &taking, nullptr);
    }
}

EndingSignalHandler::~EndingSignalHandler()
{
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        if (m_taken[i])
            sigaction(endingSignals[i], &m_previous[i], nullptr);
}

void EndingSignalHandler::endOnSignals() const
{
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        if (m_taken[i])
            std::signal(endingSignals[i], SIG_DFL);
}

CloseOnEndingSignals::CloseOnEndingSignals()
    : m_handler(requestClose)
{
    // Mended: session end saves the options
    // SDL's handlers took SIGTERM and SIGINT as a request to quit, and SIGHUP,
    // which logging out sends, ended the game at once and lost what the run
    // would have saved. All three now take the one way out a close takes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool CloseOnEndingSignals::takeRequest()
{
    if (!g_closeRequested)
        return false;
    g_closeRequested = 0;
    return true;
}

} // namespace host
