// The application object every part of the game reaches through
// Engine::instance: image and font caches by path, the registry of scene
// objects by name, the sound system, and the operations the platform
// application provides (window, cursor, image and font loading, clock, frame
// statistics, log, full screen, quit).
#pragma once

#include "engine/core/ImageCache.h"
#include "engine/core/ResourceCache.h"
#include "host/EventPump.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace host {
class Cursor;
}

class Font;
class SceneObject;
class SoundManager;
class Surface;
class Window;

class Engine {
public:
    // The engine made first becomes the instance until it is destroyed.
    Engine();
    // Empties the registry, then releases every cached font and image.
    virtual ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The application object, or none before it exists.
    static Engine* instance();
    // The sound system, or none: none until the game stores one, and none
    // when sound failed to start. Callers test before playing.
    static SoundManager* soundSystem();

    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isFullScreen() = 0;
    // The root of the scene, the same object for the whole run.
    virtual Window* getWindow() = 0;
    virtual host::WindowHandle getHwnd() = 0;
    // The mouse pointer, in client pixels of getHwnd's window: the host's
    // cursor service, none until one is installed.
    virtual host::Cursor* getCursor();
    // The platform's module handle, for dialogs.
    virtual void* getInstance() = 0;
    // The image cached under path, loaded and cached first when there is
    // none. The caller adds its own reference when it keeps the image.
    virtual Surface* getImage(const std::string& path);
    // Likewise for fonts.
    virtual Font* getFont(const std::string& path);
    // A new, uncached image (count 0) from a ".png" or ".jpg" file; throws
    // engine::Exception on failure.
    virtual Surface* loadImage(const std::string& path);
    // Caches an image made in code under a name; false, and nothing
    // changed, when an image is cached under that name already.
    virtual bool addImage(Surface* image, const std::string& name);
    // The cached image or none; never loads.
    virtual Surface* findImage(const std::string& name);
    // Debug text, printf style.
    virtual void log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // Milliseconds of the host clock.
    virtual std::uint32_t getTicks();
    virtual std::uint32_t ticksPerSecond();
    virtual float frameWorkSeconds() = 0;
    virtual float framesPerSecond() = 0;
    virtual std::int64_t fillRate() = 0;
    // Asks the frame loop to end with the code.
    virtual void quit(int exitCode) = 0;
    virtual void setSoundSystem(SoundManager* soundSystem);
    // A new font (count 0) read from a font file.
    virtual Font* loadFont(const std::string& path);

    // Called by SceneObject only, when a name is set or the object goes.
    void registerName(SceneObject* object);
    void unregisterName(SceneObject* object);
    // The earliest registered of the objects still registered under name.
    SceneObject* findObjectByName(const std::string& name) const;
    // Called as a stage is left: the images only the cache still holds are
    // kept while they fit, as ImageCache tells; the rest go.
    void purgeUnusedImages();
    // The pixel bytes of the images cached.
    std::size_t imageBytes() const { return m_images.bytes(); }

private:
    ImageCache m_images;
    ResourceCache<Font> m_fonts;
    // The registry, holding no references: an object goes after those of
    // its name registered before it.
    using Names = std::multimap<std::string, SceneObject*>;
    Names m_names;
    // Each registered object's entry in m_names.
    std::unordered_map<const SceneObject*, Names::iterator> m_entries;
};
