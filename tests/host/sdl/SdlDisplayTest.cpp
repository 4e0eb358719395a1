// The display on the SDL back end in a real X window: what the window shows
// is the back buffer, 1 : 1 in a window and scaled between black bars on the
// desktop's full screen. Both pictures go to the build folder's test-out/ as PNGs.
#include "XDisplay.h"

#include "host/PngWriter.h"
#include "host/Services.h"
#include "host/sdl/SdlDisplayDevice.h"
#include "host/sdl/SdlWindow.h"
#include "host/sdl/SdlWindowAccess.h"
#include "platform/DDrawDisplay.h"
#include "platform/Win32Window.h"
#include "support/TestOut.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (xDisplayMissing())
            GTEST_SKIP() << "needs an X display (scripts/test provides one)";
        previous = host::services();
        windows = std::make_unique<host::SdlWindow>();
        host::services().window = windows.get();
        host::services().display = &device;
        registerWindowClass("Kettrim", 5);
        window = new Win32Window;
        window->create("Display", 640, 480);
        display = new DDrawDisplay(window.get());
        device.setReadBack(true);
    }
    void TearDown() override
    {
        if (!display)
            return;
        display->releaseDisplay();
        display = nullptr;
        window->destroy();
        window = nullptr;
        windows.reset();
        host::services() = previous;
    }

    // A picture in which every pixel differs from its neighbours; the fourth
    // byte is noise that must not show.
    void paint()
    {
        LockedPixels* p = display->lockAll();
        ASSERT_NE(p, nullptr);
        for (int y = 0; y < p->height; ++y) {
            for (int x = 0; x < p->width; ++x)
                p->pixels[y * p->pitch + x] = std::uint32_t((x * 7 + y) & 255) | std::uint32_t(x & 255) << 8
                    | std::uint32_t(y & 255) << 16 | std::uint32_t(x * y) << 24;
        }
        back = host::BackBuffer(p->width, p->height, p->width);
        for (int y = 0; y < p->height; ++y) {
            for (int x = 0; x < p->width; ++x)
                back.row(y)[x] = p->pixels[y * p->pitch + x];
        }
    }

    // Window pixels that do not show the back buffer pixel the client scale
    // maps them to, or black on a bar; the first few are reported when asked.
    int wrongPixels(const char* name, bool report)
    {
        const host::BackBuffer& shown = device.windowPixels();
        if (shown.empty()) {
            if (report)
                ADD_FAILURE() << name << ": nothing was read back";
            return 1;
        }
        host::ClientScale scale = device.clientScale();
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                host::Point g = scale.toClient({ x, y });
                bool inside = g.x >= 0 && g.y >= 0 && g.x < 640 && g.y < 480;
                std::uint32_t expected = inside ? back.row(g.y)[g.x] & 0xFFFFFF : 0;
                std::uint32_t actual = shown.row(y)[x] & 0xFFFFFF;
                if (actual != expected && report && ++wrong <= 5)
                    ADD_FAILURE() << name << ": window " << x << "," << y << " shows " << std::hex << actual
                                  << " instead of " << expected;
                wrong += actual != expected && !report;
            }
        }
        return wrong;
    }

    void expectWindowShowsBackBuffer(const char* name)
    {
        host::writePng(testOutFile(std::string("display-") + name + "-window.png"), device.windowPixels());
        host::writePng(testOutFile(std::string("display-") + name + "-back.png"), back);
        wrongPixels(name, true);
    }

    host::Services previous;
    std::unique_ptr<host::SdlWindow> windows;
    host::SdlDisplayDevice device;
    engine::RefPtr<Win32Window> window;
    engine::RefPtr<DDrawDisplay> display;
    host::BackBuffer back;
};

TEST_F(SdlDisplayTest, WindowShowsTheBackBuffer)
{
    display->setFullScreen(false);
    display->setResolution(640, 480);
    ASSERT_TRUE(display->isReady());
    paint();
    display->present();
    EXPECT_EQ(device.windowPixels().width(), 640);
    expectWindowShowsBackBuffer("windowed");

    // A lost render device costs the texture only; the display stays.
    SDL_Event reset {};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    SDL_PumpEvents();
    EXPECT_TRUE(display->isReady());
    paint();
    display->present();
    expectWindowShowsBackBuffer("after-reset");
}

// Without a window manager (Xvfb) the X window keeps its size in full
// screen, so the scaling is shown on a window of the size a desktop's full
// screen would have.
TEST_F(SdlDisplayTest, LargerWindowShowsThePictureScaledBetweenBars)
{
    display->setFullScreen(false);
    display->setResolution(640, 480);
    ASSERT_TRUE(display->isReady());
    SDL_Window* sdlWindow = host::sdlWindowOf(window->getHwnd());
    SDL_SetWindowSize(sdlWindow, 1280, 1000);
    host::ClientScale scale = device.clientScale();
    EXPECT_EQ(scale.scale, 2.0);
    EXPECT_EQ(scale.offsetY, 20);
    paint();
    // Frames of the loop, events pumped and the picture presented, until the
    // X server has carried out the resize (at most about three seconds).
    for (int frame = 0; frame < 100; ++frame) {
        SDL_PumpEvents();
        display->present();
        if (wrongPixels("scaled", false) == 0)
            break;
        SDL_Delay(30);
    }
    expectWindowShowsBackBuffer("scaled");
}

TEST_F(SdlDisplayTest, FullScreenAndBackToTheWindow)
{
    display->setFullScreen(true);
    display->setResolution(640, 480);
    EXPECT_TRUE(display->isReady());
    EXPECT_TRUE(display->isFullScreen());
    paint();
    display->present();

    display->setFullScreen(false);
    ASSERT_TRUE(display->isReady());
    int w = 0, h = 0;
    SDL_GetWindowSize(host::sdlWindowOf(window->getHwnd()), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    paint();
    display->present();
    expectWindowShowsBackBuffer("windowed-again");
}

} // namespace
