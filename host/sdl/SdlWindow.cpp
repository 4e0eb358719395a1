#include "host/sdl/SdlWindow.h"

#include "host/Files.h"
#include "host/Services.h"
#include "host/sdl/SdlWindowAccess.h"
#include "host/sdl/X11Window.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

    // Sets the picture in the file as the window's icon; false when it
    // cannot be read.
    bool setIconFrom(SDL_Window* window, const std::string& file)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, resolvePath(file).c_str()))
            return false;
        image.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            png_image_free(&image);
            return false;
        }
        const int width = static_cast<int>(image.width);
        const int height = static_cast<int>(image.height);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return false;
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
        return true;
    }

    // SDL's fallbacks where no display answers: they show nothing ("evdev"
    // is the dummy that reads the console's input devices).
    bool showsNothing(const char* driver)
    {
        for (const char* blind : { "offscreen", "dummy", "evdev" })
            if (std::strcmp(driver, blind) == 0)
                return true;
        return false;
    }

    // The display the environment names, and SDL's driver for it.
    struct NamedDisplay {
        const char* variable;
        std::string name;
        const char* driver;
    };

    std::optional<NamedDisplay> namedDisplay()
    {
        if (const char* x = std::getenv("DISPLAY"); x && *x)
            return NamedDisplay { "DISPLAY", x, "x11" };
        if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
            return NamedDisplay { "WAYLAND_DISPLAY", wayland, "wayland" };
        return std::nullopt;
    }

} // namespace

SdlWindow::SdlWindow() { startVideo(); }

