// The walker behind DataCheck, for the files of its checks: DataCheck.cpp
// walks the XML files and follows what they name, FishFileChecks.cpp holds
// the fish files' rules and strips, NameChecks.cpp the sound system and the
// names the code uses, ScreenChecks.cpp the screens, StageChecks.cpp the
// stages and manifests, ArtChecks.cpp the pictures' names and the glyphs.
#pragma once

#include "tools/validate/DataCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Font.h"
#include "engine/core/Object.h"
#include "platform/MemorySurface.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// The strips of a fish of the class with that animation path.
FishStrips fishStripsOf(const std::string& className, const std::string& path);

// What the fish files under config\fish\ must say beyond naming files that
// load: each is of a registered class with an eaten sound and a menu
// image, and each class gets what its code relies on. One line per fault.
std::vector<std::string> fishFileFaults(const std::string& file, const std::vector<DataElement>& elements);

// Whether the fish class registry holds the class.
bool registered(const std::string& className);

// A stage folder as the game names it, and whether it holds a menu-type
// stage (the menu's own and the savers').
struct StageFolder {
    std::string folder;
    bool menu;
};

// The menu stage's folder, then those of both manifests' stages.
std::vector<StageFolder> stageFolders();

// Reads the XML files under config/ and resources/ of the working directory
// and everything they name; each fault found is one line of problems.
class DataCheck::Walker {
public:
    // The XML files under config/ and resources/ and what they name.
    void checkReferences();
    // Every sound definition file fills a bank with each name it defines,
    // and every music file gives layers of clips, on the headless sound
    // device as the game's sound system plays them.
    void checkSoundSystem();
    // Names: every file the code opens by name, each stage's files as the
    // game builds their paths, and every sound name the code plays or a
    // stage or fish file asks for, defined in a bank.
    void checkNames();
    // Screens: what the code looks up in each screen and the HUD is there
    // and of its kind, the buttons send what their screen handles, every
    // popup covers the window; no text is empty; every splat has a scale and
    // a picture or font that exists.
    void checkScreens();
    // Stages: what the stage manager and the game need of each stage file,
    // the facts, the savers' thresholds and the map's characters.
    void checkStages();
    // Art: the strips the code names, a mask beside every JPEG frame, the
    // picture extensions in lower case, and no two names in one folder
    // that the resolver cannot tell apart.
    void checkArt();
    // Text: every character a data text shows, and every character the code
    // writes into a named text or splat, has a glyph in the font it is
    // drawn in.
    void checkGlyphs();
    // One line for the characters of the text without a glyph in the font;
    // spaces and line breaks need none.
    void checkGlyphs(const std::string& site, const std::string& fontPath, const std::string& text);
    const Font* fontAt(const std::string& path);
    // The names in the folder that differ only in case: the resolver,
    // which finds names whatever their case, would take either.
    void checkFolderNames(const std::filesystem::path& folder);

    const std::vector<std::string>& problems() const { return m_problems; }

    // The kinds of file followed at least once.
    const std::set<ReferenceKind>& followed() const { return m_followed; }

private:
    // Parses the file once and follows its references; true when it holds a
    // "font" element.
    bool walk(const std::string& file);
    void checkBytes(const std::string& file);
    void follow(const std::string& file, const std::vector<DataElement>& elements, const DataElement& e,
        const std::string& attribute, const std::string& value);
    // What is wrong with the file a reference names; empty when nothing is.
    std::string check(ReferenceKind kind, const std::string& path);
    std::string checkImage(const std::string& path);
    // Images base0, base1, ... up to the first missing index, each ".png"
    // or else ".jpg", as particle streams read them; at least image 0.
    std::string checkStrip(const std::string& base);
    // A fish's strips as it loads them: frames stem1, stem2, ... up to the
    // first missing one, in the class's format (JPEG, or else PNG, when the
    // class does not fix it); each JPEG with its mask ("_swim_cycle.1.png")
    // beside it; at least one frame of the first strip, the swim strip.
    std::string checkFishStrips(const FishStrips& strips);
    // The font read as the game reads it; each glyph cell must lie inside
    // the image (the reader would cut it otherwise). Problems inside the
    // font file are reported against the file itself.
    std::string checkFont(const std::string& path);
    bool holds(const std::string& path, const char* element) const;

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
