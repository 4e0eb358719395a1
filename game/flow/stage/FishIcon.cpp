/*
 * Looks a recoloured picture up under the filter's cache name and makes it only on a miss, so
 * repeated icons share one surface.
 */
#include "game/flow/stage/FishIcon.h"

#include "engine/core/Engine.h"
#include "engine/ui/HsvOffsetFilter.h"

engine::RefPtr<ImageSprite> makeFishIcon(const std::string& imagePath, HsvOffsetFilter* filter)
{
    Engine& engine = *Engine::instance();
    Surface* image = nullptr;
    if (!filter) {
        image = engine.getImage(imagePath);
    } else {
        const std::string key = filter->cacheName(imagePath);
        image = engine.findImage(key);
        if (!image) {
            // Loaded apart from the plain path's getImage, because the filter alters the surface
            // in place.
            image = engine.loadImage(imagePath);
            image->applyPixelFilter(*filter);
            engine.addImage(image, key);
        }
    }
    image->setPivotMode(1);
    engine::RefPtr<ImageSprite> sprite = new ImageSprite(image);
    sprite->computeBounds();
    return sprite;
}
