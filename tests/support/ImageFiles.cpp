/*
 * Writes small PNG and JPEG files from raw samples and edits the bytes of finished ones. A fixture
 * describes the picture, libpng or libjpeg encodes it to a path, and the byte helpers load the
 * file, let its header be changed in memory and store it again. The size forgers touch only header
 * fields, leaving the compressed data as it was.
 */
#include "support/ImageFiles.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace fixtures {

void writePng(const std::filesystem::path& path, const Png& fixture)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng failed writing a fixture");
    png_init_io(png, file);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
        fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole entries only: 7 bytes give two colours and the last byte is dropped. Adding to
    // i, rather than subtracting from the unsigned size, keeps an empty palette from wrapping.
    for (std::size_t i = 0; i + 2 < fixture.palette.size(); i += 3)
        palette.push_back({ fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2] });
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_color_16 colour {};
    // At most one kind of transparency is written, the first one set in this order. Zero is a
    // valid sample value, so -1 means none, and for RGB the red value alone decides.
    if (!fixture.paletteAlpha.empty()) {
        png_set_tRNS(
            png, info, fixture.paletteAlpha.data(), static_cast<int>(fixture.paletteAlpha.size()), nullptr);
    } else if (fixture.transparentGrey >= 0) {
        colour.gray = static_cast<png_uint_16>(fixture.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    } else if (fixture.transparentRgb[0] >= 0) {
        colour.red = static_cast<png_uint_16>(fixture.transparentRgb[0]);
        colour.green = static_cast<png_uint_16>(fixture.transparentRgb[1]);
        colour.blue = static_cast<png_uint_16>(fixture.transparentRgb[2]);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    std::vector<png_bytep> rows;
    // These pointers lead into the fixture's own rows without copying. libpng reads one per line
    // of the height, so there must be that many rows, each long enough: 10 pixels at 1 bit need 2
    // bytes.
    for (const auto& row : fixture.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rows.data());
    // Writes the header, the chunks set above and the rows in one call, so everything must be set
    // before it.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void writeJpeg(const std::filesystem::path& path, int width, int height, int components,
    const std::vector<std::uint8_t>& samples, bool progressive)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard error manager prints a message and exits the program on a fatal error, so the
    // calls below return no failure to check.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // adjust the defaults and so come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data())
            + static_cast<std::size_t>(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

std::vector<char> readBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void forgePngSize(std::vector<char>& bytes, std::uint32_t width, std::uint32_t height)
{
    // PNG stores numbers with the high byte first: 300 goes in as 00 00 01 2C.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(v >> (24 - 8 * i));
    };
    // Signature, chunk length and chunk type take 16 bytes, so the width is at 16 and the height
    // at 20. The CRC at 29 covers the 4 type bytes and 13 data bytes from 12 on, so it is computed
    // last, over the new size.
    put(16, width);
    put(20, height);
    put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
}

void forgeJpegSize(std::vector<char>& bytes, int width, int height)
{
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        // Looks for a frame header marker; C4 lies in the same range but introduces Huffman
        // tables.
        if (std::uint8_t(bytes[i]) == 0xFF && (std::uint8_t(bytes[i + 1]) & 0xF0) == 0xC0
            && std::uint8_t(bytes[i + 1]) != 0xC4) {
            // After the marker come two length bytes and one precision byte, then the height
            // before the width.
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width);
            return;
        }
    }
}

Png greyPicture(int width, int height, std::uint8_t grey, std::uint8_t alpha)
{
    Png png;
    png.width = width;
    png.height = height;
    png.colorType = 6; // RGBA
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), { grey, grey, grey, alpha });
    png.rows.assign(static_cast<std::size_t>(height), row);
    return png;
}

} // namespace fixtures
