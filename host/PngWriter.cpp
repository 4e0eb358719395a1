/*
 * Saves a picture as a PNG file through libpng, one row at a time. writePng owns the row buffer
 * and the file, and writeRows does the library work, so both are released normally even when
 * libpng jumps out on an error.
 */
#include "host/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace host {

namespace {

    // Runs inside libpng's frames: no C++ object with a destructor lives between
    // the setjmp and the library calls.
    bool writeRows(std::FILE* file, const BackBuffer& picture, png_bytep row)
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!png)
            return false;
        png_infop info = png_create_info_struct(png);
        // A libpng error in any call below lands here again with a nonzero value. Both pointers
        // were set before setjmp and do not change afterwards, so they are still valid to destroy.
        if (!info || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width(), picture.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint32_t* source = picture.row(y);
            for (int x = 0; x < picture.width(); ++x) {
                // Shifts pick the colours by value: 0xFF112233 becomes the bytes 11, 22, 33.
                row[3 * x] = static_cast<png_byte>(source[x] >> 16);
                row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
                row[3 * x + 2] = static_cast<png_byte>(source[x]);
            }
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }

} // namespace

bool writePng(const std::string& path, const BackBuffer& picture)
{
    if (picture.empty())
        return false;
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width()) * 3);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = writeRows(file, picture, row.data());
    // Closes the file even after a failed write, and counts a failed close as failure because
    // buffered data may only reach the disk then.
    return std::fclose(file) == 0 && written;
}

} // namespace host
