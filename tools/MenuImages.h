// The menus' pictures: the two title pictures of the intro, the logo, the
// stage map with its checkpoints and characters, the main menu's panel and
// the window icon.
#pragma once

#include <string>

namespace menuimages {

// Writes them under the resources folder given.
void writeMenuImages(const std::string& resources);

} // namespace menuimages
