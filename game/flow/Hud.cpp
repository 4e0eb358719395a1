#include "game/flow/Hud.h"

#include "engine/core/Exception.h"

void Hud::build(const std::string& path)
{
    m_layout->load(path);
    m_layout->computeBounds();
    m_layout->setName("HudLayout");
    // Quirk: HUD without its bar
    // A damaged layout file loads quietly; without its bar nothing tells
    // where the play area starts, so the stage stops here.
    SceneObject* bg = m_layout->findChild("bg");
    if (!bg)
        throw engine::Exception(path + ": missing HUD object \"bg\"");
    m_height = bg->getBounds().height();
}
