#include "tools/validate/DataCheck.h"

#include "tools/validate/GameNames.h"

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
#include "game/flow/StageList.h"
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
    // A strip's frames are numbered from first, and there are at least
    // least of them (the swim strip at least one): a turn takes 4 frames,
    // a bite 6.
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
        return { { path + "swim\\swim_cycle.", { path + "turn\\turn_cycle.", 1, 4 },
                     { path + "eat\\eat_cycle.", 1, 6 }, { path + "puff\\puff_cycle.", 1, 2 } },
            false, true };
    // The player's classes have an idle strip too, the puffer its puff strip.
    const bool player = className == "PlayerFish" || className == "AnglerPlayer"
        || className == "JohnDoryPlayer" || className == "LionPlayer";
    if (player || className == "PlayerPuffer") {
        FishStrips strips { { path + "swim\\swim_cycle.", { path + "turn\\turn_cycle.", 1, 4 },
                                { path + "eat\\eat_cycle.", 1, 6 }, { path + "idle\\idle_cycle.", 1, 1 } },
            false, true };
        if (!player)
            strips.stems.push_back({ path + "Puff\\puff_cycle.", 1, 2 });
        return strips;
    }
    return { { path + "swim\\swim_cycle.", { path + "turn\\turn_cycle.", 1, 4 },
                 { path + "eat\\eat_cycle.", 1, 6 } },
        false, false };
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

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool registered(const std::string& className)
{
    return std::find(kFishClassNames.begin(), kFishClassNames.end(), className) != kFishClassNames.end();
}

std::string describe(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom);
    return text;
}

// A stage folder as the game names it, and whether it holds a menu-type
// stage (the menu's own and the savers').
struct StageFolder {
    std::string folder;
    bool menu;
};

std::vector<StageFolder> stageFolders()
{
    // The menu stage's folder ends in a backslash before "\\stage.xml" goes on.
    std::vector<StageFolder> folders { { "config\\Stages\\MenuStage\\", true } };
    for (const auto& [path, menu] : { std::pair { "config\\stages\\stageManifest.xml", false },
             std::pair { "config\\stages\\ssManifest.xml", true } }) {
        const StageList list = readManifest(path);
        for (int i = 0; i < list.stageCount(); ++i)
            folders.push_back({ list.stageAt(i).path, menu });
    }
    return folders;
}

