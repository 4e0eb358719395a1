// The fuzz host's sessions, one per input: each starts where a fresh process
// would, whatever the input before it did, and takes its services away at
// its end, so that an input's outcome is its own.
#include "fuzz/FuzzHost.h"

#include "engine/core/Engine.h"
#include "host/CRuntime.h"
#include "host/Services.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The picture the fuzz host reads its screen from.
const char* const background = "resources\\backgrounds\\reef.jpg";

std::vector<int> draws(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(host::rand());
    return values;
}

// How many pixels of the screen differ from the picture as read.
std::size_t changedPixels()
{
    const engine::RefPtr<MemorySurface> asRead = MemorySurface::fromFile(background);
    SurfaceBase& screen = *fuzz::screen();
    const LockedPixels read = *asRead->lockAll();
    const LockedPixels shown = *screen.lockAll();
    std::size_t changed = 0;
    for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x)
            changed += read.pixels[y * read.pitch + x] != shown.pixels[y * shown.pitch + x];
    asRead->unlock();
    screen.unlock();
    return changed;
}

TEST(FuzzSession, EveryInputStartsWhereAFreshProcessWouldAndLeavesNothingInstalled)
{
    // The generator's first results, worked out from its rule: the state
    // starts at 1 and becomes state * 214013 + 2531011 before each draw,
    // which gives bits 16 to 30 of it.
    const std::vector<int> firstDraws { 41, 18467, 6334, 26500 };
    for (int input = 0; input < 3; ++input) {
        SCOPED_TRACE(testing::Message() << "input " << input);
        // Draws made before the input: by the program, or by the one before
        // it after its own session ended.
        draws(input + 1);
        {
            fuzz::Session session;
            EXPECT_EQ(Engine::instance(), &session.engine);
            EXPECT_EQ(session.engine.findImage(background), nullptr);
            EXPECT_EQ(draws(4), firstDraws);
            EXPECT_EQ(changedPixels(), 0u);
            EXPECT_EQ(blitTimer().pixels, 0u);
            ASSERT_EQ(host::services().clock, &session.clock);
            EXPECT_EQ(host::services().clock->ticks(), 1000u);
            ASSERT_NE(Engine::soundSystem(), nullptr);

            // The input leaves all of it changed: more draws, the picture
            // drawn again a little off its place, which counts its pixels,
            // and time gone by.
            draws(5);
            DDrawGraphics canvas(fuzz::screen());
            canvas.drawImageAt(session.engine.getImage(background), 3, 2);
            session.playFrame();
            ASSERT_GT(changedPixels(), 0u);
            ASSERT_GT(blitTimer().pixels, 0u);
        }
        EXPECT_EQ(Engine::instance(), nullptr);
        EXPECT_EQ(Engine::soundSystem(), nullptr);
        EXPECT_EQ(host::services().clock, nullptr);
        EXPECT_EQ(host::services().audio, nullptr);
    }
}

} // namespace
