/*
 * Checks how DDrawDisplay sets itself up, presents, falls back to a window and releases its
 * device, using a headless host and a display device whose steps can be made to fail. The fixture
 * installs the device in the host's services before it makes the display. Tests then act through
 * setFullScreen and setResolution, or through window commands sent as messages. They compare three
 * views of the outcome: the display's own state, the device's, and the host's record of the
 * window.
 */
#include "support/HeadlessApplication.h"

#include "engine/core/Exception.h"
#include "host/headless/HeadlessDisplayDevice.h"
#include "platform/DDrawDisplay.h"
#include "platform/Win32Window.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using host::CooperativeLevel;
using Step = host::HeadlessDisplayDevice::Step;

// The end shared by most expected messages. Some callers put a space before it and some do not;
// the texts are compared exactly, so the difference counts.
const std::string tail = "DirectX error (text not available)";

class DDrawDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::services().display = &device;
        registerWindowClass("Kettrim", 5);
        window->create("Title", 640, 480);
        display = new DDrawDisplay(window.get());
    }

    // Sets the display up as the application does at start-up.
    void start(bool fullScreen)
    {
        // Before a resolution is known this only records the wish; setResolution then does the
        // set-up and is the call that can throw. Once the display is set up, setFullScreen
        // switches at once.
        display->setFullScreen(fullScreen);
        display->setResolution(640, 480);
    }

    // The message is handled before send returns, so a test can check the result on the next line,
    // and an exception from the display's set-up reaches the caller.
    void command(host::SysCommand which)
    {
        host::Message message { host::MessageType::SysCommand, window->getHwnd() };
        message.code = which;
        host.windows.send(message);
    }

    const host::HeadlessWindow::Record& record() const { return *host.windows.find(window->getHwnd()); }

    // The size is fixed at 640 x 480, so this fits only tests that keep the resolution start()
    // sets.
    void expectWindowed()
    {
        EXPECT_TRUE(display->isReady());
        EXPECT_FALSE(display->isFullScreen());
        EXPECT_EQ(device.cooperativeLevel(), CooperativeLevel::normal);
        EXPECT_TRUE(device.clipped());
        EXPECT_FALSE(record().fullScreen);
        EXPECT_EQ(record().width, 640);
        EXPECT_EQ(record().height, 480);
    }

    void expectFullScreen()
    {
        EXPECT_TRUE(display->isReady());
        EXPECT_TRUE(display->isFullScreen());
        EXPECT_EQ(device.cooperativeLevel(), CooperativeLevel::exclusiveFullScreen);
        EXPECT_EQ(device.displayModeBits(), 32); // the deepest RGB mode at 640 x 480
        EXPECT_TRUE(record().fullScreen);
    }

    // Leaves isFullScreen() out on purpose: it tells the wish, which outlives a release, and
    // differs between the tests that call this.
    void expectReleased()
    {
        EXPECT_FALSE(display->isReady());
        EXPECT_FALSE(device.created());
        EXPECT_FALSE(device.hasSurfaces());
        EXPECT_FALSE(record().fullScreen);
    }

    // Members are destroyed in reverse order, so the references to the display and the window are
    // dropped while the device and the host still exist.
    HeadlessHost host;
    host::HeadlessDisplayDevice device;
    engine::RefPtr<Win32Window> window = new Win32Window;
    engine::RefPtr<DDrawDisplay> display;
};

TEST_F(DDrawDisplayTest, BackBufferIsLockedWithItsPitchAndPresented)
{
    start(false);
    expectWindowed();
    LockedPixels* all = display->lockAll();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->width, 640);
    EXPECT_EQ(all->height, 480);
    EXPECT_EQ(all->pitch, 672);
    // Rows are 672 pixels apart although only 640 are visible, so the last pixel is at 479 * 672 +
    // 639 = 322527. Indexing by the width would land in another row.
    all->pixels[479 * 672 + 639] = 0x00123456;
    // Right and bottom are exclusive, so this locks the single pixel written above.
    LockedPixels* part = display->lock({ 639, 479, 640, 480 });
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->width, 1);
    EXPECT_EQ(part->pixels[0], 0x00123456u);
    // An empty rectangle and ones reaching past the right or top edge are refused with null, not
    // clipped.
    EXPECT_EQ(display->lock({ 10, 10, 10, 20 }), nullptr);
    EXPECT_EQ(display->lock({ 600, 0, 641, 10 }), nullptr);
    EXPECT_EQ(display->lock({ 0, -1, 10, 10 }), nullptr);

    // Presenting also ends the lock. In a window the frame goes through the slow copy.
    display->present();
    EXPECT_FALSE(device.locked());
    EXPECT_EQ(device.slowPresents(), 1);
    EXPECT_EQ(device.fastPresents(), 0);
    EXPECT_EQ(device.screen().row(479)[639], 0x00123456u);
}

