// Damaged image and mask files: each one loads or gives an error, never
// reads outside a buffer; a progressive JPEG with too many scans is refused.
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include "engine/core/Exception.h"
#include "platform/MemorySurface.h"

#include <png.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The load's outcome: "loads WxH", or the exception's message.
std::string outcome(const std::string& path)
{
    MemorySurface image;
    try {
        image.load(path);
    } catch (const engine::Exception& e) {
        return std::string("error ") + e.what();
    }
    return "loads " + std::to_string(image.getWidth()) + "x" + std::to_string(image.getHeight());
}

fixtures::Png greyPng(int width, int height)
{
    fixtures::Png png;
    png.width = width;
    png.height = height;
    png.colorType = PNG_COLOR_TYPE_GRAY;
    for (int y = 0; y < height; ++y)
        png.rows.emplace_back(static_cast<std::size_t>(width), static_cast<std::uint8_t>(y * 10));
    return png;
}

std::vector<std::uint8_t> rgbSamples(int width, int height)
{
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(
            samples.end(), { static_cast<std::uint8_t>(i), 100, static_cast<std::uint8_t>(255 - i) });
    return samples;
}

// Where a JPEG's first scan starts (its SOS marker) and ends (the next
// marker that is not a stuffed byte or a restart marker).
std::pair<std::size_t, std::size_t> firstScan(const std::vector<char>& jpeg)
{
    std::size_t start = 2;
    while (!(static_cast<unsigned char>(jpeg[start]) == 0xFF
        && static_cast<unsigned char>(jpeg[start + 1]) == 0xDA))
        ++start;
    std::size_t end = start + 2;
    for (;; ++end) {
        const auto next = static_cast<unsigned char>(jpeg[end + 1]);
        if (static_cast<unsigned char>(jpeg[end]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7))
            return { start, end };
    }
}

} // namespace

TEST(BrokenImageFiles, TruncatedFilesGiveAnErrorOrTheirFullSize)
{
    TempDir tmp;
    fixtures::writePng(tmp.file("whole.png"), greyPng(16, 16));
    fixtures::writeJpeg(tmp.file("whole.jpg"), 16, 16, 3, rgbSamples(16, 16));
    fixtures::writeJpeg(tmp.file("progressive.jpg"), 16, 16, 3, rgbSamples(16, 16), true);
    const std::vector<char> png = fixtures::readBytes(tmp.file("whole.png"));
    const std::vector<char> jpeg = fixtures::readBytes(tmp.file("whole.jpg"));
    const std::vector<char> progressive = fixtures::readBytes(tmp.file("progressive.jpg"));

    // A PNG cut anywhere is an error: inside the signature it is no PNG at
    // all (no message), later libpng reports the missing data. A JPEG cut
    // before its first scan is libjpeg's error; cut inside the scans,
    // libjpeg warns and fills the rest in, so the image loads whole.
    struct Case {
        const char* name;
        const std::vector<char>& bytes;
        std::size_t keep; // bytes kept
        bool loads;
    };
    const std::size_t jpegScan = firstScan(jpeg).first;
    const std::size_t progressiveScan = firstScan(progressive).first;
    const Case cases[] = {
        { "empty.png", png, 0, false },
        { "signature.png", png, 5, false },
        { "header.png", png, 20, false },
        { "noData.png", png, 33, false },
        { "halfData.png", png, png.size() / 2, false },
        { "noEnd.png", png, png.size() - 12, false },
        { "empty.jpg", jpeg, 0, false },
        { "marker.jpg", jpeg, 1, false },
        { "tables.jpg", jpeg, jpegScan / 2, false },
        { "beforeScan.jpg", jpeg, jpegScan, false },
        { "inScan.jpg", jpeg, jpegScan + 20, true },
        { "noEnd.jpg", jpeg, jpeg.size() - 2, true },
        { "firstScan.jpg", progressive, progressiveScan + 20, true },
        { "lastScan.jpg", progressive, progressive.size() - 10, true },
    };
    for (const Case& c : cases) {
        const std::string path = tmp.file(c.name);
        fixtures::writeBytes(
            path, std::vector<char>(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.keep)));
        const std::string result = outcome(path);
        if (c.loads)
            EXPECT_EQ(result, "loads 16x16") << c.name;
        else
            EXPECT_EQ(result.rfind("error", 0), 0u) << c.name << ": " << result;
    }
}

TEST(BrokenImageFiles, TruncatedMaskIsAnErrorAfterTheImageRead)
{
    TempDir tmp;
    fixtures::writePng(tmp.file("mask.png"), greyPng(16, 16));
    const std::vector<char> mask = fixtures::readBytes(tmp.file("mask.png"));
    fixtures::writeJpeg(tmp.file("picture.jpg"), 16, 16, 3, rgbSamples(16, 16));
    fixtures::writePng(tmp.file("plain.png"), greyPng(16, 16));
    for (std::size_t keep : { std::size_t { 0 }, std::size_t { 20 }, mask.size() / 2 }) {
        fixtures::writeBytes(tmp.file("_picture.png"),
            std::vector<char>(mask.begin(), mask.begin() + static_cast<long>(keep)));
        fixtures::writeBytes(
            tmp.file("_plain.png"), std::vector<char>(mask.begin(), mask.begin() + static_cast<long>(keep)));
        for (const char* name : { "picture.jpg", "plain.png" }) {
            const std::string result = outcome(tmp.file(name));
            EXPECT_EQ(result.rfind("error", 0), 0u)
                << name << " with a mask of " << keep << " bytes: " << result;
        }
    }
}

TEST(BrokenImageFiles, ProgressiveJpegOfMoreThan500ScansIsRefused)
{
    // The first scan repeated: libjpeg only warns of the odd progression, so
    // without a limit every copy would be decoded.
    TempDir tmp;
    fixtures::writeJpeg(tmp.file("base.jpg"), 16, 16, 3, rgbSamples(16, 16), true);
    const std::vector<char> base = fixtures::readBytes(tmp.file("base.jpg"));
    const auto [start, end] = firstScan(base);
    // The image has 10 scans of its own, one of them the copied one.
    for (auto [copies, expected] : { std::pair { 490, std::string("loads 16x16") },
             std::pair { 491, std::string("error JPEG file has more than 500 scans") } }) {
        std::vector<char> bytes(base.begin(), base.begin() + static_cast<long>(end));
        for (int i = 0; i < copies; ++i)
            bytes.insert(
                bytes.end(), base.begin() + static_cast<long>(start), base.begin() + static_cast<long>(end));
        bytes.insert(bytes.end(), base.begin() + static_cast<long>(end), base.end());
        const std::string path = tmp.file("scans" + std::to_string(copies) + ".jpg");
        fixtures::writeBytes(path, bytes);
        EXPECT_EQ(outcome(path), expected) << copies << " copies";
    }
}
