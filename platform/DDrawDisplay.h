// On Linux, the display: a back buffer shown through the host display device (docs/names.md).
// The screen of the one window: a 32-bit back buffer of the game's size
// (bytes B, G, R, X) that the renderer draws into through lock, and that
// present shows, windowed or in full screen. It follows the window's
// minimize, maximize and restore commands, and reports a display that cannot
// be set up in either mode with the driver's error text.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Trackable.h"
#include "platform/Display.h"

#include <string>

class Win32Window;

namespace host {
class DisplayDevice;
}

class DDrawDisplay : public Display, public Trackable {
public:
    // Windowed and 0 x 0 until the application sets the mode and size.
    explicit DDrawDisplay(Win32Window* window);
    ~DDrawDisplay() override;

    int getWidth() override { return m_width; }
    int getHeight() override { return m_height; }

    // Applied at once while set up, otherwise by the next set-up.
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_fullScreen; }
    // Stores the size and sets the current mode up, unless it already is.
    void setResolution(int width, int height);
    // Sets up the wanted mode, windowed when full screen fails; throws
    // engine::Exception with the error text when both fail.
    void applyMode(bool fullScreen);
    // Whether a frame can be drawn and shown; a lost display is released.
    bool isReady();

    LockedPixels* lock(const IntRect& rect) override;
    LockedPixels* lockAll() override;
    void unlock() override;
    void present() override;
    // The tail of every failure text.
    std::string getErrorText() const { return "DirectX error (text not available)"; }
    // Releases the display at application shutdown (named apart from
    // release(), which gives up a reference).
    void releaseDisplay();

    void onMaximize();
    void onMinimize();
    void onRestore();

private:
    host::DisplayDevice* device() const;
    // A minimised window is opened again before the display is set up on it.
    void openIcon();
    bool loadDirectDraw();
    bool createDirectDraw();
    bool createSurfaces(bool withClipper);
    bool setupWindow();
    bool setupFullScreen();
    void releaseDirectDraw();

    engine::RefPtr<Win32Window> m_window;
    bool m_loaded = false;
    bool m_directDraw = false; // the device exists (set up in a mode)
    bool m_fullScreen = false;
    int m_width = 0;
    int m_height = 0;
    bool m_gdiFallback = false;
    std::string m_errorText;
};
