// The loader check: the assembled working directory (the build folder) read
// with the game's own readers. Every XML file under config/ and resources/
// is ASCII and parses; every file its elements name (the table below, by
// element and attribute) exists and loads with the reader the game uses for
// it; every glyph of every font lies inside its font image. A reader that
// names files from a new element or attribute gets a row in the table: a
// value that looks like a path and matches no row fails the check.
#include "support/FakeGameServices.h"
#include "support/ImageFiles.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include "audio/SoundFileReader.h"
#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/Font.h"
#include "engine/core/Rect.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "game/fish/FishClassRegistry.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/StageCompleteScreen.h"
#include "game/flow/StageList.h"
#include "game/flow/StageMgr.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a reference names, and so which reader reads it.
enum class Kind {
    image, // a PNG or JPEG picture, with its mask when one lies beside it
    font, // a font file and its glyph image
    sound, // a WAV file
    layout, // a screen layout file (an include)
    dataFile, // a fish, player or music file, walked for what it names in turn
    particles, // a particle file
    particleStrip, // the base name of a particle image strip: base0.png (or .jpg), base1, ...
    fishStrips, // a fish's animation folder: its swim, turn and eat strips numbered from 1
    fishClass, // a fish class name: a key of the fish class registry, or the player's
};

struct Reference {
    const char* within; // an element the reference must lie inside, or none
    const char* element;
    const char* attribute;
    Kind kind;
    const char* whenAttribute = nullptr; // the element's attribute that must
    const char* whenValue = nullptr; // have this value for the row to apply
};

const Reference kReferences[] = {
    // Screen layout files.
    { nullptr, "image", "file", Kind::image },
    { nullptr, "imageButton", "upImg", Kind::image },
    { nullptr, "imageButton", "overImg", Kind::image },
    { nullptr, "imageButton", "activeImg", Kind::image },
    { nullptr, "checkBox", "uncheckedImg", Kind::image },
    { nullptr, "checkBox", "uncheckedOverImg", Kind::image },
    { nullptr, "checkBox", "checkedImg", Kind::image },
    { nullptr, "checkBox", "checkedOverImg", Kind::image },
    { nullptr, "text", "font", Kind::font },
    { nullptr, "textButton", "font", Kind::font },
    { nullptr, "textButton", "overFont", Kind::font },
    { nullptr, "textButton", "activeFont", Kind::font },
    { nullptr, "imageButton", "overSound", Kind::sound },
    { nullptr, "imageButton", "activeSound", Kind::sound },
    { nullptr, "checkBox", "overSound", Kind::sound },
    { nullptr, "checkBox", "activeSound", Kind::sound },
    { nullptr, "textButton", "overSound", Kind::sound },
    { nullptr, "textButton", "activeSound", Kind::sound },
    { nullptr, "include", "file", Kind::layout },
    { nullptr, "particleSystem", "file", Kind::particles },
    // Font files.
    { nullptr, "font", "image", Kind::image },
    // Particle files.
    { "particleStream", "resource", "path", Kind::particleStrip },
    // Splat files.
    { "splat", "resource", "path", Kind::image, "type", "image" },
    { "splat", "resource", "font", Kind::font, "type", "text" },
    // Sound definition and music files.
    { nullptr, "sound", "file", Kind::sound },
    { nullptr, "clip", "path", Kind::sound },
    // Fish files.
    { nullptr, "fish", "animPath", Kind::fishStrips },
    { nullptr, "menuImage", "onImage", Kind::image },
    { nullptr, "hypnoFx", "eyeImg", Kind::image },
    { nullptr, "react", "class", Kind::fishClass },
    // Player files.
    { nullptr, "playerFish", "animPath", Kind::fishStrips },
    // Stage files; their intro and outro sounds are names in the sound bank.
    { nullptr, "playerFish", "config", Kind::dataFile },
    { nullptr, "enemyFish", "template", Kind::dataFile },
    { nullptr, "environment", "bgLayout", Kind::layout },
    { nullptr, "environment", "fgLayout", Kind::layout },
    { nullptr, "environment", "mgLayout", Kind::layout },
    { nullptr, "music", "gameMusic", Kind::dataFile },
    { nullptr, "music", "ambientSound", Kind::sound },
    { nullptr, "toolTip", "file", Kind::layout },
    { nullptr, "bubbleJet", "effect", Kind::particles },
    { nullptr, "bubbleJet", "sound", Kind::sound },
};

struct Element {
    std::string name;
    std::vector<std::string> open; // the elements it lies inside, outermost first
    XmlAttributes attributes;
};

class ElementCollector : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        elements.push_back(Element { name, m_open, attributes });
        m_open.push_back(name);
    }
    void endElement(const std::string&) override
    {
        if (!m_open.empty())
            m_open.pop_back();
    }

    std::vector<Element> elements;

private:
    std::vector<std::string> m_open;
};

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size()
        && std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

// A value that names a file or a strip of files.
bool looksLikePath(const std::string& value)
{
    for (const char* folder : { "resources\\", "resources/", "config\\", "config/" })
        if (startsWithNoCase(value, folder))
            return true;
    for (const char* extension : { ".png", ".jpg", ".xml", ".wav", ".mp3", ".dat" })
        if (endsWithNoCase(value, extension))
            return true;
    return false;
}

bool applies(const Reference& r, const Element& e, const std::string& attribute)
{
    if (e.name != r.element || attribute != r.attribute)
        return false;
    if (r.within && std::find(e.open.begin(), e.open.end(), r.within) == e.open.end())
        return false;
    if (r.whenAttribute) {
        auto it = e.attributes.find(r.whenAttribute);
        if (it == e.attributes.end() || it->second != r.whenValue)
            return false;
    }
    return true;
}

// The strip stems a fish of the class loads from its animation path, the
// swim strip first, and the frame format when the class fixes it.
struct FishStrips {
    // A strip's frames are numbered from first, and there are at least least of them (the swim strip at least
    // one).
    struct Stem {
        Stem(std::string stem, int first = 1, int least = 0)
            : stem(std::move(stem))
            , first(first)
            , least(least)
        {
        }
        std::string stem;
        int first;
        int least;
    };
    std::vector<Stem> stems;
    bool png = false;
    bool jpeg = false;
};

FishStrips fishStripsOf(const std::string& className, const std::string& path)
{
    // A bubble's stem is the path itself.
    for (const char* png : { "BonusBubbleQuillopFury", "BonusBubbleFreeLife", "BonusBubbleShield",
             "BonusBubbleStun", "BonusBubbleStar" })
        if (className == png)
            return { { path }, true, false };
    if (className == "BonusBubble2X" || className == "BonusBubbleSpeed")
        return { { path }, false, true };
    if (className == "Oyster")
        return { { { path + "open.", 1, 2 } }, false, true };
    if (className == "Mermaid")
        return { { path + "swim\\swim_cycle." }, false, false };
    if (className == "BasicJellyFish")
        return { { path + "jelly." }, false, true };
    // The mine's own strip from 0, and the explosion every mine shows.
    if (className == "Mine")
        return { { { path + "mine", 0 }, { "resources\\mine\\explode.", 1, 1 } }, false, true };
    if (className == "PufferFish")
        return { { path + "swim\\swim_cycle.", path + "turn\\turn_cycle.", path + "eat\\eat_cycle.",
                     { path + "puff\\puff_cycle.", 1, 2 } },
            false, true };
    // The player's classes have an idle strip too, the puffer its puff strip.
    const bool player = className == "PlayerFish" || className == "AnglerPlayer"
        || className == "JohnDoryPlayer" || className == "LionPlayer";
    if (player || className == "PlayerPuffer") {
        FishStrips strips { { path + "swim\\swim_cycle.", path + "turn\\turn_cycle.",
                                path + "eat\\eat_cycle.", path + "idle\\idle_cycle." },
            false, true };
        if (!player)
            strips.stems.push_back({ path + "Puff\\puff_cycle.", 1, 2 });
        return strips;
    }
    return { { path + "swim\\swim_cycle.", path + "turn\\turn_cycle.", path + "eat\\eat_cycle." }, false,
        false };
}

