// The game executable of the build folder run as a child process, the
// processes it makes, and the X tools that look at its windows from outside,
// for the window tests that play the game as a person at the screen would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

// Runs the command, waits for it; its standard output.
inline std::string output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> buffer {};
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

// The number after the label on a line of xwininfo's report; -1 for none.
inline long field(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find(label);
    if (at == std::string::npos)
        return -1;
    return std::strtol(report.c_str() + at + label.size(), nullptr, 0);
}

// The signals that ask a process to end: a terminal's interrupt, a kill, the
// end of a session.
struct NamedSignal {
    const char* name;
    int signal;
};
inline constexpr NamedSignal endingSignals[]
    = { { "SIGTERM", SIGTERM }, { "SIGINT", SIGINT }, { "SIGHUP", SIGHUP } };

// The rows of a signal test: each ending signal sent to a game started with
// none ignored, and to one started with the next of them ignored.
struct SignalRow {
    NamedSignal sent;
    NamedSignal ignored; // { "", 0 } for none
    std::string name() const
    {
        return sent.name + (ignored.signal ? std::string(", started with ") + ignored.name + " ignored" : "");
    }
};
inline std::vector<SignalRow> signalRows()
{
    std::vector<SignalRow> rows;
    constexpr std::size_t count = std::size(endingSignals);
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back({ endingSignals[i], { "", 0 } });
        rows.push_back({ endingSignals[i], endingSignals[(i + 1) % count] });
    }
    return rows;
}

