#include "tools/validate/DataCheck.h"

#include "audio/MusicSystem.h"
#include "audio/PooledSound.h"
#include "audio/SoundBank.h"
#include "audio/SoundFileReader.h"
#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/Font.h"
#include "engine/core/Rect.h"
#include "engine/core/XmlReader.h"
#include "game/fish/FishClassRegistry.h"
#include "host/Files.h"
#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"
#include "platform/MemorySurface.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size()
        && std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

namespace {

// The application object the readers reach: images load from their files,
// nothing else is there.
class CheckEngine : public Engine {
public:
    void setFullScreen(bool) override { }
    bool isFullScreen() override { return false; }
    Window* getWindow() override { return nullptr; }
    host::WindowHandle getHwnd() override { return 0; }
    void* getInstance() override { return nullptr; }
    Surface* loadImage(const std::string& path) override { return MemorySurface::fromFile(path); }
    void log(const char*, ...) override { }
    float frameWorkSeconds() override { return 0.0f; }
    float framesPerSecond() override { return 0.0f; }
    std::int64_t fillRate() override { return 0; }
    void quit(int) override { }
};

std::vector<char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct Reference {
    const char* within; // an element the reference must lie inside, or none
    const char* element;
    const char* attribute;
    ReferenceKind kind;
    const char* whenAttribute = nullptr; // the element's attribute that must
    const char* whenValue = nullptr; // have this value for the row to apply
};

const Reference kReferences[] = {
    // Screen layout files.
    { nullptr, "image", "file", ReferenceKind::image },
    { nullptr, "imageButton", "upImg", ReferenceKind::image },
    { nullptr, "imageButton", "overImg", ReferenceKind::image },
    { nullptr, "imageButton", "activeImg", ReferenceKind::image },
    { nullptr, "checkBox", "uncheckedImg", ReferenceKind::image },
    { nullptr, "checkBox", "uncheckedOverImg", ReferenceKind::image },
    { nullptr, "checkBox", "checkedImg", ReferenceKind::image },
    { nullptr, "checkBox", "checkedOverImg", ReferenceKind::image },
    { nullptr, "text", "font", ReferenceKind::font },
    { nullptr, "textButton", "font", ReferenceKind::font },
    { nullptr, "textButton", "overFont", ReferenceKind::font },
    { nullptr, "textButton", "activeFont", ReferenceKind::font },
    { nullptr, "imageButton", "overSound", ReferenceKind::sound },
    { nullptr, "imageButton", "activeSound", ReferenceKind::sound },
    { nullptr, "checkBox", "overSound", ReferenceKind::sound },
    { nullptr, "checkBox", "activeSound", ReferenceKind::sound },
    { nullptr, "textButton", "overSound", ReferenceKind::sound },
    { nullptr, "textButton", "activeSound", ReferenceKind::sound },
    { nullptr, "include", "file", ReferenceKind::layout },
    { nullptr, "particleSystem", "file", ReferenceKind::particles },
    // Font files.
    { nullptr, "font", "image", ReferenceKind::image },
    // Particle files.
    { "particleStream", "resource", "path", ReferenceKind::particleStrip },
    // Splat files.
    { "splat", "resource", "path", ReferenceKind::image, "type", "image" },
    { "splat", "resource", "font", ReferenceKind::font, "type", "text" },
    // Sound definition and music files.
    { nullptr, "sound", "file", ReferenceKind::sound },
    { nullptr, "clip", "path", ReferenceKind::sound },
    // Fish files.
    { nullptr, "fish", "animPath", ReferenceKind::fishStrips },
    { nullptr, "menuImage", "onImage", ReferenceKind::image },
    { nullptr, "hypnoFx", "eyeImg", ReferenceKind::image },
    { nullptr, "react", "class", ReferenceKind::fishClass },
    // Player files.
    { nullptr, "playerFish", "animPath", ReferenceKind::fishStrips },
    // Stage files; their intro and outro sounds are names in the sound bank.
    { nullptr, "playerFish", "config", ReferenceKind::dataFile },
    { nullptr, "enemyFish", "template", ReferenceKind::dataFile },
    { nullptr, "environment", "bgLayout", ReferenceKind::layout },
    { nullptr, "environment", "fgLayout", ReferenceKind::layout },
    { nullptr, "environment", "mgLayout", ReferenceKind::layout },
    { nullptr, "music", "gameMusic", ReferenceKind::dataFile },
    { nullptr, "music", "ambientSound", ReferenceKind::sound },
    { nullptr, "toolTip", "file", ReferenceKind::layout },
    { nullptr, "bubbleJet", "effect", ReferenceKind::particles },
    { nullptr, "bubbleJet", "sound", ReferenceKind::sound },
};

class ElementCollector : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        elements.push_back(DataElement { name, m_open, attributes });
        m_open.push_back(name);
    }
    void endElement(const std::string&) override
    {
        if (!m_open.empty())
            m_open.pop_back();
    }

    std::vector<DataElement> elements;

