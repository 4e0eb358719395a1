// The main menu on the game's own layout: the hints over the two game
// buttons fade in and out, and every button's click reaches the game as it
// is; then a layout whose hints are missing or of another kind.
#include "game/flow/menus/MainMenuScreen.h"

#include "engine/core/Group.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/Button.h"
#include "game/fish/GameFiles.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Loads the main menu from the game's layout into a stub engine, plays the mouse on its buttons by
// direct calls and checks what comes out. MenuFixture ties the pieces together: its constructor
// loads the layout, attaches the recording listener and opens the menu, and its update() steps
// time by hand. Clicks end as strings in the listener, while hovering ends as the visibility and
// opacity of the hints. The last test swaps in a layout of its own through the host's path hook,
// which must be set before the fixture is built, as the constructor does the loading.
class RecordingListener : public ActionListener {
public:
    void onAction(std::string action) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

// Every button in the group and the groups inside it, in order.
void collectButtons(Group& group, std::vector<Button*>& buttons)
{
    // Depth first in child order, so the result follows the order of the layout. A Button is
    // tested for first, so its own children are not searched.
    for (std::size_t i = 0; i < group.childCount(); ++i) {
        SceneObject* child = group.childAt(i);
        if (auto* button = dynamic_cast<Button*>(child))
            buttons.push_back(button);
        else if (auto* inner = dynamic_cast<Group*>(child))
            collectButtons(*inner, buttons);
    }
}

struct MenuFixture {
    MenuFixture()
    {
        EXPECT_TRUE(menu->load(gamefiles::mainMenuScreen));
        menu->setListener(&listener);
        menu->open();
    }

    std::vector<Button*> buttons()
    {
        std::vector<Button*> all;
        collectButtons(*menu, all);
        return all;
    }

    // The button whose press sends the action, found by pressing each.
    Button* buttonFor(const std::string& action)
    {
        // The search does not stop at a match: every button is pressed and released, and if two
        // sent the same action the last would be returned. Null means that none sends it.
        Button* found = nullptr;
        for (Button* button : buttons()) {
            // Cleared for each button, so a match means exactly one action from this press, not
            // one left by the button before.
            listener.actions.clear();
            button->onLeftDown();
            button->onLeftUp();
            if (listener.actions == std::vector<std::string> { action })
                found = button;
        }
        listener.actions.clear();
        return found;
    }

    void update(float dt)
    {
        UpdateContext context;
        context.dt = dt;
        menu->update(context);
    }

    // Members are destroyed in reverse order: the menu's reference goes first, while the listener
    // it points to and the engine still exist.
    StubEngine engine { MemorySurface::fromFile };
    RecordingListener listener;
    engine::RefPtr<MainMenuScreen> menu = new MainMenuScreen;
};

TEST(MainMenuScreen, EachButtonsClickReachesTheGameUnchanged)
{
    MenuFixture f;
    // No release follows the press, so the actions must be sent on the press itself. The expected
    // order is that of the layout.
    for (Button* button : f.buttons())
        button->onLeftDown();
    EXPECT_EQ(f.listener.actions,
        (std::vector<std::string> { "newGame", "timeGame", "options", "highScores", "showCredits", "quit" }));
    // Whatever the text, the menu adds nothing and drops nothing.
    f.listener.actions.clear();
    // Called directly, with texts that differ from a real action in case, are empty or belong to
    // another screen.
    for (const char* action : { "NewGame", "", "mapBtn1", "quit" })
        f.menu->buttonClicked(action);
    EXPECT_EQ(f.listener.actions, (std::vector<std::string> { "NewGame", "", "mapBtn1", "quit" }));
}

TEST(MainMenuScreen, AGameButtonsHintFadesInWhileThePointerIsOnIt)
{
    const struct {
        const char* action;
        const char* hint;
        // The other game button's hint, which has to stay hidden during this one's fade.
        const char* other;
    } cases[] = {
        { "newGame", "newGameHelper", "timedGameHelper" },
        { "timeGame", "timedGameHelper", "newGameHelper" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        MenuFixture f;
        SceneObject* hint = f.menu->findChild(c.hint);
        SceneObject* other = f.menu->findChild(c.other);
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_FALSE(other->isVisible());
        Button* button = f.buttonFor(c.action);
        ASSERT_NE(button, nullptr);

        // In over 0.5 s.
        button->onMouseEnter();
        EXPECT_TRUE(hint->isVisible());
        // Half of the 0.5 s gives opacity 0.25 / 0.5 = 0.5.
        f.update(0.25f);
        EXPECT_FLOAT_EQ(hint->getOpacity(), 0.5f);
        f.update(0.25f);
        EXPECT_FLOAT_EQ(hint->getOpacity(), 1.0f);
        EXPECT_FALSE(other->isVisible());

        // Out over 0.2 s, hidden but kept.
        button->onMouseLeave();
        f.update(0.1f);
        EXPECT_TRUE(hint->isVisible());
        // 0.1 of 0.2 s leaves 1 - 0.5 = 0.5. Neither time is exact in binary, hence the tolerance.
        EXPECT_NEAR(hint->getOpacity(), 0.5f, 1e-6f);
        f.update(0.1f);
        EXPECT_FALSE(hint->isVisible());
        EXPECT_EQ(hint->getParent(), f.menu.get());
        // buttonFor() cleared the list after its presses, so this shows that hovering alone sends
        // nothing.
        EXPECT_TRUE(f.listener.actions.empty());
    }
    // The other buttons show no hint.
    MenuFixture f;
    f.buttonFor("options")->onMouseEnter();
    f.update(0.5f);
    EXPECT_FALSE(f.menu->findChild("newGameHelper")->isVisible());
    EXPECT_FALSE(f.menu->findChild("timedGameHelper")->isVisible());
}

TEST(MainMenuScreen, HintsMissingOrOfAnotherKindAreNeverFaded)
{
    TempDir dir;
    // One layout covers both cases: the first hint is a text, and the second does not exist.
    const std::string file = dir.write("mainMenu.xml",
        "<mainMenu><text name=\"newGameHelper\" string=\"hint\" "
        "font=\"resources\\fonts\\sans12.xml\"/></mainMenu>");
    host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
        if (path == gamefiles::mainMenuScreen)
            return file;
        return std::nullopt;
    });
    // The hook is needed just while the constructor loads the layout, and the next line removes it
    // again.
    MenuFixture f;
    host::setPathHook({});
    SceneObject* text = f.menu->findChild("newGameHelper");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isVisible());
    for (const char* action : { "newGame", "timeGame" }) {
        // The layout has no buttons to hover, so the menu's handlers are called directly. Each
        // update of 0.5 s is long enough for a whole fade in or out.
        f.menu->buttonOver(action);
        f.update(0.5f);
        f.menu->buttonOut(action);
        f.update(0.5f);
    }
    EXPECT_FALSE(text->isVisible());
    // Being hidden would also fit a fade that had ended, so the opacity is checked as well.
    EXPECT_FLOAT_EQ(text->getOpacity(), 1.0f);
}

} // namespace
