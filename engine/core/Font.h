// A bitmap font: one image holding the glyphs, with per-character metrics,
// read from a font file and shared through the engine's font cache. Scene
// objects and canvas states hold fonts by reference; the glyph tables,
// metrics and loading are added with the text drawing.
#pragma once

#include "engine/core/Object.h"

class Font : public engine::Object {
};
