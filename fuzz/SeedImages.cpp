// Writes the fuzzers' small images: 16 x 16 pictures in the PNG colour
// types and bit depths (plain and interlaced, a palette with transparency,
// 16-bit), baseline, progressive and grey JPEG, and a grey mask. The same
// bytes on every run.
//
//   qz_fuzzseeds <folder>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int kSide = 16;

// A small pattern: colour from the position, alpha rising to the right.
std::uint8_t sample(int x, int y, int channel)
{
    switch (channel) {
    case 0:
        return static_cast<std::uint8_t>(x * 16);
    case 1:
        return static_cast<std::uint8_t>(y * 16);
    case 2:
        return static_cast<std::uint8_t>((x ^ y) * 16);
    default:
        return static_cast<std::uint8_t>(x * 17);
    }
}

bool writePng(const std::string& path, int colorType, int bitDepth, bool interlaced)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kSide, kSide, bitDepth, colorType,
        interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    int channels = 1;
    std::vector<int> picks; // which sample() channel each output channel takes
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        picks = { 0 };
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        picks = { 0, 3 };
        break;
    case PNG_COLOR_TYPE_RGB:
        picks = { 0, 1, 2 };
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        picks = { 0, 1, 2, 3 };
        break;
    case PNG_COLOR_TYPE_PALETTE: {
        png_color palette[16];
        png_byte alpha[16];
        for (int i = 0; i < 16; ++i) {
            palette[i] = { static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 16), 128 };
            alpha[i] = static_cast<png_byte>(i * 17);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alpha, 16, nullptr);
        picks = { 0 };
        break;
    }
    }
    channels = static_cast<int>(picks.size());
    png_write_info(png, info);
    const int bytesPerSample = bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> image(static_cast<std::size_t>(kSide * kSide * channels * bytesPerSample));
    std::vector<png_bytep> rows(kSide);
    for (int y = 0; y < kSide; ++y) {
        png_bytep row = &image[static_cast<std::size_t>(y * kSide * channels * bytesPerSample)];
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < kSide; ++x) {
            for (int c = 0; c < channels; ++c) {
                std::uint8_t v = sample(x, y, picks[static_cast<std::size_t>(c)]);
                if (colorType == PNG_COLOR_TYPE_PALETTE)
                    v = static_cast<std::uint8_t>((x + y) % 16);
                for (int b = 0; b < bytesPerSample; ++b)
                    *row++ = v;
            }
        }
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool writeJpeg(const std::string& path, bool grey, bool progressive)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(kSide * info.input_components));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < info.input_components; ++c)
                row[static_cast<std::size_t>(x * info.input_components + c)] = sample(x, y, c);
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz_fuzzseeds <folder>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = writePng(dir + "image16.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
    ok &= writePng(dir + "mask16.png", PNG_COLOR_TYPE_GRAY, 8, false);
    ok &= writePng(dir + "rgb16.png", PNG_COLOR_TYPE_RGB, 8, false);
    ok &= writePng(dir + "interlaced16.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, true);
    ok &= writePng(dir + "palette16.png", PNG_COLOR_TYPE_PALETTE, 8, false);
    ok &= writePng(dir + "greyAlpha16.png", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true);
    ok &= writeJpeg(dir + "image16.jpg", false, false);
    ok &= writeJpeg(dir + "progressive16.jpg", false, true);
    ok &= writeJpeg(dir + "grey16.jpg", true, false);
    if (!ok)
        std::fprintf(stderr, "qz_fuzzseeds: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
