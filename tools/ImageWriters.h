// Writes the generators' pictures: JPEG colour, 8-bit grey PNG masks (only
// the IHDR, IDAT and IEND chunks) and RGBA PNGs. Each throws
// std::runtime_error when the file cannot be written.
#pragma once

#include "tools/Raster.h"

#include <string>

namespace imagewriters {

// Colour only; the alpha is left to a mask.
void writeJpeg(const std::string& path, const raster::Image& image, int quality = 92);
// The alpha as grey levels.
void writeMask(const std::string& path, const raster::Image& image);
void writeRgbaPng(const std::string& path, const raster::Image& image);

} // namespace imagewriters
