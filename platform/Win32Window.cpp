/*
 * Opens a system window for the scene root and turns the messages it receives into the root's
 * input calls and signals. registerWindowClass has to succeed before create, which makes the
 * window from the stored class name and passes the object along as the creation parameter.
 * windowProc ties handle and object together on Create and from then on finds the object through
 * the window's user data. Button presses and releases also drive the capture mask, and points are
 * clamped to the client area before the root sees them.
 */
#include "platform/Win32Window.h"

#include "host/Services.h"

namespace {

std::string g_className;

// The pointer is dereferenced unchecked, so a window service must be installed before this is
// called.
host::WindowService& windows() { return *host::services().window; }

} // namespace

bool registerWindowClass(const std::string& className, int iconId)
{
    if (!windows().registerClass(className, windowProc, iconId))
        return false;
    g_className = className;
    return true;
}

Win32Window::~Win32Window() { destroy(); }

void Win32Window::create(const std::string& title, int width, int height)
{
    // The scene root takes the client size as its own; clampToClient reads it back as the limit
    // for mouse points.
    setSize(static_cast<float>(width), static_cast<float>(height));
    // The handle is stored by the procedure while the window is made.
    if (!windows().create(g_className, title, width, height, this))
        return;
    windows().show(m_handle);
    windows().raise(m_handle);
}

void Win32Window::setClientSize(int width, int height)
{
    if (m_handle)
        windows().setClientSize(m_handle, width, height);
}

bool Win32Window::destroy()
{
    if (!m_handle)
        return false;
    bool done = windows().destroy(m_handle);
    // Zeroed here whatever the service answered, so a second call, such as the destructor's after
    // an explicit destroy, returns false without reaching the service.
    m_handle = 0;
    return done;
}

void Win32Window::captureMouse(unsigned button)
{
    // The mask is tested before the new bit goes in, so only the first button takes the capture.
    // Left then right gives 1, then 3; releasing left leaves 2 and keeps the capture, and
    // releasing right gives 0 and ends it.
    if (m_capture == 0)
        windows().captureMouse(m_handle);
    m_capture |= button;
}

void Win32Window::releaseMouse(unsigned button)
{
    m_capture &= ~button;
    if (m_capture == 0)
        windows().releaseMouse();
}

Float2 Win32Window::clampToClient(Float2 point) const
{
    // The last pixel inside is size minus one: in a 640 x 480 window the point (700, -5) becomes
    // (639, 0).
    float right = getSize().x - 1.0f;
    float bottom = getSize().y - 1.0f;
    if (point.x < 0.0f)
        point.x = 0.0f;
    if (point.x > right)
        point.x = right;
    if (point.y < 0.0f)
        point.y = 0.0f;
    if (point.y > bottom)
        point.y = bottom;
    return point;
}

long windowProc(host::WindowHandle handle, const host::Message& message)
{
    using host::MessageType;
    // Handled ahead of the lookup below, because the user data that the lookup needs is only set
    // here.
    if (message.type == MessageType::Create) {
        auto* window = static_cast<Win32Window*>(message.param);
        windows().setUserData(handle, window);
        if (!window)
            return -1;
        window->m_handle = handle;
        return 0;
    }
    auto* window = static_cast<Win32Window*>(windows().userData(handle));
    // No object is attached before Create or after Destroy; such messages are answered with 0.
    if (!window)
        return 0;

    Float2 point = window->clampToClient(Float2(message.x, message.y));
    switch (message.type) {
    case MessageType::Destroy:
        // Detaches the object, so a later message for this handle stops at the null check instead
        // of reaching a window that may be gone.
        windows().setUserData(handle, nullptr);
        window->m_handle = 0;
        break;
    case MessageType::Activate:
        window->activate.emit(message.code != host::Inactive);
        break;
    // Quirk: focus loss reports twice
    case MessageType::KillFocus:
        window->activate.emit(false);
        break;
    case MessageType::Close:
        // Not destroyed here: the application quits.
        window->close.emit();
        break;
    case MessageType::SysCommand:
        // The window commands become signals and never act themselves; the
        // display does the equivalent. The screen saver does not start.
        if (message.code == host::Minimize)
            window->minimize.emit();
        if (message.code == host::Maximize)
            window->maximize.emit();
        if (message.code == host::Restore)
            window->restore.emit();
        break;
    case MessageType::KeyDown:
        // A held key counts as one press: its repeats are dropped.
        if (!message.repeat)
            window->onKeyDown(message.code);
        break;
    case MessageType::KeyUp:
        window->onKeyUp(message.code);
        break;
    case MessageType::MouseMove:
        window->onMouseMove(point);
        break;
    case MessageType::LeftButtonDown:
        window->captureMouse(Win32Window::LeftButton);
        window->onLeftButtonDown(point);
        break;
    case MessageType::LeftButtonUp:
        window->releaseMouse(Win32Window::LeftButton);
        window->onLeftButtonUp(point);
        break;
    case MessageType::RightButtonDown:
        window->captureMouse(Win32Window::RightButton);
        window->onRightButtonDown(point);
        break;
    case MessageType::RightButtonUp:
        window->releaseMouse(Win32Window::RightButton);
        window->onRightButtonUp(point);
        break;
    case MessageType::Create:
    case MessageType::Quit:
        break;
    }
    return 0;
}
