/*
 * Sets up a back buffer on the host display device, windowed or full screen, lends its pixels out
 * through locks and shows it. Set-up goes through applyMode(), which tears down a display in the
 * other mode, tries full screen if asked and falls back to the window. m_directDraw tells whether
 * the device stands; without it a lock gives null and present() shows nothing. m_fullScreen
 * outlives a release, so a minimized display can come back in the mode it had.
 */
#include "platform/DDrawDisplay.h"

#include "engine/core/Exception.h"
#include "host/DisplayDevice.h"
#include "host/Services.h"
#include "host/WindowService.h"
#include "platform/Win32Window.h"

#include <algorithm>

using host::CooperativeLevel;

DDrawDisplay::DDrawDisplay(Win32Window* window)
    : m_window(window)
{
    m_window->maximize.connect(this, &DDrawDisplay::onMaximize);
    m_window->minimize.connect(this, &DDrawDisplay::onMinimize);
    m_window->restore.connect(this, &DDrawDisplay::onRestore);
}

DDrawDisplay::~DDrawDisplay()
{
    // The surfaces and the device go before the library behind them is unloaded.
    releaseDisplay();
    if (m_loaded && device())
        device()->unload();
}

host::DisplayDevice* DDrawDisplay::device() const { return host::services().display; }

void DDrawDisplay::setFullScreen(bool fullScreen)
{
    if (m_directDraw)
        applyMode(fullScreen);
    else
        m_fullScreen = fullScreen;
}

void DDrawDisplay::setResolution(int width, int height)
{
    m_width = width;
    m_height = height;
    applyMode(m_fullScreen);
}

void DDrawDisplay::applyMode(bool fullScreen)
{
    // m_fullScreen still holds the old mode here, and releaseDirectDraw() reads it to decide
    // whether the window gets its own style back.
    if (m_directDraw && m_fullScreen != fullScreen)
        releaseDirectDraw();
    if (m_directDraw)
        return;
    if (fullScreen && setupFullScreen())
        return;
    // Reached for windowed mode and after a failed full-screen try; the text thrown is that of the
    // window attempt, which has overwritten the other.
    if (!setupWindow())
        throw engine::Exception(m_errorText);
}

bool DDrawDisplay::isReady()
{
    if (!m_directDraw)
        return false;
    // Mended: sdl display never lost
    if (device()->isLost()) {
        // This clears m_directDraw, so the answer stays false until applyMode() sets a display up
        // again.
        releaseDirectDraw();
        return false;
    }
    return true;
}

LockedPixels* DDrawDisplay::lock(const IntRect& rect)
{
    // One lock at a time: a new one ends the last. As m_locked is reused, a pointer returned
    // earlier then describes the new rectangle.
    unlock();
    host::LockedBuffer locked;
    if (!m_directDraw || !device()->lock({ rect.left, rect.top, rect.right, rect.bottom }, locked)) {
        m_locked.pitch = 0;
        m_locked.pixels = nullptr;
        return nullptr;
    }
    m_locked = { rect.width(), rect.height(), locked.pitch, locked.pixels };
    return &m_locked;
}

LockedPixels* DDrawDisplay::lockAll() { return lock({ 0, 0, m_width, m_height }); }

void DDrawDisplay::unlock()
{
    // Non-null pixels mark a held lock, so a second call, or one after a failed lock, does not
    // reach the device.
    if (!m_locked.pixels)
        return;
    device()->unlock();
    m_locked.pixels = nullptr;
}

void DDrawDisplay::present()
{
    unlock();
    if (!m_directDraw)
        return;
    // Windowed frames take the slow copy; full screen takes it only once bltFast() has failed.
    if (!m_fullScreen || m_gdiFallback) {
        device()->bitBlt();
        return;
    }
    // Busy or lost costs this frame only; any other failure (a full-screen
    // mode of another depth than the back buffer) is for good, and from the
    // next frame on the slow copy is used.
    if (device()->bltFast() == host::BlitResult::failed)
        m_gdiFallback = true;
}

void DDrawDisplay::releaseDisplay()
{
    if (m_directDraw)
        releaseDirectDraw();
}

void DDrawDisplay::onMaximize()
{
    openIcon();
    applyMode(true);
}

void DDrawDisplay::onMinimize()
{
    // m_fullScreen stays as it was, and onRestore() sets that mode up again.
    releaseDisplay();
    host::services().window->minimize(m_window->getHwnd());
}

void DDrawDisplay::onRestore()
{
    openIcon();
    applyMode(m_fullScreen);
}

void DDrawDisplay::openIcon()
{
    host::WindowService& windows = *host::services().window;
    if (windows.isMinimized(m_window->getHwnd()))
        windows.show(m_window->getHwnd());
}