// Sets an environment variable (unsets it for none) until it goes.
class EnvSetting {
public:
    EnvSetting(const char* name, std::optional<std::string> value)
        : m_name(name)
    {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvSetting()
    {
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// Starts the game executable of the build folder with the arguments, in
// this environment with XDG_CONFIG_HOME set to xdg, less DISPLAY when
// withDisplay is false; its standard error goes to the file errors names.
// The ending signal named by ignored (none for 0) it starts with ignored, as
// under nohup.
inline pid_t startGame(const std::vector<std::string>& arguments, const std::string& xdg, bool withDisplay,
    const std::string& errors, int ignored = 0)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || (!withDisplay && entry.rfind("DISPLAY=", 0) == 0)
            || (!withDisplay && entry.rfind("WAYLAND_DISPLAY=", 0) == 0))
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + xdg);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args { "./QuillopZorvin" };
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // As from a desktop's launcher: the signals that end a process do so,
    // whatever this process ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t ending;
    sigemptyset(&ending);
    for (const NamedSignal& named : endingSignals)
        if (named.signal != ignored)
            sigaddset(&ending, named.signal);
    posix_spawnattr_setsigdefault(&attributes, &ending);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // A signal ignored here stays ignored in the child.
    struct sigaction ignoring { };
    ignoring.sa_handler = SIG_IGN;
    struct sigaction before { };
    if (ignored)
        sigaction(ignored, &ignoring, &before);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    if (ignored)
        sigaction(ignored, &before, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

// Its exit code; -1 when a signal ended it.
inline int waitExit(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Its exit code once it ends within the bound (-1 when a signal ended it);
// none when it is still running then, and it is killed.
inline std::optional<int> waitExitWithin(pid_t child, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xwininfo's report on the box with the caption once it shows, or after 10 s.
inline std::string waitForTheBox(const std::string& caption)
{
    // bookworm's xdotool does not find the box by its title; xwininfo does.
    const std::string command = "xwininfo -name '" + caption + "' 2>/dev/null";
    std::string report;
    for (int tries = 0; tries < 100; ++tries) {
        report = output(command);
        if (field(report, "Window id:") > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return report;
}

// The process's parent, its process group and whether it still runs (a
// zombie has ended).
struct ProcessState {
    pid_t parent = 0;
    pid_t group = 0;
    bool running = false;
};

inline ProcessState processState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return {};
    // After the name in parentheses: the state, the parent, the group.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    ProcessState seen;
    rest >> state >> seen.parent >> seen.group;
    seen.running = state != 'Z' && state != 'X';
    return seen;
}

// The signals the process ignores (the field "SigIgn:" of its status) or
// catches ("SigCgt:"), as a mask with bit n - 1 for signal n.
inline std::uint64_t signalMask(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtoull(line.c_str() + field.size(), nullptr, 16);
    return 0;
}

// What the process does with each ending signal, as "SIGTERM caught, SIGINT
// ignored, SIGHUP ends it".
inline std::string endingDispositions(pid_t pid)
{
    const std::uint64_t ignoredMask = signalMask(pid, "SigIgn:");
    const std::uint64_t caughtMask = signalMask(pid, "SigCgt:");
    std::string said;
    for (const NamedSignal& named : endingSignals) {
        const std::uint64_t bit = std::uint64_t(1) << (named.signal - 1);
        said += std::string(said.empty() ? "" : ", ") + named.name
            + (ignoredMask & bit       ? " ignored"
                    : caughtMask & bit ? " caught"
                                       : " ends it");
    }
    return said;
}

// The running processes that descend from the one given.
inline std::vector<pid_t> descendants(pid_t ancestor)
{
    std::vector<pid_t> found { ancestor };
    for (std::size_t looked = 0; looked < found.size(); ++looked)
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t pid = std::stoi(name);
            const ProcessState state = processState(pid);
            if (state.running && state.parent == found[looked])
                found.push_back(pid);
        }
    found.erase(found.begin());
    return found;
}

// Those of the processes that still run once the bound has passed since the
// call, or none as soon as all have ended; a zombie no parent collects has
// ended too. Kills those left.
inline std::vector<pid_t> stillRunningAfter(std::vector<pid_t> processes, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!processes.empty() && std::chrono::steady_clock::now() < until) {
        std::erase_if(processes, [](pid_t pid) { return !processState(pid).running; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (pid_t pid : processes)
        kill(pid, SIGKILL);
    return processes;
}

// What endingDispositions says of a process that ignores the ending signal
// named by ignored (none for 0) and of the others says notIgnored (" caught"
// or " ends it").
inline std::string expectedDispositions(int ignored, const char* notIgnored)
{
    std::string said;
    for (const NamedSignal& named : endingSignals)
        said += std::string(said.empty() ? "" : ", ") + named.name
            + (named.signal == ignored ? " ignored" : notIgnored);
    return said;
}

// Whether the signal, sent to the game once its box with the caption shows,
// ends the game with the exit code within the bound, and the box's
// processes within the bound after that; the box's processes lie in a group
// of their own, which a signal to the game's group does not reach. A game
// started with the signal named by ignored ignored (none for 0) ignores it
// still, and so does the box; it is sent first. Kills whatever still runs
// then.
inline testing::AssertionResult signalEndsTheBox(pid_t game, const std::string& caption, int signal, int code,
    std::chrono::milliseconds bound, int ignored = 0)
{
    const bool shown = field(waitForTheBox(caption), "Window id:") > 0;
    const std::vector<pid_t> box = descendants(game);
    const auto failing = [&](const std::string& why) {
        kill(game, SIGKILL);
        waitExit(game);
        for (pid_t pid : box)
            kill(pid, SIGKILL);
        return testing::AssertionFailure() << why;
    };
    if (!shown)
        return failing("no box captioned \"" + caption + "\" appeared");
    if (box.empty())
        return failing("the box has no process of its own");
    for (pid_t pid : box) {
        const pid_t group = processState(pid).group;
        const pid_t gameGroup = processState(game).group;
        if (group != box.front() || group == gameGroup)
            return failing("the box's process " + std::to_string(pid) + " lies in the group "
                + std::to_string(group) + ", the game's " + std::to_string(gameGroup));
        if (endingDispositions(pid) != expectedDispositions(ignored, " ends it"))
            return failing("the box's process " + std::to_string(pid) + ": " + endingDispositions(pid));
    }
    if (endingDispositions(game) != expectedDispositions(ignored, " caught"))
        return failing("the game while its box shows: " + endingDispositions(game));
    if (ignored)
        kill(game, ignored);
    kill(game, signal);
    const std::optional<int> ended = waitExitWithin(game, bound);
    // The box's processes end with it.
    const std::vector<pid_t> left = stillRunningAfter(box, bound);
    testing::AssertionResult result = testing::AssertionSuccess();
    if (!ended)
        result = testing::AssertionFailure() << "the game still ran after the signal; ";
    else if (*ended != code)
        result = testing::AssertionFailure()
            << (*ended < 0 ? "the signal ended the game" : "the game ended with " + std::to_string(*ended))
            << ", not an exit with " << code << "; ";
    if (!left.empty())
        result = testing::AssertionFailure()
            << result.message() << left.size() << " of the box's " << box.size() << " processes still ran";
    return result;
}