// What the fish files under config\fish\ must say beyond naming files that
// load: each is of a registered class with an eaten sound and a menu
// image, and each class gets what its code relies on. One line per fault.
std::vector<std::string> fishFileFaults(const std::string& file, const std::vector<Element>& elements)
{
    std::vector<std::string> faults;
    // An element of the name, with the attribute's value when one is given.
    const auto has = [&](const char* name, const char* attribute, const char* value) {
        return std::any_of(elements.begin(), elements.end(), [&](const Element& e) {
            if (e.name != name)
                return false;
            if (!attribute)
                return true;
            const auto it = e.attributes.find(attribute);
            return it != e.attributes.end() && it->second == value;
        });
    };
    if (!has("sound", "class", "eaten"))
        faults.push_back("no sound of class \"eaten\"");
    if (!has("menuImage", nullptr, nullptr))
        faults.push_back("no menuImage");
    for (const Element& e : elements) {
        if (e.name != "fish")
            continue;
        const auto text = [&](const char* attribute) {
            const auto it = e.attributes.find(attribute);
            return it == e.attributes.end() ? std::string() : it->second;
        };
        const std::string className = text("class");
        if (std::find(kFishClassNames.begin(), kFishClassNames.end(), className) == kFishClassNames.end()) {
            faults.push_back("class \"" + className + "\" is no registered class");
            continue;
        }
        Rect collision(0.0f, 0.0f, 0.0f, 0.0f);
        const bool hasCollision = !text("collision").empty()
            && std::sscanf(text("collision").c_str(), "%f,%f,%f,%f", &collision.left, &collision.top,
                   &collision.right, &collision.bottom)
                == 4;
        const Vec2 school = XmlHandler::getRange(e.attributes, "schoolSize", Vec2(1.0f, 1.0f));
        const auto need = [&](bool ok, const std::string& what) {
            if (!ok)
                faults.push_back(className + " needs " + what);
        };
        if (className == "PufferFish" || className == "AngelFish")
            need(hasCollision, "a collision rectangle");
        if (className == "Mine") {
            need(hasCollision && collision.left == -collision.right && collision.top == -collision.bottom,
                "a collision rectangle centred on its position");
            need(text("spawnType") == "offstageTop", "spawnType offstageTop");
            // A mine leaves play by itself and would stay in its school.
            need(school.x == 1.0f && school.y == 1.0f, "schoolSize (1,1)");
        }
        if (className == "BasicJellyFish")
            need(text("spawnType") == "offstageBottom", "spawnType offstageBottom");
        // The oyster lies in the mid-ground and bites what its opening holds.
        if (className == "Oyster") {
            need(text("layer") == "mg", "layer mg");
            need(!text("hotSpot").empty(), "a hot spot over its opening");
        }
        // She turns by her side of the stage once her head is 80 px inside.
        if (className == "Mermaid") {
            try {
                engine::RefPtr<MemorySurface> frame
                    = MemorySurface::fromFile(text("animPath") + "swim\\swim_cycle.1.jpg");
                need(static_cast<float>(frame->getWidth()) * XmlHandler::getFloat(e.attributes, "scale", 1.0f)
                        > 80.0f,
                    "a swim strip wider than 80 px at its scale");
            } catch (const engine::Exception&) {
                // The strip check reports it.
            }
        }
        if (endsWithNoCase(file, "/fallingbonus.xml") && className.rfind("BonusBubble", 0) != 0)
            faults.push_back("the mermaid's falling bonus is a " + className + ", not a bubble");
        if (className == "SuicideFish")
            need(XmlHandler::getFloat(e.attributes, "size", 0.5f) > 0.1f, "a size above 0.1");
        // The classes that swim in schools, and any file that asks for
        // schools: a range of (1, 2) schools only for the draw 32767.
        if (className == "BrineShrimp" || className == "SoldierFish" || className == "PoisonMinnow"
            || (className != "Mine" && school.y > 1.0f))
            need(school.x >= 2.0f, "a schoolSize of at least 2");
    }
    return faults;
}

// Reads the XML files under config/ and resources/ of the working directory
// and everything they name; each fault found is one line of problems.
class SampleDataCheck {
public:
    std::vector<std::string> run()
    {
        std::vector<std::string> files;
        for (const char* folder : { "config", "resources" }) {
            if (!fs::is_directory(folder))
                continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file() && endsWithNoCase(entry.path().string(), ".xml"))
                    files.push_back(entry.path().generic_string());
        }
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            if (walk(file))
                checkFont(file);
        return m_problems;
    }

    // The kinds of file followed at least once.
    const std::set<Kind>& followed() const { return m_followed; }

