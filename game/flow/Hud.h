// The heads-up display: the bar above the play area with the score, lives,
// growth and combo. build loads its layout; what it shows comes later.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/ScreenLayout.h"

#include <string>

struct UpdateContext;

class Hud {
public:
    // Loads the layout file, computes its bounds and names it "HudLayout".
    // Throws engine::Exception when the layout has no "bg" object, whose
    // height is the bar's.
    void build(const std::string& path);
    void update(const UpdateContext&) { }

    ScreenLayout* layout() const { return m_layout.get(); }
    // The height of the "bg" object's bounds.
    float height() const { return m_height; }

private:
    engine::RefPtr<ScreenLayout> m_layout = new ScreenLayout;
    float m_height = 0.0f;
};
