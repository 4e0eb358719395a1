// The images the generator writes into the working directory, read back with
// the game's own image reader.
#include "platform/MemorySurface.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A pixel's bytes lie in the order B, G, R, A, so x * 4 + 3 picks the alpha. The value is copied
// before unlock, since the row belongs to the lock.
std::uint8_t alphaAt(MemorySurface& image, int x, int y)
{
    const LockedPixels* p = image.lockAll();
    const std::uint8_t a = p->rowBytes(y)[x * 4 + 3];
    image.unlock();
    return a;
}

// The chunk names of a PNG file, and its bit depth and colour type.
struct PngChunks {
    std::vector<std::string> names;
    int bitDepth = 0;
    int colorType = -1;
};

// Walks the file chunk by chunk without checking signature or CRCs. A file too short to hold one
// chunk header gives no names, bit depth 0 and colour type -1, which no expected value in the
// strip test matches.
PngChunks chunksOf(const fs::path& path)
{
    const std::vector<char> bytes = fixtures::readBytes(path);
    PngChunks chunks;
    // The first chunk follows the 8-byte signature. The loop runs only while a whole length and
    // name, 8 bytes, still fit.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended into the
        // higher bits of the length.
        auto byte
            = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        chunks.names.emplace_back(bytes.data() + at + 4, 4);
        // The header's data starts 8 bytes into the chunk with width and height, four bytes each,
        // so the depth is at 16 and the colour type at 17.
        if (chunks.names.back() == "IHDR" && at + 18 <= bytes.size()) {
            chunks.bitDepth = bytes[at + 16];
            chunks.colorType = bytes[at + 17];
        }
        // The length counts the data alone; 12 more bytes hold the length itself, the name and the
        // CRC. A header with 13 data bytes moves the walk from 8 to 33.
        at += 12 + length;
    }
    return chunks;
}

// The inner loop gathers the stem and the frame numbers of one strip while checking every picture
// and its mask; the numbering can only be judged once the whole folder has been read, because
// directory order is unspecified.
TEST(GeneratedImages, FishStripsAreNumberedJpegsEachWithAGreyMask)
{
    std::set<std::string> strips; // "smallfry/swim"
    for (const fs::directory_entry& fish : fs::directory_iterator("resources/fish")) {
        for (const fs::directory_entry& folder : fs::directory_iterator(fish.path())) {
            if (!folder.is_directory())
                continue; // a single picture beside the strips, such as a lured fish's eye
            std::string stem; // "swim_cycle."
            std::set<int> numbers;
            for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
                const std::string name = file.path().filename().string();
                if (file.path().extension() != ".jpg")
                    continue;
                const std::string base = name.substr(0, name.size() - 4); // "swim_cycle.3"
                // One past the last character that is no digit is where the number begins: 11 in
                // "swim_cycle.3", giving the stem "swim_cycle." and the number 3. A name without a
                // number at its end makes std::stoi throw.
                const std::size_t digits = base.find_last_not_of("0123456789") + 1;
                stem = base.substr(0, digits);
                numbers.insert(std::stoi(base.substr(digits)));

                const fs::path mask = folder.path() / ("_" + base + ".png");
                ASSERT_TRUE(fs::exists(mask)) << mask;
                const PngChunks chunks = chunksOf(mask);
                // Comparing the whole list also rules out extra chunks and image data split over
                // several IDAT chunks.
                EXPECT_EQ(chunks.names, (std::vector<std::string> { "IHDR", "IDAT", "IEND" })) << mask;
                EXPECT_EQ(chunks.bitDepth, 8) << mask;
                EXPECT_EQ(chunks.colorType, 0) << mask << " is grey";

                MemorySurface image;
                image.load(file.path().string());
                EXPECT_EQ(image.getAlphaType(), Surface::AlphaBlend) << file.path() << " found its mask";
                // The corner must be clear and a point a little left of the middle solid, at x 45
                // in a picture 100 wide, so a mask that is blank or full throughout fails.
                EXPECT_EQ(alphaAt(image, 0, 0), 0) << file.path();
                EXPECT_EQ(alphaAt(image, image.getWidth() * 45 / 100, image.getHeight() / 2), 255)
                    << file.path();
            }
            // This has to stop the test before the lines below, which need a last character in the
            // stem and a first number in the set.
            ASSERT_FALSE(stem.empty()) << folder.path();
            EXPECT_EQ(stem.back(), '.')
                << "a stem ending in a digit would share cache names with another strip";
            EXPECT_EQ(*numbers.begin(), 1) << folder.path() << " starts at 1";
            // The set is sorted and holds no duplicates, so starting at 1 and ending at its own
            // size proves there is no gap: 1, 2, 4 ends at 4 but has three members.
            EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size())) << folder.path() << " has no gap";
            strips.insert(fish.path().filename().string() + "/" + folder.path().filename().string());
        }
    }
    // Fish classes add their own strips; these are the ones every fish test draws on.
    for (const char* strip : { "smallfry/swim", "smallfry/turn", "smallfry/eat", "bigjaw/swim", "bigjaw/turn",
             "bigjaw/eat", "player/swim", "player/turn", "player/eat", "player/idle" })
        EXPECT_EQ(strips.count(strip), 1u) << strip;
}

TEST(GeneratedImages, StillImagesHaveTheirSizesAndAlpha)
{
    struct Case {
        const char* path;
        int width, height, alphaType;
    };
    const Case cases[] = {
        { "resources/backgrounds/reef.jpg", 640, 480, Surface::AlphaNone },
        { "resources/particles/bubble0.png", 8, 8, Surface::AlphaBlend },
        { "resources/particles/bubble3.png", 24, 24, Surface::AlphaBlend },
        { "resources/ui/button_up.png", 160, 40, Surface::AlphaBlend },
        { "resources/ui/button_over.png", 160, 40, Surface::AlphaBlend },
        { "resources/ui/button_down.png", 160, 40, Surface::AlphaBlend },
        { "resources/ui/checkbox_off.png", 28, 28, Surface::AlphaBlend },
        { "resources/ui/checkbox_on_over.png", 28, 28, Surface::AlphaBlend },
        { "resources/ui/meter_frame.png", 247, 16, Surface::AlphaBlend },
        { "resources/ui/overlay.png", 640, 480, Surface::AlphaBlend },
        { "resources/splash/vandrySplash.jpg", 640, 480, Surface::AlphaNone },
        { "resources/splash/tavvelSplash.jpg", 640, 480, Surface::AlphaNone },
        { "resources/menus/map/mapBackground.jpg", 640, 480, Surface::AlphaNone },
        { "resources/menus/map/checkpointOn.png", 32, 32, Surface::AlphaBlend },
        { "resources/menus/map/jdDark.png", 64, 48, Surface::AlphaBlend },
        { "resources/ui/windowIcon.png", 32, 32, Surface::AlphaBlend },
    };
    // Each picture gets a fresh surface, and the checks do not stop the test, so one run reports
    // every picture that is wrong.
    for (const Case& c : cases) {
        MemorySurface image;
        image.load(c.path);
        EXPECT_EQ(image.getWidth(), c.width) << c.path;
        EXPECT_EQ(image.getHeight(), c.height) << c.path;
        EXPECT_EQ(image.getAlphaType(), c.alphaType) << c.path;
    }
}

} // namespace