private:
    // Parses the file once and follows its references; true when it holds a
    // "font" element.
    bool walk(const std::string& file)
    {
        const std::string key = host::resolvePath(file);
        if (auto done = m_walked.find(key); done != m_walked.end())
            return done->second;
        m_walked[key] = false;
        checkBytes(file);

        ElementCollector collector;
        try {
            FileInputStream stream(file);
            parseXml(collector, stream);
        } catch (const engine::Exception& e) {
            m_problems.push_back(file + ": does not parse: " + e.what());
        }
        bool hasFont = false;
        for (const Element& e : collector.elements) {
            hasFont = hasFont || e.name == "font";
            for (const auto& [attribute, value] : e.attributes)
                follow(file, e, attribute, value);
        }
        if (startsWithNoCase(file, "config/fish/"))
            for (const std::string& fault : fishFileFaults(file, collector.elements))
                m_problems.push_back(file + ": " + fault);
        // A sound bank name has one definition among all the files.
        for (const Element& e : collector.elements) {
            if (e.name != "sound" || !e.attributes.count("name") || !e.attributes.count("file"))
                continue;
            const std::string& name = e.attributes.at("name");
            const auto [first, added] = m_soundDefinitions.emplace(name, file);
            if (!added && first->second != file)
                m_problems.push_back(
                    file + ": sound \"" + name + "\" is defined in " + first->second + " too");
        }
        m_walked[key] = hasFont;
        m_elements[key] = std::move(collector.elements);
        return hasFont;
    }

    void checkBytes(const std::string& file)
    {
        const std::vector<char> bytes = fixtures::readBytes(host::resolvePath(file));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte > 127) {
                m_problems.push_back(
                    file + ": byte " + std::to_string(byte) + " at offset " + std::to_string(i));
                break;
            }
        }
        const std::string text(bytes.begin(), bytes.end());
        if (const std::size_t at = text.find("&#x"); at != std::string::npos)
            m_problems.push_back(file + ": hexadecimal character reference at offset " + std::to_string(at));
    }

    void follow(
        const std::string& file, const Element& e, const std::string& attribute, const std::string& value)
    {
        const auto row = std::find_if(std::begin(kReferences), std::end(kReferences),
            [&](const Reference& r) { return applies(r, e, attribute); });
        const std::string site = file + ": " + e.name + " " + attribute + "=\"" + value + "\": ";
        if (row == std::end(kReferences)) {
            if (looksLikePath(value))
                m_problems.push_back(site + "names a file no row of the loader check follows");
            return;
        }
        if (value.empty())
            return; // an optional picture or sound left out
        m_followed.insert(row->kind);
        const std::string fault = row->kind == Kind::fishStrips ? checkFishStrips(fishStripsOf(
                                      e.attributes.count("class") ? e.attributes.at("class") : "", value))
                                                                : check(row->kind, value);
        if (!fault.empty())
            m_problems.push_back(site + fault);
    }

    // What is wrong with the file a reference names; empty when nothing is.
    std::string check(Kind kind, const std::string& path)
    {
        if (kind == Kind::particleStrip)
            return checkStrip(path);
        if (kind == Kind::fishClass)
            return path == "PlayerFish"
                    || std::find(kFishClassNames.begin(), kFishClassNames.end(), path)
                        != kFishClassNames.end()
                ? ""
                : "names no fish class";
        if (!host::fileExists(path))
            return "missing";
        switch (kind) {
        case Kind::image:
            return checkImage(path);
        case Kind::font:
            walk(path);
            return checkFont(path);
        case Kind::sound: {
            std::unique_ptr<SoundFileReader> reader = createSoundFileReader(path);
            return reader && reader->getDataSize() > 0 ? "" : "no sound the game can read";
        }
        case Kind::layout:
        case Kind::dataFile:
            walk(path);
            return "";
        case Kind::particles:
            walk(path);
            return holds(path, "particleStream") ? "" : "not a particle file (no particleStream)";
        case Kind::particleStrip:
        case Kind::fishStrips:
        case Kind::fishClass:
            break;
        }
        return "";
    }

    std::string checkImage(const std::string& path)
    {
        try {
            engine::RefPtr<MemorySurface> image = MemorySurface::fromFile(path);
            if (image->getWidth() <= 0 || image->getHeight() <= 0)
                return "not a PNG or JPEG picture";
        } catch (const engine::Exception& e) {
            return std::string("unreadable: ") + e.what();
        }
        return "";
    }

    // Images base0, base1, ... up to the first missing index, each ".png"
    // or else ".jpg", as particle streams read them; at least image 0.
    std::string checkStrip(const std::string& base)
    {
        for (int i = 0;; ++i) {
            std::string path = base + std::to_string(i) + ".png";
            if (!host::fileExists(path))
                path = base + std::to_string(i) + ".jpg";
            if (!host::fileExists(path))
                return i == 0 ? "no image " + path : "";
            if (std::string fault = checkImage(path); !fault.empty())
                return path + ": " + fault;
        }
    }

    // A fish's strips as it loads them: frames stem1, stem2, ... up to the
    // first missing one, in the class's format (JPEG, or else PNG, when the
    // class does not fix it); each JPEG with its mask ("_swim_cycle.1.png")
    // beside it; at least one frame of the first strip, the swim strip.
    std::string checkFishStrips(const FishStrips& strips)
    {
        for (std::size_t s = 0; s < strips.stems.size(); ++s) {
            const FishStrips::Stem& stem = strips.stems[s];
            const std::string dir = stem.stem.substr(0, stem.stem.find_last_of('\\') + 1);
            for (int i = stem.first;; ++i) {
                const std::string name = stem.stem.substr(dir.size()) + std::to_string(i);
                const bool jpeg = !strips.png && host::fileExists(dir + name + ".jpg");
                const std::string path = dir + name + (jpeg || strips.jpeg ? ".jpg" : ".png");
                if (!host::fileExists(path)) {
                    if (i == stem.first && s == 0)
                        return "no swim frame " + dir + name + (strips.png ? ".png" : ".jpg");
                    if (i - stem.first < stem.least)
                        return "fewer than " + std::to_string(stem.least) + " frames " + stem.stem;
                    break;
                }
                if (std::string fault = checkImage(path); !fault.empty())
                    return path + ": " + fault;
                if ((jpeg || strips.jpeg) && !host::fileExists(dir + "_" + name + ".png"))
                    return path + ": no mask beside it";
            }
        }
        return "";
    }

    // The font read as the game reads it; each glyph cell must lie inside
    // the image (the reader would cut it otherwise). Problems inside the
    // font file are reported against the file itself.
    std::string checkFont(const std::string& path)
    {
        const std::string key = host::resolvePath(path);
        if (!m_fonts.insert(key).second)
            return "";
        try {
            engine::RefPtr<Font> font = new Font(m_engine);
            font->load(path);
            if (!font->image())
                return "font without an image";
            for (int code = 0; code < 256; ++code) {
                const auto c = static_cast<unsigned char>(code);
                const IntRect& cell = font->glyphRect(c);
                const IntRect& drawn = font->glyphDrawRect(c);
                if (cell.left != drawn.left || cell.top != drawn.top || cell.right != drawn.right
                    || cell.bottom != drawn.bottom)
                    m_problems.push_back(
                        path + ": glyph " + std::to_string(code) + " reaches outside the font image");
            }
        } catch (const engine::Exception& e) {
            return std::string("font does not load: ") + e.what();
        }
        return "";
    }

    bool holds(const std::string& path, const char* element) const
    {
        const auto it = m_elements.find(host::resolvePath(path));
        return it != m_elements.end()
            && std::any_of(
                it->second.begin(), it->second.end(), [&](const Element& e) { return e.name == element; });
    }

    StubEngine m_engine { MemorySurface::fromFile };
    std::map<std::string, bool> m_walked; // by resolved path: holds a font
    std::map<std::string, std::vector<Element>> m_elements;
    std::set<std::string> m_fonts;
    std::set<Kind> m_followed;
    std::map<std::string, std::string> m_soundDefinitions; // bank name: the file that defines it
    std::vector<std::string> m_problems;
};

std::string lines(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

TEST(WorkingDirectory, EveryXmlFileAndEveryFileItNamesLoads)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    SampleDataCheck check;
    const std::vector<std::string> problems = check.run();
    EXPECT_TRUE(problems.empty()) << lines(problems);
    // The screens name pictures, fonts, sounds and included layouts: a check
    // that followed none of them would pass for nothing.
    for (Kind kind : { Kind::image, Kind::font, Kind::sound, Kind::layout })
        EXPECT_EQ(check.followed().count(kind), 1u) << static_cast<int>(kind);
}

// The stage and screen-saver manifests and the fun facts, read by the game's
// readers: each manifest lists stages, its fish changes take over at one of
// them or after the last, for a fish no stage plays yet; every fact wraps on the stage complete screen, 370
// pixels of its info text font, into at most three lines and none empty.
TEST(WorkingDirectory, ManifestsAndFactsLoadWithTheirReaders)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    for (const char* manifest : { "config\\stages\\stageManifest.xml", "config\\stages\\ssManifest.xml" }) {
        StageList list;
        ASSERT_NO_THROW(list.loadManifest(manifest)) << manifest;
        EXPECT_GT(list.stageCount(), 0) << manifest;
        for (int i = 0; i < list.stageCount(); ++i)
            EXPECT_NE(list.stageAt(i).name, "NO NAME") << manifest << " stage " << i;
        for (const FishChange& change : list.fishChanges()) {
            EXPECT_NE(change.name, "NO NAME") << manifest;
            EXPECT_LE(change.firstStage, list.stageCount()) << manifest << " " << change.name;
        }
    }
    StageList game;
    game.loadManifest("config\\stages\\stageManifest.xml");
    EXPECT_NE(game.version(), "NoVersionInfo");

    FunFacts facts;
    ASSERT_TRUE(facts.load("config\\toolTips\\funFacts.xml"));
    // The complete screen shows facts 49 and 50.
    EXPECT_GE(facts.facts().size(), 51u);
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<Font> font = new Font(engine);
    font->load("resources\\menus\\infoText14.xml");
    for (std::size_t i = 0; i < facts.facts().size(); ++i) {
        const std::string wrapped = facts.wrapFact(*font, int(i), 370);
        std::vector<std::string> rows;
        for (std::size_t from = 0;;) {
            const std::size_t end = wrapped.find("\\n", from);
            rows.push_back(wrapped.substr(from, end - from));
            if (end == std::string::npos)
                break;
            from = end + 2;
        }
        EXPECT_NE(facts.facts()[i], "NO FACT") << "fact " << i;
        EXPECT_LE(rows.size(), 3u) << wrapped;
        for (const std::string& row : rows) {
            EXPECT_FALSE(row.empty()) << wrapped;
            EXPECT_LE(font->textWidth(row.c_str()), 370 + font->spaceWidth()) << wrapped;
        }
    }
}

