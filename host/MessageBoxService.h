// The message box service: shows an error to the user and waits until it is
// acknowledged.
#pragma once

#include <string>

namespace host {

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // An error box with the caption and the text.
    virtual void showError(const std::string& caption, const std::string& text) = 0;
};

// Writes the box as "caption: text" and a line break on standard error;
// the fallback of every back end.
void writeBoxToStderr(const std::string& caption, const std::string& text);

// True when the environment asks for boxes on standard error only
// (QZ_MESSAGEBOX=stderr): a real box waits for a click and would hang a
// test or a script.
bool boxesGoToStderr();

} // namespace host
