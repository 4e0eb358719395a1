// A whole stage frame on the busiest sample stage, the kelp canyon (the most
// kinds of fish, the three layers on a stage twice the screen each way, a
// bubble jet, mines and oysters), played by the stage runner on the headless
// host from its fixed seed: the game's update, then the window updated and
// drawn into the back buffer, as the application's frame does them. Before
// each timed frame, untimed, the clock moves on by a frame, the host's queue
// is emptied, every fish type is topped up to the largest maxCount of its
// bands, the player keeps its shield (and so its glow) and its lives, the
// stage clock stays full, and a chomp and a score splat start every few
// frames; the jet blows all the time. A size level out of reach after the
// stage's own holds the player below its full growth, which would end play:
// every timed frame is a play frame. Then, on a fresh run of the stage
// whose end comes as soon as it plays, the complete screen's frames once it
// has counted out. Then the stage's load, all steps back to back, its files
// read once beforehand: first in the process, and again after teardown.
//
//   bench_stage [<stage folder>]
//       the folder defaults to the kelp canyon's; run it in the build
//       folder, which holds the sample data.
#include "FrameTiming.h"
#include "Sprites.h"
#include "StageRunner.h"
#include "support/HeadlessApplication.h"
#include "support/StubEngine.h"

#include "engine/core/Exception.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "game/fish/FishType.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/stage/BubbleJet.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "game/flow/stage/StageMgr.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr float frameSeconds = 1.0f / 30.0f;
constexpr std::uint32_t frameTicks = 33;
constexpr int splatEvery = 6; // frames
const char* const stageFolder = "config\\stages\\KelpStage";

class BenchEngine : public StubEngine {
public:
    BenchEngine()
        : StubEngine(MemorySurface::fromFile)
    {
        window->setSize(640, 480);
    }
    Window* getWindow() override { return window.get(); }

    engine::RefPtr<Window> window = new Window;
};

// Reads every file of the data once, so that the loads find them in the
// page cache.
void readDataOnce()
{
    std::vector<char> bytes(1 << 16);
    for (const char* folder : { "config", "resources" }) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            while (file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
                ;
        }
    }
}