TEST_F(DDrawDisplayTest, FullScreenThatFailsFallsBackToWindowed)
{
    struct Case {
        const char* name;
        std::set<Step> failing;
        std::vector<host::DisplayMode> modes;
    };
    const std::vector<host::DisplayMode> usual { { 640, 480, true, 16 }, { 640, 480, true, 32 } };
    // The first two cases break a step that only full screen needs. The third breaks none: its one
    // mode at 640 x 480 is not RGB, and its RGB mode has another size.
    const Case cases[] = {
        { "cooperative level", { Step::cooperativeFullScreen }, usual },
        { "display mode", { Step::setDisplayMode }, usual },
        { "no RGB mode at the size", {}, { { 640, 480, false, 32 }, { 800, 600, true, 32 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, so that a planted failure does not reach the next one. It is
        // declared before the display that uses it and so outlives it.
        host::HeadlessDisplayDevice fresh;
        host::services().display = &fresh;
        for (Step step : c.failing)
            fresh.failAt(step);
        fresh.setModes(c.modes);
        engine::RefPtr<DDrawDisplay> d = new DDrawDisplay(window.get());
        d->setFullScreen(true);
        d->setResolution(640, 480);
        EXPECT_TRUE(d->isReady());
        EXPECT_FALSE(d->isFullScreen());
        EXPECT_EQ(fresh.cooperativeLevel(), CooperativeLevel::normal);
        // No display mode may stay set after the failed attempt.
        EXPECT_EQ(fresh.displayModeBits(), 0);
        EXPECT_TRUE(fresh.clipped());
        EXPECT_FALSE(record().fullScreen); // the window's style is given back
    }
}

TEST_F(DDrawDisplayTest, BothModesFailingThrowTheWindowedAttemptsText)
{
    struct Case {
        std::set<Step> failing;
        bool fullScreen;
        std::string text;
    };
    // The texts start with setupWindow even where full screen was asked for, because the windowed
    // attempt comes last and its error is the one thrown. The two modes use different cooperative
    // levels, so both steps must fail there; load, create and the surfaces are shared, and one
    // planted failure stops both attempts.
    const Case cases[] = {
        { { Step::load }, true, "setupWindow : could not load DirectDraw DLL" },
        { { Step::create }, true, "setupWindow : DirectDrawCreate :" + tail },
        { { Step::queryInterface }, true, "setupWindow : IDirectDraw::QueryInterface : " + tail },
        { { Step::cooperativeFullScreen, Step::cooperativeNormal }, true,
            "setupWindow : SetCooperativeLevel : " + tail },
        { { Step::primarySurface }, true,
            "setupWindow : (front surface) IDirectDraw::CreateSurface :" + tail },
        { { Step::backBuffer }, true, "setupWindow : (back surface) IDirectDraw::CreateSurface :" + tail },
        { { Step::clipper }, false, "setupWindow : CreateClipper : " + tail },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host::HeadlessDisplayDevice fresh;
        host::services().display = &fresh;
        for (Step step : c.failing)
            fresh.failAt(step);
        engine::RefPtr<DDrawDisplay> d = new DDrawDisplay(window.get());
        d->setFullScreen(c.fullScreen);
        try {
            d->setResolution(640, 480);
            ADD_FAILURE() << "no exception";
        } catch (const engine::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
        // Whatever the attempt had created before the failing step must be gone after the throw.
        EXPECT_FALSE(d->isReady());
        EXPECT_FALSE(fresh.created());
        EXPECT_FALSE(fresh.hasSurfaces());
        EXPECT_FALSE(record().fullScreen);
    }
    // Without any display device at all, as without the driver's library.
    host::services().display = nullptr;
    engine::RefPtr<DDrawDisplay> none = new DDrawDisplay(window.get());
    EXPECT_THROW(none->setResolution(640, 480), engine::Exception);
}

TEST_F(DDrawDisplayTest, MinimizeMaximizeAndRestoreFollowTheWindowCommands)
{
    start(false);
    command(host::Minimize);
    expectReleased();
    EXPECT_TRUE(record().minimized);
    EXPECT_FALSE(display->isFullScreen());

    // Restoring or maximizing a minimised window opens it again first.
    command(host::Restore);
    expectWindowed();
    EXPECT_FALSE(record().minimized);

    command(host::Minimize);
    command(host::Maximize);
    expectFullScreen();
    EXPECT_FALSE(record().minimized);
    LockedPixels* locked = display->lockAll();
    ASSERT_NE(locked, nullptr);
    // A mark in the back buffer: if it is still there after the next two commands, the surfaces
    // were kept and not made anew.
    locked->pixels[0] = 0x00ABCDEF;
    // Maximizing or restoring in full screen keeps what is set up.
    command(host::Maximize);
    command(host::Restore);
    expectFullScreen();
    EXPECT_EQ(display->lockAll()->pixels[0], 0x00ABCDEFu);

    // Minimizing releases the display and gives the window its style back;
    // the wish for full screen stays, and restoring sets it up again.
    command(host::Minimize);
    expectReleased();
    EXPECT_TRUE(display->isFullScreen());
    command(host::Restore);
    expectFullScreen();

    // The options switch back to a window.
    display->setFullScreen(false);
    expectWindowed();
}

TEST_F(DDrawDisplayTest, MaximizeFallsBackToWindowedOrThrows)
{
    start(false);
    device.failAt(Step::setDisplayMode);
    command(host::Maximize);
    expectWindowed();

    // This step is needed in both modes, so the fallback fails as well and the exception comes out
    // through the window command.
    device.failAt(Step::backBuffer);
    EXPECT_THROW(command(host::Maximize), engine::Exception);
    EXPECT_FALSE(display->isReady());
}

TEST_F(DDrawDisplayTest, LostSurfaceReleasesUntilTheWindowIsRestored)
{
    start(true);
    expectFullScreen();
    // The display lets go as soon as the surface is lost, without waiting for the next present.
    device.loseSurface();
    expectReleased();
    EXPECT_TRUE(display->isFullScreen());
    EXPECT_EQ(display->lockAll(), nullptr);
    display->present();
    // The sum is 0 only if neither way of presenting ran.
    EXPECT_EQ(device.fastPresents() + device.slowPresents(), 0);

    command(host::Restore);
    expectFullScreen();
}

TEST_F(DDrawDisplayTest, DestroyedDisplayGivesUpTheDeviceTheDriverAndTheFullScreen)
{
    start(true);
    expectFullScreen();
    // Drops the fixture's reference; the checks below hold only if that was the last one. They
    // also cover what expectReleased() does not: the driver is unloaded and the display mode given
    // back.
    display = nullptr;
    EXPECT_FALSE(device.created());
    EXPECT_FALSE(device.hasSurfaces());
    EXPECT_FALSE(device.loaded());
    EXPECT_EQ(device.displayModeBits(), 0);
    EXPECT_FALSE(record().fullScreen);
}

TEST_F(DDrawDisplayTest, FullScreenPresentTurnsToTheSlowCopyForGoodAfterAFormatFailure)
{
    start(true);
    display->present();
    EXPECT_EQ(device.fastPresents(), 1);

    // Busy and lost lose that frame only.
    for (host::BlitResult result : { host::BlitResult::busy, host::BlitResult::lost }) {
        device.setBltFastResult(result);
        display->present();
    }
    device.setBltFastResult(host::BlitResult::ok);
    display->present();
    // The first present and the one just made; the busy and lost frames counted as neither fast
    // nor slow.
    EXPECT_EQ(device.fastPresents(), 2);
    EXPECT_EQ(device.slowPresents(), 0);

    device.setBltFastResult(host::BlitResult::failed);
    display->present(); // not shown
    device.setBltFastResult(host::BlitResult::ok);
    display->present();
    display->present();
    // The device accepts fast copies again, yet the count stays at 2 and both later frames go the
    // slow way.
    EXPECT_EQ(device.fastPresents(), 2);
    EXPECT_EQ(device.slowPresents(), 2);
}

} // namespace
