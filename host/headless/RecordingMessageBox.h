// The headless message box: keeps every box shown, for tests to read, and
// writes it on standard error as well.
#pragma once

#include "host/MessageBoxService.h"

#include <string>
#include <vector>

namespace host {

class RecordingMessageBox : public MessageBoxService {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    void showError(const std::string& caption, const std::string& text) override
    {
        m_boxes.push_back(Box { caption, text });
        writeBoxToStderr(caption, text);
    }

    const std::vector<Box>& boxes() const { return m_boxes; }

private:
    std::vector<Box> m_boxes;
};

} // namespace host
