// The headless window service: windows that exist only as records, for
// tests that drive the real window procedure without a display. Windows are
// numbered from 1 in the order they are created.
#pragma once

#include "host/WindowService.h"

#include <map>
#include <string>

namespace host {

class HeadlessWindow : public WindowService {
public:
    struct Record {
        std::string className;
        std::string title;
        int width = 0;
        int height = 0;
        void* userData = nullptr;
        bool shown = false;
        bool raised = false;
        bool fullScreen = false;
        bool minimized = false;
    };

    bool registerClass(const std::string& className, WindowProc proc, int iconId) override;
    WindowHandle create(const std::string& className, const std::string& title, int width, int height,
        void* createParam) override;
    bool destroy(WindowHandle window) override;
    long send(const Message& message) override;

    void setUserData(WindowHandle window, void* data) override;
    void* userData(WindowHandle window) const override;

    void show(WindowHandle window) override;
    void raise(WindowHandle window) override;
    void setClientSize(WindowHandle window, int width, int height) override;
    bool setFullScreenStyle(WindowHandle window, bool fullScreen) override;
    void minimize(WindowHandle window) override;
    bool isMinimized(WindowHandle window) const override;

    void captureMouse(WindowHandle window) override { m_captured = window; }
    void releaseMouse() override { m_captured = 0; }

    // What tests look at.
    const Record* find(WindowHandle window) const;
    int createdCount() const { return m_created; }
    int iconOf(const std::string& className) const;
    WindowHandle captured() const { return m_captured; }

private:
    struct Class {
        WindowProc proc;
        int iconId;
    };

    Record* lookup(WindowHandle window);

    std::map<std::string, Class> m_classes;
    std::map<WindowHandle, Record> m_windows;
    int m_created = 0;
    WindowHandle m_captured = 0;
};

} // namespace host
