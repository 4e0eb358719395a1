/*
 * Checks how GameOptions keeps its values in range, reads and writes them as
 * config/gameOptions.xml, and shows them on the options screen's check boxes. The file tests run
 * in a throwaway working directory and compare the record or the saved bytes as plain text. The
 * screen tests build the boxes in code, call bindToScreen with or without a sound system, and
 * compare the boxes as one string. The last test closes the loop: a click toggles a box, its
 * action changes the record, and a new bindToScreen makes the boxes match.
 */
#include "game/flow/GameOptions.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Object.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "host/Files.h"
#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"
#include "platform/MemorySurface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The six options in one line, for comparisons.
std::string describe(const GameOptions& o)
{
    // Flags print as 1 or 0, and the brackets keep an empty name visible: the defaults read "sound
    // 1 music 1 full 1 tips 1 name [] mouse 1".
    std::ostringstream out;
    out << "sound " << o.sound << " music " << o.music << " full " << o.fullScreen << " tips " << o.toolTips
        << " name [" << o.defaultScoreName << "] mouse " << o.mouseSensitivity;
    return out.str();
}

// Every option away from its default.
GameOptions changed()
{
    // Loading into this record instead of a default one tells a reset from no change: a value that
    // load never touches stays at 0, "Old" or 3.
    GameOptions o;
    o.sound = o.music = o.fullScreen = o.toolTips = false;
    o.defaultScoreName = "Old";
    o.mouseSensitivity = 3;
    return o;
}

TEST(GameOptions, SensitivityIsClampedAndGivesItsSpeedFactor)
{
    const struct {
        int set;
        int clamped;
    } clamps[] = { { INT_MIN, 0 }, { -2, 0 }, { 0, 0 }, { 2, 2 }, { 3, 3 }, { 7, 3 }, { INT_MAX, 3 } };
    for (const auto& c : clamps) {
        GameOptions options;
        options.setMouseSensitivity(c.set);
        EXPECT_EQ(options.mouseSensitivity, c.clamped) << c.set;
    }

    // Sensitivities set on the record directly, past the setter.
    const struct {
        // A value outside 0 to 3 yields the neutral factor 1.0 and is itself put back to 1. That
        // is not the factor of sensitivity 1: for 70 this call gives 1.0, while a further one
        // would find 1 and give 1.1.
        int sensitivity;
        float factor;
        int after;
    } factors[] = {
        { 0, 0.8f, 0 },
        { 1, 1.1f, 1 },
        { 2, 1.3f, 2 },
        { 3, 1.55f, 3 },
        { -1, 1.0f, 1 },
        { 4, 1.0f, 1 },
        { 70, 1.0f, 1 },
    };
    for (const auto& c : factors) {
        GameOptions options;
        options.mouseSensitivity = c.sensitivity;
        EXPECT_EQ(options.mouseSpeedFactor(), c.factor) << c.sensitivity;
        EXPECT_EQ(options.mouseSensitivity, c.after) << c.sensitivity;
    }
}

