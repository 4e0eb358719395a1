#include "host/BackBuffer.h"

#include <gtest/gtest.h>

using host::BackBuffer;
using host::Rect;

TEST(BackBufferTest, LocksOnlyNonEmptyRectanglesInside)
{
    BackBuffer buffer(640, 480, 672);
    struct Case {
        Rect rect;
        long offset; // pixels from the first pixel, -1 for no lock
    };
    const Case cases[] = {
        { { 0, 0, 640, 480 }, 0 }, { { 10, 2, 11, 3 }, 2 * 672 + 10 },
        { { 639, 479, 640, 480 }, 479 * 672 + 639 }, { { 5, 5, 5, 9 }, -1 }, // no width
        { { 5, 9, 8, 9 }, -1 }, // no height
        { { 8, 5, 5, 9 }, -1 }, // inverted
        { { -1, 0, 10, 10 }, -1 }, // left of the buffer
        { { 0, -1, 10, 10 }, -1 }, // above
        { { 600, 0, 641, 10 }, -1 }, // one column too far, though inside the pitch
        { { 0, 470, 10, 481 }, -1 }, // one row too far
    };
    for (const Case& c : cases) {
        std::uint32_t* p = buffer.pixelsAt(c.rect);
        SCOPED_TRACE(testing::Message()
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
        if (c.offset < 0)
            EXPECT_EQ(p, nullptr);
        else
            EXPECT_EQ(p - buffer.row(0), c.offset);
    }
}
