// On Linux, the application shell: a frame loop on the host clock, events and message box (docs/names.md).
// The program's entry and its outermost loop: the concrete Engine. It asks
// the game for its settings, opens the window and the display, and runs the
// fixed-rate loop that pumps messages and runs one frame per period; it
// owns the three places where an error ends the program with a message box.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Trackable.h"
#include "platform/AppConfig.h"
#include "platform/DDrawDisplay.h"
#include "platform/Game.h"
#include "platform/RunningAverage.h"
#include "platform/Win32Window.h"

#include <cstdint>
#include <string>

class Win32Application : public Engine, public Trackable {
public:
    explicit Win32Application(void* instance);
    ~Win32Application() override;

    void setFullScreen(bool fullScreen) override;
    bool isFullScreen() override;
    Window* getWindow() override;
    host::WindowHandle getHwnd() override;
    void* getInstance() override { return m_instance; }
    // A new image read from the file, not cached here (getImage caches).
    Surface* loadImage(const std::string& path) override;
    // Every log and warning text is dropped.
    void log(const char*, ...) override { }
    float frameWorkSeconds() override;
    // Infinite while the interval samples average 0.
    float framesPerSecond() override;
    std::int64_t fillRate() override;
    void quit(int exitCode) override;

    void onCloseRequest();
    void onActivate(bool active);

    // Start-up, loop and shutdown; the exit code.
    int run();

    const AppConfig& config() const { return m_config; }

private:
    void createWindowAndDisplay();
    // The loop; returns the quit code.
    int loop(std::uint32_t period);
    // One frame inside the frame guard; false when an error ended it.
    bool guardedFrame();
    void doFrame();
    // Keeps the error that ends the run, with the file it names; an
    // exception without a text ends it quietly, with one line on standard
    // error.
    void recordError(const engine::Exception& error);
    void recordError(const std::string& text);

    void* m_instance;
    AppConfig m_config;
    Game* m_game = nullptr;
    engine::RefPtr<Win32Window> m_window;
    engine::RefPtr<DDrawDisplay> m_display;
    std::uint32_t m_lastFrameTick = 0;
    RunningAverage m_workTime { 30 };
    RunningAverage m_frameInterval { 30 };

    bool m_failed = false;
    engine::Exception m_error;
};

// Runs the application for the module instance; the exit code, -1 after an
// error, which is shown in a message box captioned "Exception".
int runApplication(void* instance);

// The support address named in the crash text: QZ_SUPPORT_ADDRESS, or
// "support@example.org" when that is unset.
std::string supportAddress();
