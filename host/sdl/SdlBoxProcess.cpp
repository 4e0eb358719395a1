#include "host/sdl/SdlBoxProcess.h"

#include "host/sdl/EndingSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

namespace host {

namespace {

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
            m_handler.emplace(noteEndingSignal);
        }
        ~EndingSignalPipe()
        {
            if (!ready())
                return;
            m_handler.reset();
            g_wakeUp = -1;
            close(m_pipe[0]);
            close(m_pipe[1]);
        }
        EndingSignalPipe(const EndingSignalPipe&) = delete;
        EndingSignalPipe& operator=(const EndingSignalPipe&) = delete;

        bool ready() const { return m_pipe[0] >= 0; }
        int readEnd() const { return m_pipe[0]; }
        // In a child process: the signals caught here end it.
        void endChildOnSignals() const { m_handler->endOnSignals(); }

    private:
        std::array<int, 2> m_pipe {};
        std::optional<EndingSignalHandler> m_handler;
    };

    // The signal the box's process gets when the game goes.
    constexpr int gameGone = SIGUSR1;

    // Ends the box's process group: the box's process and SDL's own for the
    // box, which it made.
    void endTheBoxGroup(int) { kill(0, SIGKILL); }

    // In the child: from now on the box's group ends with the game.
    void endWithTheGame(pid_t game)
    {
        // Mended: the box ends with the game
        // A game killed outright (SIGKILL, the out-of-memory killer) ran none
        // of the code that ends the box's group, so the box's processes
        // stayed, and the box on the screen, until someone closed it. The
        // system now tells the box's process of the game's end, and the
        // process ends its group. The thread that made the process waits
        // for it, so the signal comes only with the game's end.
        std::signal(gameGone, endTheBoxGroup);
        prctl(PR_SET_PDEATHSIG, gameGone);
        // The game may have gone before the request was made.
        if (getppid() != game)
            endTheBoxGroup(gameGone);
    }

    // In the child of the game: shows the box and writes the button picked
    // into the pipe, or SDL's reason where the box cannot show, and ends.
    [[noreturn]] void showAndAnswer(
        const SDL_MessageBoxData& data, const EndingSignalPipe& signals, int answer, pid_t game)
    {
        setpgid(0, 0);
        signals.endChildOnSignals();
        endWithTheGame(game);
        // A box the window manager closes leaves the result as it was.
        int result = -1;
        if (SDL_ShowMessageBox(&data, &result) != 0) {
            const char* reason = SDL_GetError();
            [[maybe_unused]] const ssize_t written = write(answer, reason, std::strlen(reason));
            _exit(1);
        }
        _exit(write(answer, &result, sizeof result) == sizeof result ? 0 : 1);
    }

} // namespace

std::optional<int> showBoxInItsOwnProcess(const SDL_MessageBoxData& data, std::string& problem)
{
    EndingSignalPipe signals;
    std::array<int, 2> answer {};
    // Not blocking: the box's process may end without writing, while SDL's
    // process for the box still holds the pipe open.
    if (!signals.ready() || pipe2(answer.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    const pid_t game = getpid();
    const pid_t child = fork();
    if (child == 0)
        showAndAnswer(data, signals, answer[1], game);
    const int forkError = errno;
    close(answer[1]);
    if (child < 0) {
        close(answer[0]);
        problem = std::strerror(forkError);
        return std::nullopt;
    }
    // Here as well as in the child, so that the group is there before the
    // signal below can be sent to it.
    setpgid(child, child);
    // Mended: a box process that dies is no answer
    // The wait watched only the answer's pipe, which SDL's own process for
    // the box holds open too: a box process killed before it answered left
    // the game waiting, and the box on the screen, until the box was closed.
    // Its end is watched as well now, and ends the rest of its group.
    // By the system call: the C library's header for it is not for C++.
    const int childEnd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    std::array<pollfd, 3> watched { { { answer[0], POLLIN, 0 }, { childEnd, POLLIN, 0 },
        { signals.readEnd(), POLLIN, 0 } } };
    while (poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) { }
    // The child writes its answer or its reason at once, and then ends.
    const bool answeredOrEnded = watched[0].revents != 0 || watched[1].revents != 0;
    std::array<char, 512> written {};
    const ssize_t length = answeredOrEnded ? read(answer[0], written.data(), written.size()) : 0;
    if (length <= 0)
        kill(-child, SIGKILL);
    close(answer[0]);
    if (childEnd >= 0)
        close(childEnd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!answeredOrEnded)
        return -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && length == sizeof(int)) {
        int result = -1;
        std::memcpy(&result, written.data(), sizeof result);
        return result;
    }
    if (WIFSIGNALED(status))
        problem = std::string("ended by ") + strsignal(WTERMSIG(status));
    else if (length > 0)
        problem.assign(written.data(), static_cast<std::size_t>(length));
    else
        problem = "the box's process gave no answer";
    return std::nullopt;
}

} // namespace host
