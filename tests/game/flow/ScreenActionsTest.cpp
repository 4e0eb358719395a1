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

TEST(ScreenActions, AButtonCountsOnlyWhereItIsDrawnSeenAndPickedInsideTheWindow)
{
    const char* image = "resources\\ui\\button_up.png";
    const struct {
        const char* layout;
        std::string body;
        const char* hidden; // hidden by the screen's code as it waits; "": none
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
        // Drawn from 400 on, twice its size; picked where its own bounds
        // meet its group's, which hold the group's origin: 0 to 828.
        { "away from its scaled group's origin",
            "<group scaleX=\"2\" scaleY=\"2\">" + goButton("x=\"400\" y=\"100\"") + "</group>", "", true },
        // Drawn and picked from 400 on, twice as wide; offset after the
        // scale, it would lie past the window.
        { "at its scaled group's origin",
            "<group x=\"400\" y=\"100\" scaleX=\"2\" scaleY=\"2\">" + goButton("x=\"0\" y=\"0\"")
                + "</group>",
            "", true },
        // Drawn at half size at 320, 440, its group's bounds about 160, 220.
        { "drawn small at its place, where no click reaches",
            "<group scaleX=\"0.5\" scaleY=\"0.5\">" + goButton("x=\"320\" y=\"440\"") + "</group>", "",
            false },
        { "drawn past the right edge from its scaled group",
            "<group scaleX=\"0.5\" scaleY=\"0.5\">" + goButton("x=\"1100\" y=\"100\"") + "</group>", "",
            false },
        // From 470 + 0 down: across the bottom edge.
        { "pushed down by its group", "<group y=\"470\">" + goButton("x=\"100\" y=\"0\"") + "</group>", "",
            false },
        // Drawn leftwards from 200, picked rightwards from it.
        { "in a mirrored group",
            "<group x=\"200\" scaleX=\"-1\">" + goButton("x=\"0\" y=\"100\"") + "</group>", "", false },
        { "in a group of opacity 0", "<group opacity=\"0\">" + goButton("x=\"100\" y=\"100\"") + "</group>",
            "", false },
        { "a text of blanks", goButton("x=\"100\" y=\"100\"", "   "), "", false },
        { "a text of control characters", goButton("x=\"100\" y=\"100\"", "\x01\x02\x7f"), "", false },
        { "a text of blanks around a letter", goButton("x=\"100\" y=\"100\"", " G "), "", true },
        // Its first update gives it its idle scale.
        { "an image whose idle scale is 0",
            std::string("<imageButton action=\"go\" upImg=\"") + image
                + "\" upScale=\"0,0\" x=\"100\" y=\"100\"/>",
            "", false },
        { "an empty one and a clickable one",
            goButton("x=\"100\" y=\"100\"", "") + goButton("x=\"100\" y=\"200\""), "", true },
    };
    StubEngine engine { MemorySurface::fromFile };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string path = dir.write("screen.xml", "<screen>" + c.body + "</screen>");
        const char* const actions[] = { "go" };
        try {
            openScreen(engine::RefPtr<ScreenLayout>(new ScreenLayout), path, actions, nullptr,
                { [&](const ScreenLayout& screen) { screen.showChild(c.hidden, false); } });
            EXPECT_TRUE(c.counts) << "no word said";
        } catch (const engine::Exception& e) {
            EXPECT_FALSE(c.counts) << e.message();
            EXPECT_EQ(e.message(), path + ": missing button \"go\"");
        }
    }
}

} // namespace