// The font of the file's text or text splat of the name, or "".
std::string fontOf(const std::string& file, const std::string& name)
{
    const std::vector<DataElement> elements = elementsOf(file);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const DataElement& e = elements[i];
        if (attributeOf(e, "name") != name)
            continue;
        if (e.name == "text" || e.name == "textButton")
            return attributeOf(e, "font");
        if (e.name == "splat")
            for (std::size_t j = i + 1; j < elements.size() && elements[j].open.size() > e.open.size(); ++j)
                if (elements[j].name == "resource" && attributeOf(elements[j], "type") == "text")
                    return attributeOf(elements[j], "font");
    }
    return "";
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

    // Names: every file the code opens by name, each stage's files as the
    // game builds their paths, and every sound name the code plays or a
    // stage or fish file asks for, defined in a bank.
    void checkNames()
    {
        std::vector<std::string> files(std::begin(filesTheCodeOpens), std::end(filesTheCodeOpens));
        for (const StageFolder& stage : stageFolders()) {
            files.push_back(stage.folder + "\\stage.xml");
            if (!stage.menu) {
                files.push_back(stage.folder + "\\startScreen.xml");
                files.push_back(stage.folder + "\\completeScreen.xml");
            }
        }
        for (const std::string& file : files)
            if (!host::fileExists(file))
                m_problems.push_back(file + ": missing, and the game opens it");

        std::vector<std::string> sounds(std::begin(soundsTheCodePlays), std::end(soundsTheCodePlays));
        // One bite for each size level of the stage with the most.
        std::size_t levels = 0;
        for (const StageFolder& stage : stageFolders()) {
            const std::vector<DataElement> elements = elementsOf(stage.folder + "\\stage.xml");
            levels = std::max(levels,
                std::size_t(std::count_if(elements.begin(), elements.end(),
                    [](const DataElement& e) { return e.name == "size"; })));
        }
        for (std::size_t i = 1; i <= levels; ++i)
            sounds.push_back("bite" + std::to_string(i));
        for (const std::string& name : sounds)
            if (!m_soundDefinitions.count(name))
                m_problems.push_back(
                    "sound \"" + name + "\": the game plays it, and no sound bank defines it");
        for (const auto& [key, elements] : m_elements)
            for (const DataElement& e : elements) {
                std::vector<std::string> used;
                if (e.name == "music")
                    used = { attributeOf(e, "introSound"), attributeOf(e, "outroSound") };
                else if (e.name == "sound" && e.attributes.count("class"))
                    used = { attributeOf(e, "name") };
                for (const std::string& name : used)
                    if (!name.empty() && !m_soundDefinitions.count(name))
                        m_problems.push_back(
                            m_paths.at(key) + ": sound \"" + name + "\" is defined in no sound bank");
            }
    }

    // Screens: what the code looks up in each screen and the HUD is there
    // and of its kind, the buttons send what their screen handles, every
    // popup covers the window; no text is empty; every splat has a scale and
    // a picture or font that exists.
    void checkScreens()
    {
        for (const ScreenFile& screen : gameScreenFiles()) {
            if (!host::fileExists(screen.path))
                continue; // the names check reports it
            engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
            ActionRecorder recorder;
            layout->setListener(&recorder);
            if (!layout->load(screen.path)) {
                m_problems.push_back(screen.path + ": the screen does not load");
                continue;
            }
            for (const LookedUp& child : screen.children) {
                SceneObject* object = layout->findChild(child.name);
                const char* wrong = nullptr;
                if (!object)
                    wrong = "is missing";
                else if (child.kind == Holds::text && !dynamic_cast<TextLabel*>(object))
                    wrong = "is no text";
                else if (child.kind == Holds::group && !dynamic_cast<FadeContainer*>(object))
                    wrong = "is no group";
                else if (child.kind == Holds::button && !dynamic_cast<Button*>(object))
                    wrong = "is no button";
                else if (child.kind == Holds::checkBox && !dynamic_cast<CheckBox*>(object))
                    wrong = "is no check box";
                if (wrong)
                    m_problems.push_back(screen.path + ": \"" + child.name + "\" " + wrong);
            }
            pressEveryButton(*layout);
            for (const std::string& action : screen.actions)
                if (std::count(recorder.actions.begin(), recorder.actions.end(), action) == 0)
                    m_problems.push_back(screen.path + ": no button sends \"" + action + "\"");
            for (const std::string& action :
                std::set<std::string>(recorder.actions.begin(), recorder.actions.end()))
                if (!screen.handled.count(action))
                    m_problems.push_back(screen.path + ": a button sends \"" + action
                        + "\", which the screen does not handle");
            layout->computeBounds();
            const Rect r = layout->getBounds();
            if (screen.fillsWindow
                && (r.left != 0.0f || r.top != 0.0f || r.right != 640.0f || r.bottom != 480.0f))
                m_problems.push_back(screen.path + ": covers " + describe(r) + ", not the 640 x 480 window");
        }
        for (const auto& [key, elements] : m_elements) {
            const std::string& file = m_paths.at(key);
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const DataElement& e = elements[i];
                if ((e.name == "text" || e.name == "textButton") && attributeOf(e, "string").empty())
                    m_problems.push_back(
                        file + ": " + e.name + " \"" + attributeOf(e, "name") + "\" is empty");
                if (e.name != "splat")
                    continue;
                bool scale = false;
                bool resource = false;
                for (std::size_t j = i + 1; j < elements.size() && elements[j].open.size() > e.open.size();
                     ++j) {
                    const DataElement& part = elements[j];
                    scale = scale || part.name == "scale";
                    const std::string type = attributeOf(part, "type");
                    const std::string named = attributeOf(part, type == "text" ? "font" : "path");
                    resource
                        = resource || (part.name == "resource" && !named.empty() && host::fileExists(named));
                }
                if (!scale)
                    m_problems.push_back(file + ": splat \"" + attributeOf(e, "name") + "\" has no scale");
                if (!resource)
                    m_problems.push_back(
                        file + ": splat \"" + attributeOf(e, "name") + "\" has no resource that exists");
            }
        }
    }

    // Stages: what the stage manager and the game need of each stage file,
    // the facts, the savers' thresholds and the map's characters.
    void checkStages()
    {
        for (const StageFolder& stage : stageFolders()) {
            const std::string file = stage.folder + "\\stage.xml";
            const std::vector<DataElement> elements = elementsOf(file);
            if (elements.empty())
                continue; // missing or broken: reported already
            const auto first = [&](const char* name) {
                return std::find_if(
                    elements.begin(), elements.end(), [&](const DataElement& e) { return e.name == name; });
            };
            const auto player = first("playerFish");
            if (player == elements.end())
                m_problems.push_back(file + ": no player file");
            else if (std::none_of(
                         player, elements.end(), [](const DataElement& e) { return e.name == "size"; }))
                m_problems.push_back(file + ": no size level after the player file");
            const auto root = first("stage");
            const bool menuType = root != elements.end() && attributeOf(*root, "type") == "menu";
            if (stage.menu) {
                if (!menuType)
                    m_problems.push_back(file + ": not of type \"menu\"");
                if (std::none_of(elements.begin(), elements.end(), [](const DataElement& e) {
                        return e.name == "spawnInfo" && XmlHandler::getInt(e.attributes, "maxCount", 0) > 0;
                    }))
                    m_problems.push_back(file + ": no fish type with a band of maxCount above 0");
            }
            const auto music = first("music");
            if (music == elements.end() || !music->attributes.count("ambientSound"))
                m_problems.push_back(file + ": no ambientSound (a WAV file, or \"\" for none)");
            else if (const std::string ambient = attributeOf(*music, "ambientSound");
                     !ambient.empty() && !endsWithNoCase(ambient, ".wav"))
                m_problems.push_back(file + ": ambientSound \"" + ambient + "\" is no WAV file");
            for (const DataElement& e : elements) {
                const std::string path = attributeOf(e, "template");
                if (e.name != "enemyFish" || path.empty())
                    continue;
                for (const DataElement& fish : elementsOf(path))
                    if (fish.name == "fish" && !registered(attributeOf(fish, "class")))
                        m_problems.push_back(file + ": template " + path + " is of class \""
                            + attributeOf(fish, "class") + "\", which is not registered");
            }
        }

        const char* const factsFile = "config\\toolTips\\funFacts.xml";
        FunFacts facts;
        // The complete screen shows facts 49 and 50 by number.
        if (host::fileExists(factsFile) && facts.load(factsFile) && facts.facts().size() < 51)
            m_problems.push_back(std::string(factsFile) + ": " + std::to_string(facts.facts().size())
                + " facts, fewer than the 51 the game shows");

        // The selection box offers saver i from the points at which the food
        // bank counts it unlocked.
        const StageList savers = readManifest("config\\stages\\ssManifest.xml");
        std::vector<std::uint32_t> unlockedFrom { 0 };
        FoodBank bank;
        for (std::uint32_t points = 0; points <= 100000 && unlockedFrom.size() < 6; ++points, bank.add(1))
            while (bank.saversUnlocked() >= int(unlockedFrom.size()))
                unlockedFrom.push_back(points);
        if (savers.stageCount() != int(unlockedFrom.size()))
            m_problems.push_back("config\\stages\\ssManifest.xml: " + std::to_string(savers.stageCount())
                + " savers, not the food bank's " + std::to_string(unlockedFrom.size()));
        for (int i = 0; i < std::min(savers.stageCount(), int(unlockedFrom.size())); ++i)
            if (savers.stageAt(i).mapPos.x != float(unlockedFrom[std::size_t(i)]))
                m_problems.push_back("config\\stages\\ssManifest.xml: saver \"" + savers.stageAt(i).name
                    + "\" is offered from " + std::to_string(int(savers.stageAt(i).mapPos.x))
                    + " points, and the food bank unlocks it at "
                    + std::to_string(unlockedFrom[std::size_t(i)]));

        const StageList game = readManifest("config\\stages\\stageManifest.xml");
        std::set<std::string> changes;
        for (const FishChange& change : game.fishChanges()) {
            if (!std::count(std::begin(mapCharacters), std::end(mapCharacters), change.name))
                m_problems.push_back("config\\stages\\stageManifest.xml: fish change \"" + change.name
                    + "\" names no character of the map");
            else if (!changes.insert(change.name).second)
                m_problems.push_back(
                    "config\\stages\\stageManifest.xml: fish change \"" + change.name + "\" twice");
        }
        for (const char* name : mapCharacters)
            if (!changes.count(name))
                m_problems.push_back(
                    "config\\stages\\stageManifest.xml: no fish change \"" + std::string(name) + "\"");
    }

    // Art: the strips the code names, a mask beside every JPEG frame, the
    // picture extensions in lower case, and no two names in one folder
    // that the resolver cannot tell apart.
    void checkArt()
    {
        for (const auto& [stem, jpeg] : { std::pair { "resources\\bonus\\timeBubble", true },
                 std::pair { "resources\\Fx\\Stun\\stars.", false } }) {
            FishStrips strips { { std::string(stem) }, !jpeg, jpeg };
            if (const std::string fault = checkFishStrips(strips); !fault.empty())
                m_problems.push_back(std::string(stem) + ": " + fault);
        }
        for (const char* folder : { "config", "resources" }) {
            if (!fs::is_directory(folder))
                continue;
            checkFolderNames(folder);
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
                if (entry.is_directory()) {
                    checkFolderNames(entry.path());
                    continue;
                }
                const std::string path = entry.path().generic_string();
                const std::string extension = entry.path().extension().string();
                if (lowerCase(extension) != extension
                    && (lowerCase(extension) == ".png" || lowerCase(extension) == ".jpg"))
                    m_problems.push_back(path + ": write the extension in lower case");
                const std::string stem = entry.path().stem().string();
                if (lowerCase(extension) == ".jpg" && !m_frames.count(host::resolvePath(path))
                    && !stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))
                    && !host::fileExists(
                        (entry.path().parent_path() / ("_" + stem + ".png")).generic_string()))
                    m_problems.push_back(path + ": no mask beside the frame");
            }
        }
        for (const auto& [key, elements] : m_elements)
            for (const DataElement& e : elements)
                for (const auto& [attribute, value] : e.attributes)
                    if ((endsWithNoCase(value, ".png") || endsWithNoCase(value, ".jpg"))
                        && lowerCase(value.substr(value.size() - 4)) != value.substr(value.size() - 4))
                        m_problems.push_back(m_paths.at(key) + ": " + e.name + " " + attribute + "=\"" + value
                            + "\": write the extension in lower case");
    }

    // Text: every character a data text shows, and every character the code
    // writes into a named text or splat, has a glyph in the font it is
    // drawn in.
    void checkGlyphs()
    {
        for (const auto& [key, elements] : m_elements)
            for (const DataElement& e : elements) {
                const std::string site
                    = m_paths.at(key) + ": " + e.name + " \"" + attributeOf(e, "name") + "\"";
                if (e.name == "text" || e.name == "textButton")
                    for (const char* font : { "font", "overFont", "activeFont" })
                        checkGlyphs(site, attributeOf(e, font), attributeOf(e, "string"));
                if (e.name == "resource" && attributeOf(e, "type") == "text")
                    checkGlyphs(
                        m_paths.at(key) + ": splat text", attributeOf(e, "font"), attributeOf(e, "text"));
            }
        for (const CodeText& code : codeTexts()) {
            const std::string font = code.label.empty() ? code.file : fontOf(code.file, code.label);
            for (const std::string& text : code.texts)
                checkGlyphs(code.label.empty() ? "the game's text \"" + text + "\""
                                               : code.file + ": \"" + code.label + "\" as the game writes it",
                    font, text);
        }
    }

    // One line for the characters of the text without a glyph in the font;
    // spaces and line breaks need none.
    void checkGlyphs(const std::string& site, const std::string& fontPath, const std::string& text)
    {
        const Font* font = fontAt(fontPath);
        if (!font)
            return; // no font named, or one the references check reports
        std::string missing;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                ++i;
                continue;
            }
            if (c != ' ' && c != '\n' && !font->hasGlyph(static_cast<unsigned char>(c))
                && missing.find(c) == std::string::npos)
                missing += c;
        }
        if (!missing.empty())
            m_problems.push_back(site + ": no glyph in " + fontPath + " for \"" + missing + "\"");
    }

    const Font* fontAt(const std::string& path)
    {
        if (path.empty() || !host::fileExists(path))
            return nullptr;
        const std::string key = host::resolvePath(path);
        if (auto it = m_loadedFonts.find(key); it != m_loadedFonts.end())
            return it->second.get();
        engine::RefPtr<Font> font = new Font(m_engine);
        try {
            font->load(path);
        } catch (const engine::Exception&) {
            font = nullptr;
        }
        return (m_loadedFonts[key] = font).get();
    }

    // The names in the folder that differ only in case: the resolver,
    // which finds names whatever their case, would take either.
    void checkFolderNames(const fs::path& folder)
    {
        std::map<std::string, std::string> byLowerCase;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const auto [it, added] = byLowerCase.emplace(lowerCase(name), name);
            if (!added)
                m_problems.push_back(folder.generic_string() + ": \"" + std::min(name, it->second)
                    + "\" and \"" + std::max(name, it->second) + "\" differ only in case");
        }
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
        const std::string className = attributeOf(e, "class");
        const std::string fault = row->kind == ReferenceKind::fishStrips
            ? checkFishStrips(fishStripsOf(className, value))
            : check(row->kind, value);
        if (!fault.empty())
            m_problems.push_back(site + fault);
        // A particle strip's and a bubble's frame numbers follow the base
        // name straight on: "dot1" and frame 2 read as "dot12".
        const bool numbered = row->kind == ReferenceKind::particleStrip
            || (row->kind == ReferenceKind::fishStrips && className.rfind("BonusBubble", 0) == 0);
        if (numbered && std::isdigit(static_cast<unsigned char>(value.back())))
            m_problems.push_back(site + "a strip's base name ends in a digit");
    }

    // What is wrong with the file a reference names; empty when nothing is.
    std::string check(ReferenceKind kind, const std::string& path)
    {
        if (kind == ReferenceKind::particleStrip)
            return checkStrip(path);
        if (kind == ReferenceKind::fishClass)
            return registered(path) || std::count(std::begin(playerClasses), std::end(playerClasses), path)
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
                m_frames.insert(host::resolvePath(path));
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
    std::set<std::string> m_frames; // by resolved path: the strip frames followed, masks checked
    std::map<std::string, engine::RefPtr<Font>> m_loadedFonts; // by resolved path; none when it does not load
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
    m_walker->checkNames();
    m_walker->checkScreens();
    m_walker->checkStages();
    m_walker->checkArt();
    m_walker->checkGlyphs();
    return m_walker->problems();
}

std::vector<std::string> DataCheck::checkReferences()
{
    m_walker->checkReferences();
    return m_walker->problems();
}

const std::set<ReferenceKind>& DataCheck::followed() const { return m_walker->followed(); }
