// The walk over the XML files: each parsed once, every file it names
// followed and read with the game's reader for its kind; and the checks'
// order.
#include "tools/validate/DataCheckWalker.h"

#include "tools/validate/GameNames.h"

#include "engine/audio/SoundFileReader.h"
#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "host/Files.h"
#include "platform/MemorySurface.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size()
        && std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

namespace {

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

const Reference references[] = {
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
        const int parent = m_open.empty() ? -1 : m_open.back();
        elements.push_back(DataElement { name, static_cast<int>(m_open.size()), parent, attributes });
        m_open.push_back(static_cast<int>(elements.size()) - 1);
    }
    void endElement(const std::string&) override
    {
        if (!m_open.empty())
            m_open.pop_back();
    }

    std::vector<DataElement> elements;

private:
    std::vector<int> m_open; // the open elements' indices, outermost first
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

bool applies(const Reference& r, const std::vector<DataElement>& elements, const DataElement& e,
    const std::string& attribute)
{
    if (e.name != r.element || attribute != r.attribute)
        return false;
    if (r.within && !liesInside(elements, e, r.within))
        return false;
    if (r.whenAttribute) {
        auto it = e.attributes.find(r.whenAttribute);
        if (it == e.attributes.end() || it->second != r.whenValue)
            return false;
    }
    return true;
}

} // namespace

void DataCheck::Walker::checkReferences()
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

bool DataCheck::Walker::walk(const std::string& file)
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
            follow(file, collector.elements, e, attribute, value);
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
            m_problems.push_back(file + ": sound \"" + name + "\" is defined in " + first->second + " too");
    }
    m_walked[key] = hasFont;
    m_elements[key] = std::move(collector.elements);
    return hasFont;
}

void DataCheck::Walker::checkBytes(const std::string& file)
{
    const std::vector<char> bytes = readBytes(host::resolvePath(file));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte > 127) {
            m_problems.push_back(file + ": byte " + std::to_string(byte) + " at offset " + std::to_string(i));
            break;
        }
    }
    const std::string text(bytes.begin(), bytes.end());
    if (const std::size_t at = text.find("&#x"); at != std::string::npos)
        m_problems.push_back(file + ": hexadecimal character reference at offset " + std::to_string(at));
}

void DataCheck::Walker::follow(const std::string& file, const std::vector<DataElement>& elements,
    const DataElement& e, const std::string& attribute, const std::string& value)
{
    const auto row = std::find_if(std::begin(references), std::end(references),
        [&](const Reference& r) { return applies(r, elements, e, attribute); });
    const std::string site = file + ": " + e.name + " " + attribute + "=\"" + value + "\": ";
    if (row == std::end(references)) {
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

std::string DataCheck::Walker::check(ReferenceKind kind, const std::string& path)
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

std::string DataCheck::Walker::checkImage(const std::string& path)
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

std::string DataCheck::Walker::checkStrip(const std::string& base)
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

std::string DataCheck::Walker::checkFishStrips(const FishStrips& strips)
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

std::string DataCheck::Walker::checkFont(const std::string& path)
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

bool DataCheck::Walker::holds(const std::string& path, const char* element) const
{
    const auto it = m_elements.find(host::resolvePath(path));
    return it != m_elements.end()
        && std::any_of(
            it->second.begin(), it->second.end(), [&](const DataElement& e) { return e.name == element; });
}

std::vector<DataElement> elementsOf(const std::string& file)
{
    ElementCollector collector;
    if (!parseXmlFile(collector, file))
        return {};
    return collector.elements;
}

bool liesInside(const std::vector<DataElement>& elements, const DataElement& e, const char* name)
{
    for (int at = e.parent; at >= 0; at = elements[static_cast<std::size_t>(at)].parent)
        if (elements[static_cast<std::size_t>(at)].name == name)
            return true;
    return false;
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
