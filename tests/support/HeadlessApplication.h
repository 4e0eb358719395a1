// Runs the real application on the headless host: a fake clock, scripted
// events, a window service and a display device without a screen, and a
// message box that keeps what it shows. The game a run gets is the one
// handed to setNextGame: a test program that runs the application defines
// createApplication to return nextGame() (some define their own instead).
#pragma once

#include "host/Services.h"
#include "host/headless/FakeClock.h"
#include "host/headless/HeadlessDisplayDevice.h"
#include "host/headless/HeadlessWindow.h"
#include "host/headless/RecordingMessageBox.h"
#include "host/headless/ScriptedEvents.h"
#include "platform/Game.h"

#include <cstdint>
#include <functional>
#include <vector>

// Installs the headless services for as long as it lives.
class HeadlessHost {
public:
    static constexpr std::uint32_t kStartTicks = 1000;
    static constexpr host::WindowHandle kWindow = 1; // the first window made

    HeadlessHost();
    ~HeadlessHost();

    // A message for the application's window at the given tick count.
    void script(std::uint32_t ticks, host::MessageType type, int code = 0);

    host::FakeClock clock { kStartTicks };
    host::ScriptedEvents events { clock };
    host::HeadlessWindow windows;
    host::RecordingMessageBox boxes;
    host::HeadlessDisplayDevice display;

private:
    host::Services m_previous;
};

// A game that records what the application does with it; the hooks run
// inside the matching calls.
class ScriptedGame : public Game {
public:
    struct Frame {
        std::uint32_t ticks; // the clock at the frame's update
        float dt;
    };

    void configure(AppConfig& config) override;
    void init(Engine* engine) override;
    void shutdown() override;
    void update(UpdateContext& context) override;
    void onFocusEvent(bool active) override { focus.push_back(active); }

    AppConfig settings { "Test", 5, 30, 640, 480, false };
    std::function<void()> onConfigure, onInit, onShutdown;
    std::function<void(ScriptedGame&)> onUpdate;

    Engine* engine = nullptr;
    std::vector<Frame> frames;
    std::vector<bool> focus;
    int inits = 0;
    int shutdowns = 0;
    std::uint32_t shutdownTicks = 0;
};

void setNextGame(Game* game);
Game* nextGame();
