/*
 * Turns float pictures into image files. Each writer rounds channels to bytes through byte() and
 * holds the output in a File, which closes it on scope exit. JPEG rows are converted and
 * compressed one at a time, while both PNG writers build the whole byte array first and share
 * writePng. A failed open throws, but an error raised inside libpng ends the process.
 */
#include "tools/ImageWriters.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace imagewriters {

namespace {

    // Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 gives 128 and
    // 1.0 gives 255.
    unsigned char byte(float v)
    {
        return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    struct File {
        explicit File(const std::string& path)
            : f(std::fopen(path.c_str(), "wb"))
        {
            if (!f)
                throw std::runtime_error("cannot write " + path);
        }
        // Runs only after the constructor has succeeded, so f is not null here.
        ~File() { std::fclose(f); }
        std::FILE* f;
    };

    // libpng requires that an error handler not return; exiting here is why writePng needs no
    // setjmp.
    [[noreturn]] void pngError(png_structp, png_const_charp message)
    {
        std::fprintf(stderr, "libpng: %s\n", message);
        std::exit(1);
    }

    // Rows of `channels` bytes per pixel, written with no chunk but the image.
    void writePng(const std::string& path, int width, int height, int colorType, int channels,
        const std::vector<unsigned char>& bytes)
    {
        File file(path);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file.f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
            colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // bytes must hold width * height * channels values, top row first; at 240 pixels of 4
        // channels, row 2 starts at byte 1920.
        for (int y = 0; y < height; ++y)
            png_write_row(png, bytes.data() + static_cast<std::size_t>(y * width * channels));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }

} // namespace

void writeJpeg(const std::string& path, const raster::Image& image, int quality)
{
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width * 3));
    File file(path);
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file.f);
    jpeg.image_width = static_cast<JDIMENSION>(image.width);
    jpeg.image_height = static_cast<JDIMENSION>(image.height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set before it, and resets the quantisation tables, so the
    // quality comes after it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const raster::Rgba& c = image.at(x, y);
            row[static_cast<std::size_t>(x * 3)] = byte(c.r);
            row[static_cast<std::size_t>(x * 3 + 1)] = byte(c.g);
            row[static_cast<std::size_t>(x * 3 + 2)] = byte(c.b);
        }
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    // Flushes the remaining compressed data, so it must come before file closes.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
}

void writeMask(const std::string& path, const raster::Image& image)
{
    std::vector<unsigned char> bytes;
    for (const raster::Rgba& c : image.pixels)
        bytes.push_back(byte(c.a));
    writePng(path, image.width, image.height, PNG_COLOR_TYPE_GRAY, 1, bytes);
}

void writeRgbaPng(const std::string& path, const raster::Image& image)
{
    std::vector<unsigned char> bytes;
    // Clear is judged on the rounded alpha: 0.001 becomes 0, so that pixel loses its colour too.
    for (const raster::Rgba& c : image.pixels) {
        // Fully clear pixels carry no colour, so that identical pictures
        // give identical files.
        const bool clear = byte(c.a) == 0;
        // A bare 0 would make each conditional an int, which the braced list rejects as narrowing.
        const unsigned char zero = 0;
        bytes.insert(bytes.end(),
            { clear ? zero : byte(c.r), clear ? zero : byte(c.g), clear ? zero : byte(c.b), byte(c.a) });
    }
    writePng(path, image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, 4, bytes);
}

} // namespace imagewriters
