#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether a player can see and click the button of the screen, whose bounds
// are computed: it shows something, lies inside the window, and neither it
// nor a group it lies in is hidden.
bool playerCanClick(const ScreenLayout& screen, const Button& button)
{
    // Into the screen's parent's coordinates, as the bounds pass unites them.
    Rect place = button.getBounds();
    for (const SceneObject* object = &button; object != &screen;) {
        const Group* parent = object->getParent();
        if (!object->isVisible() || !parent)
            return false;
        place.scale(std::fabs(parent->getScale().x), std::fabs(parent->getScale().y));
        place.offset(parent->getX(), parent->getY());
        object = parent;
    }
    // A text that is empty or an image of no pixels leaves a button's bounds
    // empty.
    return !place.isEmpty() && gameWindow.containsRect(place);
}

} // namespace

// Mended: menu buttons checked
void requireButtons(ScreenLayout& screen, const std::string& path, std::span<const char* const> actions)
{
    // Mended: buttons counted only when clickable
    screen.computeBounds();
    for (const char* action : actions) {
        const std::vector<Button*> buttons = screen.buttonsFor(action);
        if (std::any_of(buttons.begin(), buttons.end(),
                [&](const Button* button) { return playerCanClick(screen, *button); }))
            continue;
        std::string told = path + ": missing button \"" + action + "\"";
        // Mended: layouts name the image that failed
        // The image is what the player can mend.
        if (!screen.imageFault().empty())
            told = screen.imageFault() + " (" + told + ")";
        throw engine::Exception(told);
    }
}
