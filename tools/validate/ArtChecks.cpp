// The pictures' names and masks, the names in each folder, and a glyph for
// every character a text shows.
#include "tools/validate/DataCheckWalker.h"

#include "tools/validate/GameNames.h"

#include "engine/core/Exception.h"
#include "game/fish/GameFiles.h"
#include "host/Files.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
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
            for (std::size_t j = i + 1; j < elements.size() && elements[j].depth > e.depth; ++j)
                if (elements[j].name == "resource" && attributeOf(elements[j], "type") == "text")
                    return attributeOf(elements[j], "font");
    }
    return "";
}

} // namespace

void DataCheck::Walker::checkArt()
{
    for (const auto& [stem, jpeg] :
        { std::pair { gamefiles::timeBubbleStrip, true }, std::pair { gamefiles::stunStarsStrip, false } }) {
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
            if (lowerCase(extension) == ".jpg" && !m_frames.count(host::resolvePath(path)) && !stem.empty()
                && std::isdigit(static_cast<unsigned char>(stem.back()))
                && !host::fileExists((entry.path().parent_path() / ("_" + stem + ".png")).generic_string()))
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

void DataCheck::Walker::checkGlyphs()
{
    for (const auto& [key, elements] : m_elements)
        for (const DataElement& e : elements) {
            const std::string site = m_paths.at(key) + ": " + e.name + " \"" + attributeOf(e, "name") + "\"";
            if (e.name == "text" || e.name == "textButton")
                for (const char* font : { "font", "overFont", "activeFont" })
                    checkGlyphs(site, attributeOf(e, font), attributeOf(e, "string"));
            if (e.name == "resource" && attributeOf(e, "type") == "text")
                checkGlyphs(m_paths.at(key) + ": splat text", attributeOf(e, "font"), attributeOf(e, "text"));
        }
    for (const CodeText& code : codeTexts()) {
        const std::string font = code.label.empty() ? code.file : fontOf(code.file, code.label);
        for (const std::string& text : code.texts)
            checkGlyphs(code.label.empty() ? "the game's text \"" + text + "\""
                                           : code.file + ": \"" + code.label + "\" as the game writes it",
                font, text);
    }
}

void DataCheck::Walker::checkGlyphs(
    const std::string& site, const std::string& fontPath, const std::string& text)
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

const Font* DataCheck::Walker::fontAt(const std::string& path)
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

void DataCheck::Walker::checkFolderNames(const fs::path& folder)
{
    std::map<std::string, std::string> byLowerCase;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const auto [it, added] = byLowerCase.emplace(lowerCase(name), name);
        if (!added)
            m_problems.push_back(folder.generic_string() + ": \"" + std::min(name, it->second) + "\" and \""
                + std::max(name, it->second) + "\" differ only in case");
    }
}
