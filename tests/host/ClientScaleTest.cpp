/*
 * Checks the mapping between a 640 x 480 picture and the window it is scaled into. The fit takes
 * the smaller of the two size ratios and splits what is left over into bars; the other tests then
 * build a scale and offsets by hand and map points from the game to the window and back.
 */
#include "host/ClientScale.h"

#include <gtest/gtest.h>

using host::ClientScale;
using host::Point;

namespace {

struct FitCase {
    int windowWidth, windowHeight;
    double scale;
    int offsetX, offsetY, pictureWidth, pictureHeight;
};

TEST(ClientScaleTest, FitKeepsTheAspectAndCentresBetweenBars)
{
    // For 1920 x 1080 the ratios are 3 and 2.25. The smaller one wins, the picture is 640 * 2.25 =
    // 1440 wide, and (1920 - 1440) / 2 = 240 is the left bar.
    const FitCase cases[] = {
        { 640, 480, 1.0, 0, 0, 640, 480 }, // windowed
        { 1920, 1080, 2.25, 240, 0, 1440, 1080 }, // bars left and right
        { 1280, 1024, 2.0, 0, 32, 1280, 960 }, // bars above and below
        { 960, 720, 1.5, 0, 0, 960, 720 },
        { 1366, 768, 1.6, 171, 0, 1024, 768 }, // odd bar width: the extra pixel goes right
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << " x " << c.windowHeight);
        ClientScale s = ClientScale::fit(c.windowWidth, c.windowHeight, 640, 480);
        EXPECT_DOUBLE_EQ(s.scale, c.scale);
        EXPECT_EQ(s.offsetX, c.offsetX);
        EXPECT_EQ(s.offsetY, c.offsetY);
        EXPECT_EQ(s.pictureWidth(640), c.pictureWidth);
        EXPECT_EQ(s.pictureHeight(480), c.pictureHeight);
    }
}

TEST(ClientScaleTest, WarpingToAClientPointAndReadingItBackGivesThatPoint)
{
    // At a scale of 1 or more, rounding to a window pixel moves a point by no more than half a
    // game pixel from its centre, so it maps back to the same one.
    for (double scale : { 1.0, 1.5, 2.0, 2.25 }) {
        ClientScale s { scale, 240, 32 };
        SCOPED_TRACE(scale);
        EXPECT_EQ(s.toClient(s.toWindow({ 325, 265 })), (Point { 325, 265 }));
        for (int g = 0; g < 640; ++g)
            ASSERT_EQ(s.toClient(s.toWindow({ g, g % 480 })), (Point { g, g % 480 })) << g;
    }
}

TEST(ClientScaleTest, MapsByPixelCentres)
{
    struct Case {
        double scale;
        int offset, game, window;
    };
    // game -> o + floor((g + 0.5) s), worked by hand
    const Case toWindow[] = {
        { 1.0, 0, 325, 325 },
        { 1.5, 0, 325, 488 },
        { 2.0, 0, 325, 651 },
        { 2.25, 240, 325, 972 },
        { 2.25, 240, 0, 241 },
        { 2.25, 240, 639, 1678 },
    };
    // For 325 at 2.25 with an offset of 240: 325.5 * 2.25 = 732.375, and 240 + 732 = 972.
    for (const Case& c : toWindow) {
        ClientScale s { c.scale, c.offset, 0 };
        EXPECT_EQ(s.toWindow({ c.game, 0 }).x, c.window) << c.scale << " " << c.game;
    }
    // window -> floor((w - o + 0.5) / s): every window pixel of the picture
    // falls in the game pixel it shows, and the bars fall outside 0..639.
    const Case toClient[] = {
        { 1.5, 0, 0, 0 },
        { 1.5, 0, 1, 1 },
        { 1.5, 0, 1, 2 },
        { 1.5, 0, 2, 3 },
        { 2.25, 240, -1, 239 },
        { 2.25, 240, 0, 240 },
        { 2.25, 240, 0, 241 },
        { 2.25, 240, 1, 242 },
        { 2.25, 240, 639, 1679 },
        { 2.25, 240, 640, 1680 },
    };
    // Window 239 gives -0.5 / 2.25 = -0.22, which must round down to -1; cutting off the fraction
    // would put the bar in game pixel 0. At the other end 1680 gives 1440.5 / 2.25 = 640.2, just
    // outside.
    for (const Case& c : toClient) {
        ClientScale s { c.scale, c.offset, 0 };
        EXPECT_EQ(s.toClient({ c.window, 0 }).x, c.game) << c.scale << " window " << c.window;
    }
}

} // namespace
