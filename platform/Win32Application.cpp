#include "platform/Win32Application.h"

#include "engine/core/Exception.h"
#include "host/CRuntime.h"
#include "host/Clock.h"
#include "host/CrashGuard.h"
#include "host/EventPump.h"
#include "host/MessageBoxService.h"
#include "host/ProcessService.h"
#include "host/Services.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string crashText()
{
    char directory[4096];
    if (!getcwd(directory, sizeof directory))
        directory[0] = '\0';
    return std::string("We're sorry.  An unexpected internal error has forced the game to exit. \n\n"
                       "A file called 'crashInfo.dmp' was generated in the directory:\n\n")
        + directory + "\n\nYou can help us determine the cause of the problem!\nPlease e-mail this file to "
        + supportAddress()
        + ",\nalong with as detailed a description as possible of\nwhat you were doing when it crashed.";
}

// Runs the body with hardware faults turned into the crash text's exception.
template <class Body> void translatingFaults(Body&& body)
{
    if (!host::CrashGuard::run(body))
        throw engine::Exception(crashText());
}

} // namespace

std::string supportAddress()
{
    const char* address = std::getenv("QZ_SUPPORT_ADDRESS");
    return address && *address ? address : "support@example.org";
}

Win32Application::Win32Application(void* instance)
    : m_instance(instance)
{
}

Win32Application::~Win32Application() = default;

void Win32Application::setFullScreen(bool fullScreen) { m_display->setFullScreen(fullScreen); }

bool Win32Application::isFullScreen() { return m_display->isFullScreen(); }

Window* Win32Application::getWindow() { return m_window.get(); }

host::WindowHandle Win32Application::getHwnd() { return m_window ? m_window->getHwnd() : 0; }

Surface* Win32Application::loadImage(const std::string& path) { return MemorySurface::fromFile(path); }

float Win32Application::frameWorkSeconds()
{
    return static_cast<float>(m_workTime.average()) / static_cast<float>(ticksPerSecond());
}

float Win32Application::framesPerSecond()
{
    return static_cast<float>(ticksPerSecond()) / static_cast<float>(m_frameInterval.average());
}

std::int64_t Win32Application::fillRate()
{
    double rate = getBlitFillRate();
    // Mended: infinite fill rate reads as max
    // A frame without blit time gives an infinite rate, which has no
    // integer; it reads as the largest one.
    if (!(rate < 9.2e18))
        return INT64_MAX;
    return static_cast<std::int64_t>(rate);
}

void Win32Application::quit(int exitCode) { host::services().events->postQuit(exitCode); }

void Win32Application::onCloseRequest() { quit(0); }

void Win32Application::onActivate(bool active) { m_game->onFocusEvent(active); }

void Win32Application::createWindowAndDisplay()
{
    m_window = new Win32Window;
    m_window->close.connect(this, &Win32Application::onCloseRequest);
    m_window->activate.connect(this, &Win32Application::onActivate);
    m_display = new DDrawDisplay(m_window.get());
    m_window->create(m_config.title, m_config.width, m_config.height);
    m_display->setFullScreen(m_config.fullScreen);
    // Throws when neither full screen nor a window can be set up.
    m_display->setResolution(m_config.width, m_config.height);
}

void Win32Application::recordError(const engine::Exception& error)
{
    // Mended: textless exception reports failure
    if (error.message().empty())
        std::fprintf(stderr, "error: %s\n",
            error.detail().empty() ? "empty engine::Exception" : error.detail().c_str());
    m_failed = true;
    m_error = error;
}

void Win32Application::recordError(const std::string& text) { recordError(engine::Exception(text)); }

