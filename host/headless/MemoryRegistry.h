// The headless registry: the key's text held in memory, filled by a test;
// no text is a key that cannot be opened, and writes fail on request.
#pragma once

#include "host/Registry.h"

namespace host {

class MemoryRegistry : public Registry {
public:
    std::optional<std::string> read() override { return text; }
    bool write(const std::string& newText) override
    {
        ++writes;
        if (failWrites)
            return false;
        text = newText;
        return true;
    }
    // A write in memory leaves nothing behind.
    void removeLeftovers() override { }

    std::optional<std::string> text;
    bool failWrites = false;
    int writes = 0; // attempted, failed ones included
};

} // namespace host
