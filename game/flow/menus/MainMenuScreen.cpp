/*
 * Fades a hint in or out as the pointer enters or leaves a button, choosing it by the button's
 * action through hintFor; clicks pass unchanged to ScreenLayout.
 */
#include "game/flow/menus/MainMenuScreen.h"

namespace {

// The order matters: hintFor takes entry 0 for "newGame" and entry 1 for "timeGame".
const char* const hints[] = { "newGameHelper", "timedGameHelper" };

} // namespace

void MainMenuScreen::open()
{
    for (const char* name : hints)
        showChild(name, false);
}

FadeContainer* MainMenuScreen::hintFor(const std::string& action) const
{
    // Mended: map and menu children checked
    // A hint that is no fading group is never faded.
    if (action == "newGame")
        return find<FadeContainer>(hints[0]);
    if (action == "timeGame")
        return find<FadeContainer>(hints[1]);
    // Other actions have no hint, so buttonOver and buttonOut then do nothing.
    return nullptr;
}

void MainMenuScreen::buttonOver(std::string action)
{
    if (FadeContainer* hint = hintFor(action))
        hint->fade(true, hintFadeIn, 1.0f, false);
}

void MainMenuScreen::buttonOut(std::string action)
{
    if (FadeContainer* hint = hintFor(action))
        hint->fade(false, hintFadeOut, 1.0f, false);
}

void MainMenuScreen::buttonClicked(std::string action) { ScreenLayout::buttonClicked(action); }

std::vector<ScreenWaiting<MainMenuScreen>> MainMenuScreen::waiting()
{
    return { [](MainMenuScreen& menu) { menu.open(); } };
}
