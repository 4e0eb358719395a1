// The golden-frame comparison itself, on small pictures in a temporary
// folder: what counts as a difference, what a failure reports and writes,
// and that only the update flag writes the stored picture.
#include "support/GoldenFrame.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include "engine/core/Surface.h"
#include "host/PngWriter.h"
#include "platform/PngReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A 5 x 3 picture with a distinct colour in every pixel and an X byte the
// comparison must not look at.
host::BackBuffer picture(std::uint32_t x = 0)
{
    // The pitch of 7 is wider than the 5 pixels of a row, so code that mistakes the width for the
    // pitch reads the wrong pixels. Pixel (3, 1) is R 120, G 60, B 32.
    host::BackBuffer p(5, 3, 7);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            p.row(row)[col] = x << 24 | static_cast<std::uint32_t>(40 * col) << 16
                | static_cast<std::uint32_t>(60 * row) << 8 | 0x20u;
    return p;
}

// The reader writes straight into the memory of the returned buffer, whose pitch equals its width,
// unlike the pitch of picture().
host::BackBuffer readPng(const fs::path& path)
{
    PngReader reader;
    reader.open(path.string());
    host::BackBuffer p(reader.width(), reader.height(), reader.width());
    reader.read(LockedPixels { p.width(), p.height(), p.pitch(), p.row(0) });
    return p;
}

class GoldenFrame : public testing::Test {
protected:
    // The flag the run was started with comes back afterwards, for the
    // golden tests that follow in the same run.
    void SetUp() override
    {
        // The value is copied into a string first, because the pointer from getenv need not
        // survive the unsetenv below.
        if (const char* flag = std::getenv("QZ_UPDATE_GOLDEN"))
            m_flag = flag;
        unsetenv("QZ_UPDATE_GOLDEN");
    }
    void TearDown() override
    {
        if (m_flag)
            setenv("QZ_UPDATE_GOLDEN", m_flag->c_str(), 1);
        else
            unsetenv("QZ_UPDATE_GOLDEN");
    }

    // Members are initialised in the order they are declared, so the folder has to stand before
    // the path made from it.
    TempDir folder;
    const std::string stored = folder.file("stored.png");

private:
    // Empty when the variable was not set at all, which TearDown keeps apart from one set to an
    // empty string.
    std::optional<std::string> m_flag;
};

// The stored picture has X byte 0 and the frame 0xAB. They must still match, and a match must
// leave no rendered picture behind.
TEST_F(GoldenFrame, ComparesColoursOnly)
{
    ASSERT_TRUE(host::writePng(stored, picture()));
    EXPECT_TRUE(matchesGolden(picture(0xAB), stored));
    EXPECT_FALSE(fs::exists(folder.file("stored.rendered.png")));
}

TEST_F(GoldenFrame, MismatchReportsTheFirstDifferenceAndWritesFrameAndDiff)
{
    ASSERT_TRUE(host::writePng(stored, picture()));
    host::BackBuffer frame = picture();
    // Pixel (3, 1) goes from green 60 to 61. The other change lies further left but one row lower,
    // so the message names this one only if the search runs row by row.
    frame.row(1)[3] += 0x100; // green one higher
    frame.row(2)[1] ^= 0x01; // blue changed

    const testing::AssertionResult result = matchesGolden(frame, stored);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(
        message.find("first differing pixel (3, 1): stored B 32, G 60, R 120, rendered B 32, G 61, R 120"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("2 pixels differ"), std::string::npos) << message;

    const host::BackBuffer rendered = readPng(folder.file("stored.rendered.png"));
    EXPECT_EQ(rendered.row(1)[3] & 0xFFFFFFu, frame.row(1)[3] & 0xFFFFFFu);
    const host::BackBuffer diff = readPng(folder.file("stored.diff.png"));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool differs = (x == 3 && y == 1) || (x == 1 && y == 2);
            // Differing pixels are pure red and the others a quarter as bright. The shift pushes
            // low bits of one channel into the next, and the mask removes them: 0x783C20 becomes
            // 0x1E0F08.
            const std::uint32_t want = differs ? 0xFF0000u : (picture().row(y)[x] >> 2) & 0x3F3F3Fu;
            EXPECT_EQ(diff.row(y)[x] & 0xFFFFFFu, want) << x << ", " << y;
        }
}

TEST_F(GoldenFrame, MissingOrDifferentlySizedPictureFails)
{
    const testing::AssertionResult missing = matchesGolden(picture(), stored);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("no stored picture"), std::string::npos);
    EXPECT_FALSE(fs::exists(stored)) << "only the update flag writes the stored picture";
    EXPECT_TRUE(fs::exists(folder.file("stored.rendered.png")));

    // The test itself stores this picture, one row shorter than the frame, so the sizes are what
    // the comparison must report.
    ASSERT_TRUE(host::writePng(stored, host::BackBuffer(5, 2, 5)));
    const testing::AssertionResult sized = matchesGolden(picture(), stored);
    EXPECT_FALSE(sized);
    EXPECT_NE(
        std::string(sized.message()).find("the frame is 5 x 3, the stored picture 5 x 2"), std::string::npos)
        << sized.message();
}

// Values other than "1" must neither pass nor write. With "1" the frame is stored and the call
// succeeds; the last comparison runs without the flag and shows that the file written really holds
// the frame.
TEST_F(GoldenFrame, UpdateFlagWritesTheStoredPicture)
{
    for (const char* flag : { "0", "yes" }) {
        setenv("QZ_UPDATE_GOLDEN", flag, 1);
        EXPECT_FALSE(matchesGolden(picture(), stored)) << flag;
        EXPECT_FALSE(fs::exists(stored)) << flag;
    }
    setenv("QZ_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(matchesGolden(picture(), stored));
    unsetenv("QZ_UPDATE_GOLDEN");
    EXPECT_TRUE(matchesGolden(picture(0x55), stored));
}

} // namespace
