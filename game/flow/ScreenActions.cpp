#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/core/UpdateContext.h"
#include "engine/core/Window.h"
#include "engine/ui/Button.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Decided: a button shows where a player sees it
// The least a player sees of a button and can aim at: this many of the
// pixels it shows, each at least this far from what lies there without it
// in one of its colour bytes (see HACKING "Buttons a player can click").
constexpr int visiblePixels = 16;
constexpr int visibleDifference = 16;

// The screen alone, drawn by the game's renderer into a picture of the
// window as it shows: faded in, in its place.
class ScreenPicture {
public:
    explicit ScreenPicture(ScreenLayout& screen)
        : m_screen(screen)
    {
    }

    void draw()
    {
        const LockedPixels& pixels = *m_picture->lockAll();
        std::fill(
            pixels.pixels, pixels.pixels + static_cast<std::ptrdiff_t>(pixels.pitch) * pixels.height, 0u);
        m_picture->unlock();
        const bool visible = m_screen.isVisible();
        const float opacity = m_screen.getOpacity();
        m_screen.setVisible(true);
        m_screen.setOpacity(1.0f);
        DDrawGraphics canvas(m_picture.get());
        canvas.push();
        m_screen.applyRenderState(canvas);
        m_screen.draw(canvas);
        canvas.pop();
        m_screen.setOpacity(opacity);
        m_screen.setVisible(visible);
    }

    // Valid until the next draw.
    const LockedPixels& pixels() const { return *m_picture->lockAll(); }

private:
    ScreenLayout& m_screen;
    engine::RefPtr<MemorySurface> m_picture
        = new MemorySurface(static_cast<int>(gameWindow.right), static_cast<int>(gameWindow.bottom));
};

bool visiblyDiffers(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int one = static_cast<int>((a >> shift) & 0xffu);
        const int other = static_cast<int>((b >> shift) & 0xffu);
        if (std::abs(one - other) >= visibleDifference)
            return true;
    }
    return false;
}

bool within(const SceneObject* object, const SceneObject& ancestor)
{
    for (; object; object = object->getParent())
        if (object == &ancestor)
            return true;
    return false;
}

// Mended: buttons counted where drawn and picked
// Whether a player sees the button and can click it: enough of the pixels
// it shows in the screen as drawn (those that differ visibly when it is not
// drawn) are pixels where a click reaches it.
bool playerCanClick(ScreenLayout& screen, Button& button, const ScreenPicture& shown, ScreenPicture& without)
{
    if (!button.isVisible())
        return false;
    button.setVisible(false);
    without.draw();
    button.setVisible(true);
    const LockedPixels& with = shown.pixels();
    const LockedPixels& hidden = without.pixels();
    int reached = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * with.pitch + x;
            if (!visiblyDiffers(with.pixels[at], hidden.pixels[at]))
                continue;
            Float2 point(static_cast<float>(x), static_cast<float>(y));
            if (within(Window::clickTarget(screen, point), button) && ++reached == visiblePixels)
                return true;
        }
    }
    return false;
}

} // namespace

void showGameWonTexts(const ScreenLayout& won, bool timed)
{
    for (const char* name : { "timedMode", "timedHeader", "timedText" })
        won.showChild(name, timed);
    for (const char* name : { "helpText", "helpHeader" })
        won.showChild(name, !timed);
}

std::vector<ScreenWaiting<ScreenLayout>> gameWonWaiting()
{
    return { [](const ScreenLayout& won) { showGameWonTexts(won, false); },
        [](const ScreenLayout& won) { showGameWonTexts(won, true); } };
}

// Mended: menu buttons checked
void requireButtons(ScreenLayout& screen, const std::string& path, std::span<const char* const> actions)
{
    // Mended: buttons counted only when clickable
    screen.computeBounds();
    ScreenPicture shown(screen);
    ScreenPicture without(screen);
    shown.draw();
    for (const char* action : actions) {
        const std::vector<Button*> buttons = screen.buttonsFor(action);
        if (std::any_of(buttons.begin(), buttons.end(),
                [&](Button* button) { return playerCanClick(screen, *button, shown, without); }))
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
