// The SDL window service: the game's top-level window as an SDL window. It
// remembers which state it put each window in, so that the event pump can
// tell the window manager's minimize, maximize and restore from our own, and
// keeps where the window system says each window is. It starts SDL's video
// and refuses a driver that shows nothing (SDL's fallback where no display
// answers) unless SDL_VIDEODRIVER asked for it by name: then it makes no
// window and says why.
#pragma once

#include "host/BackBuffer.h"
#include "host/WindowService.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace host {

class SdlWindow : public WindowService {
public:
    SdlWindow();
    ~SdlWindow() override;

    // Why no window can be shown, in one line naming the display (DISPLAY,
    // or WAYLAND_DISPLAY) and SDL's reason; empty when windows can be.
    const std::string& displayProblem() const { return m_displayProblem; }

    bool registerClass(const std::string& className, WindowProc proc, int iconId) override;
    WindowHandle create(const std::string& className, const std::string& title, int width, int height,
        void* createParam) override;
    bool destroy(WindowHandle window) override;
    long send(const Message& message) override;

    void setUserData(WindowHandle window, void* data) override;
    void* userData(WindowHandle window) const override;

    void show(WindowHandle window) override;
    void raise(WindowHandle window) override;
    void setClientSize(WindowHandle window, int width, int height) override;
    bool setFullScreenStyle(WindowHandle window, bool fullScreen) override;
    void minimize(WindowHandle window) override;
    bool isMinimized(WindowHandle window) const override;

    void captureMouse(WindowHandle window) override;
    void releaseMouse() override;

    // The first window still open, or 0.
    WindowHandle firstWindow() const { return m_windows.empty() ? 0 : m_windows.begin()->first; }
    // The SDL window behind a handle, or null.
    SDL_Window* sdlWindow(WindowHandle window) const;
    // Whether the window shows its class's icon. The program's icon
    // resources are pictures among its data: resource 5 is
    // "resources\ui\windowIcon.png". A class without an icon, or whose
    // picture is missing or unreadable, gets the system's.
    bool hasIcon(WindowHandle window) const;
    static std::string iconFile(int iconId);

    // The window manager reports a state change; true when it was not our
    // own doing and so stands for a system command of the user's.
    enum class State { normal, minimized, maximized, fullScreen };
    bool noteReportedState(WindowHandle window, State reported);
    // Puts the window back to normal after the manager maximized it.
    void undoMaximize(WindowHandle window);

    // The window's client area on the screen as the window system has it,
    // which SDL's own idea need not be (without a window manager a window
    // asked into full screen keeps its size and place while SDL reports the
    // screen's). Read again after geometryMayHaveChanged and at least once
    // a second; a full-screen window that no manager puts over the screen is
    // first put there. Empty for no such window.
    Rect screenRect(WindowHandle window);
    // Something may have moved or sized the window: the next screenRect
    // reads it again.
    void geometryMayHaveChanged(WindowHandle window);

private:
    struct Class {
        WindowProc proc;
        int iconId;
    };
    struct Record {
        SDL_Window* window = nullptr;
        std::string className;
        void* userData = nullptr;
        State state = State::normal;
        bool icon = false;
        Rect screenRect; // as last read
        std::uint32_t readAt = 0; // SDL ticks
        bool stale = true;
        // Where the window was before we put it over the screen ourselves.
        std::optional<Rect> coveredFrom;
    };

    void startVideo();
    Record* lookup(WindowHandle window);
    const Record* lookup(WindowHandle window) const;
    void readGeometry(Record& record);

    bool m_videoStarted = false;
    std::string m_displayProblem;
    std::map<std::string, Class> m_classes;
    std::map<WindowHandle, Record> m_windows;
};

} // namespace host
