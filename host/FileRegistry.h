// The registry key kept in a file of the user's configuration folder:
// $XDG_CONFIG_HOME/QuillopZorvin/registry.txt, or $HOME/.config in place
// of XDG_CONFIG_HOME when that is unset or not an absolute path.
#pragma once

#include "host/Registry.h"

namespace host {

class FileRegistry : public Registry {
public:
    // Opening fails when the file is missing or cannot be read, or is no
    // regular file or longer than maxUserFileBytes (see openUserFile), which
    // one line on standard error says.
    std::optional<std::string> read() override;
    // Makes the folder when needed and replaces the file atomically; a
    // failure is said in one line on standard error.
    bool write(const std::string& text) override;
    // The temporaries of writes killed before their rename.
    void removeLeftovers() override;

    // Where the file lies, from the environment at the time of the call.
    static std::string path();
};

} // namespace host
