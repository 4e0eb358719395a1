// The sample player files read with the game's reader answer the mouse as a
// player expects at every sensitivity (support/PlayerResponse.h, which
// player_response prints), and a file with one number off does not.
#include "support/PlayerResponse.h"
#include "support/StubEngine.h"
#include "support/TempDir.h"

#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using P = PlayerResponse;

TEST(SamplePlayerFiles, EachAnswersTheMouseAsAPlayerExpectsAtEverySensitivity)
{
    StubEngine engine { MemorySurface::fromFile };
    const std::vector<std::string> files = samplePlayerFiles();
    ASSERT_FALSE(files.empty()) << "run in the build folder";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const PlayerResponse r = measurePlayerResponse(path);
        ASSERT_EQ(r.factors.size(), 4u);
        EXPECT_GT(r.slowestHandDistance(), 0.0f) << "a hand of " << P::slowestHand << " px a frame";
        EXPECT_TRUE(r.speedGrowsWithTheHand())
            << "from " << P::slowestHand << " to " << P::growsUpTo << " px";
        EXPECT_GT(r.leastStepUpOver(P::slowestHand, P::strictlyUpTo), 0.0f);
        EXPECT_GE(r.leastStepUpOver(P::leastStepFrom, P::growsUpTo), P::leastStepUp);
        // A flick of the hand, as a player runs from a predator, is where a
        // higher setting or a faster hand gave a slower fish.
        EXPECT_EQ(r.mostLossToAHigherSetting(), 0.0f)
            << "from " << P::slowestHand << " to " << P::fastestHand << " px";
        EXPECT_EQ(r.mostLossToAFasterHand(), 0.0f)
            << "from " << P::slowestHand << " to " << P::fastestHand << " px";
        EXPECT_LE(r.mostRestFrames(), P::restWithinFrames);
        EXPECT_TRUE(r.answersAsExpected());
    }
}

// The plain player's file with one number scaled, in a folder of the test.
std::string playerFileWith(const TempDir& dir, const std::string& attribute, float scale)
{
    std::ifstream in("config/player/PlayerFish.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::regex number(" " + attribute + "=\"([^\"]*)\"");
    std::smatch found;
    std::string xml = text.str();
    EXPECT_TRUE(std::regex_search(xml, found, number)) << attribute;
    std::ostringstream scaled;
    scaled << " " << attribute << "=\"" << std::stof(found[1].str()) * scale << "\"";
    xml = found.prefix().str() + scaled.str() + found.suffix().str();
    const std::string path = dir.file("PlayerFish.xml");
    std::ofstream(path) << xml;
    return path;
}

// Without the conditions a changed number in a player file failed no test:
// a fish that glides on, that cannot get up to speed, or whose faster hand
// gains nothing landed green.
TEST(SamplePlayerFiles, AFileWithOneNumberOffFailsTheConditionItBreaks)
{
    enum Condition { Moves, Grows, InOrder, Rests };
    struct Case {
        const char* attribute;
        float scale;
        Condition broken;
    };
    const Case cases[] = {
        { "drag", 0.1f, Rests }, // a slow fish glides on
        { "fluidDrag", 10.0f, Grows }, // a faster hand gains nothing
        { "maxSpeedX", 0.5f, Grows }, // the cap comes before a brisk hand
        { "accelRate", 0.25f, Moves }, // a slow hand no longer beats the drag
    };
    StubEngine engine { MemorySurface::fromFile };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attribute << " x " << c.scale);
        TempDir dir;
        const PlayerResponse r = measurePlayerResponse(playerFileWith(dir, c.attribute, c.scale));
        const bool held[]
            = { r.handMovesTheFish(), r.speedGrowsWithTheHand(), r.settingsInOrder(), r.restsSoon() };
        EXPECT_FALSE(held[c.broken]);
        EXPECT_FALSE(r.answersAsExpected());
    }
    // The file unchanged answers as expected.
    TempDir dir;
    EXPECT_TRUE(measurePlayerResponse(playerFileWith(dir, "drag", 1.0f)).answersAsExpected());
}

} // namespace
