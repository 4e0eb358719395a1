/*
 * Turns a fault signal into a false return from the innermost guarded run. Each run saves a jump
 * target in the slot of its nesting level and raises the depth; the handler writes the dump and
 * jumps to the latest slot. The handlers must be installed and the guard armed before a run can
 * catch a fault. The depth and flags are volatile sig_atomic_t because the handler reads them in
 * the middle of ordinary code.
 */
#include "host/CrashGuard.h"

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

    constexpr int maxDepth = 8;
    constexpr int signals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL };

    sigjmp_buf g_targets[maxDepth];
    volatile sig_atomic_t g_depth = 0;
    volatile sig_atomic_t g_armed = 0;
    volatile sig_atomic_t g_inHandler = 0;
    // The handler's own stack, kept for the whole run.
    void* g_signalStack = nullptr;

    // Everything below runs inside the signal handler: write(2) and friends only.
    void put(int fd, const char* text)
    {
        size_t n = 0;
        while (text[n])
            ++n;
        // A write may take only part of the text, so the rest is sent again; an error ends the
        // attempt.
        while (n > 0) {
            ssize_t done = write(fd, text, n);
            if (done <= 0)
                return;
            text += done;
            n -= static_cast<size_t>(done);
        }
    }

    void putNumber(int fd, unsigned long value, unsigned base)
    {
        char digits[32];
        int i = sizeof digits - 1;
        digits[i] = '\0';
        // Digits come lowest first and are filled in from the back. The loop runs at least once,
        // so 0 prints as "0".
        do {
            digits[--i] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 && i > 0);
        put(fd, digits + i);
    }

    const char* signalName(int sig)
    {
        switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "unknown";
        }
    }

    void writeDump(int sig, const void* address)
    {
        // Truncating means that a later fault replaces the earlier dump.
        int fd = open(CrashGuard::dumpFileName(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return;
        put(fd, "signal ");
        putNumber(fd, static_cast<unsigned long>(sig), 10);
        put(fd, " (");
        put(fd, signalName(sig));
        put(fd, ")\nfault address 0x");
        putNumber(fd, reinterpret_cast<unsigned long>(address), 16);
        put(fd, "\nbacktrace:\n");
        void* frames[64];
        int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }

    void onFault(int sig, siginfo_t* info, void*)
    {
        if (!g_armed || g_depth == 0 || g_inHandler) {
            // Not ours to catch, or a fault while handling one: the default
            // action ends the process once this handler returns.
            signal(sig, SIG_DFL);
            // The signal is blocked while its own handler runs, so this one stays pending until
            // the return.
            raise(sig);
            return;
        }
        g_inHandler = 1;
        writeDump(sig, info->si_addr);
        siglongjmp(g_targets[g_depth - 1], 1);
    }

} // namespace

void CrashGuard::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    void* frames[4];
    backtrace(frames, 4);

    stack_t stack {};
    // The separate stack lets the handler run even when the fault is an overflow of the normal
    // one. If the allocation fails, the handlers are still installed and run on the normal stack.
    stack.ss_size = SIGSTKSZ > 65536 ? SIGSTKSZ : 65536;
    g_signalStack = std::malloc(stack.ss_size);
    stack.ss_sp = g_signalStack;
    if (stack.ss_sp)
        sigaltstack(&stack, nullptr);

    struct sigaction action { };
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : signals)
        sigaction(sig, &action, nullptr);
}

void CrashGuard::arm() { g_armed = 1; }

void CrashGuard::disarm() { g_armed = 0; }

bool CrashGuard::run(const std::function<void()>& body)
{
    // With all eight slots taken the body runs without a target of its own; a fault in it returns
    // from the eighth run instead.
    if (g_depth >= maxDepth) {
        body();
        return true;
    }
    // The signal mask is saved here and restored by the jump back.
    if (sigsetjmp(g_targets[g_depth], 1) != 0) {
        g_inHandler = 0;
        // The jump arrives here without passing through Pop, so the level is taken off by hand. A
        // fault in an outermost run finds depth 1, jumps to slot 0 and leaves depth 0.
        g_depth = g_depth - 1;
        return false;
    }
    // Raised only after the target is saved, so the handler does not jump to a slot that is not
    // filled yet.
    g_depth = g_depth + 1;
    struct Pop {
        ~Pop() { g_depth = g_depth - 1; }
    } pop;
    body();
    return true;
}

const char* CrashGuard::dumpFileName() { return "crashInfo.dmp"; }

} // namespace host
