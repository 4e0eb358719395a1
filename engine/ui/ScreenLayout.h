// A screen built from a layout file: its children are found by the names the
// file gives them, it fades in and out as a whole, and the action text of
// every button in it goes to its one ActionListener. Every menu, pop-up,
// tool-tip, heads-up display and stage layer is one.
#pragma once

#include "engine/ui/ButtonListener.h"
#include "engine/ui/FadeContainer.h"

#include <map>
#include <string>
#include <vector>

class ActionListener;
class Button;

class ScreenLayout : public FadeContainer, public ButtonListener {
public:
    // Disabled, so that picking looks through the layout to its children
    // and to what lies behind it; enable it to block clicks (a pop-up).
    ScreenLayout();
    ~ScreenLayout() override;

    // Takes the path as its name, then builds the scene from the layout
    // file. False when the file cannot be opened or its reading stopped at
    // an error; what was built before the error stays.
    virtual bool load(const std::string& path);
    // The object is found under the name from now on, in place of any
    // earlier one. No reference is held: the layout's groups own the objects.
    virtual void registerChild(SceneObject* object, const std::string& name);
    // Makes the button report to this layout with the action text.
    virtual void bindAction(Button* button, const std::string& name, const std::string& action);

    // The object registered under the name, or none.
    SceneObject* findChild(const std::string& name) const;
    // The object registered under the name when it is a T, or none: a screen
    // read from a damaged file may lack a child or hold another kind under
    // its name.
    template <class T> T* find(const std::string& name) const { return dynamic_cast<T*>(findChild(name)); }
    // Shows or hides the object registered under the name, when there is one.
    void showChild(const std::string& name, bool visible) const;
    // The buttons bound to report the action to this layout, in the order
    // they were bound; the layout's groups own them.
    std::vector<Button*> buttonsFor(const std::string& action) const;
    // Notes the first image or font of the load that did not load, and why:
    // "<path>: <reason>" (the layout file reader tells it). Such a file
    // stops the reading of the layout that names it.
    void noteLoadFault(const std::string& fault);
    // What a check of the layout tells: the message after the load's fault,
    // in brackets, when there is one; the file that did not load is what
    // the player can mend.
    std::string withLoadFault(const std::string& told) const;
    // Where clicked actions go; none drops them.
    void setListener(ActionListener* listener) { m_listener = listener; }

    void buttonOver(std::string) override { }
    // Hands the action to the listener.
    void buttonClicked(std::string action) override;
    void buttonOut(std::string) override { }

private:
    std::map<std::string, SceneObject*> m_names; // no references held
    std::multimap<std::string, Button*> m_buttons; // by action, no references held
    std::string m_loadFault;
    ActionListener* m_listener = nullptr;
};
