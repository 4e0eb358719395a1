/*
 * Decides whether a rendered frame matches a stored PNG. When the environment asks for an update,
 * the frame itself becomes the stored picture and the comparison succeeds at once. Otherwise the
 * stored picture is decoded, sizes are compared before pixels, and one failure text grows along
 * the way. A missing picture, a different size and a differing pixel all end with the rendered
 * frame written out, while the diff image needs two pictures of equal size.
 */
#include "support/GoldenFrame.h"
#include "support/TestOut.h"

#include "engine/core/Exception.h"
#include "engine/core/Surface.h"
#include "host/PngWriter.h"
#include "platform/PngReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Masks out the top byte, so 0xFF102030 and 0x00102030 count as the same colour.
constexpr std::uint32_t markColour = 0x00FFFFFFu;

// Only the exact text 1 turns updating on; an unset variable or any other value compares.
bool updating()
{
    const char* flag = std::getenv("QZ_UPDATE_GOLDEN");
    return flag && std::strcmp(flag, "1") == 0;
}

// The stored picture's pixels, or an empty buffer with the reason why.
host::BackBuffer readStored(const fs::path& path, std::string& error)
{
    if (!fs::exists(path)) {
        error = "no stored picture";
        return {};
    }
    try {
        PngReader reader;
        reader.open(path.string());
        host::BackBuffer picture(reader.width(), reader.height(), reader.width());
        // The reader fills the buffer's own memory through this view, so no second copy of the
        // pixels is made.
        LockedPixels pixels { picture.width(), picture.height(), picture.pitch(), picture.row(0) };
        reader.read(pixels);
        return picture;
    } catch (const engine::Exception& e) {
        error = std::string("unreadable stored picture: ") + e.what();
        return {};
    }
}

std::string colour(std::uint32_t pixel)
{
    char text[32];
    // Shifts bind tighter than the mask, so 0x00102030 prints as B 48, G 32, R 16.
    std::snprintf(text, sizeof text, "B %u, G %u, R %u", pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF);
    return text;
}

// A quarter of the stored picture's brightness, differing pixels red.
host::BackBuffer diffImage(const host::BackBuffer& stored, const host::BackBuffer& frame)
{
    host::BackBuffer diff(frame.width(), frame.height(), frame.width());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint32_t want = stored.row(y)[x];
            const std::uint32_t got = frame.row(y)[x];
            // The shift divides all three channels by four at once, and the mask clears the bits
            // that slid in from the channel above: 0x00FF8040 becomes 0x003FE010, then 0x003F2010.
            diff.row(y)[x]
                = (want & markColour) == (got & markColour) ? (want >> 2) & 0x003F3F3Fu : 0x00FF0000u;
        }
    return diff;
}

} // namespace

testing::AssertionResult matchesGolden(const host::BackBuffer& frame, const std::string& golden)
{
    const fs::path storedPath = fs::path(QZ_TESTS_SOURCE_DIR) / golden;
    if (updating()) {
        fs::create_directories(storedPath.parent_path());
        if (!host::writePng(storedPath.string(), frame))
            return testing::AssertionFailure() << "cannot write " << storedPath;
        std::fprintf(stderr, "stored picture written: %s\n", storedPath.string().c_str());
        return testing::AssertionSuccess();
    }

    std::string error;
    const host::BackBuffer stored = readStored(storedPath, error);
    std::ostringstream failure;
    if (stored.empty()) {
        failure << error << " at " << storedPath << " (QZ_UPDATE_GOLDEN=1 writes it)";
    } else if (stored.width() != frame.width() || stored.height() != frame.height()) {
        // This has to be settled before the pixel loops, which use the frame's size to index both
        // pictures.
        failure << "the frame is " << frame.width() << " x " << frame.height() << ", the stored picture "
                << stored.width() << " x " << stored.height();
    } else {
        int differing = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const std::uint32_t want = stored.row(y)[x];
                const std::uint32_t got = frame.row(y)[x];
                if ((want & markColour) == (got & markColour))
                    continue;
                // Only the first mismatch in row order is described; later ones just raise the
                // count.
                if (differing++ == 0)
                    failure << "first differing pixel (" << x << ", " << y << "): stored " << colour(want)
                            << ", rendered " << colour(got);
            }
        if (differing == 0)
            return testing::AssertionSuccess();
        failure << "; " << differing << " pixels differ";
    }

    // What the test rendered, for a person to look at, beside the diff.
    // An absolute path stays as it is, so they go beside it.
    const fs::path out = testOutFile(golden);
    const fs::path rendered = fs::path(out).replace_extension(".rendered.png");
    host::writePng(rendered.string(), frame);
    failure << "; rendered frame in " << rendered;
    // diffImage reads both pictures at the frame's coordinates, so it runs only when the sizes
    // agree.
    if (!stored.empty() && stored.width() == frame.width() && stored.height() == frame.height()) {
        const fs::path diff = fs::path(out).replace_extension(".diff.png");
        host::writePng(diff.string(), diffImage(stored, frame));
        failure << ", diff in " << diff;
    }
    return testing::AssertionFailure() << failure.str();
}