private:
    std::vector<std::string> m_open;
};

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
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

bool applies(const Reference& r, const DataElement& e, const std::string& attribute)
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
std::vector<std::string> fishFileFaults(const std::string& file, const std::vector<DataElement>& elements)
{
    std::vector<std::string> faults;
    // An element of the name, with the attribute's value when one is given.
    const auto has = [&](const char* name, const char* attribute, const char* value) {
        return std::any_of(elements.begin(), elements.end(), [&](const DataElement& e) {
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
    for (const DataElement& e : elements) {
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

} // namespace

// Reads the XML files under config/ and resources/ of the working directory
// and everything they name; each fault found is one line of problems.
class DataCheck::Walker {
public:
    // The XML files under config/ and resources/ and what they name.
    void checkReferences()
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
    }

    // Every sound definition file fills a bank with each name it defines,
    // and every music file gives layers of clips, on the headless sound
    // device as the game's sound system plays them.
    void checkSoundSystem()
    {
        host::AudioDevice* const previousDevice = host::services().audio;
        host::FakeAudioDevice device;
        host::services().audio = &device;
        std::unique_ptr<SoundManager> system(createSoundSystem());
        if (!system) {
            m_problems.push_back("no sound system starts on the headless device");
            host::services().audio = previousDevice;
            return;
        }
        m_engine.setSoundSystem(system.get());
        for (const auto& [key, elements] : m_elements) {
            const std::string& file = m_paths.at(key);
            std::vector<std::string> names;
            bool music = false;
            for (const DataElement& e : elements) {
                if (e.name == "sound" && e.attributes.count("name") && e.attributes.count("file"))
                    names.push_back(e.attributes.at("name"));
                music = music || e.name == "musicLayer";
            }
            if (!names.empty()) {
                SoundBank bank;
                if (!bank.load(file))
                    m_problems.push_back(file + ": the sound bank does not read it");
                for (const std::string& name : names) {
                    PooledSound* sound = bank.find(name);
                    if (!sound || sound->voices().empty())
                        m_problems.push_back(file + ": sound \"" + name + "\" has no voice in the bank");
                }
            }
            if (music) {
                engine::RefPtr<MusicSystem> pieces = new MusicSystem;
                if (!pieces->load(file))
                    m_problems.push_back(file + ": the music system does not read it");
                for (const engine::RefPtr<MusicLayer>& layer : pieces->layers())
                    if (layer->clips().empty())
                        m_problems.push_back(file + ": a music layer without a clip");
            }
        }
        m_engine.setSoundSystem(nullptr);
        system.reset();
        host::services().audio = previousDevice;
    }

    const std::vector<std::string>& problems() const { return m_problems; }

    // The kinds of file followed at least once.
    const std::set<ReferenceKind>& followed() const { return m_followed; }

private:
    // Parses the file once and follows its references; true when it holds a
    // "font" element.
    bool walk(const std::string& file)
    {
        const std::string key = host::resolvePath(file);
        if (auto done = m_walked.find(key); done != m_walked.end())
            return done->second;
        m_walked[key] = false;
        m_paths[key] = file;
        checkBytes(file);

        ElementCollector collector;
        try {
            FileInputStream stream(file);
            parseXml(collector, stream);
        } catch (const engine::Exception& e) {
            m_problems.push_back(file + ": does not parse: " + e.what());
        }
        bool hasFont = false;
        for (const DataElement& e : collector.elements) {
            hasFont = hasFont || e.name == "font";
            for (const auto& [attribute, value] : e.attributes)
                follow(file, e, attribute, value);
        }
        if (startsWithNoCase(file, "config/fish/"))
            for (const std::string& fault : fishFileFaults(file, collector.elements))
                m_problems.push_back(file + ": " + fault);
        // A sound bank name has one definition among all the files.
        for (const DataElement& e : collector.elements) {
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
        const std::vector<char> bytes = readBytes(host::resolvePath(file));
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
        const std::string& file, const DataElement& e, const std::string& attribute, const std::string& value)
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
        const std::string fault = row->kind == ReferenceKind::fishStrips ? checkFishStrips(fishStripsOf(
                                      e.attributes.count("class") ? e.attributes.at("class") : "", value))
                                                                         : check(row->kind, value);
        if (!fault.empty())
            m_problems.push_back(site + fault);
    }

    // What is wrong with the file a reference names; empty when nothing is.
    std::string check(ReferenceKind kind, const std::string& path)
    {
        if (kind == ReferenceKind::particleStrip)
            return checkStrip(path);
        if (kind == ReferenceKind::fishClass)
            return path == "PlayerFish"
                    || std::find(kFishClassNames.begin(), kFishClassNames.end(), path)
                        != kFishClassNames.end()
                ? ""
                : "names no fish class";
        if (!host::fileExists(path))
            return "missing";
        switch (kind) {
        case ReferenceKind::image:
            return checkImage(path);
        case ReferenceKind::font:
            walk(path);
            return checkFont(path);
        case ReferenceKind::sound: {
            std::unique_ptr<SoundFileReader> reader = createSoundFileReader(path);
            return reader && reader->getDataSize() > 0 ? "" : "no sound the game can read";
        }
        case ReferenceKind::layout:
        case ReferenceKind::dataFile:
            walk(path);
            return "";
        case ReferenceKind::particles:
            walk(path);
            return holds(path, "particleStream") ? "" : "not a particle file (no particleStream)";
        case ReferenceKind::particleStrip:
        case ReferenceKind::fishStrips:
        case ReferenceKind::fishClass:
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
            && std::any_of(it->second.begin(), it->second.end(),
                [&](const DataElement& e) { return e.name == element; });
    }

    CheckEngine m_engine;
    std::map<std::string, bool> m_walked; // by resolved path: holds a font
    std::map<std::string, std::vector<DataElement>> m_elements; // by resolved path
    std::map<std::string, std::string> m_paths; // the path first walked, by resolved path
    std::set<std::string> m_fonts;
    std::set<ReferenceKind> m_followed;
    std::map<std::string, std::string> m_soundDefinitions; // bank name: the file that defines it
    std::vector<std::string> m_problems;
};

std::vector<DataElement> elementsOf(const std::string& file)
{
    ElementCollector collector;
    if (!parseXmlFile(collector, file))
        return {};
    return collector.elements;
}

std::string attributeOf(const DataElement& e, const char* name)
{
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? std::string() : it->second;
}

DataCheck::DataCheck()
    : m_walker(std::make_unique<Walker>())
{
}

DataCheck::~DataCheck() = default;

std::vector<std::string> DataCheck::run()
{
    m_walker->checkReferences();
    m_walker->checkSoundSystem();
    return m_walker->problems();
}

std::vector<std::string> DataCheck::checkReferences()
{
    m_walker->checkReferences();
    return m_walker->problems();
}

const std::set<ReferenceKind>& DataCheck::followed() const { return m_walker->followed(); }
