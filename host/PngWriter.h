// Writes a 32-bit picture as an 8-bit RGB PNG (bytes B, G, R of each pixel;
// the fourth byte is left out), so that a person can look at a frame.
#pragma once

#include "host/BackBuffer.h"

#include <string>

namespace host {

// False when the file cannot be written.
bool writePng(const std::string& path, const BackBuffer& picture);

} // namespace host