std::vector<Element> elementsOf(const std::string& file)
{
    ElementCollector collector;
    EXPECT_TRUE(parseXmlFile(collector, file)) << file;
    return collector.elements;
}

std::string attributeOf(const Element& e, const char* name)
{
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? std::string() : it->second;
}

// Every stage the manifests list loads all its steps with the stage manager
// and keeps what the sample stages promise: a saver stage is a menu stage
// with one size level whose fish types all spawn; a game stage has a player
// form of its own (the first the plain one), three or more size levels of
// rising size and scale with prey sized between them, its start and end
// sounds from the gameplay bank and a layered music file of its own;
// oysters and static bubbles are uncounted, and oysters only lie in a
// stage's mid-ground layout. Between them the stages use every element and
// attribute the stage reader reads and every fish class but the Mermaid.
TEST(WorkingDirectory, ManifestStagesLoadAndKeepTheStageRules)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    std::set<std::string> bank;
    for (const Element& e : elementsOf("config\\gameplaySounds.xml"))
        if (e.name == "sound")
            bank.insert(attributeOf(e, "name"));

    std::set<std::string> used; // "element.attribute" across the stages
    std::set<std::string> classes;
    std::set<std::string> playerFiles; // the game stages' own
    std::set<std::string> musicFiles; // likewise
    bool firstGameStage = true;
    for (const char* manifest : { "config\\stages\\stageManifest.xml", "config\\stages\\ssManifest.xml" }) {
        const bool saver = std::string(manifest).find("ssManifest") != std::string::npos;
        StageList list;
        list.loadManifest(manifest);
        for (int i = 0; i < list.stageCount(); ++i) {
            const std::string folder = list.stageAt(i).path;
            SCOPED_TRACE(folder);
            ASSERT_TRUE(host::fileExists(folder + "\\stage.xml"));
            {
                StubEngine engine { MemorySurface::fromFile };
                engine::RefPtr<StageMgr> stage = new StageMgr;
                FakeGameServices game { stage.get() };
                EXPECT_NO_THROW({
                    stage->beginLoad(folder);
                    while (!stage->isLoaded())
                        stage->loadStep();
                });
                EXPECT_EQ(stage->stageType() == StageType::menu, saver);
                EXPECT_EQ(stage->startScreen() != nullptr, !saver);
                EXPECT_EQ(stage->completeScreen() != nullptr, !saver);
            }

            std::vector<float> sizes;
            std::vector<float> scales;
            std::vector<float> fishSizes;
            const Element* template_ = nullptr; // the enemyFish element the next ones lie in
            bool bandsSpawn = true;
            bool hasMidGround = false;
            for (const Element& e : elementsOf(folder + "\\stage.xml")) {
                for (const auto& [name, value] : e.attributes)
                    used.insert(e.name + "." + name);
                if (e.name == "size") {
                    sizes.push_back(XmlHandler::getFloat(e.attributes, "size", 0.0f));
                    scales.push_back(XmlHandler::getFloat(e.attributes, "scale", 0.0f));
                } else if (e.name == "playerFish") {
                    if (!saver) {
                        EXPECT_TRUE(playerFiles.insert(attributeOf(e, "config")).second)
                            << attributeOf(e, "config") << " is another stage's";
                    }
                    if (!saver && firstGameStage) {
                        EXPECT_EQ(attributeOf(e, "config"), "config\\player\\PlayerFish.xml");
                    }
                } else if (e.name == "environment") {
                    hasMidGround = !attributeOf(e, "mgLayout").empty();
                } else if (e.name == "music") {
                    EXPECT_EQ(e.attributes.count("ambientSound"), 1u);
                    const std::string ambient = attributeOf(e, "ambientSound");
                    EXPECT_TRUE(ambient.empty() || endsWithNoCase(ambient, ".wav")) << ambient;
                    if (!saver) {
                        EXPECT_EQ(attributeOf(e, "introSound"), "stageIntro");
                        EXPECT_EQ(attributeOf(e, "outroSound"), "stageOutro");
                        for (const char* sound : { "introSound", "outroSound" })
                            EXPECT_EQ(bank.count(attributeOf(e, sound)), 1u) << sound;
                        const std::string music = attributeOf(e, "gameMusic");
                        EXPECT_TRUE(musicFiles.insert(music).second) << music << " is another stage's";
                        const std::vector<Element> layers = elementsOf(music);
                        EXPECT_GE(std::count_if(layers.begin(), layers.end(),
                                      [](const Element& l) { return l.name == "musicLayer"; }),
                            2)
                            << music;
                    }
                } else if (e.name == "enemyFish") {
                    template_ = &e;
                    for (const Element& f : elementsOf(attributeOf(e, "template")))
                        if (f.name == "fish") {
                            classes.insert(attributeOf(f, "class"));
                            fishSizes.push_back(XmlHandler::getFloat(f.attributes, "size", 0.0f));
                            if (attributeOf(f, "class") == "Oyster") {
                                EXPECT_EQ(attributeOf(e, "mode"), "uncounted") << "an oyster";
                            }
                        }
                } else if (template_ && e.open.size() > 1 && e.open.back() == "enemyFish") {
                    const std::string path = attributeOf(*template_, "template");
                    const bool oyster = path.find("Oyster") != std::string::npos;
                    if (e.name == "staticSpawn" && path.find("BonusBubble") != std::string::npos) {
                        EXPECT_EQ(attributeOf(*template_, "mode"), "uncounted") << "a static bubble";
                    }
                    if (e.name == "staticSpawn" && oyster) {
                        EXPECT_TRUE(hasMidGround) << "an oyster without a mid-ground layout";
                    }
                    if (e.name == "spawnInfo") {
                        const int count = XmlHandler::getInt(e.attributes, "maxCount", 0);
                        EXPECT_FALSE(oyster && count > 0) << "an oyster spawned by a band";
                        bandsSpawn = bandsSpawn && (!saver || count > 0);
                    }
                }
            }
            EXPECT_EQ(classes.count("Mermaid"), 0u);
            if (saver) {
                EXPECT_EQ(sizes.size(), 1u);
                EXPECT_TRUE(bandsSpawn) << "a saver stage's type without fish";
                continue;
            }
            firstGameStage = false;
            ASSERT_GE(sizes.size(), 3u);
            for (std::size_t level = 1; level < sizes.size(); ++level) {
                EXPECT_GT(sizes[level], sizes[level - 1]) << "level " << level;
                EXPECT_GT(scales[level], scales[level - 1]) << "level " << level;
            }
            EXPECT_TRUE(std::any_of(fishSizes.begin(), fishSizes.end(), [&](float size) {
                return size > sizes.front() && size < sizes.back();
            })) << "no prey sized between the size levels";
        }
    }
    for (const char* attribute : { "stage.friendlyName", "stage.nextStage", "stage.nextLevelAt",
             "stage.stageWidth", "stage.stageHeight", "stage.type", "stage.time", "playerFish.config",
             "size.size", "size.scale", "size.targetScore", "enemyFish.template", "enemyFish.poolSize",
             "enemyFish.displayMenuImage", "enemyFish.mode", "spawnInfo.playerSize", "spawnInfo.maxCount",
             "spawnInfo.respawnFreq", "staticSpawn.pos", "staticSpawn.doRespawn", "environment.bgLayout",
             "environment.fgLayout", "environment.mgLayout", "music.introSound", "music.outroSound",
             "music.gameMusic", "music.ambientSound", "toolTip.delay", "toolTip.type", "toolTip.file",
             "bubbleJet.startZone", "bubbleJet.endZone", "bubbleJet.zoneGrowTime", "bubbleJet.onDuration",
             "bubbleJet.offDelay", "bubbleJet.force", "bubbleJet.effect", "bubbleJet.effectPos",
             "bubbleJet.sound", "bubbleJet.turnOffWait" })
        EXPECT_EQ(used.count(attribute), 1u) << attribute << " is in no stage file";
    for (std::string_view name : kFishClassNames)
        if (name != "Mermaid") {
            EXPECT_EQ(classes.count(std::string(name)), 1u) << name << " is in no stage";
        }
}

