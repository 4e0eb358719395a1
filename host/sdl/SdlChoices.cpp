#include "host/sdl/SdlChoices.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

    // The signals that ask the process to end: a terminal's interrupt, a
    // kill, the end of a session.
    constexpr std::array<int, 3> endingSignals { SIGTERM, SIGINT, SIGHUP };

    // Written by the handler, read by the wait for the box.
    volatile std::sig_atomic_t g_wakeUp = -1;

    void noteEndingSignal(int)
    {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(g_wakeUp, &byte, 1);
        errno = saved;
    }

    // While one lives, each ending signal that is not ignored writes a byte
    // into a pipe instead of what it did before; for a wait that can also
    // watch the pipe.
    class EndingSignalPipe {
    public:
        EndingSignalPipe()
        {
            if (pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
                m_pipe = { -1, -1 };
                return;
            }
            g_wakeUp = m_pipe[1];
            struct sigaction note { };
            note.sa_handler = noteEndingSignal;
            sigemptyset(&note.sa_mask);
            for (std::size_t i = 0; i < endingSignals.size(); ++i) {
                sigaction(endingSignals[i], nullptr, &m_previous[i]);
                m_caught[i] = m_previous[i].sa_handler != SIG_IGN;
                if (m_caught[i])
                    sigaction(endingSignals[i], &note, nullptr);
            }
        }
        ~EndingSignalPipe()
        {
            if (!ready())
                return;
            for (std::size_t i = 0; i < endingSignals.size(); ++i)
                if (m_caught[i])
                    sigaction(endingSignals[i], &m_previous[i], nullptr);
            g_wakeUp = -1;
            close(m_pipe[0]);
            close(m_pipe[1]);
        }
        EndingSignalPipe(const EndingSignalPipe&) = delete;
        EndingSignalPipe& operator=(const EndingSignalPipe&) = delete;

        bool ready() const { return m_pipe[0] >= 0; }
        int readEnd() const { return m_pipe[0]; }
        // In a child process: the signals caught here end it, as they would
        // have before it was made.
        void endChildOnSignals() const
        {
            for (std::size_t i = 0; i < endingSignals.size(); ++i)
                if (m_caught[i])
                    std::signal(endingSignals[i], SIG_DFL);
        }

    private:
        std::array<int, 2> m_pipe {};
        std::array<struct sigaction, endingSignals.size()> m_previous {};
        std::array<bool, endingSignals.size()> m_caught {};
    };

    // Shows the box in a child process, in a process group of its own, and
    // waits for its answer or for an ending signal, which ends the child and
    // any process it made and counts as a box closed without a pick.
    std::optional<int> showUntilAnsweredOrEnded(const SDL_MessageBoxData& data)
    {
        EndingSignalPipe signals;
        std::array<int, 2> answer {};
        if (!signals.ready() || pipe2(answer.data(), O_CLOEXEC) != 0) {
            std::fprintf(stderr, "choice box: %s\n", std::strerror(errno));
            return std::nullopt;
        }
        const pid_t child = fork();
        if (child == 0) {
            setpgid(0, 0);
            signals.endChildOnSignals();
            close(answer[0]);
            // A box the window manager closes leaves the result as it was.
            int result = -1;
            if (SDL_ShowMessageBox(&data, &result) != 0) {
                std::fprintf(stderr, "choice box: %s\n", SDL_GetError());
                _exit(1);
            }
            _exit(write(answer[1], &result, sizeof result) == sizeof result ? 0 : 1);
        }
        const int forkError = errno;
        close(answer[1]);
        if (child < 0) {
            close(answer[0]);
            std::fprintf(stderr, "choice box: %s\n", std::strerror(forkError));
            return std::nullopt;
        }
        // Here as well as in the child, so that the group is there before
        // the signal below can be sent to it.
        setpgid(child, child);
        std::array<pollfd, 2> watched { { { answer[0], POLLIN, 0 }, { signals.readEnd(), POLLIN, 0 } } };
        while (poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) { }
        std::optional<int> picked;
        if (watched[0].revents) {
            int result = -1;
            if (read(answer[0], &result, sizeof result) == sizeof result)
                picked = result;
        } else {
            kill(-child, SIGKILL);
            picked = -1;
        }
        close(answer[0]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        if (!picked && WIFSIGNALED(status))
            std::fprintf(stderr, "choice box: ended by %s\n", strsignal(WTERMSIG(status)));
        return picked;
    }

} // namespace

std::optional<int> SdlChoices::choose(const ChoiceBox& box)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < box.entries.size(); ++i)
        buttons.push_back(SDL_MessageBoxButtonData { 0, static_cast<int>(i), box.entries[i].c_str() });
    // Without entries the one button answers "none picked".
    if (buttons.empty())
        buttons.push_back(SDL_MessageBoxButtonData { 0, -1, "Done" });
    // Escape does not close the box: no button carries its flag.
    buttons.front().flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const SDL_MessageBoxData data { SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        nullptr, box.caption.c_str(), box.message.c_str(), static_cast<int>(buttons.size()), buttons.data(),
        nullptr };
    // Mended: choice box ends on a signal
    // SDL shows its box from a child process and waits for it, and takes
    // SIGTERM and SIGINT as quit events that nobody reads meanwhile: the box
    // stayed up through them, and SIGHUP ended the process but left its box
    // on the screen. Now each ends the box and the wait as closing the box
    // does.
    return showUntilAnsweredOrEnded(data);
}

} // namespace host
