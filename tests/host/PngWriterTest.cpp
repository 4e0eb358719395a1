/*
 * Writes pictures with host::writePng and reads them back through libpng to compare the colours
 * pixel by pixel, then checks that a picture or path that cannot be written yields false.
 */
#include "host/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

TEST(PngWriterTest, WritesRedGreenBlueOfEachPixelAndDropsTheFourthByte)
{
    host::BackBuffer picture(3, 2, 7); // rows padded: the padding must not show
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 7; ++x) {
            std::uint32_t r = x * 40 + y, g = 0x11 * (y + 1), b = 0x80 + x;
            // The three channels differ within each pixel, so a swapped order would show: at (2,1)
            // they are 81, 0x22 and 0x82.
            picture.row(y)[x] = x < 3 ? 0xEE000000u | r << 16 | g << 8 | b : 0xFFFFFFFFu;
        }
    }
    const TempDir dir;
    const std::string path = dir.file("picture.png");
    ASSERT_TRUE(host::writePng(path, picture));

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // Reading the header stores the file's own format here, so alpha must be checked before the
    // next line replaces it with the wanted output format.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));

    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The rows are packed without padding, three bytes a pixel: (2,1) starts at byte (1 *
            // 3 + 2) * 3 = 15.
            const png_byte* p = &rgb[(y * 3 + x) * 3];
            std::uint32_t source = picture.row(y)[x];
            EXPECT_EQ(p[0], (source >> 16) & 255) << x << "," << y;
            EXPECT_EQ(p[1], (source >> 8) & 255) << x << "," << y;
            EXPECT_EQ(p[2], source & 255) << x << "," << y;
        }
    }
}

TEST(PngWriterTest, FailsOnAnEmptyPictureOrAMissingFolder)
{
    EXPECT_FALSE(host::writePng("unused.png", host::BackBuffer()));
    EXPECT_FALSE(host::writePng("/nonexistent-folder/x.png", host::BackBuffer(1, 1, 1)));
}
