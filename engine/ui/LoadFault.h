// Why an image or a font did not load, as the messages that name it say it:
// the file's path and the reason (`resources\fonts\sans20.xml: missing end
// tag`, `resources\a.png: does not exist`).
#pragma once

#include <string>

class Font;
class Surface;
namespace engine {
class Exception;
}

// The image's path and why it did not load. The readers' own texts may end
// in the path; it is not said twice.
std::string imageFault(const std::string& path, const engine::Exception& error);

// The font's reader names the file it was reading, the font's own or one of
// its images, and the reason; an image of the font that did not load says
// only why, after the font's path.
std::string fontFault(const std::string& path, const engine::Exception& error);

// The image or font at path through the engine's caches; one that does not
// load throws engine::Exception saying so as imageFault or fontFault do.
Surface* fetchImage(const std::string& path);
Font* fetchFont(const std::string& path);
