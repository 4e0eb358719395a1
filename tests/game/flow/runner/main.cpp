// The stage runner: loads one stage folder and plays it, in a real window or
// headless.
//
//   stage_runner <stage folder> [--player <player file>]
//       plays the stage in a window (SDL), the mouse steering the player.
//   stage_runner <stage folder> [--player <file>] --headless [--seed <ticks>]
//                [--seconds <s>] [--script <file>] [--png <frame>]... [--out <folder>]
//       plays it on the headless host: the fake clock starts at the seed
//       (default 1000), the run lasts the seconds of play (default 60),
//       and each --png frame's picture is written to <out>/stage_<frame>.png
//       (default the working directory). The script has one event a line,
//       "<frame> move <x> <y>", "<frame> key <virtual-key code>" or
//       "<frame> left down|up"; without one the mouse circles the view's
//       middle. Run it in the build folder, which holds the sample data.
#include "StageRunner.h"

#include "engine/core/Engine.h"
#include "host/PngWriter.h"
#include "host/sdl/SdlServices.h"
#include "platform/Win32Application.h"
#include "support/HeadlessApplication.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Event {
    std::string what;
    int a = 0;
    int b = 0;
};

int usage()
{
    std::fprintf(stderr,
        "usage: stage_runner <stage folder> [--player <file>] [--headless [--seed <ticks>] "
        "[--seconds <s>] [--script <file>] [--png <frame>]... [--out <folder>]]\n");
    return 2;
}

std::multimap<int, Event> readScript(const std::string& path)
{
    std::multimap<int, Event> events;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        int frame = 0;
        Event event;
        if (!(words >> frame >> event.what))
            continue;
        if (event.what == "left") {
            std::string how;
            words >> how;
            event.a = how == "down";
        } else {
            words >> event.a >> event.b;
        }
        events.emplace(frame, event);
    }
    return events;
}

int runHeadless(StageRunner& runner, std::uint32_t seed, int seconds, const std::multimap<int, Event>& script,
    const std::set<int>& pngs, const std::string& out)
{
    HeadlessHost host;
    host.clock.set(seed);
    const int lastFrame = seconds * 30;
    runner.onFrame = [&](StageRunner& r) {
        const int frame = r.frame();
        // The picture of the frame before, presented by now.
        if (pngs.count(frame - 1))
            host::writePng(out + "/stage_" + std::to_string(frame - 1) + ".png", host.display.screen());
        const std::uint32_t next = host.clock.ticks() + 1;
        if (script.empty()) {
            const double angle = frame * 0.05;
            host.cursor.scheduleMoveTo(next, HeadlessHost::windowId,
                host::Point { 325 + static_cast<int>(std::lround(8.0 * std::cos(angle))),
                    265 + static_cast<int>(std::lround(8.0 * std::sin(angle))) });
        }
        auto [first, last] = script.equal_range(frame);
        for (auto it = first; it != last; ++it) {
            const Event& e = it->second;
            if (e.what == "move")
                host.cursor.scheduleMoveTo(next, HeadlessHost::windowId, host::Point { e.a, e.b });
            else if (e.what == "key")
                host.script(next, host::MessageType::KeyDown, e.a);
            else if (e.what == "left")
                host.script(next, e.a ? host::MessageType::LeftButtonDown : host::MessageType::LeftButtonUp);
        }
        if (frame >= lastFrame)
            Engine::instance()->quit(0);
    };
    return runApplication(nullptr);
}

} // namespace

Game* createApplication() { return nextGame(); }

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    std::string player;
    bool headless = false;
    std::uint32_t seed = HeadlessHost::startTicks;
    int seconds = 60;
    std::string scriptFile;
    std::set<int> pngs;
    std::string out = ".";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless")
            headless = true;
        else if (arg == "--player" && hasValue)
            player = argv[++i];
        else if (arg == "--seed" && hasValue)
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--seconds" && hasValue)
            seconds = std::atoi(argv[++i]);
        else if (arg == "--script" && hasValue)
            scriptFile = argv[++i];
        else if (arg == "--png" && hasValue)
            pngs.insert(std::atoi(argv[++i]));
        else if (arg == "--out" && hasValue)
            out = argv[++i];
        else
            return usage();
    }
    engine::RefPtr<StageRunner> runner = new StageRunner(argv[1], player);
    setNextGame(runner.get());
    if (headless)
        return runHeadless(*runner, seed, seconds,
            scriptFile.empty() ? std::multimap<int, Event>() : readScript(scriptFile), pngs, out);
    host::SdlServices services;
    return runApplication(nullptr);
}