// Milliseconds for one load of the stage, every step back to back.
double loadOnce(StageMgr& stage, const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    stage.beginLoad(folder);
    while (!stage.isLoaded())
        stage.loadStep();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Spawns each type's fish until it has as many in play as its largest band
// allows or its pool runs dry.
void topUp(StageMgr& stage)
{
    for (const auto& type : stage.fishTypes()) {
        int most = 0;
        for (const SpawnBand& band : type->bands())
            most = std::max(most, band.maxCount);
        for (int before = -1; type->inPlayCount() < most && type->inPlayCount() != before;) {
            before = type->inPlayCount();
            type->spawnOne(stage);
        }
    }
}

// The clock on by a frame and the host's queue emptied, before every frame.
void tick(HeadlessHost& host)
{
    host.clock.advance(frameTicks);
    host::Message message;
    while (host.events.peek(message))
        host.events.get(message);
}

// The play around the timed frames: what each frame finds in place.
class BusyPlay {
public:
    BusyPlay(HeadlessHost& host, StageRunner& runner)
        : m_host(host)
        , m_runner(runner)
    {
        // Each jet blows at once, and then for good.
        for (const auto& jet : runner.stage().bubbleJets()) {
            jet->setOffDelay(Vec2(0.0f, 0.0f));
            jet->setOnDuration(Vec2(1e6f, 1e6f));
        }
    }

    void prepare()
    {
        tick(m_host);
        StageMgr& stage = m_runner.stage();
        // A timed stage's clock never runs out.
        stage.resetClock();
        topUp(stage);
        if (m_runner.lives() < 3)
            m_runner.addLives(3);
        PlayerFish* player = stage.playerFish();
        if (!player)
            return;
        if (player->shieldCharges() == 0)
            player->addShield();
        steerTowards(*player);
        if (++m_frame % splatEvery == 0) {
            const Vec2 head = player->getHeadPoint();
            stage.spawnChompSplat(m_frame / splatEvery % 4, head.x, head.y);
            stage.showScoreSplat(static_cast<float>(10 * (m_frame / splatEvery % 5 + 1)));
        }
    }

private:
    // Moves the mouse a little from where the game holds it, as a hand
    // would, so that the player swims to beside the first jet's foot, out
    // of its push (to the stage's middle without a jet), and the camera
    // follows it there.
    void steerTowards(const PlayerFish& player)
    {
        const StageMgr& stage = m_runner.stage();
        const auto& jets = stage.bubbleJets();
        Vec2 goal(
            static_cast<float>(stage.stageWidth()) * 0.5f, static_cast<float>(stage.stageHeight()) * 0.5f);
        if (!jets.empty()) {
            goal = jets.front()->effectPos();
            goal.add(Vec2(-200.0f, -150.0f));
        }
        const Vec2 head = player.getHeadPoint();
        auto step = [](float d) { return static_cast<int>(std::clamp(d * 0.05f, -6.0f, 6.0f)); };
        host::Point at = m_host.cursor.position(HeadlessHost::windowId);
        at.x += step(goal.x - head.x);
        at.y += step(goal.y - head.y);
        m_host.cursor.warp(HeadlessHost::windowId, at);
    }

    HeadlessHost& m_host;
    StageRunner& m_runner;
    int m_frame = 0;
};

// A fresh run of the stage whose end the player's full growth brings on as
// soon as play starts: every fish leaves, the goal, the Mermaid across, the
// result words, then the complete screen counts its rows out. Its frames
// from then on, while it waits for the click, are timed and printed as
// "complete screen frame", only the clock and the host's queue held before
// each. False when the screen has not counted out within five minutes.
bool timeCompleteScreen(
    StageRunner& runner, HeadlessHost& host, const std::function<void(SurfaceBase&)>& frame)
{
    StageMgr& stage = runner.stage();
    auto countedOut = [&stage] {
        return stage.state() == StageState::completeScreen && stage.completeScreen()
            && stage.completeScreen()->phase() == CompletePhase::idle;
    };
    {
        BenchSurface display(640, 480, 672);
        display.addRef();
        bool grown = false;
        for (int i = 0; i < 5 * 60 * 30 && !countedOut(); ++i) {
            tick(host);
            frame(display);
            if (!grown && stage.state() == StageState::playing) {
                stage.onPlayerFullyGrown();
                grown = true;
            }
        }
    }
    if (!countedOut()) {
        std::fprintf(stderr, "stage: the complete screen did not count out\n");
        return false;
    }
    printFrameMedian("complete screen frame", frame, [&host] { tick(host); });
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string folder = argc > 1 ? argv[1] : stageFolder;
    HeadlessHost host;
    BenchEngine engine;
    readDataOnce();

    double loads[2] = {};
    std::unique_ptr<StageRunner> runner;
    for (double& ms : loads) {
        if (runner)
            runner->shutdown();
        runner = std::make_unique<StageRunner>(folder, "");
        try {
            runner->init(&engine);
            ms = loadOnce(runner->stage(), folder);
        } catch (const engine::Exception& e) {
            std::fprintf(stderr, "stage: the load failed: %s\n", e.what());
            return 1;
        }
    }

    // The player grows to the stage's largest size and no further: a last
    // level needs more points than it can ever eat, so its size and scale
    // never come into play.
    runner->stage().playerFish()->addSizeLevel(2.0f, 2.0f, std::numeric_limits<int>::max());
    // The first update builds the stage and starts play; a few seconds more
    // bring the jets up to full strength.
    Window& window = *engine.window;
    UpdateContext context { 0.0f, 0.0f, frameSeconds };
    BusyPlay play(host, *runner);
    auto frame = [&](SurfaceBase& display) {
        runner->update(context);
        window.update(context);
        window.computeBounds();
        DDrawGraphics canvas(&display);
        resetBlitStats();
        window.draw(canvas);
    };
    {
        BenchSurface display(640, 480, 672);
        display.addRef();
        for (int i = 0; i < 200; ++i) {
            play.prepare();
            frame(display);
        }
    }
    printFrameMedian("stage frame", frame, [&] { play.prepare(); });
    bool ok = runner->stage().state() == StageState::playing;
    if (!ok)
        std::fprintf(stderr, "stage: play ended during the frames\n");
    runner->shutdown();
    if (ok) {
        // The frame runs whichever runner is in place.
        runner = std::make_unique<StageRunner>(folder, "");
        runner->init(&engine);
        ok = timeCompleteScreen(*runner, host, frame);
        runner->shutdown();
    }
    std::printf("stage load: first %.0f ms, second %.0f ms\n", loads[0], loads[1]);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
