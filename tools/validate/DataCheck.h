// The data validator: a game folder (the working directory, with its config
// and resources folders) read with the game's own readers, and everything
// in it the game would miss or trip over, one line per problem. qz_validate
// runs it on a folder; the tests run it on the build folder and on broken
// copies of it.
#pragma once

#include "engine/core/XmlHandler.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// What a reference names, and so which reader reads it.
enum class ReferenceKind {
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

// One element of an XML file, and where it lies among the file's elements.
struct DataElement {
    std::string name;
    // Mended: validator memory linear
    // How many elements it lies inside, and the index of the one it lies
    // directly inside among the file's elements (-1 for none).
    int depth;
    int parent;
    XmlAttributes attributes;
};

// The file's elements in the order they open; none when it does not parse.
std::vector<DataElement> elementsOf(const std::string& file);
// Whether the element of elements lies inside one named name.
bool liesInside(const std::vector<DataElement>& elements, const DataElement& e, const char* name);
// The element's attribute, or "" when it has none.
std::string attributeOf(const DataElement& e, const char* name);
// Whether text ends in tail, which is lower case, whatever text's case.
bool endsWithNoCase(const std::string& text, const std::string& tail);

class DataCheck {
public:
    DataCheck();
    ~DataCheck();
    DataCheck(const DataCheck&) = delete;
    DataCheck& operator=(const DataCheck&) = delete;

    // Every check on the working directory.
    std::vector<std::string> run();
    // Only the XML files, every file they name and the rules of the files
    // they hold: the loader check.
    std::vector<std::string> checkReferences();
    // The kinds of file the checks followed at least once.
    const std::set<ReferenceKind>& followed() const;

private:
    class Walker;
    std::unique_ptr<Walker> m_walker;
};