// What a screen's code looks up in its file: a text it writes, a group it
// shows, hides or fills (a fade container, as every group element makes),
// a button or a check box it drives, or any object it only shows and hides.
enum class Holds { text, group, button, checkBox, shown };

struct Looked {
    std::string name;
    Holds kind;
};

// The screens a stage shows and the actions each of their buttons may send;
// a button whose action its screen does not handle does nothing.
struct ScreenFile {
    std::string path;
    std::vector<Looked> children;
    std::vector<std::string> actions; // sent by at least one button each
    std::set<std::string> handled;
    bool fillsWindow = true; // false for the main menu, which lies over the menu stage
};

std::vector<Looked> startScreenChildren()
{
    return { { "title", Holds::text }, { "NoTimeObjective", Holds::shown }, { "TimeObjective", Holds::shown },
        { "timeObjectiveLine1Time", Holds::text }, { "timeObjectiveLine2Header", Holds::shown },
        { "timeObjectiveLine2Time", Holds::text } };
}

std::vector<Looked> completeScreenChildren()
{
    std::vector<Looked> children;
    for (int i = 0; i < 5; ++i)
        children.push_back({ "menuText" + std::to_string(i), Holds::text });
    for (int i = 0; i < 4; ++i)
        children.push_back({ "menuImg" + std::to_string(i), Holds::group });
    for (const char* group : { "BonusCountGroup", "TimeBonusGroup", "TimeModeGroup", "UpperTimeModeGroup",
             "FunFactGroup", "FoodBankGroup", "UpperFoodBankGroup", "MenuImages", "TimeBonusTimeLeftGroup",
             "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup" })
        children.push_back({ group, Holds::group });
    for (const char* text :
        { "upperFoodBankCategoryText", "bonusRatioText", "congrats", "bonusPercentText", "TimeBonusHeader",
            "TimeBonusTimeLeft", "TimeBonusScore", "TimeBonusFinalScore", "TimeModeTimeLeft",
            "upperTimeModeTimeLeft", "bonusFoodBankText", "upperFoodBankText", "FunFactText" })
        children.push_back({ text, Holds::text });
    return children;
}

std::vector<ScreenFile> stageScreenFiles()
{
    const std::set<std::string> stageActions { "stageStart", "quitGame", "continueGame", "nextStage",
        "options" };
    std::vector<ScreenFile> screens {
        { "config\\gameOver.xml", {}, { "quitGame" }, stageActions },
        { "config\\gameOverContinue.xml", { { "continueCountText", Holds::text } },
            { "continueGame", "quitGame" }, stageActions },
        { "config\\ssUnlock.xml",
            { { "ssTitle", Holds::text }, { "congrat", Holds::shown }, { "congratAll", Holds::shown },
                { "helpText", Holds::shown }, { "helpTextAll", Holds::shown } },
            { "ssUnlockDone" }, { "ssUnlockDone" } },
    };
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    for (int i = 0; i < list.stageCount(); ++i) {
        const std::string folder = list.stageAt(i).path;
        screens.push_back({ folder + "\\startScreen.xml", startScreenChildren(), { "stageStart", "options" },
            stageActions });
        screens.push_back({ folder + "\\completeScreen.xml", completeScreenChildren(),
            { "nextStage", "options" }, stageActions });
    }
    return screens;
}

// The menus and popups of the game: the main menu, the stage map (the
// chooser and the load map), the options, the high scores and the name
// entry, the end of the game, the pause, the three sound warnings and the
// credits.
std::vector<ScreenFile> menuScreenFiles()
{
    const std::vector<std::string> mainActions { "newGame", "timeGame", "options", "highScores",
        "showCredits", "quit" };
    std::vector<Looked> map { { "loadBarGroup", Holds::group }, { "loadingTextGroup", Holds::shown },
        { "doneBtnGroup", Holds::shown }, { "doneBtn", Holds::button }, { "loadingText", Holds::text },
        { "nextStageText", Holds::text }, { "stageLabel", Holds::text }, { "chooseHeader", Holds::shown },
        { "backBtnGrp", Holds::shown }, { "backBtn", Holds::button } };
    for (const char* key : { "angel", "lion", "angler", "jd", "orca" }) {
        map.push_back({ std::string(key) + "NormalImg", Holds::shown });
        map.push_back({ std::string(key) + "DarkImg", Holds::shown });
        map.push_back({ std::string(key) + "Button", Holds::button });
    }
    std::vector<Looked> options { { "soundErrorText", Holds::shown } };
    for (const char* box : { "soundCheck", "musicCheck", "fullScreenCheck", "toolTipsCheck", "Mouse1",
             "Mouse2", "Mouse3", "Mouse4" })
        options.push_back({ box, Holds::checkBox });
    const std::vector<std::string> optionActions { "optionToggleSound", "optionToggleMusic",
        "optionToggleFullScreen", "optionToggleToolTips", "optionMouse1", "optionMouse2", "optionMouse3",
        "optionMouse4", "doOptionsDone" };
    std::vector<Looked> scores { { "modeText", Holds::text }, { "foodBankGrp", Holds::shown },
        { "foodBankTotal", Holds::text }, { "foodBankRank", Holds::text } };
    for (int r = 0; r < 10; ++r)
        for (const char* column : { "scoreRank", "scoreName", "score" })
            scores.push_back({ column + std::to_string(r), Holds::text });
    const std::vector<std::string> pageActions { "highScoreNextPage", "highScorePrevPage", "highScoreDone" };
    const std::vector<std::string> pauseActions { "pauseResume", "pauseOptions", "pauseQuit" };
    std::vector<ScreenFile> screens {
        { "config\\mainMenu.xml", { { "newGameHelper", Holds::group }, { "timedGameHelper", Holds::group } },
            mainActions, { mainActions.begin(), mainActions.end() }, false },
        // The characters' buttons are never clickable.
        { "config\\mapLayout.xml", map, { "abortNewGame", "mapDone" },
            { "abortNewGame", "mapDone", "showCharacter" } },
        { "config\\optionScreen.xml", options, optionActions,
            { optionActions.begin(), optionActions.end() } },
        { "config\\HighScore.xml", scores, pageActions, { pageActions.begin(), pageActions.end() } },
        { "config\\highScoreEntry.xml", { { "scoreText", Holds::text }, { "nameText", Holds::text } }, {},
            { "highScoreEntryDone" } },
        { "config\\gameWon.xml",
            { { "timedMode", Holds::shown }, { "timedHeader", Holds::shown }, { "timedText", Holds::shown },
                { "helpText", Holds::shown }, { "helpHeader", Holds::shown } },
            { "gameWonDone" }, { "gameWonDone" } },
        { "config\\pauseScreen.xml", {}, pauseActions, { pauseActions.begin(), pauseActions.end() } },
        { "config\\credits.xml", {}, { "creditsDone" }, { "creditsDone" } },
    };
    for (const char* codec :
        { "config\\missingMP3.xml", "config\\missingADPCM.xml", "config\\missingBothCodecs.xml" })
        screens.push_back({ codec, {}, { "codecMissingOK" }, { "codecMissingOK" } });
    return screens;
}

