// The JPEG reader decodes straight into the pixels' B, G, R, A layout. The
// bytes must be those of libjpeg's RGB decode turned around pixel by pixel,
// the way the reader read its rows before.
#include "platform/JpegReader.h"

#include "engine/core/Surface.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file decoded to RGB, each pixel then written B, G, R, 255.
std::vector<std::uint8_t> rgbDecodeTurnedAround(const fs::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> row(std::size_t(info.output_width) * 3);
    std::vector<std::uint8_t> out;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x)
            out.insert(out.end(), { row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255 });
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return out;
}

std::vector<std::uint8_t> readerDecode(const fs::path& path)
{
    JpegReader reader;
    reader.open(path.string());
    std::vector<std::uint32_t> pixels(std::size_t(reader.width()) * std::size_t(reader.height()));
    reader.read({ reader.width(), reader.height(), reader.width(), pixels.data() });
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    return std::vector<std::uint8_t>(bytes, bytes + pixels.size() * 4);
}

TEST(JpegReader, DecodesEverySampleJpegToTheBytesOfTheRgbDecodeTurnedAround)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("resources")) {
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    // Odd sizes, whose last blocks and chroma samples are partial, grey, and
    // progressive.
    TempDir tmp;
    auto noise = [](int count) {
        std::vector<std::uint8_t> samples;
        for (int i = 0; i < count; ++i)
            samples.push_back(std::uint8_t(i * 7919 >> 3 ^ i));
        return samples;
    };
    fixtures::writeJpeg(tmp.file("odd.jpg"), 37, 23, 3, noise(37 * 23 * 3));
    fixtures::writeJpeg(tmp.file("grey.jpg"), 19, 9, 1, noise(19 * 9));
    fixtures::writeJpeg(tmp.file("progressive.jpg"), 33, 17, 3, noise(33 * 17 * 3), true);
    for (const char* name : { "odd.jpg", "grey.jpg", "progressive.jpg" })
        files.push_back(tmp.file(name));

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<std::uint8_t> expected = rgbDecodeTurnedAround(file);
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(readerDecode(file) == expected);
    }
}

} // namespace
