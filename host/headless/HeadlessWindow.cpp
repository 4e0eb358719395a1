/*
 * Keeps windows as records in a map and calls their procedures directly, with no screen behind
 * them. A class must be registered before create can use it, and create and destroy send their
 * messages while the record exists. Calls on an unknown handle change nothing and return 0, false
 * or null.
 */
#include "host/headless/HeadlessWindow.h"

namespace host {

bool HeadlessWindow::registerClass(const std::string& className, WindowProc proc, int iconId)
{
    // emplace leaves an existing entry alone, so a second registration keeps the first procedure
    // and icon.
    return m_classes.emplace(className, Class { proc, iconId }).second;
}

WindowHandle HeadlessWindow::create(
    const std::string& className, const std::string& title, int width, int height, void* createParam)
{
    auto cls = m_classes.find(className);
    if (cls == m_classes.end())
        return 0;
    // Counting up before use makes the first handle 1, leaving 0 to mean no window. A refused
    // creation uses up its number too, so a handle is not given out again.
    WindowHandle handle = static_cast<WindowHandle>(++m_created);
    // The record goes in before Create is sent, so that the procedure can already store its user
    // data or ask about the window.
    Record& record = m_windows[handle];
    record.className = className;
    record.title = title;
    record.width = width;
    record.height = height;

    Message create { MessageType::Create, handle };
    create.param = createParam;
    // Only -1 refuses the window; other results, including 0, keep it.
    if (cls->second.proc(handle, create) == -1) {
        m_windows.erase(handle);
        return 0;
    }
    return handle;
}

bool HeadlessWindow::destroy(WindowHandle window)
{
    if (!lookup(window))
        return false;
    // Destroy goes out before the record is erased, because send needs the record to find the
    // procedure, and the procedure may still read its user data.
    send(Message { MessageType::Destroy, window });
    m_windows.erase(window);
    // A capture must not outlast its window; one held by another window is left alone.
    if (m_captured == window)
        m_captured = 0;
    return true;
}

long HeadlessWindow::send(const Message& message)
{
    Record* record = lookup(message.window);
    if (!record)
        return 0;
    // The class name was found in m_classes when create made the record, so at() finds it here.
    return m_classes.at(record->className).proc(message.window, message);
}

void HeadlessWindow::setUserData(WindowHandle window, void* data)
{
    if (Record* record = lookup(window))
        record->userData = data;
}

void* HeadlessWindow::userData(WindowHandle window) const
{
    const Record* record = find(window);
    return record ? record->userData : nullptr;
}

void HeadlessWindow::show(WindowHandle window)
{
    if (Record* record = lookup(window)) {
        record->shown = true;
        record->minimized = false;
    }
}

void HeadlessWindow::raise(WindowHandle window)
{
    if (Record* record = lookup(window))
        record->raised = true;
}

void HeadlessWindow::setClientSize(WindowHandle window, int width, int height)
{
    if (Record* record = lookup(window)) {
        record->width = width;
        record->height = height;
    }
}

bool HeadlessWindow::setFullScreenStyle(WindowHandle window, bool fullScreen)
{
    Record* record = lookup(window);
    if (!record)
        return false;
    // Only the flag changes; the recorded width and height stay as they were.
    record->fullScreen = fullScreen;
    return true;
}

void HeadlessWindow::minimize(WindowHandle window)
{
    if (Record* record = lookup(window))
        record->minimized = true;
}

bool HeadlessWindow::isMinimized(WindowHandle window) const
{
    const Record* record = find(window);
    return record && record->minimized;
}

const HeadlessWindow::Record* HeadlessWindow::find(WindowHandle window) const
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

HeadlessWindow::Record* HeadlessWindow::lookup(WindowHandle window)
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

int HeadlessWindow::iconOf(const std::string& className) const
{
    // An unregistered class gives 0, the same answer as a class registered with icon 0.
    auto cls = m_classes.find(className);
    return cls == m_classes.end() ? 0 : cls->second.iconId;
}

} // namespace host
