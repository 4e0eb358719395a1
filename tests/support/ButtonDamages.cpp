#include "support/ButtonDamages.h"

#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <cstdint>
#include <stdexcept>

namespace buttondamages {

namespace {

    using Edit = std::function<std::string(const std::string&)>;

    // The text's first match of what, found where it must be.
    std::size_t find(const std::string& text, const std::string& what)
    {
        const std::size_t at = text.find(what);
        if (at == std::string::npos)
            throw std::invalid_argument("no \"" + what + "\" in the file to damage");
        return at;
    }

    Edit replace(std::string what, std::string with)
    {
        return [what, with](const std::string& text) {
            std::string damaged = text;
            return damaged.replace(find(text, what), what.size(), with);
        };
    }

    // The element that starts at the mark, put inside a group that opens so.
    Edit wrap(std::string mark, std::string group)
    {
        return [mark, group](const std::string& text) {
            std::string damaged = text;
            const std::size_t at = find(text, mark);
            damaged.insert(damaged.find("/>", at) + 2, "</group>");
            return damaged.insert(at, group);
        };
    }

    // The element that starts at the mark, taken out and put in just after the
    // place.
    Edit move(std::string mark, std::string place)
    {
        return [mark, place](const std::string& text) {
            std::string damaged = text;
            const std::size_t at = find(text, mark);
            const std::size_t end = damaged.find("/>", at) + 2;
            const std::string element = damaged.substr(at, end - at);
            damaged.erase(at, end - at);
            return damaged.insert(find(damaged, place) + place.size(), element);
        };
    }

    // Both edits, the second on the first's text.
    Edit both(Edit first, Edit second)
    {
        return [first, second](const std::string& text) { return second(first(text)); };
    }

    const std::string creditsDone = "<textButton name=\"done\"";

    // The text button that starts at the mark an image button of the action
    // and the attributes, inside a group that opens so when one is given.
    Edit imageButton(std::string mark, std::string action, std::string attributes, std::string group = "")
    {
        return [mark, action, attributes, group](const std::string& text) {
            std::string damaged = text;
            const std::size_t at = find(text, mark);
            damaged.erase(at, damaged.find("/>", at) + 2 - at);
            return damaged.insert(at,
                group + "<imageButton action=\"" + action + "\" " + attributes + "/>"
                    + (group.empty() ? "" : "</group>"));
        };
    }

    // The credits' Done so.
    Edit imageDone(std::string attributes, std::string group = "")
    {
        return imageButton(creditsDone, "creditsDone", std::move(attributes), std::move(group));
    }

    const std::string buttonPicture = "upImg=\"resources\\ui\\button_up.png\" ";

    // A PNG of the size in one grey, of the alpha given.
    std::string picture(int width, int height, std::uint8_t grey, std::uint8_t alpha)
    {
        TempDir dir;
        fixtures::writePng(dir.file("picture.png"), fixtures::greyPicture(width, height, grey, alpha));
        const std::vector<char> bytes = fixtures::readBytes(dir.file("picture.png"));
        return { bytes.begin(), bytes.end() };
    }

    FileEdit added(std::string file, std::string bytes)
    {
        return { std::move(file), [bytes](const std::string&) { return bytes; } };
    }

    FileEdit credits(Edit edit) { return { "config/credits.xml", std::move(edit) }; }

