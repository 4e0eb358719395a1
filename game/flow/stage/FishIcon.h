// The small fish pictures of the HUD and the complete screen: a fish type's
// menu image, recoloured by the type's filter when it has one.
#pragma once

#include "engine/core/ImageSprite.h"
#include "engine/core/Object.h"

#include <string>

class HsvOffsetFilter;

// A new sprite of the image, centred on its position. A recoloured image is
// made once and kept in the engine's image cache under the filter's name for
// it; without a filter the cached image of the file is used.
engine::RefPtr<ImageSprite> makeFishIcon(const std::string& imagePath, HsvOffsetFilter* filter);
