/*
 * Shows a software back buffer in an SDL window through a renderer and one streaming texture. The
 * order is load, create, setCooperativeLevel, which makes the renderer, then createBackBuffer.
 * Callers draw into the memory lock hands out, and bltFast uploads and presents the whole picture,
 * scaled to the window. An event watch notes lost textures, which present makes anew from the back
 * buffer still in memory.
 */
#include "host/sdl/SdlDisplayDevice.h"

#include "host/sdl/SdlWindowAccess.h"

#include <SDL.h>

#include <cstdio>

namespace host {

namespace {

    // SDL's own reason is only logged; the display reports its own texts.
    bool logged(const char* call)
    {
        std::fprintf(stderr, "display: %s failed: %s\n", call, SDL_GetError());
        return false;
    }

} // namespace

SdlDisplayDevice::~SdlDisplayDevice()
{
    // The renderer has to go while the video subsystem is still up.
    destroy();
    unload();
}

bool SdlDisplayDevice::load()
{
    if (m_loaded)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return logged("SDL_InitSubSystem");
    m_loaded = true;
    return true;
}

void SdlDisplayDevice::unload()
{
    if (m_loaded)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The flag pairs one SDL_QuitSubSystem with one successful init, as SDL counts them; a second
    // unload does nothing.
    m_loaded = false;
}

// The renderer needs the window, which the device learns only at the
// cooperative level.
bool SdlDisplayDevice::create() { return m_loaded; }

void SdlDisplayDevice::destroy()
{
    // The texture goes first: SDL_DestroyRenderer frees the renderer's textures, and destroying
    // m_texture after that would touch freed memory.
    releaseSurfaces();
    if (m_renderer) {
        SDL_DelEventWatch(&SdlDisplayDevice::watchEvents, this);
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    m_window = nullptr;
    m_windowHandle = 0;
}

int SdlDisplayDevice::watchEvents(void* device, SDL_Event* event)
{
    // SDL may call a watch from whichever thread adds the event, so this only sets a flag and
    // leaves the renderer's work to present.
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
        static_cast<SdlDisplayDevice*>(device)->m_textureLost = true;
    return 0;
}

bool SdlDisplayDevice::setCooperativeLevel(WindowHandle window, CooperativeLevel)
{
    SDL_Window* sdlWindow = sdlWindowOf(window);
    if (!sdlWindow)
        return false;
    // Asking again for the same window keeps the renderer, the texture and the back buffer;
    // another window drops all three, and createBackBuffer has to be called again.
    if (m_renderer && sdlWindow == m_window)
        return true;
    destroy();
    m_window = sdlWindow;
    m_windowHandle = window;
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer)
        return logged("SDL_CreateRenderer");
    SDL_AddEventWatch(&SdlDisplayDevice::watchEvents, this);
    return true;
}

// The desktop's full screen shows a picture of any size, scaled to fit.
std::vector<DisplayMode> SdlDisplayDevice::enumDisplayModes(int width, int height)
{
    return { { width, height, true, 32 } };
}

bool SdlDisplayDevice::setDisplayMode(int width, int height, int bitCount)
{
    // Nothing is switched here; the call only checks that the mode is one enumDisplayModes could
    // offer, with 32 bits and a size above zero.
    return width > 0 && height > 0 && bitCount == 32;
}

bool SdlDisplayDevice::makeTexture()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    // SDL reads the hint when a texture is created, so it has to be set before the next call.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    m_texture = SDL_CreateTexture(
        m_renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, m_back.width(), m_back.height());
    m_textureLost = false;
    if (!m_texture)
        return logged("SDL_CreateTexture");
    return true;
}

bool SdlDisplayDevice::createBackBuffer(int width, int height)
{
    if (!m_renderer || width <= 0 || height <= 0)
        return false;
    m_back = BackBuffer(width, height, width);
    if (makeTexture())
        return true;
    // Without a texture the back buffer is emptied again, so that present returns early instead of
    // drawing.
    m_back = BackBuffer();
    return false;
}

void SdlDisplayDevice::releaseSurfaces()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_back = BackBuffer();
}

bool SdlDisplayDevice::lock(const Rect& rect, LockedBuffer& out)
{
    // The caller writes straight into the back buffer, and nothing reaches the window until
    // bltFast. The pitch handed out counts pixels, not bytes.
    std::uint32_t* pixels = m_back.pixelsAt(rect);
    if (!pixels)
        return false;
    out = { pixels, m_back.pitch() };
    return true;
}

BlitResult SdlDisplayDevice::bltFast()
{
    present();
    return BlitResult::ok;
}

ClientScale SdlDisplayDevice::clientScale() const
{
    // Mended: full screen without a manager
    const Rect window = m_window ? screenRectOf(m_windowHandle) : Rect {};
    // Mended: full screen scales the picture
    return ClientScale::fit(
        window.right - window.left, window.bottom - window.top, m_back.width(), m_back.height());
}

void SdlDisplayDevice::present()
{
    if (!m_renderer || m_back.empty())
        return;
    // Mended: sdl display never lost
    if (m_textureLost && !makeTexture())
        return;
    ClientScale scale = clientScale();
    SDL_Rect picture { scale.offsetX, scale.offsetY, scale.pictureWidth(m_back.width()),
        scale.pictureHeight(m_back.height()) };
    // SDL wants the pitch in bytes: a row of 640 pixels at 4 bytes each gives 2560.
    SDL_UpdateTexture(m_texture, nullptr, m_back.row(0), m_back.pitch() * 4);
    // The renderer learns of a new window size only from the size event,
    // which may still wait in the queue right after a switch of mode.
    SDL_RenderSetViewport(m_renderer, nullptr);
    // Clearing to black paints the bars around a picture that does not fill the window.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &picture);
    // The pixels are read before SDL_RenderPresent, after which the renderer's contents are no
    // longer defined. The copy has the size of the renderer's output, not of the back buffer, and
    // is allocated again only when that size changes.
    if (m_readBack) {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
        if (m_windowPixels.width() != width || m_windowPixels.height() != height)
            m_windowPixels = BackBuffer(width, height, width);
        if (SDL_RenderReadPixels(
                m_renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, m_windowPixels.row(0), width * 4)
            != 0)
            logged("SDL_RenderReadPixels");
    }
    SDL_RenderPresent(m_renderer);
}

} // namespace host
