#include "game/flow/Hud.h"

#include "engine/core/Exception.h"
#include "engine/core/Group.h"
#include "engine/ui/TextLabel.h"

namespace {

// Quirk: missing HUD objects
// The display uses these objects on every frame; a layout that lost one (a
// damaged file stops reading at its first unreadable image or font) or holds
// another kind under its name stops the stage here instead.
template <class T> T* required(const ScreenLayout& layout, const std::string& path, const std::string& name)
{
    T* found = dynamic_cast<T*>(layout.findChild(name));
    if (!found)
        throw engine::Exception(path + ": missing HUD object \"" + name + "\"");
    return found;
}

template <class T> T* optional(const ScreenLayout& layout, const std::string& name)
{
    return dynamic_cast<T*>(layout.findChild(name));
}

} // namespace

void Hud::build(const std::string& path)
{
    m_layout->load(path);
    m_layout->computeBounds();
    m_layout->setName("HudLayout");
    // Quirk: HUD without its bar
    // A damaged layout file loads quietly; without its bar nothing tells
    // where the play area starts, so the stage stops here.
    const ScreenLayout& layout = *m_layout;
    m_height = required<SceneObject>(layout, path, "bg")->getBounds().height();
    m_scoreText = required<TextLabel>(layout, path, "scoreText");
    m_timerText = required<TextLabel>(layout, path, "timerText");
    m_lifeCountText = required<TextLabel>(layout, path, "lifeCountText");
    m_counterText = required<TextLabel>(layout, path, "counterText");
    m_bonusGroup = required<SceneObject>(layout, path, "bonusGroup");
    m_bonusBubble2X = required<SceneObject>(layout, path, "bonusBubble2X");
    m_bonusBubbleSpeed = required<SceneObject>(layout, path, "bonusBubbleSpeed");
    m_timerGroup = required<SceneObject>(layout, path, "timerGroup");
    m_counterGroup = required<SceneObject>(layout, path, "counterGroup");
    m_lifePlug = required<SceneObject>(layout, path, "hudLifePlug");
    m_zorvinText = optional<TextLabel>(layout, "zorvinText");
    if (m_zorvinText) {
        m_zorvinText2x = required<TextLabel>(layout, path, "zorvinText2x");
        m_zorvinMultText = required<TextLabel>(layout, path, "zorvinMultText");
    }
    for (std::size_t i = 0; i < m_menuImages.size(); ++i) {
        const std::string index = std::to_string(i);
        m_menuBubbles[i] = layout.findChild("menuBubble" + index);
        m_menuImages[i] = optional<Group>(layout, "menuImg" + index);
    }
}
