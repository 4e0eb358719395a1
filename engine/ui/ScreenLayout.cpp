/*
 * Builds a screen from a layout file and serves as its directory of named objects and buttons.
 * While reading, the layout handler works on this object as its target; later, lookups go through
 * the name map, and a clicked button's action text passes through here to the listener.
 */
#include "engine/ui/ScreenLayout.h"

#include "engine/ui/ActionListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutHandler.h"
#include "host/Files.h"

ScreenLayout::ScreenLayout()
{
    setEnabled(false);
    setOwnFlags(NeedsUpdate);
    setName("ScreenLayout");
}

ScreenLayout::~ScreenLayout() = default;

bool ScreenLayout::load(const std::string& path)
{
    setName(path);
    // Cleared before the file check, so a fault from an earlier load cannot colour the message
    // about this one.
    m_loadFault.clear();
    if (!host::fileExists(path))
        return false;
    LayoutHandler handler;
    handler.setTarget(this);
    return handler.read(path);
}

void ScreenLayout::noteLoadFault(const std::string& fault)
{
    // Later faults are dropped, so the first one noted is the one told.
    if (m_loadFault.empty())
        m_loadFault = fault;
}

std::string ScreenLayout::withLoadFault(const std::string& told) const
{
    // Mended: layouts name the image that failed
    return m_loadFault.empty() ? told : m_loadFault + " (" + told + ")";
}

void ScreenLayout::registerChild(SceneObject* object, const std::string& name) { m_names[name] = object; }

void ScreenLayout::bindAction(Button* button, const std::string&, const std::string& action)
{
    button->addAction(this, action);
    // A multimap keeps equal keys in insertion order, which gives buttonsFor its binding order.
    m_buttons.emplace(action, button);
}

std::vector<Button*> ScreenLayout::buttonsFor(const std::string& action) const
{
    std::vector<Button*> buttons;
    const auto [first, last] = m_buttons.equal_range(action);
    for (auto it = first; it != last; ++it)
        buttons.push_back(it->second);
    return buttons;
}

SceneObject* ScreenLayout::findChild(const std::string& name) const
{
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

void ScreenLayout::showChild(const std::string& name, bool visible) const
{
    if (SceneObject* child = findChild(name))
        child->setVisible(visible);
}

void ScreenLayout::buttonClicked(std::string action)
{
    if (m_listener)
        m_listener->onAction(std::move(action));
}
