#include "engine/ui/UiDoubles.h"

#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SplatFactory.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sample effects in the build folder, on the generated strips.
TEST(SampleEffects, ParticleFilesLoadOntoTheGeneratedStrips)
{
    UiEngine engine;
    host::srand(3);
    Probe play("play");
    play.setName("play");

    ParticleSystem bubbles;
    ASSERT_TRUE(bubbles.load("config\\demoBubbles.xml"));
    ASSERT_EQ(bubbles.streamCount(), 2u);
    // 3 x 6 x 1.5 + 1 = 28 in passes of 4 bubbles; 1.2 x 20 x 1.5 + 1 = 37,
    // rounded up to 40.
    EXPECT_EQ(bubbles.streamAt(0)->poolSize(), 28u);
    EXPECT_EQ(bubbles.streamAt(1)->poolSize(), 40u);

    ParticleSystem sparkles;
    ASSERT_TRUE(sparkles.load("config\\demoSparkles.xml"));
    ASSERT_EQ(sparkles.streamCount(), 1u);
    EXPECT_EQ(sparkles.streamAt(0)->getTarget(), &play);
    EXPECT_EQ(sparkles.streamAt(0)->poolSize(), 18u) << "16 in passes of 3 sparkles";

    // The sparkles stop once their 3 s have run out, in the 25th update;
    // then the bubbles are stopped and both wind down.
    sparkles.start();
    bubbles.start();
    UpdateContext context;
    context.dt = 0.125f;
    for (int u = 0; u < 25; ++u) {
        bubbles.update(context);
        sparkles.update(context);
    }
    EXPECT_GT(bubbles.streamAt(0)->childCount(), 0u);
    EXPECT_LE(bubbles.streamAt(1)->childCount(), 12u);
    EXPECT_FALSE(sparkles.isRunning());
    bubbles.stop();
    for (int u = 0; u < 32; ++u) {
        bubbles.update(context);
        sparkles.update(context);
    }
    EXPECT_TRUE(bubbles.isFinished());
    EXPECT_TRUE(sparkles.isFinished());
}

TEST(SampleEffects, SplatFileHoldsImageAndTextSplats)
{
    UiEngine engine;
    engine::RefPtr<SplatFactory> factory = new SplatFactory;
    ASSERT_TRUE(factory->load("config\\demoSplats.xml"));
    for (const char* name : { "burst", "points", "bonus" })
        EXPECT_NE(factory->findTemplate(name), nullptr) << name;
    EXPECT_EQ(factory->findTemplate("burst")->imagePath, "resources\\splats\\burst.png");
    EXPECT_EQ(factory->findTemplate("bonus")->text, "Bonus!");
    EXPECT_EQ(factory->findTemplate("points")->text, "");
}

} // namespace
