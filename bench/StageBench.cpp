// A whole stage frame on the busiest sample stage, the kelp canyon (the most
// fish at once, four layers, a stage twice the screen each way): the window
// updated and drawn into a 640 x 480 back buffer as the application's frame
// does it, with every fish type topped up to its largest band before each
// frame, from a fixed seed. Then the stage's load, all steps back to back,
// twice: the first fills the image, sound and font caches, the second finds
// them full. Runs in the build folder, which holds the sample data.
#include "Sprites.h"
#include "support/FakeGameServices.h"
#include "support/HandCursor.h"
#include "support/StubEngine.h"

#include "engine/core/Exception.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "game/fish/FishType.h"
#include "game/flow/FlowServices.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/GameSession.h"
#include "game/flow/StageMgr.h"
#include "host/CRuntime.h"
#include "host/Services.h"
#include "host/SystemClock.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr float kFrameSeconds = 1.0f / 30.0f;
const char* const kStage = "config\\stages\\KelpStage";

class BenchEngine : public StubEngine {
public:
    BenchEngine()
        : StubEngine(MemorySurface::fromFile)
    {
        window->setSize(kScreenW, kScreenH);
    }
    Window* getWindow() override { return window.get(); }

    engine::RefPtr<Window> window = new Window;
};

// The game around the stage: its root group is the window, popups show at
// once and the game's end is ignored, so that play goes on.
class BenchFlow : public FlowServices {
public:
    explicit BenchFlow(Window& window)
        : m_window(window)
    {
    }
    void addToRootGroup(SceneObject* object) override { m_window.addChild(object); }
    void showPopup(ScreenLayout*, float) override { }
    void hidePopup(ScreenLayout*, float) override { }
    void pauseGame() override { }
    void nextStage() override { }
    void endGame() override { }
    void slideLogoIn() override { }
    void slideLogoOut() override { }
    bool isSaverMode() const override { return false; }
    void onAction(const std::string&) override { }
    void showToolTip(ScreenLayout*) override { }
    GameSession& gameSession() override { return m_session; }
    FoodBank& foodBank() override { return m_bank; }
    FunFacts& funFacts() override { return m_facts; }

private:
    Window& m_window;
    GameSession m_session;
    FoodBank m_bank;
    FunFacts m_facts;
};

// Milliseconds for one load of the stage, every step back to back.
double loadOnce(StageMgr& stage)
{
    const auto start = std::chrono::steady_clock::now();
    stage.beginLoad(kStage);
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

struct Bench {
    BenchEngine& engine;
    StageMgr& stage;
    FakeGameServices& game;
};

void frame(benchmark::State& state, Bench* bench)
{
    // The back buffer as the display keeps it: rows padded past 640 pixels.
    BenchSurface display(kScreenW, kScreenH, 672);
    display.addRef();
    Window& window = *bench->engine.window;
    UpdateContext context { 0.0f, 0.0f, kFrameSeconds };
    for (auto _ : state) {
        state.PauseTiming();
        bench->game.livesLeft = 99;
        topUp(bench->stage);
        state.ResumeTiming();
        window.update(context);
        window.computeBounds();
        DDrawGraphics canvas(&display);
        resetBlitStats();
        window.draw(canvas);
        benchmark::DoNotOptimize(display.pixels().data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    host::SystemClock clock;
    host::services().clock = &clock;
    HandCursor cursor;
    host::services().cursor = &cursor;
    host::srand(1000);

    BenchEngine engine;
    BenchFlow flow(*engine.window);
    setFlowServices(&flow);
    double loads[2] = {};
    engine::RefPtr<StageMgr> stage;
    for (double& ms : loads) {
        if (stage)
            stage->teardown();
        stage = new StageMgr;
        FakeGameServices loading(stage.get());
        try {
            ms = loadOnce(*stage);
        } catch (const engine::Exception& e) {
            std::fprintf(stderr, "stage: the load failed: %s\n", e.what());
            return 1;
        }
    }

    FakeGameServices game(stage.get());
    stage->init();
    stage->showStartScreen();
    stage->startPlay();
    Bench bench { engine, *stage, game };
    benchmark::RegisterBenchmark("stage frame", frame, &bench)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(15)
        ->MinTime(0.05);
    MedianCollector medians("");
    benchmark::RunSpecifiedBenchmarks(&medians);
    const double us = medians.value("stage frame");
    std::printf("stage frame: %.0f us, %.4f of the period\n", us, us / (1e6 / 30.0));
    std::printf("stage load: first %.0f ms, second %.0f ms\n", loads[0], loads[1]);
    stage->teardown();
    setFlowServices(nullptr);
    host::services().cursor = nullptr;
    benchmark::Shutdown();
}
