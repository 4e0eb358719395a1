// Runs the real application on the headless host: a fake clock, scripted
// events and cursor moves, a window service and a display device without a
// screen, a message box that keeps what it shows, and an audio device that
// plays in step with the clock. The game a run gets is the one handed to
// setNextGame: a test program that runs the application defines
// createApplication to return nextGame() (some define their own instead).
#pragma once

#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"
#include "host/headless/FakeClock.h"
#include "host/headless/HeadlessCursor.h"
#include "host/headless/HeadlessDisplayDevice.h"
#include "host/headless/HeadlessProcess.h"
#include "host/headless/HeadlessWindow.h"
#include "host/headless/MemoryRegistry.h"
#include "host/headless/RecordingMessageBox.h"
#include "host/headless/ScriptedChoices.h"
#include "host/headless/ScriptedEvents.h"
#include "platform/Game.h"

#include <cstdint>
#include <functional>
#include <vector>

// The scripted events of a headless run, which also keep the audio device
// playing: after every call the device mixes the time the clock has moved
// since the call before (from the first call on; after the clock is set
// back, from the next call on). The frame loop calls the events before and
// after every frame, so between two frames the device plays the time the
// second one measures, and a run with sound and music hears the same on
// every run.
class PlayingEvents : public host::ScriptedEvents {
public:
    PlayingEvents(host::FakeClock& clock, host::FakeAudioDevice& audio);

    bool peek(host::Message& message) override;
    bool get(host::Message& message) override;
    void wait(unsigned milliseconds) override;

    // Called with what the device mixes, each time it mixes: interleaved
    // stereo at the device's rate, in the order it plays.
    std::function<void(const std::vector<std::int16_t>&)> heard;

private:
    void play();

    const host::FakeClock& m_clock;
    host::FakeAudioDevice& m_audio;
    bool m_started = false;
    std::uint64_t m_startMicros = 0; // the clock's counter when play began
    std::uint64_t m_lastMicros = 0; // and at the last call
    std::uint64_t m_playedFrames = 0; // output frames mixed since play began
};

// Installs the headless services for as long as it lives, the audio device
// among them: a game that makes a sound system plays on `audio`, which logs
// what each buffer is given. A run without sound sets
// host::services().audio to null after the host is made.
class HeadlessHost {
public:
    static constexpr std::uint32_t startTicks = 1000;
    static constexpr host::WindowHandle windowId = 1; // the first window made

    HeadlessHost();
    ~HeadlessHost();

    // A message for the application's window at the given tick count.
    void script(std::uint32_t ticks, host::MessageType type, int code = 0);

    host::FakeClock clock { startTicks };
    host::FakeAudioDevice audio;
    PlayingEvents events { clock, audio };
    host::HeadlessCursor cursor { events };
    host::HeadlessWindow windows;
    host::RecordingMessageBox boxes;
    host::HeadlessDisplayDevice display;
    // The registry starts without a key; the command line is left as it was.
    host::MemoryRegistry registry;
    host::HeadlessProcess process;
    host::ScriptedChoices choices;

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