SdlWindow::~SdlWindow()
{
    for (auto& entry : m_windows)
        SDL_DestroyWindow(entry.second.window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::startVideo()
{
    // Mended: no display stops the game
    // Where no display answers, SDL falls back on a driver that shows
    // nothing, and the game ran unseen until it was killed. Such a driver
    // serves only when SDL_VIDEODRIVER names it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool byName = asked && *asked;
    m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (m_videoStarted && (byName || !showsNothing(SDL_GetCurrentVideoDriver())))
        return;
    std::string reason = m_videoStarted
        ? std::string("SDL has only its \"") + SDL_GetCurrentVideoDriver() + "\" driver, which shows nothing"
        : SDL_GetError();
    const std::optional<NamedDisplay> named = namedDisplay();
    if (named && !byName) {
        // A busy display may refuse a connection for a moment: one more try
        // after a short wait, with the display's own driver, whose failure
        // SDL explains.
        if (m_videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(500);
        // Mended: an empty driver name names none
        // Over SDL_VIDEODRIVER, even an empty one, which names no driver: an
        // ordinary hint gives way to the variable, and SDL then fell back on
        // a driver that shows nothing.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, named->driver, SDL_HINT_OVERRIDE);
        m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        reason = SDL_GetError();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (m_videoStarted)
            return;
    }
    m_displayProblem = named
        ? "cannot open the display \"" + named->name + "\" (" + named->variable + "): " + reason
        : "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set (" + reason + ")";
}

std::string SdlWindow::iconFile(int iconId) { return iconId == 5 ? "resources\\ui\\windowIcon.png" : ""; }

bool SdlWindow::registerClass(const std::string& className, WindowProc proc, int iconId)
{
    return m_classes.emplace(className, Class { proc, iconId }).second;
}

WindowHandle SdlWindow::create(
    const std::string& className, const std::string& title, int width, int height, void* createParam)
{
    auto cls = m_classes.find(className);
    if (cls == m_classes.end() || !m_displayProblem.empty())
        return 0;
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
    if (!window)
        return 0;
    WindowHandle handle = SDL_GetWindowID(window);
    Record& record = m_windows[handle];
    record.window = window;
    record.className = className;
    const std::string icon = iconFile(cls->second.iconId);
    record.icon = !icon.empty() && setIconFrom(window, icon);

    Message create { MessageType::Create, handle };
    create.param = createParam;
    if (cls->second.proc(handle, create) == -1) {
        m_windows.erase(handle);
        SDL_DestroyWindow(window);
        return 0;
    }
    return handle;
}

bool SdlWindow::destroy(WindowHandle window)
{
    Record* record = lookup(window);
    if (!record)
        return false;
    send(Message { MessageType::Destroy, window });
    SDL_DestroyWindow(record->window);
    m_windows.erase(window);
    return true;
}

long SdlWindow::send(const Message& message)
{
    Record* record = lookup(message.window);
    if (!record)
        return 0;
    return m_classes.at(record->className).proc(message.window, message);
}

void SdlWindow::setUserData(WindowHandle window, void* data)
{
    if (Record* record = lookup(window))
        record->userData = data;
}

void* SdlWindow::userData(WindowHandle window) const
{
    const Record* record = lookup(window);
    return record ? record->userData : nullptr;
}

void SdlWindow::show(WindowHandle window)
{
    Record* record = lookup(window);
    if (!record)
        return;
    if (record->state == State::minimized) {
        record->state = State::normal;
        SDL_RestoreWindow(record->window);
    }
    SDL_ShowWindow(record->window);
}

void SdlWindow::raise(WindowHandle window)
{
    Record* record = lookup(window);
    if (!record)
        return;
    SDL_RaiseWindow(record->window);
    // Without a window manager nobody else hands out the keyboard focus.
    SDL_SetWindowInputFocus(record->window);
}

void SdlWindow::setClientSize(WindowHandle window, int width, int height)
{
    if (Record* record = lookup(window)) {
        SDL_SetWindowSize(record->window, width, height);
        record->stale = true;
    }
}

bool SdlWindow::setFullScreenStyle(WindowHandle window, bool fullScreen)
{
    Record* record = lookup(window);
    if (!record)
        return false;
    // Mended: full screen scales the picture
    if (SDL_SetWindowFullscreen(record->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    record->state = fullScreen ? State::fullScreen : State::normal;
    if (!fullScreen && record->coveredFrom) {
        x11::place(record->window, *record->coveredFrom);
        // Mended: full screen left twice goes back
        // SDL puts a window it resizes where it last saw it; it saw the
        // window over the screen, so the display's next resize took it to
        // the screen's corner. It is told the place it goes back to.
        SDL_SetWindowPosition(record->window, record->coveredFrom->left, record->coveredFrom->top);
        record->coveredFrom.reset();
    }
    readGeometry(*record);
    return true;
}

void SdlWindow::minimize(WindowHandle window)
{
    Record* record = lookup(window);
    if (!record)
        return;
    record->state = State::minimized;
    SDL_MinimizeWindow(record->window);
}

bool SdlWindow::isMinimized(WindowHandle window) const
{
    const Record* record = lookup(window);
    return record && (SDL_GetWindowFlags(record->window) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::captureMouse(WindowHandle) { SDL_CaptureMouse(SDL_TRUE); }

void SdlWindow::releaseMouse() { SDL_CaptureMouse(SDL_FALSE); }

SDL_Window* SdlWindow::sdlWindow(WindowHandle window) const
{
    const Record* record = lookup(window);
    return record ? record->window : nullptr;
}

bool SdlWindow::hasIcon(WindowHandle window) const
{
    const Record* record = lookup(window);
    return record && record->icon;
}

bool SdlWindow::noteReportedState(WindowHandle window, State reported)
{
    Record* record = lookup(window);
    if (!record)
        return false;
    // A full-screen window that the manager reports restored or maximized
    // is only our own switch settling.
    if (record->state == State::fullScreen && reported != State::minimized)
        return false;
    if (record->state == reported)
        return false;
    record->state = reported;
    return true;
}

void SdlWindow::undoMaximize(WindowHandle window)
{
    Record* record = lookup(window);
    if (!record)
        return;
    record->state = State::normal;
    SDL_RestoreWindow(record->window);
}

Rect SdlWindow::screenRect(WindowHandle window)
{
    Record* record = lookup(window);
    if (!record)
        return {};
    if (record->stale || SDL_GetTicks() - record->readAt >= 1000)
        readGeometry(*record);
    return record->screenRect;
}

void SdlWindow::geometryMayHaveChanged(WindowHandle window)
{
    if (Record* record = lookup(window))
        record->stale = true;
}

void SdlWindow::readGeometry(Record& record)
{
    std::optional<Rect> rect = x11::windowRect(record.window);
    // Mended: full screen without a manager
    if (rect && record.state == State::fullScreen) {
        SDL_Rect screen {};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(record.window), &screen) == 0) {
            const Rect bounds { screen.x, screen.y, screen.x + screen.w, screen.y + screen.h };
            if (*rect != bounds && !x11::managerDoesFullScreen(record.window)) {
                if (!record.coveredFrom)
                    record.coveredFrom = rect;
                x11::place(record.window, bounds);
                rect = x11::windowRect(record.window);
            }
        }
    }
    if (!rect) {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        SDL_GetWindowPosition(record.window, &x, &y);
        SDL_GetWindowSize(record.window, &width, &height);
        rect = Rect { x, y, x + width, y + height };
    }
    record.screenRect = *rect;
    record.readAt = SDL_GetTicks();
    record.stale = false;
}

SdlWindow::Record* SdlWindow::lookup(WindowHandle window)
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

const SdlWindow::Record* SdlWindow::lookup(WindowHandle window) const
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

SDL_Window* sdlWindowOf(WindowHandle window)
{
    auto* sdl = dynamic_cast<SdlWindow*>(services().window);
    return sdl ? sdl->sdlWindow(window) : nullptr;
}

Rect screenRectOf(WindowHandle window)
{
    auto* sdl = dynamic_cast<SdlWindow*>(services().window);
    return sdl ? sdl->screenRect(window) : Rect {};
}

} // namespace host
