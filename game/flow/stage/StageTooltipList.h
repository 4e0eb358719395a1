// The stage's tool-tips: each a layout file meant to pop up a while after
// its event happens (the stage starting, a fish eaten, the player killed,
// growing or poisoned). The stage file names them; the list holds the ones
// whose layouts load, in the stage file's order, and runs only while the
// tool-tips option is on.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/ScreenLayout.h"
#include "game/fish/StageServices.h"

#include <memory>
#include <string>
#include <vector>

class FlowServices;
struct UpdateContext;

class StageTooltip {
public:
    // Keeps the delay and type when the layout loads; otherwise lets the
    // layout go and returns false.
    bool load(const std::string& file, ToolTipType type, float delay);
    // An armed tool-tip not yet shown counts its delay down and, once it
    // drops below 0, the flow shows it; it never shows twice.
    void update(const UpdateContext& context, FlowServices& flow);

    ScreenLayout* layout() const { return m_layout.get(); }
    ToolTipType type() const { return m_type; }
    float delay() const { return m_delay; }
    bool isArmed() const { return m_armed; }
    bool isShown() const { return m_shown; }

private:
    float m_countdown = -1.0f;
    float m_delay = 0.0f;
    bool m_armed = false;
    bool m_shown = false;
    engine::RefPtr<ScreenLayout> m_layout;
    ToolTipType m_type = ToolTipType::levelStart;
};

class StageTooltipList {
public:
    // Appends a tool-tip when its layout loads; one that does not is dropped
    // without a word.
    bool add(const std::string& file, ToolTipType type, float delay);
    // Every frame of play and of the results; the flow is the stage's.
    void update(const UpdateContext& context, FlowServices& flow);
    // Where the stage and the player fish report the events.
    void onEvent(ToolTipType type);
    void clear();

    const std::vector<std::unique_ptr<StageTooltip>>& toolTips() const { return m_toolTips; }

private:
    std::vector<std::unique_ptr<StageTooltip>> m_toolTips;
};