class ActionRecorder : public ActionListener {
public:
    void onAction(std::string action) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

// Presses every button in the tree.
void pressEveryButton(SceneObject& object)
{
    if (auto* button = dynamic_cast<Button*>(&object))
        button->onLeftDown();
    if (auto* group = dynamic_cast<Group*>(&object))
        for (std::size_t i = 0; i < group->childCount(); ++i)
            pressEveryButton(*group->childAt(i));
}

// The longest texts the game writes into the screens' texts: each stage's
// title, every rank, every saver's name, every fun fact as the complete
// screen wraps it.
std::map<std::string, std::vector<std::string>> textsTheGameWrites(const Font& factFont)
{
    std::map<std::string, std::vector<std::string>> texts;
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    for (int i = 0; i < list.stageCount(); ++i)
        texts["title"].push_back("Stage " + std::to_string(i + 1) + ": " + list.stageAt(i).name);
    FoodBank bank;
    for (std::uint32_t points = 0; points <= 10000; points += 50, bank.add(50))
        texts["upperFoodBankCategoryText"].push_back("You've earned the rank of: " + bank.rankTitle() + "!");
    for (int i = 0; i <= 5; ++i)
        texts["ssTitle"].push_back("New Screen Saver: " + FoodBank::saverName(i));
    texts["continueCountText"].push_back("Continues Left: 99");
    // The map's stage texts, the high-score rows and the name entry at their longest.
    for (int i = 0; i < list.stageCount(); ++i) {
        texts["nextStageText"].push_back(
            "Next up:\\nStage " + std::to_string(i + 1) + ": " + list.stageAt(i).name);
        texts["stageLabel"].push_back(list.stageAt(i).name);
    }
    FoodBank ranks;
    for (std::uint32_t points = 0; points <= 10000; points += 50, ranks.add(50))
        texts["foodBankRank"].push_back(ranks.rankTitle());
    texts["scoreName0"].push_back(std::string(16, 'W'));
    texts["nameText"].push_back(std::string(16, 'W'));
    texts["score0"].push_back("4,294,967,295");
    FunFacts facts;
    facts.load("config\\toolTips\\funFacts.xml");
    for (std::size_t i = 0; i < facts.facts().size(); ++i)
        texts["FunFactText"].push_back(facts.wrapFact(factFont, int(i), 370));
    return texts;
}

// The texts and buttons of the tree, by name, with their bounds in the
// coordinates of its root.
void placesOf(const SceneObject& object, float x, float y, std::vector<std::pair<std::string, Rect>>& places)
{
    if (dynamic_cast<const TextLabel*>(&object) || dynamic_cast<const Button*>(&object)) {
        Rect r = object.getBounds();
        r.offset(x, y);
        places.emplace_back(object.getName(), r);
        return;
    }
    if (const auto* group = dynamic_cast<const Group*>(&object))
        for (std::size_t i = 0; i < group->childCount(); ++i)
            placesOf(*group->childAt(i), x + group->getPosition().x, y + group->getPosition().y, places);
}

std::string describe(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom);
    return text;
}

// The stage's start and complete screens, the game-over screens, the saver
// popup and the game's menus and popups hold every object their code looks
// up, of the kind it uses; their buttons send the actions the screen needs
// and only actions it handles. Each but the main menu covers the whole
// 640 x 480 window (its veil catches every click meant for what lies
// behind) and nothing in any reaches outside, even with the longest texts
// the game writes into it; no text or button lies under the logo, which
// slides in over these screens (240 x 90, centred at (320, 50)).
TEST(WorkingDirectory, ScreensHoldWhatTheGameLooksUpAndFitTheWindow)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    engine::RefPtr<Font> factFont = new Font(engine);
    factFont->load("resources\\menus\\infoText14.xml");
    const auto written = textsTheGameWrites(*factFont);
    const Rect window(0.0f, 0.0f, 640.0f, 480.0f);
    std::vector<ScreenFile> screens = stageScreenFiles();
    for (ScreenFile& menu : menuScreenFiles())
        screens.push_back(std::move(menu));
    for (const ScreenFile& screen : screens) {
        SCOPED_TRACE(screen.path);
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        ActionRecorder recorder;
        layout->setListener(&recorder);
        ASSERT_TRUE(layout->load(screen.path));
        for (const Looked& child : screen.children) {
            SceneObject* object = layout->findChild(child.name);
            EXPECT_NE(object, nullptr) << child.name;
            if (child.kind == Holds::text) {
                EXPECT_NE(dynamic_cast<TextLabel*>(object), nullptr) << child.name << " is no text";
            } else if (child.kind == Holds::group) {
                EXPECT_NE(dynamic_cast<FadeContainer*>(object), nullptr) << child.name << " is no group";
            } else if (child.kind == Holds::button) {
                EXPECT_NE(dynamic_cast<Button*>(object), nullptr) << child.name << " is no button";
            } else if (child.kind == Holds::checkBox) {
                EXPECT_NE(dynamic_cast<CheckBox*>(object), nullptr) << child.name << " is no check box";
            }
        }
        pressEveryButton(*layout);
        for (const std::string& action : screen.actions)
            EXPECT_NE(std::count(recorder.actions.begin(), recorder.actions.end(), action), 0) << action;
        for (const std::string& action : recorder.actions)
            EXPECT_EQ(screen.handled.count(action), 1u) << "a button sends \"" << action << "\"";

        const auto bounds = [&] {
            layout->computeBounds();
            return layout->getBounds();
        };
        const Rect placeholders = bounds();
        std::vector<std::pair<std::string, Rect>> places;
        placesOf(*layout, 0.0f, 0.0f, places);
        for (const auto& [name, r] : places)
            EXPECT_TRUE(r.bottom <= 5.0f || r.top >= 95.0f || r.right <= 200.0f || r.left >= 440.0f)
                << name << " under the logo at " << describe(r);
        EXPECT_TRUE(!screen.fillsWindow
            || (placeholders.left == window.left && placeholders.top == window.top
                && placeholders.right == window.right && placeholders.bottom == window.bottom))
            << describe(placeholders);
        for (const auto& [name, texts] : written) {
            auto* label = dynamic_cast<TextLabel*>(layout->findChild(name));
            if (!label)
                continue;
            const std::string placeholder = label->getText();
            for (const std::string& text : texts) {
                label->setText(text);
                const Rect r = bounds();
                EXPECT_TRUE(r.left >= window.left && r.top >= window.top && r.right <= window.right
                    && r.bottom <= window.bottom)
                    << name << " \"" << text << "\" reaches out to " << describe(r);
            }
            label->setText(placeholder);
        }
    }
}

// The last life lost leaves "SORRY" up under the game-over screen (it pops
// only when the player swims again): five bubbles of 72 x 72, centred 80
// pixels apart from (170, 200), over (134, 164) to (526, 236). Neither
// game-over screen puts a text or a button there.
TEST(WorkingDirectory, GameOverScreensKeepClearOfTheWordLeftUnderThem)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    StubEngine engine { MemorySurface::fromFile };
    const Rect sorry(134.0f, 164.0f, 526.0f, 236.0f);
    for (const char* path : { "config\\gameOver.xml", "config\\gameOverContinue.xml" }) {
        SCOPED_TRACE(path);
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        ASSERT_TRUE(layout->load(path));
        layout->computeBounds();
        std::vector<std::pair<std::string, Rect>> places;
        placesOf(*layout, 0.0f, 0.0f, places);
        EXPECT_GE(places.size(), 2u);
        for (const auto& [name, r] : places)
            EXPECT_TRUE(r.bottom <= sorry.top || r.top >= sorry.bottom || r.right <= sorry.left
                || r.left >= sorry.right)
                << name << " over the word at " << describe(r);
    }
}

