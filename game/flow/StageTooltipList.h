// The stage's tool-tips: each a layout file shown after a delay once its
// event happens. The list keeps what the stage file gives it; showing them
// comes later.
#pragma once

#include "game/fish/StageServices.h"

#include <string>
#include <vector>

struct UpdateContext;

class StageTooltipList {
public:
    struct Entry {
        std::string file;
        ToolTipType type;
        float delay;
    };

    void add(const std::string& file, ToolTipType type, float delay)
    {
        m_entries.push_back({ file, type, delay });
    }
    void update(const UpdateContext&) { }
    void onEvent(ToolTipType) { }
    void clear() { m_entries.clear(); }

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
