// The display device for tests and runs without a screen: the back buffer
// stays in memory (rows padded beyond the picture so that pitch mistakes
// show), presents are counted and the last one kept, and any set-up step can be made to fail or
// the primary surface to be lost.
#pragma once

#include "host/DisplayDevice.h"

#include <set>

namespace host {

class HeadlessDisplayDevice : public DisplayDevice {
public:
    enum class Step {
        load,
        create,
        queryInterface,
        cooperativeNormal,
        cooperativeFullScreen,
        setDisplayMode,
        primarySurface,
        clipper,
        backBuffer,
    };

    // Rows of the back buffer are this many pixels longer than the picture.
    static constexpr int pitchPadding = 32;

    void failAt(Step step) { m_failing.insert(step); }
    void setModes(std::vector<DisplayMode> modes) { m_modes = std::move(modes); }
    void setBltFastResult(BlitResult result) { m_bltFastResult = result; }
    void loseSurface() { m_lost = true; }

    bool loaded() const { return m_loaded; }
    bool created() const { return m_created; }
    bool hasSurfaces() const { return m_primary && !m_back.empty(); }
    bool clipped() const { return m_clipper; }
    CooperativeLevel cooperativeLevel() const { return m_level; }
    // Bit count of the mode set, 0 while the desktop's own mode is shown.
    int displayModeBits() const { return m_modeBits; }
    bool locked() const { return m_locked; }
    int fastPresents() const { return m_fastPresents; }
    int slowPresents() const { return m_slowPresents; }
    // The picture last presented (B, G, R of each pixel; X is ignored).
    const BackBuffer& screen() const { return m_screen; }

    bool load() override;
    void unload() override { m_loaded = false; }
    bool create() override;
    bool queryInterface() override { return !fails(Step::queryInterface); }
    // Like releasing the driver's device, this also gives the desktop its
    // own mode and the normal cooperative level back.
    void destroy() override;
    bool setCooperativeLevel(WindowHandle window, CooperativeLevel level) override;
    std::vector<DisplayMode> enumDisplayModes(int width, int height) override;
    bool setDisplayMode(int width, int height, int bitCount) override;
    void restoreDisplayMode() override { m_modeBits = 0; }
    bool createPrimarySurface() override;
    bool createClipper(WindowHandle window) override;
    bool createBackBuffer(int width, int height) override;
    void releaseSurfaces() override;
    bool isLost() override { return m_lost; }
    bool lock(const Rect& rect, LockedBuffer& out) override;
    void unlock() override { m_locked = false; }
    BlitResult bltFast() override;
    void bitBlt() override;
    ClientScale clientScale() const override { return {}; }

private:
    bool fails(Step step) const { return m_failing.count(step) != 0; }

    std::set<Step> m_failing;
    std::vector<DisplayMode> m_modes { { 640, 480, true, 16 }, { 640, 480, true, 32 },
        { 800, 600, true, 32 } };
    BlitResult m_bltFastResult = BlitResult::ok;
    bool m_loaded = false;
    bool m_created = false;
    bool m_primary = false;
    bool m_clipper = false;
    bool m_lost = false;
    bool m_locked = false;
    CooperativeLevel m_level = CooperativeLevel::normal;
    int m_modeBits = 0;
    int m_fastPresents = 0;
    int m_slowPresents = 0;
    BackBuffer m_back;
    BackBuffer m_screen;
};

} // namespace host
