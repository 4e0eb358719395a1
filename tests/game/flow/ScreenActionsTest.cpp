// The check of the buttons a screen cannot do without: a button counts only
// where a player can see and click it.
#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/ui/ScreenLayout.h"
#include "platform/MemorySurface.h"
#include "support/ImageFiles.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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
    // The sample's button picture: 160 x 40, opaque where it is not cut.
    const char* image = "resources\\ui\\button_up.png";
    const auto imageButton = [](const std::string& file, const std::string& placed) {
        return "<imageButton action=\"go\" upImg=\"" + file + "\" " + placed + "/>";
    };
    TempDir dir;
    // Each of the pixels of a picture on the screen's black differs from
    // it by the picture's grey in each colour byte.
    fixtures::writePng(dir.file("white4.png"), fixtures::greyPicture(4, 4, 255, 255));
    fixtures::writePng(dir.file("white3.png"), fixtures::greyPicture(5, 3, 255, 255));
    fixtures::writePng(dir.file("grey15.png"), fixtures::greyPicture(32, 32, 15, 255));
    fixtures::writePng(dir.file("grey16.png"), fixtures::greyPicture(32, 32, 16, 255));
    fixtures::writePng(dir.file("clear.png"), fixtures::greyPicture(32, 32, 255, 0));
    fixtures::writePng(dir.file("faint.png"), fixtures::greyPicture(32, 32, 255, 1));
    fixtures::writePng(dir.file("cover.png"), fixtures::greyPicture(200, 60, 255, 255));
    const struct {
        const char* layout;
        std::string body;
        const char* hidden; // hidden by the screen's code as it waits; "": none
        bool counts;
    } cases[] = {
        { "a text inside the window", goButton("x=\"100\" y=\"100\""), "", true },
        { "an image inside the window", imageButton(image, "x=\"100\" y=\"100\""), "", true },
        { "an empty text", goButton("x=\"100\" y=\"100\"", ""), "", false },
        // The cache's empty image: no lower-case image extension.
        { "an image of no pixels", imageButton("UP.JPG", "x=\"100\" y=\"100\""), "", false },
        // 16 pixels show, 15 do not.
        { "a picture of 4 x 4 pixels", imageButton(dir.file("white4.png"), "x=\"100\" y=\"100\""), "", true },
        { "a picture of 5 x 3 pixels", imageButton(dir.file("white3.png"), "x=\"100\" y=\"100\""), "",
            false },
        // A colour byte 16 from the black shows, 15 do not.
        { "a picture 15 from the black", imageButton(dir.file("grey15.png"), "x=\"100\" y=\"100\""), "",
            false },
        { "a picture 16 from the black", imageButton(dir.file("grey16.png"), "x=\"100\" y=\"100\""), "",
            true },
        { "a wholly transparent picture", imageButton(dir.file("clear.png"), "x=\"100\" y=\"100\""), "",
            false },
        // Blended at 1 of 255: 1 from the black.
        { "a picture of alpha 1", imageButton(dir.file("faint.png"), "x=\"100\" y=\"100\""), "", false },
        { "left of the window", goButton("x=\"-2000\" y=\"100\""), "", false },
        { "below the window", goButton("x=\"100\" y=\"480\""), "", false },
        // 159 of its 160 columns lie in the window; 4 rows of 4 columns
        // show, or of 3.
        { "an image a pixel past the right edge", imageButton(image, "x=\"481\" y=\"100\""), "", true },
        { "a picture of 4 x 4 pixels at the right edge",
            imageButton(dir.file("white4.png"), "x=\"636\" y=\"100\""), "", true },
        { "a picture of 4 x 4 pixels a pixel past the right edge",
            imageButton(dir.file("white4.png"), "x=\"637\" y=\"100\""), "", false },
        // Drawn from 440 down at twice its size: its upper 40 rows show.
        { "an image of double scale, its upper half in the window",
            imageButton(image, "upScale=\"2,2\" x=\"100\" y=\"440\""), "", true },
        { "an image of idle scale 0.0001",
            imageButton(image, "upScale=\"0.0001,0.0001\" x=\"100\" y=\"100\""), "", false },
        // Drawn in one pixel at most, at 100, 100, where a click reaches it.
        { "in a group of scale 0.001",
            "<group x=\"100\" y=\"100\" scaleX=\"0.001\" scaleY=\"0.001\">"
                + imageButton(image, "x=\"0\" y=\"0\"") + "</group>",
            "", false },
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
        // The renderer mirrors the picture in its place, from 200 on, where
        // the picking reaches it.
        { "an image in a mirrored group",
            "<group x=\"200\" scaleX=\"-1\">" + imageButton(image, "x=\"0\" y=\"100\"") + "</group>", "",
            true },
        { "in a group of opacity 0", "<group opacity=\"0\">" + goButton("x=\"100\" y=\"100\"") + "</group>",
            "", false },
        // Drawn at opacity 0 as a byte.
        { "in a group of opacity 0.001",
            "<group opacity=\"0.001\">" + imageButton(image, "x=\"100\" y=\"100\"") + "</group>", "", false },
        { "in a group of opacity 1e-30",
            "<group opacity=\"1e-30\">" + imageButton(image, "x=\"100\" y=\"100\"") + "</group>", "", false },
        // A picture drawn over it, which takes no click, hides it wholly.
        { "under a picture",
            imageButton(image, "x=\"100\" y=\"100\"") + "<image file=\"" + dir.file("cover.png")
                + "\" x=\"80\" y=\"90\"/>",
            "", false },
        { "beside a picture",
            imageButton(image, "x=\"100\" y=\"100\"") + "<image file=\"" + dir.file("cover.png")
                + "\" x=\"300\" y=\"90\"/>",
            "", true },
        { "a text of blanks", goButton("x=\"100\" y=\"100\"", "   "), "", false },
        { "a text of control characters", goButton("x=\"100\" y=\"100\"", "\x01\x02\x7f"), "", false },
        { "a text of blanks around a letter", goButton("x=\"100\" y=\"100\"", " G "), "", true },
        // Its first update gives it its idle scale.
        { "an image whose idle scale is 0", imageButton(image, "upScale=\"0,0\" x=\"100\" y=\"100\""), "",
            false },
        { "an empty one and a clickable one",
            goButton("x=\"100\" y=\"100\"", "") + goButton("x=\"100\" y=\"200\""), "", true },
    };
    StubEngine engine { MemorySurface::fromFile };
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
