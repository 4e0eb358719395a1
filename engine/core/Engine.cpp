#include "engine/core/Engine.h"

#include "engine/core/Exception.h"
#include "engine/core/Font.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Surface.h"
#include "engine/core/XmlReader.h"
#include "host/Clock.h"
#include "host/Files.h"
#include "host/Services.h"

#include <memory>

namespace {
Engine* g_instance = nullptr;
SoundManager* g_soundSystem = nullptr;
}

// The instance's life is the application's run, for which the host keeps
// what it learns of the folders under the game, and the XML reader the
// notices it has told.
Engine::Engine()
{
    if (!g_instance) {
        g_instance = this;
        host::keepFolderListings(true);
        forgetNotices();
    }
}

Engine::~Engine()
{
    // The members go in reverse order: registry, fonts, images.
    if (g_instance == this) {
        g_instance = nullptr;
        host::keepFolderListings(false);
        forgetNotices();
    }
}

Engine* Engine::instance() { return g_instance; }

SoundManager* Engine::soundSystem() { return g_soundSystem; }

host::Cursor* Engine::getCursor() { return host::services().cursor; }

Surface* Engine::getImage(const std::string& path)
{
    Surface* image = findImage(path);
    if (!image) {
        image = loadImage(path);
        m_images.insert(path, image);
    }
    return image;
}

Font* Engine::getFont(const std::string& path)
{
    Font* font = m_fonts.find(path);
    if (!font) {
        font = loadFont(path);
        m_fonts.insert(path, font);
    }
    return font;
}

Surface* Engine::loadImage(const std::string& path)
{
    throw engine::Exception("Image loading is not built yet: " + path);
}

bool Engine::addImage(Surface* image, const std::string& name)
{
    if (m_images.find(name))
        return false;
    m_images.insert(name, image);
    return true;
}

Surface* Engine::findImage(const std::string& name) { return m_images.find(name); }

std::uint32_t Engine::getTicks() { return host::services().clock->ticks(); }

std::uint32_t Engine::ticksPerSecond() { return 1000; }

void Engine::setSoundSystem(SoundManager* soundSystem) { g_soundSystem = soundSystem; }

Font* Engine::loadFont(const std::string& path)
{
    std::unique_ptr<Font> font(new Font(*this)); // freed when the file fails
    font->load(path);
    return font.release();
}

void Engine::registerName(SceneObject* object)
{
    m_entries[object] = m_names.emplace(object->getName(), object);
}

void Engine::unregisterName(SceneObject* object)
{
    // Mended: names unregistered at once
    // Each object keeps its own entry: walking every object of its name for
    // it made tearing down a scene of many of one name, innermost first,
    // take the square of their number.
    const auto entry = m_entries.find(object);
    if (entry == m_entries.end())
        return;
    m_names.erase(entry->second);
    m_entries.erase(entry);
}

SceneObject* Engine::findObjectByName(const std::string& name) const
{
    auto it = m_names.lower_bound(name);
    return it == m_names.end() || it->first != name ? nullptr : it->second;
}

void Engine::purgeUnusedImages() { m_images.purgeUnused(); }