// The splat names the stage, its complete screen and the heads-up display
// spawn are in their files, each showing a picture or a text at a scale
// above 0 for a while; a text splat the game does not write into brings
// its own words.
TEST(WorkingDirectory, SplatFilesHoldEveryNameTheGameSpawns)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    struct Name {
        std::string name;
        bool filledIn; // the game writes its text after spawning
    };
    struct SplatFile {
        const char* path;
        std::vector<Name> names;
    };
    // One of three chomps for each size of fish eaten.
    std::vector<Name> chomps { { "chompSplatLevelEnd", false } };
    for (const char* size : { "Mini", "Small", "Large" })
        for (const char* variant : { "1", "2", "3" })
            chomps.push_back({ std::string("chompSplat") + size + variant, false });
    const SplatFile files[] = {
        { "config\\splats.xml",
            { { "playerEat", true }, { "playerEatNegative", true }, { "bonusSplat", true },
                { "zorvinSplat", false }, { "doubleZorvinSplat", false }, { "levelUpBurst", false },
                { "levelUp", false } } },
        { "config\\eatSplats.xml", chomps },
        { "config\\hudSplats.xml", { { "timeWarning", false } } },
    };
    StubEngine engine { MemorySurface::fromFile };
    for (const SplatFile& file : files) {
        SCOPED_TRACE(file.path);
        engine::RefPtr<SplatFactory> factory = new SplatFactory;
        ASSERT_TRUE(factory->load(file.path));
        for (const Name& n : file.names) {
            SCOPED_TRACE(n.name);
            const SplatTemplate* t = factory->findTemplate(n.name);
            ASSERT_NE(t, nullptr);
            EXPECT_GT(t->lifeTime, 0.0f);
            EXPECT_GT(std::max(t->startScale.y, t->endScale.y), 0.0f);
            EXPECT_GT(std::max(t->startOpacity, t->endOpacity), 0.0f);
            EXPECT_NE(t->imagePath.empty(), t->fontPath.empty()) << "a picture or a text";
            if (!t->fontPath.empty()) {
                EXPECT_EQ(t->text.empty(), n.filledIn) << "\"" << t->text << "\"";
            }
        }
    }
}

// The sounds the game plays by name from its two banks are defined, and
// each bank sound is an effect of 2 s or less, which the sound system
// keeps whole in memory rather than streaming it.
TEST(WorkingDirectory, BankSoundsTheGamePlaysAreShortEffects)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    std::map<std::string, std::string> files; // by bank name
    for (const char* bank : { "config\\globalSounds.xml", "config\\gameplaySounds.xml" })
        for (const Element& e : elementsOf(bank))
            if (e.name == "sound")
                files[attributeOf(e, "name")] = attributeOf(e, "file");
    for (const char* name : { "stageClear", "playerSpawn", "mouseOver", "bite1", "bite2", "bite3", "bite4",
             "starPickup", "playerDie", "extraLife", "stageIntro", "stageOutro", "mermaid", "gameOver",
             "timerWarning", "zorvinVox", "doubleZorvinVox", "zorvinChime", "playerGrow", "playerDash",
             "oysterBite", "oysterPearl", "dangerSound", "mineExplode" })
        EXPECT_EQ(files.count(name), 1u) << name;
    for (const auto& [name, file] : files) {
        std::unique_ptr<SoundFileReader> reader = createSoundFileReader(file);
        ASSERT_TRUE(reader) << name << ": " << file;
        const double bytesPerSecond
            = double(reader->getSampleRate()) * reader->getChannels() * reader->getBitsPerSample() / 8;
        ASSERT_GT(bytesPerSecond, 0.0) << name;
        EXPECT_LE(reader->getDataSize() / bytesPerSecond, 2.0) << name << ": " << file;
    }
}

// The map's five characters each have one fish change in the game's
// manifest, just before the first stage that plays their fish's class (the
// first before the first stage), or after the last stage when none plays it
// yet.
TEST(WorkingDirectory, EachMapCharacterTakesOverAtTheFirstStageOfItsFish)
{
    ASSERT_TRUE(host::fileExists("config")) << "run in the build folder";
    const std::map<std::string, std::string> fishOf { { "Sephi", "PlayerFish" }, { "Talba", "LionPlayer" },
        { "Mirk", "AnglerPlayer" }, { "JD", "JohnDoryPlayer" }, { "Gundo", "PlayerPuffer" } };
    StageList list;
    list.loadManifest("config\\stages\\stageManifest.xml");
    std::vector<std::string> played; // each stage's player class
    for (int i = 0; i < list.stageCount(); ++i) {
        std::string playerClass;
        for (const Element& stage : elementsOf(list.stageAt(i).path + "\\stage.xml"))
            if (stage.name == "playerFish")
                for (const Element& player : elementsOf(attributeOf(stage, "config")))
                    if (player.name == "playerFish")
                        playerClass = attributeOf(player, "class");
        played.push_back(playerClass);
    }
    ASSERT_EQ(list.fishChanges().size(), fishOf.size());
    EXPECT_EQ(list.fishChanges().front().name, "Sephi");
    EXPECT_EQ(list.fishChanges().front().firstStage, 0);
    for (const FishChange& change : list.fishChanges()) {
        SCOPED_TRACE(change.name);
        ASSERT_EQ(fishOf.count(change.name), 1u);
        const auto first = std::find(played.begin(), played.end(), fishOf.at(change.name));
        EXPECT_EQ(change.firstStage, int(first - played.begin()));
    }
}

