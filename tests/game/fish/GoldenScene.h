// The setting of the fish's golden-frame tests: the headless host, a fake
// stage with the game services naming it current, and a run of the
// application that draws the stage over plain water of (0.1, 0.2, 0.4) and
// quits after a given number of frames. Each test poses its scene in the
// function it hands over and checks the screen the run leaves.
#pragma once

#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/HeadlessApplication.h"

#include "engine/core/Engine.h"
#include "engine/core/Window.h"
#include "engine/ui/MeterBar.h"
#include "platform/Win32Application.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The water's pixel: (0.1, 0.2, 0.4) x 255 truncated, B 102, G 51, R 25.
constexpr std::uint32_t goldenWater = 0x00193366u;

// The pixel at (x, y) without its top byte.
inline std::uint32_t bgr(const host::BackBuffer& frame, int x, int y)
{
    return frame.row(y)[x] & 0x00FFFFFFu;
}

struct GoldenScene {
    // Runs the application: at its start the water fills the window, the
    // stage's root goes over it and `scene` sets the stage up; the run quits
    // at the update of its frame numbered `frames`. Gives the application's
    // result back.
    int run(std::size_t frames, const std::function<void()>& scene)
    {
        app = new ScriptedGame;
        app->onInit = [&] {
            Window& root = *app->engine->getWindow();
            auto* water = new MeterBar;
            root.addChild(water);
            water->setRect(Rect(0.0f, 0.0f, 640.0f, 480.0f));
            water->setColor(0.1f, 0.2f, 0.4f);
            water->setFraction(1.0f);
            root.addChild(&stage.root());
            scene();
        };
        app->onUpdate = [frames](ScriptedGame& g) {
            if (g.frames.size() == frames)
                g.engine->quit(0);
        };
        setNextGame(app.get());
        const int result = runApplication(nullptr);
        setNextGame(nullptr);
        return result;
    }

    // The screen the last run left.
    const host::BackBuffer& screen() const { return host.display.screen(); }

    HeadlessHost host;
    FakeStage stage;
    FakeGameServices game { &stage };
    engine::RefPtr<ScriptedGame> app;
};
