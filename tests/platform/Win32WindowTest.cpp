/*
 * Sends messages to a Win32Window on the headless host and checks what it makes of them: signals,
 * key calls, mouse capture and the last mouse point. The window procedure runs inside send, so
 * results can be checked as soon as it returns. An Observer turns signals and keys into lines of
 * text, so one comparison covers both what was reported and in which order. The window class must
 * be registered before the window is created.
 */
#include "support/HeadlessApplication.h"

#include "engine/core/Exception.h"
#include "engine/core/SceneDoubles.h"
#include "platform/Win32Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::Message;
using host::MessageType;
using Log = std::vector<std::string>;

// Notes every signal of the window and every key it passes on.
class Observer : public Trackable, public engine::Object, public KeyListener {
public:
    explicit Observer(Win32Window& window)
    {
        window.activate.connect(this, &Observer::onActivate);
        window.close.connect(this, &Observer::onClose);
        window.minimize.connect(this, &Observer::onMinimize);
        window.maximize.connect(this, &Observer::onMaximize);
        window.restore.connect(this, &Observer::onRestore);
    }

    void onActivate(bool active) { log.push_back(active ? "active" : "inactive"); }
    void onClose() { log.push_back("close"); }
    void onMinimize() { log.push_back("minimize"); }
    void onMaximize() { log.push_back("maximize"); }
    void onRestore() { log.push_back("restore"); }
    bool keyDown(int key) override
    {
        log.push_back("down " + std::to_string(key));
        return true;
    }
    bool keyUp(int key) override
    {
        log.push_back("up " + std::to_string(key));
        return true;
    }

    Log log;
};

class Win32WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registerWindowClass("Kettrim", 5));
        window->create("Title", 640, 480);
        // The observer is attached after create, so anything signalled while the window opens
        // stays out of the log and each test starts with an empty one.
        observer = new Observer(*window);
        window->addKeyListener(observer.get());
    }

    void send(MessageType type, int code = 0, int x = 0, int y = 0, bool repeat = false)
    {
        Message m { type, window->getHwnd() };
        m.code = code;
        // Coordinates are narrowed to signed 16 bits, which keeps points left of or above the
        // client area negative.
        m.x = static_cast<std::int16_t>(x);
        m.y = static_cast<std::int16_t>(y);
        m.repeat = repeat;
        host.windows.send(m);
    }

    std::string lastPoint() const
    {
        const Float2& p = window->getLastMousePoint();
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    // Members are destroyed in reverse order, so the observer and window references are dropped
    // while the engine and the host still exist.
    HeadlessHost host;
    TestEngine engine;
    engine::RefPtr<Win32Window> window = new Win32Window;
    engine::RefPtr<Observer> observer;
};

TEST_F(Win32WindowTest, CreateOpensAShownFocusedWindowOfTheClientSize)
{
    const host::HeadlessWindow::Record* record = host.windows.find(window->getHwnd());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->title, "Title");
    EXPECT_EQ(record->width, 640);
    EXPECT_EQ(record->height, 480);
    EXPECT_TRUE(record->shown);
    EXPECT_TRUE(record->raised);
    EXPECT_EQ(window->getWidth(), 640);
    // The window object is stored with the handle, which is how a message sent to the handle can
    // find it.
    EXPECT_EQ(host.windows.userData(window->getHwnd()), window.get());

    window->setClientSize(320, 200);
    EXPECT_EQ(record->width, 320);
}

TEST_F(Win32WindowTest, CreationWithoutTheWindowFails)
{
    EXPECT_EQ(host.windows.create("Kettrim", "Other", 10, 10, nullptr), 0u);
    // The refused attempt is counted as well: one window from SetUp and this one.
    EXPECT_EQ(host.windows.createdCount(), 2);
}

TEST_F(Win32WindowTest, DestroyDetachesTheWindow)
{
    // Kept because getHwnd gives 0 once the window is destroyed. A message to the old handle must
    // then reach nobody.
    host::WindowHandle handle = window->getHwnd();
    EXPECT_TRUE(window->destroy());
    EXPECT_EQ(window->getHwnd(), 0u);
    EXPECT_FALSE(window->destroy());
    Message close { MessageType::Close, handle };
    EXPECT_EQ(host.windows.send(close), 0);
    EXPECT_TRUE(observer->log.empty());
}

TEST_F(Win32WindowTest, HeldKeyGivesOneDownAndOneUp)
{
    send(MessageType::KeyDown, 37);
    // The repeat flag marks these as auto-repeat of a held key, and they are not passed on.
    send(MessageType::KeyDown, 37, 0, 0, true);
    send(MessageType::KeyDown, 37, 0, 0, true);
    send(MessageType::KeyUp, 37);
    EXPECT_EQ(observer->log, (Log { "down 37", "up 37" }));
}

TEST_F(Win32WindowTest, ActivationAndFocusLoss)
{
    send(MessageType::Activate, host::Active);
    send(MessageType::Activate, host::ClickActive);
    send(MessageType::Activate, host::Inactive);
    send(MessageType::KillFocus);
    // Activation by click counts as active, and repeated states are reported again rather than
    // filtered.
    EXPECT_EQ(observer->log, (Log { "active", "active", "inactive", "inactive" }));
}

TEST_F(Win32WindowTest, WindowCommandsOnlyEmitSignals)
{
    send(MessageType::SysCommand, host::Minimize);
    send(MessageType::SysCommand, host::Maximize);
    send(MessageType::SysCommand, host::Restore);
    send(MessageType::SysCommand, host::ScreenSave);
    send(MessageType::Close);
    // Five messages give four entries, because the screen saver command emits nothing. The window
    // does not minimise itself either; that is left to whoever listens.
    EXPECT_EQ(observer->log, (Log { "minimize", "maximize", "restore", "close" }));
    const host::HeadlessWindow::Record* record = host.windows.find(window->getHwnd());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->minimized);
}

TEST_F(Win32WindowTest, DragOutsideIsClampedAndReleaseEndsTheCapture)
{
    send(MessageType::LeftButtonDown, 0, 10, 10);
    EXPECT_EQ(host.windows.captured(), window->getHwnd());
    send(MessageType::MouseMove, 0, -5, 700);
    // In a client area of 640 by 480 the valid points run from 0,0 to 639,479, so -5 becomes 0 and
    // 700 becomes 479. The release below is clamped the same way.
    EXPECT_EQ(lastPoint(), "0,479");
    send(MessageType::LeftButtonUp, 0, 700, -3);
    EXPECT_EQ(lastPoint(), "639,0");
    EXPECT_EQ(host.windows.captured(), 0u);
}

TEST_F(Win32WindowTest, CaptureLastsUntilBothButtonsAreUp)
{
    send(MessageType::LeftButtonDown, 0, 10, 10);
    send(MessageType::RightButtonDown, 0, 10, 10);
    send(MessageType::LeftButtonUp, 0, 10, 10);
    // The left button is up but the right one is still down, so the capture has to stay.
    EXPECT_EQ(host.windows.captured(), window->getHwnd());
    send(MessageType::RightButtonUp, 0, 10, 10);
    EXPECT_EQ(host.windows.captured(), 0u);
}

} // namespace
