// The SDL message box: SDL's simple box when there is a display to show it
// on and the environment allows it; standard error otherwise. The box is
// shown from a child process, so that SIGTERM, SIGINT or SIGHUP can end it as
// its OK would.
#pragma once

#include "host/MessageBoxService.h"

namespace host {

class SdlMessageBox : public MessageBoxService {
public:
    void showError(const std::string& caption, const std::string& text) override;
    // The box alone, where one can be shown; false where it cannot.
    bool showBox(const std::string& caption, const std::string& text);
};

} // namespace host