bool DDrawDisplay::loadDirectDraw()
{
    // A successful load is remembered; a failed one is tried again at the next set-up.
    if (!m_loaded)
        m_loaded = device() && device()->load();
    return m_loaded;
}

bool DDrawDisplay::createDirectDraw()
{
    if (!loadDirectDraw()) {
        m_errorText = "could not load DirectDraw DLL";
        return false;
    }
    if (!device()->create()) {
        m_errorText = "DirectDrawCreate :" + getErrorText();
        return false;
    }
    if (!device()->queryInterface()) {
        m_errorText = "IDirectDraw::QueryInterface : " + getErrorText();
        // The device was created one step earlier, so it is destroyed here; callers have to undo
        // this method only after it returned true.
        device()->destroy();
        return false;
    }
    m_directDraw = true;
    return true;
}

bool DDrawDisplay::createSurfaces(bool withClipper)
{
    host::DisplayDevice& d = *device();
    // Surfaces of an earlier set-up are dropped first. A failure after the primary surface drops
    // the new ones too, so no partial set remains.
    d.releaseSurfaces();
    if (!d.createPrimarySurface()) {
        m_errorText = "(front surface) IDirectDraw::CreateSurface :" + getErrorText();
        return false;
    }
    bool created = true;
    if (withClipper && !d.createClipper(m_window->getHwnd())) {
        m_errorText = "CreateClipper : " + getErrorText();
        created = false;
    } else if (!d.createBackBuffer(m_width, m_height)) {
        m_errorText = "(back surface) IDirectDraw::CreateSurface :" + getErrorText();
        created = false;
    }
    if (!created)
        d.releaseSurfaces();
    return created;
}

bool DDrawDisplay::setupWindow()
{
    bool done = createDirectDraw();
    if (done) {
        m_window->setClientSize(m_width, m_height);
        if (!device()->setCooperativeLevel(m_window->getHwnd(), CooperativeLevel::normal)) {
            m_errorText = "SetCooperativeLevel : " + getErrorText();
            done = false;
        } else {
            done = createSurfaces(true);
        }
        if (done) {
            // Recorded only once the surfaces stand; a failed attempt leaves the mode as it was.
            m_fullScreen = false;
        } else {
            device()->destroy();
            m_directDraw = false;
        }
    }
    if (!done)
        m_errorText = "setupWindow : " + m_errorText;
    return done;
}

bool DDrawDisplay::setupFullScreen()
{
    if (!createDirectDraw()) {
        m_errorText = "setupFullScreen : " + m_errorText;
        return false;
    }
    host::DisplayDevice& d = *device();
    const host::WindowHandle window = m_window->getHwnd();
    // The window service keeps the window's own style and place and gives
    // them back when full screen ends; a window it cannot switch fails like
    // the exclusive cooperative level.
    const bool styled = host::services().window->setFullScreenStyle(window, true);

    // The deepest RGB mode of exactly the wanted size wins: offered 16 and 32 bits, it takes 32.
    // With no match, 0 is passed on.
    int bestDepth = 0;
    for (const host::DisplayMode& mode : d.enumDisplayModes(m_width, m_height)) {
        if (mode.rgb && mode.width == m_width && mode.height == m_height)
            bestDepth = std::max(bestDepth, mode.bitCount);
    }

    bool done = false;
    if (!styled || !d.setCooperativeLevel(window, CooperativeLevel::exclusiveFullScreen)) {
        m_errorText = "IDirectDraw::SetCooperativeLevel : " + getErrorText();
    } else {
        if (!d.setDisplayMode(m_width, m_height, bestDepth))
            m_errorText = "IDirectDraw::SetDisplayMode : " + getErrorText();
        else
            done = createSurfaces(false);
        // The exclusive level was granted but the mode or the surfaces failed, so it is handed
        // back while the device still exists.
        if (!done)
            d.setCooperativeLevel(window, CooperativeLevel::normal);
    }
    if (done) {
        m_fullScreen = true;
        return true;
    }
    // Style and device are undone so that applyMode() can start setupWindow() afresh.
    host::services().window->setFullScreenStyle(window, false);
    d.destroy();
    m_directDraw = false;
    m_errorText = "setupFullScreen : " + m_errorText;
    return false;
}

void DDrawDisplay::releaseDirectDraw()
{
    host::DisplayDevice& d = *device();
    const host::WindowHandle window = m_window->getHwnd();
    // The screen mode and the cooperative level are put back through the device, so destroy() has
    // to come after them.
    d.restoreDisplayMode();
    d.setCooperativeLevel(window, CooperativeLevel::normal);
    d.releaseSurfaces();
    if (m_fullScreen)
        host::services().window->setFullScreenStyle(window, false);
    d.destroy();
    m_directDraw = false;
    // Forgets a lock still held, or the next unlock() would call on a device already destroyed or
    // newly made.
    m_locked.pixels = nullptr;
}
