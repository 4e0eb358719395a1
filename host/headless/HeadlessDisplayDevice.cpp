/*
 * Plays the part of a display by keeping its state in plain members. The set-up steps ask fails()
 * first, so a test can stop the sequence at a chosen step. Drawing goes into m_back through lock,
 * and either present call hands that picture to m_screen and adds to its own count.
 */
#include "host/headless/HeadlessDisplayDevice.h"

namespace host {

bool HeadlessDisplayDevice::load()
{
    m_loaded = !fails(Step::load);
    return m_loaded;
}

bool HeadlessDisplayDevice::create()
{
    m_created = !fails(Step::create);
    return m_created;
}

void HeadlessDisplayDevice::destroy()
{
    m_created = false;
    m_level = CooperativeLevel::normal;
    m_modeBits = 0;
}

bool HeadlessDisplayDevice::setCooperativeLevel(WindowHandle window, CooperativeLevel level)
{
    // On failure the level in force stays as it was.
    if (!window
        || fails(level == CooperativeLevel::normal ? Step::cooperativeNormal : Step::cooperativeFullScreen))
        return false;
    m_level = level;
    return true;
}

std::vector<DisplayMode> HeadlessDisplayDevice::enumDisplayModes(int, int) { return m_modes; }

bool HeadlessDisplayDevice::setDisplayMode(int width, int height, int bitCount)
{
    if (fails(Step::setDisplayMode))
        return false;
    for (const DisplayMode& mode : m_modes) {
        // Only a listed RGB mode that matches exactly is accepted: with the default list 640 x 480
        // at 16 bits sets m_modeBits to 16, while 800 x 600 at 16 bits fails.
        if (mode.rgb && mode.width == width && mode.height == height && mode.bitCount == bitCount) {
            m_modeBits = bitCount;
            return true;
        }
    }
    return false;
}

bool HeadlessDisplayDevice::createPrimarySurface()
{
    m_primary = !fails(Step::primarySurface);
    // Asking for a new primary surface ends the lost state, even when the step is made to fail.
    m_lost = false;
    return m_primary;
}

bool HeadlessDisplayDevice::createClipper(WindowHandle window)
{
    m_clipper = window && !fails(Step::clipper);
    return m_clipper;
}

bool HeadlessDisplayDevice::createBackBuffer(int width, int height)
{
    if (fails(Step::backBuffer) || width <= 0 || height <= 0)
        return false;
    // A picture 640 pixels wide gets rows of 672, so callers must step by the pitch and not by the
    // width.
    m_back = BackBuffer(width, height, width + pitchPadding);
    return true;
}

void HeadlessDisplayDevice::releaseSurfaces()
{
    m_back = BackBuffer();
    m_primary = false;
    m_clipper = false;
    m_locked = false;
}

bool HeadlessDisplayDevice::lock(const Rect& rect, LockedBuffer& out)
{
    // When there are no pixels for the rectangle, out and the locked flag stay untouched.
    std::uint32_t* pixels = m_back.pixelsAt(rect);
    if (!pixels)
        return false;
    out = { pixels, m_back.pitch() };
    m_locked = true;
    return true;
}

BlitResult HeadlessDisplayDevice::bltFast()
{
    // Any result other than ok returns before the picture is taken or counted, so a test can drive
    // the caller to its other path.
    if (m_bltFastResult != BlitResult::ok)
        return m_bltFastResult;
    m_screen = m_back;
    ++m_fastPresents;
    return BlitResult::ok;
}

void HeadlessDisplayDevice::bitBlt()
{
    m_screen = m_back;
    ++m_slowPresents;
}

} // namespace host
