#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>

namespace {

// Whether the text button's text draws a glyph: a character that is neither
// blank nor a control character, in its font.
bool showsText(const TextButton& button)
{
    const TextLabel* label = button.label();
    const Font* font = label ? label->getFont() : nullptr;
    if (!font)
        return false;
    return std::any_of(label->getText().begin(), label->getText().end(), [font](char text) {
        const auto c = static_cast<unsigned char>(text);
        return c > ' ' && c != 0x7f && font->hasGlyph(c) && !font->glyphDrawRect(c).isEmpty();
    });
}

// Whether a player can see and click the button of the screen, whose bounds
// are computed.
// Mended: buttons counted where drawn and picked
bool playerCanClick(const ScreenLayout& screen, const Button& button)
{
    const auto* text = dynamic_cast<const TextButton*>(&button);
    if ((text && !showsText(*text)) || !button.isEnabled()
        || !button.hasAggregateFlag(SceneObject::TakesMouse))
        return false;
    // From the button up to the screen: the sum of the positions, the
    // product of the groups' scales and of the opacities, and where the
    // picking reaches, kept in the coordinates of the group reached. The
    // screen's own opacity and visibility are its fade's, as it shows.
    Rect reached = button.getBounds();
    Float2 offset(0.0f, 0.0f);
    Float2 scale(1.0f, 1.0f);
    float opacity = 1.0f;
    for (const SceneObject* object = &button; object != &screen;) {
        const Group* parent = object->getParent();
        if (!parent || !object->isVisible())
            return false;
        opacity *= object->getOpacity();
        offset.x += object->getX();
        offset.y += object->getY();
        reached.offset(parent->getX(), parent->getY());
        if (parent->isEnabled())
            reached.intersection(reached, parent->getBounds());
        scale.x *= parent->getScale().x;
        scale.y *= parent->getScale().y;
        object = parent;
    }
    offset.x += screen.getX();
    offset.y += screen.getY();
    Rect drawn = button.getBounds();
    drawn.offset(-button.getX(), -button.getY());
    drawn.scale(scale.x, scale.y);
    drawn.normalize();
    drawn.offset(offset.x, offset.y);
    return opacity > 0.0f && !drawn.isEmpty() && gameWindow.containsRect(drawn) && drawn.intersects(reached);
}

} // namespace

void showGameWonTexts(const ScreenLayout& won, bool timed)
{
    for (const char* name : { "timedMode", "timedHeader", "timedText" })
        won.showChild(name, timed);
    for (const char* name : { "helpText", "helpHeader" })
        won.showChild(name, !timed);
}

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
        throw engine::Exception(screen.withLoadFault(path + ": missing button \"" + action + "\""));
    }
}

engine::RefPtr<ScreenLayout> openLayout(
    const std::string& path, std::span<const char* const> actions, ActionListener* listener)
{
    // Mended: popup buttons checked
    // Each popup the game waits on holds a button for each of the actions.
    return openScreen(engine::RefPtr<ScreenLayout>(new ScreenLayout), path, actions, listener);
}

void requireButtonsAsItWaits(
    ScreenLayout& screen, const std::string& path, std::span<const char* const> actions)
{
    // A frame of no time: what the update sets, and nothing it counts.
    UpdateContext first;
    screen.update(first);
    requireButtons(screen, path, actions);
}
