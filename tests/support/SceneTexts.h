// What the tests read off the scene, as short texts: rectangles and points
// to compare with a written-out value, and the text a screen's label shows.
#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"

#include <sstream>
#include <string>

// "left,top,right,bottom".
inline std::string text(const Rect& r)
{
    std::ostringstream out;
    out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    return out.str();
}

// "x,y".
inline std::string text(const Vec2& v)
{
    std::ostringstream out;
    out << v.x << "," << v.y;
    return out.str();
}

// The text of the screen's label of that name, or "<no name>" when there is
// no screen or no such label on it.
inline std::string textOf(const ScreenLayout* screen, const std::string& name)
{
    const auto* label = screen ? dynamic_cast<const TextLabel*>(screen->findChild(name)) : nullptr;
    return label ? label->getText() : "<no " + name + ">";
}