// Runs the body in the folder as working directory, then goes back.
class InFolder {
public:
    explicit InFolder(const fs::path& folder)
        : m_previous(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

TEST(WorkingDirectory, CheckFindsEachKindOfFault)
{
    TempDir folder;
    const fs::path root = folder.path();
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        fixtures::writeBytes(root / relative, std::vector<char>(text.begin(), text.end()));
    };
    fixtures::Png png;
    png.width = 4;
    png.height = 4;
    png.rows.assign(4, std::vector<std::uint8_t>(12, 200));
    for (const char* f : { "resources/ui", "resources/fonts", "resources/particles" })
        fs::create_directories(root / f);
    fixtures::writePng(root / "resources/ui/ok.png", png);
    fixtures::writePng(root / "resources/fonts/cut.png", png);
    fixtures::writePng(root / "resources/particles/dot0.png", png);
    write("resources/sounds/broken.wav", "RIFF");
    // A 6-pixel glyph in a 4-pixel image: its cell is cut.
    write("resources/fonts/cut.xml",
        "<font image=\"resources\\fonts\\CUT.png\" height=\"3\"><glyph char=\"65\" a=\"0\" b=\"6\" "
        "c=\"0\"/></font>");
    write("config/screen.xml",
        "<screen><!-- caf\xe9 -->\n"
        "  <image file=\"resources\\UI\\ok.png\"/>\n"
        "  <image file=\"resources\\ui\\missing.png\"/>\n"
        "  <text font=\"resources\\fonts\\cut.xml\" string=\"a\\nb &#xE9;\"/>\n"
        "  <include file=\"config\\nowhere.xml\"/>\n"
        "  <particleSystem file=\"config\\screen.xml\"/>\n"
        "  <imageButton upImg=\"resources\\ui\\ok.png\" overImg=\"\" "
        "activeSound=\"resources\\sounds\\broken.wav\"/>\n"
        "  <widget picture=\"resources\\ui\\ok.png\"/>\n"
        "</screen>\n");
    write("config/dots.xml",
        "<particleSystem><particleStream><resource path=\"resources\\particles\\dot\"/></particleStream>"
        "<particleStream><resource path=\"resources\\particles\\none\"/></particleStream></particleSystem>");
    write("config/broken.xml", "<a><b></a");
    // Fish files: the second swim frame has no mask.
    fs::create_directories(root / "resources/fish/ok/swim");
    const std::vector<std::uint8_t> grey(16, 128);
    fixtures::writeJpeg(root / "resources/fish/ok/swim/swim_cycle.1.jpg", 4, 4, 1, grey);
    fixtures::writePng(root / "resources/fish/ok/swim/_swim_cycle.1.png", png);
    fixtures::writeJpeg(root / "resources/fish/ok/swim/swim_cycle.2.jpg", 4, 4, 1, grey);
    write("config/fish/shark.xml",
        "<fishFile>\n"
        "  <fish class=\"Shark\" animPath=\"resources\\fish\\none\\\"/>\n"
        "  <fish class=\"Shark\" animPath=\"resources\\fish\\ok\\\"/>\n"
        "  <menuImage onImage=\"resources\\ui\\nomenu.png\"/>\n"
        "  <hypnoFx eyeImg=\"resources\\ui\\ok.png\"/>\n"
        "  <react class=\"PlayerFish\"/><react class=\"Barracuda\"/><react class=\"Sharks\"/>\n"
        "</fishFile>\n");
    // What the classes need of their files; a puff strip of one frame.
    const std::string looks
        = "<sound class=\"eaten\" name=\"x\"/><menuImage onImage=\"resources\\ui\\ok.png\"/>";
    write("config/fish/Mine.xml",
        "<fishFile><fish class=\"Mine\" collision=\"0,0,10,10\" schoolSize=\"(1,3)\"/>" + looks
            + "</fishFile>");
    write("config/fish/rules.xml",
        "<fishFile><fish class=\"SuicideFish\" size=\"0.1\"/><fish class=\"BrineShrimp\" "
        "schoolSize=\"(1,2)\"/>"
        "<fish class=\"BasicJellyFish\"/><fish class=\"AngelFish\"/><fish class=\"Krill\"/>"
        "<fish class=\"ChaserFish\" schoolSize=\"(1,3)\"/>"
        "<menuImage onImage=\"\"/></fishFile>");
    // An oyster thrown as the falling bonus, a shell of one frame, and a
    // mermaid 4 px wide.
    for (const char* frame : { "shell/open.1", "narrow/swim/swim_cycle.1" }) {
        const fs::path jpeg = root / "resources/fish" / (std::string(frame) + ".jpg");
        fs::create_directories(jpeg.parent_path());
        fixtures::writeJpeg(jpeg, 4, 4, 1, grey);
        fixtures::writePng(jpeg.parent_path() / ("_" + jpeg.stem().string() + ".png"), png);
    }
    write("config/fish/FallingBonus.xml",
        "<fishFile><fish class=\"Oyster\" animPath=\"resources\\fish\\shell\\\"/>" + looks + "</fishFile>");
    write("config/fish/Mermaid.xml",
        "<fishFile><fish class=\"Mermaid\" animPath=\"resources\\fish\\narrow\\\"/>" + looks + "</fishFile>");
    for (const char* strip : { "swim/swim_cycle.1", "puff/puff_cycle.1" }) {
        const fs::path frame = root / "resources/fish/puffer" / strip;
        fs::create_directories(frame.parent_path());
        fixtures::writeJpeg(frame.string() + ".jpg", 4, 4, 1, grey);
        fixtures::writePng(frame.parent_path() / ("_" + frame.filename().string() + ".png"), png);
    }
    write("config/fish/PufferFish.xml",
        "<fishFile><fish class=\"PufferFish\" animPath=\"resources\\fish\\puffer\\\" collision=\"0,0,4,4\"/>"
            + looks + "</fishFile>");

    // Two definition files give one bank name; a player file's strips are
    // missing.
    write(
        "config/sounds1.xml", "<sounds><sound name=\"twice\" file=\"resources\\sounds\\ok.wav\"/></sounds>");
    write(
        "config/sounds2.xml", "<sounds><sound name=\"twice\" file=\"resources\\sounds\\ok.wav\"/></sounds>");
    write("config/player/puffer.xml",
        "<player><playerFish class=\"PlayerPuffer\" animPath=\"resources\\fish\\nobody\\\"/></player>");

    std::vector<std::string> problems;
    {
        InFolder in(root);
        problems = SampleDataCheck().run();
    }
    const char* expected[] = {
        "config/broken.xml: does not parse",
        "config/dots.xml: resource path=\"resources\\particles\\none\": no image "
        "resources\\particles\\none0.jpg",
        "config/screen.xml: byte 233 at offset 16",
        "config/screen.xml: hexadecimal character reference",
        "config/screen.xml: image file=\"resources\\ui\\missing.png\": missing",
        "cut.xml: glyph 65 reaches outside the font image",
        "config/screen.xml: include file=\"config\\nowhere.xml\": missing",
        "config/screen.xml: particleSystem file=\"config\\screen.xml\": not a particle file",
        "config/screen.xml: imageButton activeSound=\"resources\\sounds\\broken.wav\": no sound the game can "
        "read",
        "config/screen.xml: widget picture=\"resources\\ui\\ok.png\": names a file no row of the loader "
        "check follows",
        "config/fish/shark.xml: fish animPath=\"resources\\fish\\none\\\": no swim frame "
        "resources\\fish\\none\\swim\\swim_cycle.1.jpg",
        "config/fish/shark.xml: fish animPath=\"resources\\fish\\ok\\\": "
        "resources\\fish\\ok\\swim\\swim_cycle.2.jpg: no mask beside it",
        "config/fish/shark.xml: menuImage onImage=\"resources\\ui\\nomenu.png\": missing",
        "config/fish/shark.xml: react class=\"Sharks\": names no fish class",
        "config/fish/shark.xml: no sound of class \"eaten\"",
        "config/fish/Mine.xml: Mine needs a collision rectangle centred on its position",
        "config/fish/Mine.xml: Mine needs spawnType offstageTop",
        "config/fish/Mine.xml: Mine needs schoolSize (1,1)",
        "config/fish/rules.xml: no sound of class \"eaten\"",
        "config/fish/rules.xml: SuicideFish needs a size above 0.1",
        "config/fish/rules.xml: BrineShrimp needs a schoolSize of at least 2",
        "config/fish/rules.xml: BasicJellyFish needs spawnType offstageBottom",
        "config/fish/rules.xml: AngelFish needs a collision rectangle",
        "config/fish/rules.xml: class \"Krill\" is no registered class",
        "config/fish/rules.xml: ChaserFish needs a schoolSize of at least 2",
        "config/fish/FallingBonus.xml: Oyster needs layer mg",
        "config/fish/FallingBonus.xml: Oyster needs a hot spot over its opening",
        "config/fish/FallingBonus.xml: the mermaid's falling bonus is a Oyster, not a bubble",
        "config/fish/FallingBonus.xml: fish animPath=\"resources\\fish\\shell\\\": fewer than 2 frames "
        "resources\\fish\\shell\\open.",
        "config/fish/Mermaid.xml: Mermaid needs a swim strip wider than 80 px at its scale",
        "config/fish/PufferFish.xml: fish animPath=\"resources\\fish\\puffer\\\": fewer than 2 frames "
        "resources\\fish\\puffer\\puff\\puff_cycle.",
        "config/sounds2.xml: sound \"twice\" is defined in config/sounds1.xml too",
        "config/sounds1.xml: sound file=\"resources\\sounds\\ok.wav\": missing",
        "config/sounds2.xml: sound file=\"resources\\sounds\\ok.wav\": missing",
        "config/player/puffer.xml: playerFish animPath=\"resources\\fish\\nobody\\\": no swim frame "
        "resources\\fish\\nobody\\swim\\swim_cycle.1.jpg",
    };
    for (const char* e : expected)
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
            [&](const std::string& p) { return p.find(e) != std::string::npos; }))
            << "not found: " << e << "\nin:\n"
            << lines(problems);
    EXPECT_EQ(problems.size(), std::size(expected)) << lines(problems);
}

} // namespace
