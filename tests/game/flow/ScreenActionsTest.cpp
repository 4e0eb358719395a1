// The check of the buttons a screen cannot do without: a button counts only
// where a player can see and click it.
#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/ui/ScreenLayout.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text button sending "go", at x, y in the parent (left and top aligned:
// its text runs right and down from there).
std::string goButton(const std::string& placed, const std::string& text = "Go")
{
    return "<textButton action=\"go\" string=\"" + text + "\" " + placed
        + " font=\"resources\\fonts\\sans12.xml\" overFont=\"resources\\fonts\\sans12.xml\"/>";
}

TEST(ScreenActions, AButtonCountsOnlyShowingSomethingInsideTheWindowAndNotHidden)
{
    const char* image = "resources\\ui\\button_up.png";
    const struct {
        const char* layout;
        std::string body;
        const char* hidden; // shown by the screen's code as it waits; "": none
        bool counts;
    } cases[] = {
        { "a text inside the window", goButton("x=\"100\" y=\"100\""), "", true },
        { "an image inside the window",
            std::string("<imageButton action=\"go\" upImg=\"") + image + "\" x=\"100\" y=\"100\"/>", "",
            true },
        { "an empty text", goButton("x=\"100\" y=\"100\"", ""), "", false },
        // The cache's empty image: no lower-case image extension.
        { "an image of no pixels", "<imageButton action=\"go\" upImg=\"UP.JPG\" x=\"100\" y=\"100\"/>", "",
            false },
        { "left of the window", goButton("x=\"-2000\" y=\"100\""), "", false },
        { "below the window", goButton("x=\"100\" y=\"480\""), "", false },
        // The text runs on past the right edge.
        { "across the right edge", goButton("x=\"639\" y=\"100\""), "", false },
        { "hidden itself", "<group>" + goButton("name=\"go\" x=\"100\" y=\"100\"") + "</group>", "go",
            false },
        { "in a hidden group",
            "<group name=\"mode\"><group>" + goButton("x=\"100\" y=\"100\"") + "</group></group>", "mode",
            false },
        { "in a shown group beside a hidden one",
            "<group name=\"mode\"/><group>" + goButton("x=\"100\" y=\"100\"") + "</group>", "mode", true },
        // Placed by its groups: 300 - 250 = 50 from the left.
        { "left of its group's origin", "<group x=\"300\">" + goButton("x=\"-250\" y=\"100\"") + "</group>",
            "", true },
        // Scaled by its group: 2 x 400 = 800 from the left.
        { "pushed out by its group's scale",
            "<group scaleX=\"2\" scaleY=\"2\">" + goButton("x=\"400\" y=\"100\"") + "</group>", "", false },
        { "an empty one and a clickable one",
            goButton("x=\"100\" y=\"100\"", "") + goButton("x=\"100\" y=\"200\""), "", true },
    };
    StubEngine engine { MemorySurface::fromFile };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string path = dir.write("screen.xml", "<screen>" + c.body + "</screen>");
        engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
        ASSERT_TRUE(screen->load(path));
        screen->showChild(c.hidden, false);
        const char* const actions[] = { "go" };
        try {
            requireButtons(*screen, "screen.xml", actions);
            EXPECT_TRUE(c.counts) << "no word said";
        } catch (const engine::Exception& e) {
            EXPECT_FALSE(c.counts) << e.message();
            EXPECT_EQ(e.message(), "screen.xml: missing button \"go\"");
        }
    }
}

} // namespace