    const std::string creditsMissing = "config\\credits.xml: missing button \"creditsDone\"";

} // namespace

std::vector<Damage> damages()
{
    return {
        // Drawn small at its place, where its group's halved bounds let no
        // click reach it; at 1100 drawn past the window.
        { "the credits' Done in a group of half scale",
            { credits(wrap(creditsDone, "<group scaleX=\"0.5\" scaleY=\"0.5\">")) }, creditsMissing },
        { "the credits' Done at 1100 in a group of half scale",
            { credits(both(replace("x=\"320\" y=\"440\"", "x=\"1100\" y=\"440\""),
                wrap(creditsDone, "<group scaleX=\"0.5\" scaleY=\"0.5\">"))) },
            creditsMissing },
        // Its first update takes it to its idle scale.
        { "the credits' Done an image of idle scale 0",
            { credits(imageDone(buttonPicture + "upScale=\"0,0\" x=\"240\" y=\"420\"")) }, creditsMissing },
        { "the credits' Done an image of idle scale 0.0001",
            { credits(imageDone(buttonPicture + "upScale=\"0.0001,0.0001\" x=\"240\" y=\"420\"")) },
            creditsMissing },
        // Drawn upside down below its place, where no click reaches.
        { "the credits' Done in a group of scale -1 down",
            { credits(wrap(creditsDone, "<group scaleY=\"-1\">")) }, creditsMissing },
        { "the credits' Done in a group of opacity 0",
            { credits(wrap(creditsDone, "<group opacity=\"0\">")) }, creditsMissing },
        { "the credits' Done in a group of opacity 0.001",
            { credits(wrap(creditsDone, "<group opacity=\"0.001\">")) }, creditsMissing },
        { "the credits' Done in a group of opacity 1e-30",
            { credits(wrap(creditsDone, "<group opacity=\"1e-30\">")) }, creditsMissing },
        // One pixel at most, at its place.
        { "the credits' Done in a group of scale 0.001",
            { credits(both(replace("x=\"320\" y=\"440\"", "x=\"0\" y=\"0\""),
                wrap(creditsDone, "<group x=\"320\" y=\"440\" scaleX=\"0.001\" scaleY=\"0.001\">"))) },
            creditsMissing },
        { "the credits' Done a wholly transparent picture",
            { added("resources/ui/clearButton.png", picture(160, 40, 255, 0)),
                credits(imageDone("upImg=\"resources\\ui\\clearButton.png\" x=\"240\" y=\"420\"")) },
            creditsMissing },
        { "the credits' Done a picture of alpha 1",
            { added("resources/ui/faintButton.png", picture(160, 40, 255, 1)),
                credits(imageDone("upImg=\"resources\\ui\\faintButton.png\" x=\"240\" y=\"420\"")) },
            creditsMissing },
        // An opaque picture over the whole of the word, which takes no click.
        { "the credits' Done under a picture",
            { added("resources/ui/cover.png", picture(200, 60, 255, 255)),
                credits(replace("</credits>",
                    "<image file=\"resources\\ui\\cover.png\" x=\"220\" y=\"410\"/></credits>")) },
            creditsMissing },
        { "the credits' Done a blank", { credits(replace("string=\"Done\"", "string=\" \"")) },
            creditsMissing },
        // Each shows and takes clicks where it is drawn: mirrored in its
        // place; 159 of its 160 columns (on the main menu, which no popup's
        // veil bounds to the window); its upper half.
        { "the credits' Done an image in a mirrored group",
            { credits(imageDone(buttonPicture + "x=\"0\" y=\"420\"", "<group x=\"240\" scaleX=\"-1\">")) },
            "" },
        { "the main menu's Quit an image a pixel past the right edge",
            { { "config/mainMenu.xml",
                imageButton(
                    "<textButton name=\"quitBtn\"", "quit", buttonPicture + "x=\"481\" y=\"300\"") } },
            "" },
        { "the credits' Done an image of double scale, its upper half in the window",
            { credits(imageDone(buttonPicture + "upScale=\"2,2\" x=\"240\" y=\"440\"")) }, "" },
        // No key resumes.
        { "the pause screen's Resume in a group of opacity 0",
            { { "config/pauseScreen.xml", wrap("<textButton name=\"resume\"", "<group opacity=\"0\">") } },
            "config\\pauseScreen.xml: missing button \"pauseResume\"" },
        // The hints show only while the pointer is on their game button.
        { "the main menu's Quit in a hint",
            { { "config/mainMenu.xml",
                both(replace("x=\"320\" y=\"370\"", "x=\"0\" y=\"-40\""),
                    move("<textButton name=\"quitBtn\"",
                        "<group name=\"newGameHelper\" x=\"320\" y=\"432\">")) } },
            "config\\mainMenu.xml: missing button \"quit\"" },
        // The timed game hides the normal game's help.
        { "the game won's Continue in the normal game's help",
            { { "config/gameWon.xml", wrap("<textButton name=\"done\"", "<group name=\"helpHeader\">") } },
            "config\\gameWon.xml: missing button \"gameWonDone\"" },
        // Hidden while savers are left to unlock.
        { "the saver unlock popup's OK in the last saver's help",
            { { "config/ssUnlock.xml",
                wrap("<textButton name=\"ssUnlockDone\"", "<group name=\"helpTextAll\">") } },
            "config\\ssUnlock.xml: missing button \"ssUnlockDone\"" },
    };
}

} // namespace buttondamages
