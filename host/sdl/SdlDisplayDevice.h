// The SDL display device: the back buffer is uploaded to a streaming XRGB
// texture (never ARGB, whose blending would show the fourth byte) and drawn
// with nearest-neighbour scaling into the window: 1 : 1 in a window, scaled
// to fit between black bars on the desktop's full screen, for the size the
// window system gives the window. It draws into the
// window service's SDL window, found when the device is bound to it. It
// never loses its display; a lost render device only costs the texture,
// which is made again.
#pragma once

#include "host/DisplayDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class SdlDisplayDevice : public DisplayDevice {
public:
    SdlDisplayDevice() = default;
    ~SdlDisplayDevice() override;
    SdlDisplayDevice(const SdlDisplayDevice&) = delete;
    SdlDisplayDevice& operator=(const SdlDisplayDevice&) = delete;

    bool load() override;
    void unload() override;
    bool create() override;
    bool queryInterface() override { return true; }
    void destroy() override;
    bool setCooperativeLevel(WindowHandle window, CooperativeLevel level) override;
    std::vector<DisplayMode> enumDisplayModes(int width, int height) override;
    bool setDisplayMode(int width, int height, int bitCount) override;
    void restoreDisplayMode() override { }
    bool createPrimarySurface() override { return m_renderer != nullptr; }
    bool createClipper(WindowHandle) override { return true; }
    bool createBackBuffer(int width, int height) override;
    void releaseSurfaces() override;
    bool isLost() override { return false; }
    bool lock(const Rect& rect, LockedBuffer& out) override;
    void unlock() override { }
    BlitResult bltFast() override;
    void bitBlt() override { present(); }
    ClientScale clientScale() const override;

    // While on, every present also reads the window's pixels back after the
    // picture is drawn and before it is shown (for tests that compare them
    // with the back buffer).
    void setReadBack(bool on) { m_readBack = on; }
    const BackBuffer& windowPixels() const { return m_windowPixels; }

private:
    static int watchEvents(void* device, SDL_Event* event);
    bool makeTexture();
    void present();

    SDL_Window* m_window = nullptr;
    WindowHandle m_windowHandle = 0;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_loaded = false;
    bool m_textureLost = false;
    bool m_readBack = false;
    BackBuffer m_back;
    BackBuffer m_windowPixels;
};

} // namespace host
