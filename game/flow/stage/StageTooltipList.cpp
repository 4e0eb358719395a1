#include "game/flow/stage/StageTooltipList.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/GameServices.h"
#include "game/flow/FlowServices.h"

bool StageTooltip::load(const std::string& file, ToolTipType type, float delay)
{
    m_layout = new ScreenLayout;
    if (!m_layout->load(file)) {
        m_layout = nullptr;
        return false;
    }
    m_delay = delay;
    m_type = type;
    return true;
}

void StageTooltip::update(const UpdateContext& context, FlowServices& flow)
{
    if (!m_armed || m_shown)
        return;
    m_countdown -= context.dt;
    if (m_countdown < 0.0f) {
        // The game pauses the stage and shows the layout as a popup until
        // its "toolTipDone" button closes it.
        flow.showToolTip(m_layout.get());
        m_shown = true;
    }
}

bool StageTooltipList::add(const std::string& file, ToolTipType type, float delay)
{
    auto toolTip = std::make_unique<StageTooltip>();
    if (!toolTip->load(file, type, delay))
        return false;
    m_toolTips.push_back(std::move(toolTip));
    return true;
}

void StageTooltipList::update(const UpdateContext& context, FlowServices& flow)
{
    GameServices* services = gameServices();
    if (!services || !services->toolTipsOn())
        return;
    for (const auto& toolTip : m_toolTips)
        toolTip->update(context, flow);
}

// Quirk: no stage-file tool-tip ever shown
// Nothing arms a tool-tip on its event, so none ever counts down, whatever
// the option says.
void StageTooltipList::onEvent(ToolTipType) { }

void StageTooltipList::clear() { m_toolTips.clear(); }