int Win32Application::run()
{
    m_game = createApplication();
    m_game->configure(m_config);
    if (!m_config.title || m_config.framesPerSecond == 0)
        throw engine::Exception("Invalid configuration.");
    // A failed registration shows later, when the window cannot be made.
    registerWindowClass("Kettrim", m_config.iconId);
    // From here on division by zero and overflow give infinities, not traps.
    host::maskFloatingPointTraps();
    createWindowAndDisplay();
    host::CrashGuard::install();

    int exitCode = 0;
    try {
        m_game->init(this);
        m_lastFrameTick = getTicks();
        auto period = static_cast<std::uint32_t>(static_cast<int>(1000.0 / m_config.framesPerSecond));
        // From the first frame to the end of the game's shutdown a fault
        // becomes an exception.
        translatingFaults([&] {
            exitCode = loop(period);
            m_game->shutdown();
        });
        host::CrashGuard::disarm();
    } catch (const engine::Exception& error) {
        host::CrashGuard::disarm();
        recordError(error);
    } catch (const host::ProcessExit&) {
        // An exit on the headless host is no failure; it ends the run.
        host::CrashGuard::disarm();
        throw;
    } catch (...) {
        host::CrashGuard::disarm();
        recordError("Exception Code Lavendar");
    }

    m_display->releaseDisplay();
    m_window->destroy();
    if (m_failed) {
        if (!m_error.message().empty())
            throw m_error;
        // Mended: textless exception reports failure
        // An error without a text still ends quietly, but no longer reports
        // success.
        return -1;
    }
    return exitCode;
}

int Win32Application::loop(std::uint32_t period)
{
    host::EventPump& events = *host::services().events;
    const host::Clock& clock = *host::services().clock;
    std::uint32_t stamp = clock.ticks();
    std::uint32_t owed = 0;
    bool running = true;
    int quitCode = 0;
    while (running) {
        host::Message message;
        while (running && events.peek(message)) {
            if (!events.get(message)) {
                running = false;
                // Quirk: quit pass still completes
                quitCode = message.code;
            }
            events.dispatch(message);
        }

        std::uint32_t now = clock.ticks();
        owed += now - stamp;
        bool behind = false;
        if (owed >= period) {
            if (!guardedFrame())
                break;
            owed -= period;
            // Quirk: owed time has no bound
            behind = owed >= period;
        }
        if (!behind)
            events.wait(period - owed);
        stamp = clock.ticks();
        owed += stamp - now;
    }
    return quitCode;
}

bool Win32Application::guardedFrame()
{
    try {
        host::CrashGuard::arm();
        translatingFaults([this] { doFrame(); });
        return true;
    } catch (const engine::Exception& error) {
        recordError(error);
    } catch (const host::ProcessExit&) {
        throw;
    } catch (...) {
        recordError("Exception Code Honeysuckle");
    }
    return false;
}

void Win32Application::doFrame()
{
    std::uint32_t now = getTicks();
    std::uint32_t interval = now - m_lastFrameTick;
    m_frameInterval.push(static_cast<std::int32_t>(interval));
    float dt = static_cast<float>(interval) / static_cast<float>(ticksPerSecond());
    if (dt > 0.33f)
        dt = 0.33f;
    m_lastFrameTick = now;

    UpdateContext context { 0.0f, 0.0f, dt };
    m_game->update(context);
    m_window->update(context);
    m_window->computeBounds();

    {
        DDrawGraphics canvas(m_display.get());
        resetBlitStats();
        // A display that is not ready (minimised, lost) skips the drawing;
        // the frame still updates.
        if (m_display->isReady()) {
            m_window->draw(canvas);
            m_display->present();
        }
    }

    m_workTime.push(static_cast<std::int32_t>(getTicks() - now));
}

int runApplication(void* instance)
{
    // Lives until the process ends in the program; owned here so that a
    // test may run the application more than once.
    Win32Application application(instance);
    try {
        return application.run();
    } catch (const engine::Exception& error) {
        // Mended: messages name the file
        host::services().messageBox->showError("Exception", error.report());
    } catch (const host::ProcessExit&) {
        // The headless exit: whoever runs the application reads its code.
        throw;
    } catch (...) {
        host::services().messageBox->showError("Exception", "Exception Code Calendula");
    }
    return -1;
}
