// The screens: what the code looks up in them, what their buttons send,
// their size, their texts and splats.
#include "tools/validate/DataCheckWalker.h"

#include "tools/validate/GameNames.h"

#include "engine/core/Exception.h"
#include "engine/core/Rect.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/ActionListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/ScreenActions.h"
#include "host/Files.h"

#include <algorithm>
#include <cstdio>

namespace {

// Writes the edges in the order left, top, right, bottom. %g drops trailing zeros, so the full
// window reads (0, 0, 640, 480), and four numbers at their longest still fit the buffer.
std::string describe(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Keeps each action in the order sent, repeats included; checkScreens folds them into a set before
// reporting.
class ActionRecorder : public ActionListener {
public:
    void onAction(std::string action) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

// Presses every button in the tree.
void pressEveryButton(SceneObject& object)
{
    // The two tests are independent, so an object that is both a button and a group is pressed and
    // its children are visited too.
    if (auto* button = dynamic_cast<Button*>(&object))
        button->onLeftDown();
    if (auto* group = dynamic_cast<Group*>(&object))
        for (std::size_t i = 0; i < group->childCount(); ++i)
            pressEveryButton(*group->childAt(i));
}

} // namespace

// Works in two passes. The first loads each screen the game uses and tests its children, its
// opening, its buttons' actions and its size. The second goes over the gathered elements of all
// data files, screens or not, for empty texts and incomplete splats.
void DataCheck::Walker::checkScreens()
{
    for (const ScreenFile& screen : gameScreenFiles()) {
        if (!host::fileExists(screen.path))
            continue; // the names check reports it
        // This layout serves the lookups, the presses and the bounds. screen.open is given only
        // the path, so what it sets up is not seen here.
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        ActionRecorder recorder;
        layout->setListener(&recorder);
        try {
            // Mended: stray end tags named
            // The game shows what the reading made before its fault, which
            // the file's own line names, and waits on it as on any screen.
            if (!layout->load(screen.path))
                m_problems.push_back(screen.path + ": the game shows what the screen holds up to its fault");
        } catch (const XmlTooDeep&) {
            continue; // the file's own line says so, and the game stops with it
        }
        for (const LookedUp& child : screen.children) {
            SceneObject* object = layout->findChild(child.name);
            const char* wrong = nullptr;
            // The missing case comes first and the chain stops at the first match, so a child
            // gives at most one line. A child of kind shown only has to exist.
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
        // As the game opens it, its own rule for the buttons it needs.
        try {
            screen.open(screen.path, screen.actions);
        } catch (const engine::Exception& error) {
            // A screen that refuses to open is still checked for its actions and its size.
            m_problems.push_back(error.message());
        }
        pressEveryButton(*layout);
        // The set gives one line for each distinct action: three buttons sending the same
        // unhandled one are reported once.
        for (const std::string& action :
            std::set<std::string>(recorder.actions.begin(), recorder.actions.end()))
            if (!screen.handled.count(action))
                m_problems.push_back(
                    screen.path + ": a button sends \"" + action + "\", which the screen does not handle");
        // The bounds are brought up to date before they are read below.
        layout->computeBounds();
        const Rect r = layout->getBounds();
        // Containment both ways means the two rectangles are equal. One of (0, 0, 640, 500)
        // contains the window but is not contained in it, so it is reported. Popups are exempt.
        if (screen.fillsWindow && !(r.containsRect(gameWindow) && gameWindow.containsRect(r)))
            m_problems.push_back(screen.path + ": covers " + describe(r) + ", not the 640 x 480 window");
    }
    for (const auto& [key, elements] : m_elements) {
        const std::string& file = m_paths.at(key);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const DataElement& e = elements[i];
            if ((e.name == "text" || e.name == "textButton") && attributeOf(e, "string").empty())
                m_problems.push_back(file + ": " + e.name + " \"" + attributeOf(e, "name") + "\" is empty");
            if (e.name != "splat")
                continue;
            bool scale = false;
            bool resource = false;
            // The elements lie flat in file order, so what is inside the splat is the run after it
            // with greater depth. For a splat at depth 2, parts at 3 and 4 belong to it, and the
            // next element at depth 2 ends the run.
            for (std::size_t j = i + 1; j < elements.size() && elements[j].depth > e.depth; ++j) {
                const DataElement& part = elements[j];
                scale = scale || part.name == "scale";
                const std::string type = attributeOf(part, "type");
                // A text resource names its file in font, any other in path. One resource that
                // exists is enough for the splat.
                const std::string named = attributeOf(part, type == "text" ? "font" : "path");
                resource = resource || (part.name == "resource" && !named.empty() && host::fileExists(named));
            }
            if (!scale)
                m_problems.push_back(file + ": splat \"" + attributeOf(e, "name") + "\" has no scale");
            if (!resource)
                m_problems.push_back(
                    file + ": splat \"" + attributeOf(e, "name") + "\" has no resource that exists");
        }
    }
}
