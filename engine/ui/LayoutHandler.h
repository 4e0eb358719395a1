// Reads one layout file into a ScreenLayout: images, texts, buttons, check
// boxes, nested groups, particle effects, text replacements and included
// layout files, each made, named, registered in the layout (particle effects
// excepted) and added to the current group.
#pragma once

#include "engine/core/XmlHandler.h"

#include <string>
#include <vector>

class Button;
class Group;
class SceneObject;
class ScreenLayout;
class Surface;

class LayoutHandler : public XmlHandler {
public:
    // Included files are read this many levels deep at most; a deeper
    // include reads nothing.
    static constexpr int maxIncludeDepth = 16;
    // One file and the files it includes read at most this many includes in
    // all; later ones read nothing, so that files including each other more
    // than once cannot take for ever.
    static constexpr int maxIncludes = 256;

    // What the file read first shares with every file it includes.
    struct Reading {
        // The files being read, the first outermost, as host::canonicalPath
        // names them.
        std::vector<std::string> files;
        int includesLeft = maxIncludes;
    };

    // reading: that of the file including this handler's; none for a file
    // read first.
    explicit LayoutHandler(Reading* reading = nullptr);

    void setTarget(ScreenLayout* target) { m_target = target; }
    // Reads the file into the target. False when an error stopped the
    // reading; what was made before it stays in the layout. A file nested
    // too deep (XmlTooDeep) throws instead. An include of a file being read
    // is refused in one line on standard error and reads nothing.
    bool read(const std::string& path);

    void startDocument() override;
    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    // A "group" end tag with no group open throws "Mis-matched end group";
    // an end tag of another name that closes a group's element closes the
    // group too.
    void endElement(const std::string& name) override;
    // Groups left open are closed quietly.
    void endDocument() override;

private:
    Group* currentGroup() const { return m_groups.back().group; }
    // Names the object, registers it in the layout under that name and adds
    // it to the current group.
    void add(SceneObject* object, const std::string& name);
    // The same for a button, bound first to its "action" (or the default).
    void addButton(Button* button, const XmlAttributes& attributes, const char* defaultName);

    // The cached image; one that does not load throws, and the target
    // notes which and why.
    Surface* image(const std::string& path);
    // The same, or none for an empty path.
    Surface* imageIfNamed(const std::string& path);
    // Loads the font into the engine's cache; one that does not load
    // throws, and the target notes which and why.
    void requireFont(const std::string& path);
    void makeImage(const XmlAttributes& attributes);
    void makeImageButton(const XmlAttributes& attributes);
    void makeCheckBox(const XmlAttributes& attributes);
    void makeTextButton(const XmlAttributes& attributes);
    void makeText(const XmlAttributes& attributes);
    void makeGroup(const XmlAttributes& attributes);
    void makeParticleSystem(const XmlAttributes& attributes);
    void substituteText(const XmlAttributes& attributes);
    void include(const XmlAttributes& attributes);

    ScreenLayout* m_target = nullptr; // no reference held
    struct OpenGroup {
        Group* group;
        int level; // the elements open as it opened, itself among them
    };
    std::vector<OpenGroup> m_groups; // the target first, the current group last
    int m_elementsOpen = 0; // as the reader counts them: an end tag with none open leaves 0
    std::string m_path; // the file read
    Reading m_ownReading;
    Reading* m_reading; // m_ownReading, or the including file's
};
