// The display device beneath DDrawDisplay, in place of the DirectDraw driver:
// the device, its cooperative level and mode, a primary surface and a 32-bit
// back buffer in memory (bytes B, G, R, X; pitch counted in pixels) that is
// locked, unlocked and presented. Every set-up step answers whether it
// worked; the display above turns a failure into its own text.
#pragma once

#include "host/BackBuffer.h"
#include "host/ClientScale.h"
#include "host/EventPump.h"

#include <cstdint>
#include <vector>

namespace host {

enum class CooperativeLevel { normal, exclusiveFullScreen };

struct DisplayMode {
    int width = 0;
    int height = 0;
    bool rgb = true;
    int bitCount = 32;
};

// Outcome of the fast full-screen blit: busy and lost cost one frame, any
// other failure sends presentation through the slow path for good.
enum class BlitResult { ok, busy, lost, failed };

struct LockedBuffer {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
};

class DisplayDevice {
public:
    virtual ~DisplayDevice() = default;

    // The driver library, loaded once for the display's life; false when the
    // system has no display to offer at all.
    virtual bool load() = 0;
    virtual void unload() = 0;

    // The device itself, then the newer interface on it.
    virtual bool create() = 0;
    virtual bool queryInterface() = 0;
    virtual void destroy() = 0;

    // Binds the device to the window. The window service switches the
    // window itself in and out of full screen; the device only follows.
    virtual bool setCooperativeLevel(WindowHandle window, CooperativeLevel level) = 0;
    // The modes that can show a picture of this size in full screen.
    virtual std::vector<DisplayMode> enumDisplayModes(int width, int height) = 0;
    virtual bool setDisplayMode(int width, int height, int bitCount) = 0;
    virtual void restoreDisplayMode() = 0;

    virtual bool createPrimarySurface() = 0;
    // Windowed only: the primary surface clipped to the window.
    virtual bool createClipper(WindowHandle window) = 0;
    virtual bool createBackBuffer(int width, int height) = 0;
    virtual void releaseSurfaces() = 0;
    // True when the primary surface was taken away (another program went
    // full screen); the display then releases everything.
    virtual bool isLost() = 0;

    // A lock of an empty rectangle, or of one not inside the back buffer,
    // fails. The pixels stay valid until unlock or until the surfaces go.
    virtual bool lock(const Rect& rect, LockedBuffer& out) = 0;
    virtual void unlock() = 0;

    // Full screen: the fast blit of the back buffer to the screen.
    virtual BlitResult bltFast() = 0;
    // Windowed, and full screen once the fast blit has failed for good.
    virtual void bitBlt() = 0;

    // Where the picture sits in the window now.
    virtual ClientScale clientScale() const = 0;
};

} // namespace host
