/*
 * Checks the helper that runs a callable on a fixed list of random draws. The tests compare the
 * text it returns, empty when the script is used up exactly, with what the callable did. They also
 * check the state around the call: the generator's own sequence is not moved on, and particle
 * effects loaded inside have no streams but load with them again afterwards.
 */
#include "support/ScriptedDraws.h"
#include "engine/core/SceneDoubles.h"

#include "engine/core/Random.h"
#include "engine/ui/ParticleSystem.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ScriptedDraws, TheCallGetsTheScriptAndMustUseAllOfIt)
{
    struct Case {
        const char* what;
        int drawsMade;
        std::string expected;
        std::vector<int> seen;
    };
    for (const Case& c :
        {
            Case { "exactly the script", 3, "", { 0, 99, 49 } },
            Case { "one draw too many, given 0", 4, "placement drew 4 values, 3 scripted", { 0, 99, 49, 0 } },
            Case { "one left unused", 2, "placement drew 2 values, 3 scripted", { 0, 99 } },
        }) {
        std::vector<int> seen;
        // Draws are scaled to the range, so 32767 gives 99 and 16383 gives 49; the upper bound 100
        // is not reached. A draw past the end of the script yields 0 and is reported in the text.
        EXPECT_EQ(scriptedDraws("placement", { 0, 32767, 16383 },
                      [&] {
                          for (int i = 0; i < c.drawsMade; ++i)
                              seen.push_back(randomInt(0, 100));
                      }),
            c.expected)
            << c.what;
        EXPECT_EQ(seen, c.seen) << c.what;
    }
}

TEST(ScriptedDraws, GeneratorGoesOnAfterwardsAsIfNothingHadDrawn)
{
    // Seed 1 begins with 41 and 18467, so getting both after the call shows that the scripted draw
    // used up neither.
    host::srand(1);
    EXPECT_EQ(scriptedDraws("createPool", { 5 }, [] { host::rand(); }), "");
    EXPECT_EQ(host::rand(), 41);
    EXPECT_EQ(host::rand(), 18467);
}

// The sample data's stun effect has streams; read inside a scripted call it
// has none, whatever case its folder is written in, and other files read as
// they are.
TEST(ScriptedDraws, EffectsReadInsideTheCallHaveNoStreams)
{
    TestEngine engine;
    engine::RefPtr<ParticleSystem> before = new ParticleSystem;
    ASSERT_TRUE(before->load("config\\Fx\\stunnedEffect.xml"));
    // If the sample had no streams, the zero counts below would prove nothing.
    ASSERT_GT(before->streamCount(), 0u);

    std::vector<engine::RefPtr<ParticleSystem>> inside;
    EXPECT_EQ(scriptedDraws("reaction check", {},
                  [&] {
                      for (const char* path :
                          { "config\\Fx\\stunnedEffect.xml", "CONFIG\\FX\\stunnedEffect.xml" }) {
                          inside.push_back(new ParticleSystem);
                          inside.back()->load(path);
                          inside.back()->start();
                      }
                  }),
        "");
    for (const auto& system : inside)
        EXPECT_EQ(system->streamCount(), 0u) << system->getName();

    engine::RefPtr<ParticleSystem> after = new ParticleSystem;
    after->load("config\\Fx\\stunnedEffect.xml");
    EXPECT_EQ(after->streamCount(), before->streamCount()) << "the files come back after the call";
}

} // namespace
