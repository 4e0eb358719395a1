/*
 * Builds the animation from numbered frames, taking each from the engine's image cache or else
 * from disk, and adds them as child sprites in order before finishLoad counts them.
 */
#include "engine/ui/AnimImage.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "host/Files.h"

int AnimImage::loadFramesTinted(
    const std::string& base, const std::string& extension, int first, HsvOffsetFilter* filter)
{
    if (!filter)
        return loadFrames(base, extension, first);
    Engine* engine = Engine::instance();
    const std::string ext = extension.empty() ? ".png" : extension;
    for (int i = first;; ++i) {
        const std::string path = base + std::to_string(i) + ext;
        // Quirk: tinted frames named one up
        const std::string name = filter->cacheName(base + std::to_string(i + 1));
        Surface* image = engine->findImage(name);
        if (!image) {
            if (!host::fileExists(path))
                break;
            image = engine->loadImage(path);
            // Recoloured before it is cached, so a later hit is used as it is and never filtered
            // twice.
            image->applyPixelFilter(*filter);
            engine->addImage(image, name);
        }
        addChild(new ImageSprite(image));
    }
    const int frames = finishLoad();
    setName("AnimImage");
    return frames;
}