// A fresh working directory holding an empty "config" folder, with
// XDG_CONFIG_HOME on an empty folder of its own, for as long as the test
// runs; the fault hook is removed at the end.
class OptionsFile : public ::testing::Test {
protected:
    // The old working directory is read in the initializer, before the body moves into the
    // temporary one. The relative path that the tests hand to load and save then resolves inside
    // that directory.
    OptionsFile()
        : m_previousDir(fs::current_path())
    {
        fs::create_directory(dir.file("config"));
        fs::create_directory(dir.file("xdg"));
        fs::current_path(dir.path());
        // The value is copied into a string because the pointer from getenv need not stay valid
        // once setenv changes the same variable.
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousXdg = previous;
        setenv("XDG_CONFIG_HOME", dir.file("xdg").c_str(), 1);
    }
    // Puts process-wide state back, which would otherwise leak into the next test. The body runs
    // before the members are destroyed, so the process has left the temporary directory by the
    // time dir goes.
    ~OptionsFile() override
    {
        host::setFileFaultHook({});
        fs::current_path(m_previousDir);
        // The optional keeps a variable that was not set apart from one set to an empty string:
        // the first is unset again, the second restored as empty.
        if (m_previousXdg)
            setenv("XDG_CONFIG_HOME", m_previousXdg->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    std::string bytes() const { return dir.read("config/gameOptions.xml"); }
    void write(const std::string& text) const { dir.write("config/gameOptions.xml", text); }
    // The iterator gives entries in no particular order, so comparing the result with a list is
    // only reliable for a folder of at most one entry, as in the failed-save test.
    std::vector<std::string> configEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.file("config")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    // Spelled with a backslash, while the helpers above use a slash: the tests pass only if load
    // and save turn it into a folder and a file. Messages on stderr keep the backslash.
    const std::string path = "config\\gameOptions.xml";

private:
    fs::path m_previousDir;
    std::optional<std::string> m_previousXdg;
};

TEST_F(OptionsFile, LoadingReadsTheOptionsElementByTheGettersRules)
{
    // Two outcomes recur in the table: defaults when the options element started but gave nothing
    // usable, unchanged when it never started.
    const std::string defaults = describe(GameOptions());
    const std::string unchanged = describe(changed());
    // An element that starts sets the six options together, an absent attribute giving its
    // default. So "abc" expects full 1 and mouse 1 although the record began with 0 and 3, and the
    // second of two elements turns music back to 1.
    const struct {
        const char* what;
        std::string file; // empty: no file
        std::string options;
    } cases[] = {
        { "no file", "", unchanged },
        { "no attributes", "<gameOptions><options/></gameOptions>", defaults },
        { "every attribute",
            "<gameOptions> \n\t<options soundEnabled=\"false\" musicEnabled=\"true\" "
            "fullScreenEnabled=\"false\" "
            "toolTipsEnabled=\"false\" defaultScoreName=\"Zed\" mouseSensitivity=\"2\" />\n</gameOptions>",
            "sound 0 music 1 full 0 tips 0 name [Zed] mouse 2" },
        // Flags other than "true" or "false" give the default.
        { "abc", "<g><options soundEnabled=\"abc\" musicEnabled=\"false\"/></g>",
            "sound 1 music 0 full 1 tips 1 name [] mouse 1" },
        { "True", "<g><options soundEnabled=\"True\" fullScreenEnabled=\"FALSE\" toolTipsEnabled=\"\"/></g>",
            defaults },
        { "sensitivity 7", "<g><options mouseSensitivity=\"7\"/></g>",
            "sound 1 music 1 full 1 tips 1 name [] mouse 3" },
        { "sensitivity -2", "<g><options mouseSensitivity=\"-2\"/></g>",
            "sound 1 music 1 full 1 tips 1 name [] mouse 0" },
        { "sensitivity as atoi reads it", "<g><options mouseSensitivity=\" 2x\"/></g>",
            "sound 1 music 1 full 1 tips 1 name [] mouse 2" },
        { "sensitivity that is no number", "<g><options mouseSensitivity=\"abc\"/></g>",
            "sound 1 music 1 full 1 tips 1 name [] mouse 0" },
        // What the element gave stays.
        { "a syntax error after the element",
            "<g><options soundEnabled=\"false\" mouseSensitivity=\"2\"/><x y=1/></g>",
            "sound 0 music 1 full 1 tips 1 name [] mouse 2" },
        { "no end tag", "<g><options toolTipsEnabled=\"false\"/>",
            "sound 1 music 1 full 1 tips 0 name [] mouse 1" },
        // The element never started: nothing is read.
        { "a syntax error inside the element", "<g><options soundEnabled=\"true\" x=1/></g>", unchanged },
        { "another element only", "<g><Options soundEnabled=\"true\"/><option/></g>", unchanged },
        { "an empty file", "\n", unchanged },
        { "the element deeper down", "<a><b><c><options musicEnabled=\"false\"/></c></b></a>",
            "sound 1 music 0 full 1 tips 1 name [] mouse 1" },
        { "the last of two elements",
            "<g><options musicEnabled=\"false\"/><options soundEnabled=\"false\"/></g>",
            "sound 0 music 1 full 1 tips 1 name [] mouse 1" },
        { "entities in the name", "<g><options defaultScoreName=\"a&amp;b&lt;&#65;&quot;\"/></g>",
            "sound 1 music 1 full 1 tips 1 name [a&b<A\"] mouse 1" },
        { "bytes that are no text",
            std::string("<g><options defaultScoreName=\"\xff\x01\"/>") + '\0' + "</g>",
            "sound 1 music 1 full 1 tips 1 name [\xff\x01] mouse 1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir.file("config/gameOptions.xml"));
        if (!c.file.empty())
            write(c.file);
        GameOptions options = changed();
        options.load(path);
        EXPECT_EQ(describe(options), c.options);
    }
}

// Covers both outcomes for a file with broken XML: it is moved to the .bad name with a message and
// saving goes on, or it cannot be moved and saving is refused so that its content survives.
TEST_F(OptionsFile, AFileThatDoesNotParseIsKeptBesideItselfAndTheSaveGoesOn)
{
    GameOptions player;
    player.setFullScreen(false);
    player.setDefaultScoreName("Zed Player");
    const std::string whole = player.fileText();
    // Cut inside the name's attribute: the element never starts.
    const std::string cut = whole.substr(0, whole.find("Zed") + 3);
    std::string bytesInTheName = whole;
    std::string noText;
    for (int i = 0; i < 100; ++i)
        noText += "\x1B\xFF";
    bytesInTheName.insert(whole.find("Zed") + 3, "&" + noText + ";");
    // The message quotes the ampersand and the first 15 of the 200 inserted bytes, then an
    // ellipsis: seven pairs here and one more \x1B in the expected text. The doubled backslashes
    // spell the printed escapes, not the bytes.
    std::string quoted;
    for (int i = 0; i < 7; ++i)
        quoted += "\\x1B\\xFF";
    const struct {
        const char* what;
        std::string text;
        std::string said;
    } files[] = {
        { "cut short", cut,
            "config\\gameOptions.xml: does not parse (missing end tag); kept as "
            "config\\gameOptions.xml.bad\n" },
        { "bytes that are no text in an entity", bytesInTheName,
            "config\\gameOptions.xml: does not parse (Unknown entity: &" + quoted
                + "\\x1B...;); kept as config\\gameOptions.xml.bad\n" },
    };
    for (const auto& file : files) {
        for (const bool older : { false, true }) {
            SCOPED_TRACE(std::string(file.what) + (older ? ", an older one replaced" : ", the first"));
            fs::remove(dir.file("config/gameOptions.xml.bad"));
            if (older)
                dir.write("config/gameOptions.xml.bad", "older");
            write(file.text);
            GameOptions options = changed();
            testing::internal::CaptureStderr();
            options.load(path);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), file.said);
            EXPECT_EQ(dir.read("config/gameOptions.xml.bad"), file.text);
            EXPECT_FALSE(fs::exists(dir.file("config/gameOptions.xml")));
            // What it read, which is nothing, and saved as usual.
            EXPECT_EQ(describe(options), describe(changed()));
            options.save(path);
            EXPECT_EQ(bytes(), changed().fileText());
        }
    }

    // A file that cannot be kept aside is never written over in this run.
    fs::remove(dir.file("config/gameOptions.xml.bad"));
    // A file inside it turns the .bad name into a folder that is not empty, so moving the broken
    // file onto that name fails with "Is a directory".
    dir.write("config/gameOptions.xml.bad/in the way", "");
    write(cut);
    GameOptions options;
    testing::internal::CaptureStderr();
    options.load(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "config\\gameOptions.xml: does not parse (missing end tag) and cannot be kept as "
        "config\\gameOptions.xml.bad (Is a directory); the options are not saved in this run\n");
    // The record holds the defaults, whose text is complete, so finding the cut text afterwards
    // means that save wrote nothing.
    options.save(path);
    EXPECT_EQ(bytes(), cut);
}

TEST_F(OptionsFile, SavingWritesTheWholeTextInItsFixedOrder)
{
    GameOptions some;
    some.sound = false;
    some.toolTips = false;
    some.defaultScoreName = "Zed Fin";
    some.mouseSensitivity = 3;
    const struct {
        const char* what;
        GameOptions options;
        std::string text;
    } cases[] = {
        { "defaults", GameOptions(),
            "<gameOptions> \n\t<options soundEnabled=\"true\" musicEnabled=\"true\" "
            "fullScreenEnabled=\"true\" "
            "toolTipsEnabled=\"true\" defaultScoreName=\"\" mouseSensitivity=\"1\" />\n</gameOptions>" },
        { "some changed", some,
            "<gameOptions> \n\t<options soundEnabled=\"false\" musicEnabled=\"true\" "
            "fullScreenEnabled=\"true\" "
            "toolTipsEnabled=\"false\" defaultScoreName=\"Zed Fin\" mouseSensitivity=\"3\" "
            "/>\n</gameOptions>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("an older and much longer file than the one that replaces it");
        c.options.save(path);
        EXPECT_EQ(bytes(), c.text);
        // Read into a record of other values, so the row of defaults can match only if load set
        // them.
        GameOptions read = changed();
        read.load(path);
        EXPECT_EQ(describe(read), describe(c.options));
    }
}

TEST_F(OptionsFile, NamesAreWrittenEscapedAndReadBackUnchanged)
{
    // The second column is the escaped text expected in the file, the third what a load returns.
    // The name "&amp;" has to be written as "&amp;amp;", because otherwise it would come back as a
    // lone "&". Only the last row does not survive the round trip.
    const struct {
        std::string name;
        std::string written;
        std::string readBack;
    } cases[] = {
        { "Al \"Fin\"", "Al &quot;Fin&quot;", "Al \"Fin\"" },
        { "Fish & Chips", "Fish &amp; Chips", "Fish & Chips" },
        { "<'a'>", "&lt;&apos;a&apos;&gt;", "<'a'>" },
        { "&amp;", "&amp;amp;", "&amp;" },
        { std::string(300, 'n'), std::string(300, 'n'), std::string(300, 'n') },
        // The reader drops tabs and line breaks from values.
        { "a\tb\nc\rd", "a\tb\nc\rd", "abcd" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameOptions options;
        options.setDefaultScoreName(c.name);
        options.save(path);
        // The search takes in the closing quote and the start of the next attribute, so a name cut
        // short or written with something extra at its end does not match.
        EXPECT_NE(bytes().find("defaultScoreName=\"" + c.written + "\" mouse"), std::string::npos) << bytes();
        GameOptions read;
        read.load(path);
        EXPECT_EQ(read.defaultScoreName, c.readBack);
    }
}

TEST_F(OptionsFile, AFailedSaveLeavesTheOldFileWholeAndNoTemporary)
{
    // Sound is off here while the record being saved has it on, so old and new text cannot be
    // mistaken for each other.
    const std::string old = "<gameOptions><options soundEnabled=\"false\"/></gameOptions>";
    const std::string folder = dir.file("config");
    const struct {
        const char* what;
        host::FileOperation operation;
    } cases[] = {
        { "open", host::FileOperation::open },
        { "write", host::FileOperation::write },
        { "sync", host::FileOperation::sync },
        { "rename", host::FileOperation::rename },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(old);
        // The file's own steps only: a failed sync of the folder comes after
        // the new bytes are in place.
        host::setFileFaultHook([&](host::FileOperation operation, std::string_view failing) {
            // True makes the operation fail. The folder is left out under both spellings, absolute
            // and relative, since its sync uses the same operation as the file's.
            return operation == c.operation && failing != folder && failing != "config";
        });
        GameOptions options;
        options.save(path);
        // Removed before the loop moves on, because the lambda holds references to this turn's
        // variables.
        host::setFileFaultHook({});
        EXPECT_EQ(bytes(), old);
        EXPECT_EQ(configEntries(), std::vector<std::string> { "gameOptions.xml" });
    }

    // No folder to write in: nothing is written and nothing is thrown.
    fs::remove_all(folder);
    GameOptions().save(path);
    EXPECT_FALSE(fs::exists(folder));
}

// The options screen's children, made in code: the eight boxes, each a check
// box with empty images, and the sound error text.
struct OptionScreen {
    OptionScreen()
    {
        for (const char* name : names) {
            engine::RefPtr<CheckBox> box = new CheckBox;
            box->setImages(new MemorySurface, nullptr, new MemorySurface, nullptr);
            add(box.get(), name);
        }
        errorText = new TextLabel;
        add(errorText, "soundErrorText");
    }

    void add(SceneObject* child, const char* name)
    {
        screen->addChild(child);
        screen->registerChild(child, name);
    }
    // Null when there is no child of that name or it is not a check box, which boxes() turns into
    // a dash.
    CheckBox* box(const char* name) const { return dynamic_cast<CheckBox*>(screen->findChild(name)); }
    // Which boxes are checked, in the order of `names`, as 0s and 1s;
    // disabled ones are marked with a 'd'.
    std::string boxes() const
    {
        std::string shown;
        for (const char* name : names) {
            if (const CheckBox* b = box(name)) {
                // A disabled box adds a second character, so positions shift: "0d0d100010" is
                // still eight boxes, the first two off and disabled.
                shown += b->isChecked() ? '1' : '0';
                if (!b->isEnabled())
                    shown += 'd';
            } else {
                shown += '-';
            }
        }
        return shown;
    }

    // This order fixes the meaning of the expected strings: four flags, then the mouse boxes,
    // where Mouse1 stands for sensitivity 0 and Mouse4 for 3.
    static constexpr const char* names[] = { "soundCheck", "musicCheck", "fullScreenCheck", "toolTipsCheck",
        "Mouse1", "Mouse2", "Mouse3", "Mouse4" };
    engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
    TextLabel* errorText = nullptr; // held by the screen
};

// A sound system on a fake device, for as long as it lives.
struct SoundDevice {
    // The device has to be in the services before createSoundSystem runs, which takes no argument
    // that could name it.
    SoundDevice()
    {
        host::services().audio = &device;
        system.reset(createSoundSystem());
    }
    // The system goes first, while its device is still registered. The global pointer is then
    // cleared so that it does not outlive the device member.
    ~SoundDevice()
    {
        system.reset();
        host::services().audio = nullptr;
    }
    host::FakeAudioDevice device;
    std::unique_ptr<SoundManager> system;
};

TEST(OptionsScreen, WithSoundTheBoxesShowTheOptionsAndTheErrorIsHidden)
{
    SoundDevice sound;
    // A null system would make bindToScreen take the path without sound, and the rows below would
    // fail for the wrong reason.
    ASSERT_NE(sound.system, nullptr);
    const struct {
        bool sound, music, fullScreen, toolTips;
        int sensitivity;
        const char* boxes;
    } cases[] = {
        { true, true, true, true, 0, "11111000" },
        { false, true, false, true, 1, "01010100" },
        { true, false, true, false, 2, "10100010" },
        { false, false, false, false, 3, "00000001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes);
        OptionScreen screen;
        // Start from the opposite of what the options say.
        for (const char* name : OptionScreen::names)
            screen.box(name)->setChecked(true);
        GameOptions options;
        options.sound = c.sound;
        options.music = c.music;
        options.fullScreen = c.fullScreen;
        options.toolTips = c.toolTips;
        options.mouseSensitivity = c.sensitivity;
        // With all eight boxes checked beforehand, the call has to clear as well as set:
        // sensitivity 2 must leave only the third mouse box on, giving 10100010.
        options.bindToScreen(*screen.screen, sound.system.get());
        EXPECT_EQ(screen.boxes(), c.boxes);
        EXPECT_FALSE(screen.errorText->isVisible());
    }
}

// Without a sound system the boxes say off, but the record must not follow them, or the next save
// would lose the player's choice.
TEST_F(OptionsFile, WithoutSoundTheBoxesAreOffAndDisabledButTheFileKeepsTheChoice)
{
    const struct {
        const char* sound;
        const char* music;
    } cases[] = { { "true", "true" }, { "true", "false" }, { "false", "true" } };
    for (const auto& c : cases) {
        const std::string flags
            = std::string("soundEnabled=\"") + c.sound + "\" musicEnabled=\"" + c.music + "\"";
        SCOPED_TRACE(flags);
        write("<gameOptions><options " + flags
            + " toolTipsEnabled=\"false\" mouseSensitivity=\"2\"/></gameOptions>");
        GameOptions options;
        options.load(path);
        const std::string before = describe(options);
        OptionScreen screen;
        // Hidden first, so that its being visible afterwards is the work of bindToScreen.
        screen.errorText->setVisible(false);
        options.bindToScreen(*screen.screen, nullptr);
        // Sound and music are off and disabled whatever the file says. Full screen has no
        // attribute and defaults to 1, tool tips is 0, and sensitivity 2 checks Mouse3.
        EXPECT_EQ(screen.boxes(), "0d0d100010");
        EXPECT_TRUE(screen.errorText->isVisible());
        EXPECT_EQ(describe(options), before);
        options.save(path);
        EXPECT_NE(bytes().find("<options " + flags + " fullScreenEnabled"), std::string::npos) << bytes();
    }
}

TEST(OptionsScreen, ChildrenMissingOrOfAnotherKindAreLeftOut)
{
    for (const bool withSound : { true, false }) {
        SCOPED_TRACE(withSound ? "with sound" : "without sound");
        // Made in both passes; only the pointer given to bindToScreen decides which path runs.
        SoundDevice sound;
        engine::RefPtr<ScreenLayout> screen = new ScreenLayout;
        // No sound error text, no music box; labels where the sound box and
        // the second mouse box belong.
        engine::RefPtr<TextLabel> soundLabel = new TextLabel;
        engine::RefPtr<TextLabel> mouseLabel = new TextLabel;
        screen->addChild(soundLabel.get());
        screen->registerChild(soundLabel.get(), "soundCheck");
        screen->registerChild(mouseLabel.get(), "Mouse2");
        engine::RefPtr<CheckBox> tips = new CheckBox;
        tips->setImages(new MemorySurface, nullptr, new MemorySurface, nullptr);
        screen->addChild(tips.get());
        screen->registerChild(tips.get(), "toolTipsCheck");
        GameOptions options;
        options.bindToScreen(*screen, withSound ? sound.system.get() : nullptr);
        // The one real check box still has to show its option, tool tips being on by default, and
        // the labels must stay enabled even on the path that disables the sound box.
        EXPECT_TRUE(tips->isChecked());
        EXPECT_TRUE(soundLabel->isEnabled());
        EXPECT_TRUE(mouseLabel->isEnabled());
    }
}

// What the game does with the options screen's actions: change the option,
// then show the options again.
class OptionActions : public ActionListener {
public:
    // Keeps references and a plain pointer, so the options, the screen and the sound system must
    // outlive it.
    OptionActions(GameOptions& options, ScreenLayout& screen, const SoundManager* sound)
        : m_options(options)
        , m_screen(screen)
        , m_sound(sound)
    {
    }
    void onAction(std::string action) override
    {
        // The mouse actions differ only in their last character, which gives the sensitivity:
        // "optionMouse3" yields '3' - '1' = 2. The rfind at position 0 is a test for the prefix.
        if (action == "optionToggleSound")
            m_options.setSound(!m_options.sound);
        else if (action.rfind("optionMouse", 0) == 0)
            m_options.setMouseSensitivity(action.back() - '1');
        // Runs after each action, even one that matched neither branch, and corrects the box that
        // toggled itself.
        m_options.bindToScreen(m_screen, m_sound);
    }

private:
    GameOptions& m_options;
    ScreenLayout& m_screen;
    const SoundManager* m_sound;
};

TEST(OptionsScreen, AClickedBoxHasToggledItselfAndTheNextShowingPutsItRight)
{
    const int live = engine::Object::liveCount();
    SoundDevice sound;
    // Held by pointer so that it can be destroyed inside the test, while the listener is still
    // alive and before the final count of objects.
    auto screenPtr = std::make_unique<OptionScreen>();
    OptionScreen& screen = *screenPtr;
    GameOptions options;
    OptionActions actions(options, *screen.screen, sound.system.get());
    screen.screen->setListener(&actions);
    for (const char* name : { "Mouse1", "Mouse2", "Mouse3", "Mouse4" })
        screen.screen->bindAction(screen.box(name), name, std::string("option") + name);
    screen.screen->bindAction(screen.box("soundCheck"), "soundCheck", "optionToggleSound");
    options.bindToScreen(*screen.screen, sound.system.get());
    ASSERT_EQ(screen.boxes(), "11110100");

    // The steps build on one another: each row gives the state after its click, and the next row
    // starts from it.
    const struct {
        const char* click;
        const char* boxes;
        int sensitivity;
    } steps[] = {
        // A box the options do not check: it checks itself, the one that
        // was checked is cleared.
        { "Mouse3", "11110010", 2 },
        // The checked box unchecks itself; showing the options checks it
        // again.
        { "Mouse3", "11110010", 2 },
        { "Mouse1", "11111000", 0 },
        { "soundCheck", "01111000", 0 },
        { "soundCheck", "11111000", 0 },
        { "Mouse4", "11110001", 3 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.click);
        // Press and release make one click. By the time the release returns, the box has toggled
        // itself and the action has shown the options again, so the second click on Mouse3 ends
        // checked and not cleared.
        screen.box(s.click)->onLeftDown();
        screen.box(s.click)->onLeftUp();
        EXPECT_EQ(screen.boxes(), s.boxes);
        EXPECT_EQ(options.mouseSensitivity, s.sensitivity);
    }
    EXPECT_TRUE(options.sound);
    screenPtr.reset();
    EXPECT_EQ(engine::Object::liveCount(), live);
}

} // namespace
