// Fish files read into templates: every attribute's default, keyword and
// rectangle texts, later elements over earlier ones, and the numbers that
// are held or replaced so that nothing from a file reaches the fish as an
// infinity, a NaN or an offset the colour filter cannot use.
#include "support/SceneTexts.h"
#include "support/TempDir.h"

#include "game/fish/FileNumbers.h"
#include "game/fish/FishType.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

// A template read from a file of the given text.
struct LoadedType {
    // Writes the text to a temporary fish.xml and loads it with 7 as the second argument, the
    // number getPoolSize() gives back later. A test keeps the whole object alive while it reads
    // the template, since the tests hold references into it.
    explicit LoadedType(const std::string& xml)
    {
        // The folder object ends with the constructor, so the checks see what load() kept in the
        // template and cannot lean on the file afterwards.
        TempDir dir;
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
        // does not compile in a constructor. After a failed load the test therefore runs on and
        // reports its other mismatches too.
        EXPECT_TRUE(type.load(dir.write("fish.xml", xml), 7));
    }
    FishType type;
};

} // namespace

// With class as the sole attribute, the values below come from the loader's own defaults, apart
// from the name and the pool size. Changing a default in the loader means changing it here as
// well.
TEST(FishFile, AFishElementWithOnlyAClassGivesEveryDefault)
{
    LoadedType t(R"(<fishFile><fish class="Shark"/></fishFile>)");
    const FishType& f = t.type;
    EXPECT_EQ(f.getName(), "Shark");
    EXPECT_EQ(f.getPoolSize(), 7);
    // text() turns a range into its two ends joined by a comma, so one string comparison covers
    // both ends exactly.
    EXPECT_EQ(text(f.maxSpeedX()), "40,80");
    EXPECT_EQ(text(f.maxSpeedY()), "40,80");
    EXPECT_EQ(text(f.minSpeedX()), "0,0");
    EXPECT_EQ(text(f.minSpeedY()), "0,0");
    EXPECT_EQ(f.accelRate(), 400.0f);
    EXPECT_EQ(f.dragRate(), 70.0f);
    EXPECT_EQ(f.scale(), 1.0f);
    EXPECT_EQ(f.size(), 0.5f);
    EXPECT_EQ(f.foodValue(), 666.0f);
    EXPECT_EQ(f.sightDist(), 80.0f);
    EXPECT_EQ(f.sightAngle(), 30.0f);
    // A missing path leaves this marker text, not an empty string, so code that tests for an empty
    // path will not notice the omission.
    EXPECT_EQ(f.animPath(), "BAD PATH");
    EXPECT_EQ(text(f.wanderMoveChangeFreq()), "2,6");
    EXPECT_EQ(text(f.wanderStateChangeFreq()), "5,10");
    EXPECT_EQ(text(f.runMoveChangeFreq()), "0.5,3");
    EXPECT_EQ(text(f.runStateChangeFreq()), "1,5");
    EXPECT_EQ(text(f.chaseMoveChangeFreq()), "0.05,0.5");
    EXPECT_EQ(text(f.chaseStateChangeFreq()), "5,15");
    // 0.1 has no exact binary form, so this and the two school multipliers below are compared with
    // gtest's float tolerance. Values such as 0.5 or 400 are exact and use plain equality.
    EXPECT_FLOAT_EQ(f.sightCheckFreq(), 0.1f);
    EXPECT_EQ(text(f.hotSpot()), "-24,-24,24,24");
    EXPECT_EQ(text(f.tailSpot().getRect()), "-14,-14,0,14");
    EXPECT_FALSE(f.hasCollisionRect());
    EXPECT_EQ(f.spawnType(), SpawnType::offscreenLR);
    EXPECT_EQ(f.layer(), FishLayer::fg);
    // No filter is a null pointer, not a filter with zero offsets, so users of the template have
    // to test for it.
    EXPECT_EQ(f.hsvFilter(), nullptr);
    EXPECT_EQ(text(f.schoolSize()), "1,1");
    EXPECT_EQ(f.schoolDist(), 20.0f) << "the file's default replaces the template's 50";
    EXPECT_EQ(f.schoolNeighborDist(), 80.0f);
    EXPECT_FLOAT_EQ(f.schoolSepMult(), 1.4f);
    EXPECT_FLOAT_EQ(f.schoolAlignMult(), 0.95f);
    EXPECT_EQ(f.schoolCohesionDiv(), 5.0f);
    EXPECT_EQ(f.schoolTargetMult(), 0.5f);
    EXPECT_EQ(f.schoolChaseMult(), 1.0f);
    EXPECT_EQ(f.schoolRunMult(), 2.5f);
    // Empty because the file has no sound element at all. An eaten sound element without a name
    // gives NO SOUND instead, as the next test shows; the menu image follows the same pattern with
    // NO IMAGE.
    EXPECT_EQ(f.eatenSoundName(), "");
    EXPECT_EQ(f.eatenSoundPitch(), 1.0f);
    EXPECT_EQ(f.getMenuImage(), "");
    EXPECT_TRUE(f.reactions().empty());
    EXPECT_EQ(f.hypnoFx().eyeImg, "");
    EXPECT_EQ(f.mode(), FishTypeMode::normal);
}

// Mended: no fish element
TEST(FishFile, WithoutAFishElementTheFloatsKeepThatElementsDefaultsAndTheRangesStayZero)
{
    LoadedType t(R"(<fishFile><menuImage/><sound class="eaten"/></fishFile>)");
    const FishType& f = t.type;
    EXPECT_EQ(f.getName(), "") << "no class: the pool stays empty";
    // A sample of the ranges. Their usual defaults, such as 40,80 for the top speeds, are put in
    // while a fish element is read, so without one they stay at zero.
    for (const Vec2* range : { &f.maxSpeedX(), &f.maxSpeedY(), &f.minSpeedX(), &f.minSpeedY(),
             &f.wanderMoveChangeFreq(), &f.chaseStateChangeFreq(), &f.runMoveChangeFreq() })
        EXPECT_EQ(text(*range), "0,0");
    EXPECT_EQ(f.size(), 0.5f) << "the size orders the stage's templates";
    EXPECT_EQ(f.scale(), 1.0f);
    EXPECT_EQ(f.accelRate(), 400.0f);
    EXPECT_EQ(f.dragRate(), 70.0f);
    EXPECT_EQ(f.foodValue(), 666.0f);
    EXPECT_EQ(f.sightDist(), 80.0f);
    // 50 is the template's own starting value; the 20 seen in the previous test arrives with a
    // fish element.
    EXPECT_EQ(f.schoolDist(), 50.0f);
    EXPECT_EQ(f.getMenuImage(), "NO IMAGE");
    EXPECT_EQ(f.eatenSoundName(), "NO SOUND");
}

// Runs a table of small files, each loaded into a fresh template, so that nothing carries over
// between cases. Where earlier and later elements matter, both stand in the same text.
TEST(FishFile, AttributeTexts)
{
    struct Case {
        const char* what;
        const char* xml; // the elements inside the root
        std::function<void(const FishType&)> check;
    };
    // Texts that hold a bracket directly before a quote, as in "(1,2)", need the raw string
    // delimiter x; the plain form would end at that point.
    const Case cases[] = {
        { "spawn type keywords, both spellings of offstageLR", R"(<fish spawnType="offStageLR"/>)",
            [](const FishType& f) { EXPECT_EQ(f.spawnType(), SpawnType::offstageLR); } },
        { "an unknown spawn type keeps the earlier one",
            R"(<fish spawnType="offstageTop"/><fish spawnType="sideways"/>)",
            [](const FishType& f) { EXPECT_EQ(f.spawnType(), SpawnType::offstageTop); } },
        { "an unknown layer keeps the earlier one", R"(<fish layer="mg"/><fish layer="top"/>)",
            [](const FishType& f) { EXPECT_EQ(f.layer(), FishLayer::mg); } },
        { "a later fish element wins", R"(<fish class="A" size="2"/><other><fish class="B"/></other>)",
            [](const FishType& f) {
                // The second fish element is found although it is nested inside another element.
                EXPECT_EQ(f.getName(), "B");
                // The later element names no size, and the result is the default 0.5, not the
                // earlier 2. A later fish element thus resets what it leaves out, unlike an
                // unknown keyword, which keeps the earlier value.
                EXPECT_EQ(f.size(), 0.5f);
            } },
        { "ranges and single numbers", R"x(<fish maxSpeedX="(10,20)" maxSpeedY="30" minSpeedY="(1,2)"/>)x",
            [](const FishType& f) {
                EXPECT_EQ(text(f.maxSpeedX()), "10,20");
                // A single number fills both ends of the range.
                EXPECT_EQ(text(f.maxSpeedY()), "30,30");
                EXPECT_EQ(text(f.minSpeedY()), "1,2");
            } },
        { "short rectangles read 0 for the numbers not given",
            R"(<fish hotSpot="1,2" tailSpot="" collision="5,6,7"/>)",
            [](const FishType& f) {
                // Once the attribute is present, its missing numbers read 0 and do not fall back
                // to the default edges of 24.
                EXPECT_EQ(text(f.hotSpot()), "1,2,0,0");
                // An empty text also counts as given and replaces the default tail rectangle with
                // zeros. Collision differs: its empty text sets no rectangle, as the next case
                // shows.
                EXPECT_EQ(text(f.tailSpot().getRect()), "0,0,0,0");
                EXPECT_TRUE(f.hasCollisionRect());
                EXPECT_EQ(text(f.collisionRect().getRect()), "5,6,7,0");
            } },
        { "an empty collision text sets no rectangle", R"(<fish collision=""/>)",
            [](const FishType& f) { EXPECT_FALSE(f.hasCollisionRect()); } },
        { "no offsets, no filter", R"(<fish hsvOffset="0,0,0"/>)",
            [](const FishType& f) { EXPECT_EQ(f.hsvFilter(), nullptr); } },
        { "a value offset alone makes a filter", R"(<fish hsvOffset="0,0,0.1"/>)",
            [](const FishType& f) {
                // ASSERT leaves the lambda when the filter is null, before the lines below would
                // dereference it.
                ASSERT_NE(f.hsvFilter(), nullptr);
                EXPECT_EQ(f.hsvFilter()->hue(), 0.0f);
                EXPECT_EQ(f.hsvFilter()->saturation(), 0.0f);
                EXPECT_FLOAT_EQ(f.hsvFilter()->value(), 0.1f);
            } },
        { "a later zero offset drops the filter", R"(<fish hsvOffset="30"/><fish hsvOffset="0,0,0"/>)",
            [](const FishType& f) { EXPECT_EQ(f.hsvFilter(), nullptr); } },
        { "so does a later element without one", R"(<fish hsvOffset="30"/><fish/>)",
            [](const FishType& f) { EXPECT_EQ(f.hsvFilter(), nullptr); } },
        { "two reactions to one class keep the second; unknown words react with none",
            R"(<react class="Shark" reaction="run" reactFreq="0.25"/><react class="Shark" reaction="chase"/>)"
            R"(<react class="Crab" reaction="flee"/><react reaction="avoid"/><react class="Eel" reaction="special"/>)",
            [](const FishType& f) {
                // Five elements make four entries, because the two for Shark share one key.
                ASSERT_EQ(f.reactions().size(), 4u);
                ASSERT_NE(f.findReaction("Shark"), nullptr);
                EXPECT_EQ(f.findReaction("Shark")->kind, ReactionKind::chase);
                // The second Shark element replaces the whole entry: the first one's 0.25 is gone
                // and the frequency is back at its default of 1.
                EXPECT_EQ(f.findReaction("Shark")->reactFreq, 1.0f);
                // An unknown word still makes an entry, so a lookup finds it with kind none; a
                // class that is not listed, such as Cod, gives null.
                EXPECT_EQ(f.findReaction("Crab")->kind, ReactionKind::none);
                // A react element without a class is filed under this marker name.
                EXPECT_EQ(f.findReaction("NO CLASS")->kind, ReactionKind::avoid);
                EXPECT_EQ(f.findReaction("Eel")->kind, ReactionKind::special);
                EXPECT_EQ(f.findReaction("Cod"), nullptr);
            } },
        { "only the eaten sound is kept",
            R"(<sound class="spawn" name="a" pitch="2"/><sound class="eaten" name="gulp" pitch="1.5"/>)"
            R"(<sound name="b" pitch="3"/>)",
            [](const FishType& f) {
                // The spawn sound before it and the sound without a class after it both leave the
                // eaten sound alone.
                EXPECT_EQ(f.eatenSoundName(), "gulp");
                EXPECT_EQ(f.eatenSoundPitch(), 1.5f);
            } },
        { "the eye record", R"(<hypnoFx eyeImg="resources\eye.png" eyeLoc="12,-3" eyeScale="0.5"/>)",
            [](const FishType& f) {
                EXPECT_EQ(f.hypnoFx().eyeImg, "resources\\eye.png");
                EXPECT_EQ(f.hypnoFx().eyeLoc.x, 12.0f);
                EXPECT_EQ(f.hypnoFx().eyeLoc.y, -3.0f);
                EXPECT_EQ(f.hypnoFx().eyeScale, 0.5f);
            } },
        { "school parameters",
            R"x(<fish schoolSize="(3,5)" schoolDist="30" schoolNeighborDist="90" schoolSepMult="1" )x"
            R"(schoolAlignMult="2" schoolCohesionDiv="3" schoolTargetMult="4" schoolChaseMult="5" )"
            R"(schoolRunMult="6"/>)",
            [](const FishType& f) {
                EXPECT_EQ(text(f.schoolSize()), "3,5");
                EXPECT_EQ(f.schoolDist(), 30.0f);
                EXPECT_EQ(f.schoolNeighborDist(), 90.0f);
                // 1 + 2 + 3 + 4 + 5 + 6 = 21, exact in float. A single multiplier left at its
                // default would change the sum.
                EXPECT_EQ(f.schoolSepMult() + f.schoolAlignMult() + f.schoolCohesionDiv()
                        + f.schoolTargetMult() + f.schoolChaseMult() + f.schoolRunMult(),
                    21.0f);
                EXPECT_EQ(f.schoolRunMult(), 6.0f);
            } },
    };
    for (const Case& c : cases) {
        // The checks are shared lambdas, so the trace is what names the failing case in the
        // output.
        SCOPED_TRACE(c.what);
        LoadedType t(std::string("<fishFile>") + c.xml + "</fishFile>");
        c.check(t.type);
    }
}

// Mended: numbers that are not finite
// Mended: huge colour offsets
TEST(FishFile, NumbersThatAreNotFiniteTakeTheirDefaultsAndColourOffsetsAreHeld)
{
    // As in the table above, but the text holds just attributes, which the loop puts into one fish
    // element.
    struct Case {
        const char* what;
        const char* fish; // attributes of the fish element
        std::function<void(const FishType&)> check;
    };
    const Case cases[] = {
        { "floats", R"(scale="1e999" size="-1e999" foodValue="1e39" sightDist="1e999")",
            [](const FishType& f) {
                EXPECT_EQ(f.scale(), 1.0f);
                EXPECT_EQ(f.size(), 0.5f);
                // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the number
                // has to be tested as a float, not merely as parsed.
                EXPECT_EQ(f.foodValue(), 666.0f);
                EXPECT_EQ(f.sightDist(), 80.0f);
            } },
        { "each end of a range", R"x(maxSpeedX="(1e999,90)" minSpeedX="(5,-1e999)" schoolSize="1e999")x",
            [](const FishType& f) {
                // The ends are judged separately: the infinite low end becomes its default 40
                // while the given 90 stays.
                EXPECT_EQ(text(f.maxSpeedX()), "40,90");
                EXPECT_EQ(text(f.minSpeedX()), "5,0");
                EXPECT_EQ(text(f.schoolSize()), "1,1");
            } },
        { "each edge of a rectangle", R"(hotSpot="1e999,-1e999,3,4" collision="1,1e999,3,4")",
            [](const FishType& f) {
                EXPECT_EQ(text(f.hotSpot()), "-24,-24,3,4");
                // A collision rectangle has no default edges, so the infinite one reads 0, whereas
                // the hot spot above falls back to -24.
                EXPECT_EQ(text(f.collisionRect().getRect()), "1,0,3,4");
            } },
        // 1e9 = 2777777 x 360 + 280.
        { "a hue beyond 3600 degrees comes within one turn; saturation and value stop at 2",
            R"(hsvOffset="1e9,5,-7")",
            [](const FishType& f) {
                ASSERT_NE(f.hsvFilter(), nullptr);
                EXPECT_EQ(f.hsvFilter()->hue(), 280.0f);
                EXPECT_EQ(f.hsvFilter()->saturation(), 2.0f);
                EXPECT_EQ(f.hsvFilter()->value(), -2.0f);
                // The name carries shifted whole numbers made from the held offsets: 280 appears
                // as 460, 2 as 300 and -2 as 100.
                EXPECT_EQ(f.hsvFilter()->cacheName("x"), "x_H_460_S_300_V_100");
            } },
        { "hues up to 3600 degrees stay as given", R"(hsvOffset="-3600,2,-2")",
            [](const FishType& f) {
                ASSERT_NE(f.hsvFilter(), nullptr);
                // The limit itself is inside the accepted range, so -3600 is not folded to 0.
                EXPECT_EQ(f.hsvFilter()->hue(), -3600.0f);
            } },
        { "just past 3600 degrees", R"(hsvOffset="-3601")",
            [](const FishType& f) {
                ASSERT_NE(f.hsvFilter(), nullptr);
                // -3601 = -10 x 360 - 1. The remainder keeps its sign, giving -1 and not 359.
                EXPECT_EQ(f.hsvFilter()->hue(), -1.0f);
            } },
        { "offsets that are not finite read 0", R"(hsvOffset="1e999,-1e999,1e999")",
            [](const FishType& f) { EXPECT_EQ(f.hsvFilter(), nullptr); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedType t(std::string("<fishFile><fish ") + c.fish + "/></fishFile>");
        c.check(t.type);
    }
}

// Mended: float counts held to the int range
TEST(FileNumbers, FloatsBecomeIntsWithinTheIntRange)
{
    // Converting a NaN or an out-of-range float to int is undefined in C++, so the function must
    // sort these out before it casts. NaN fails every ordered comparison, so limit checks alone
    // may not catch it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // In-range values drop their fraction towards zero, hence -2 and not -3 for -2.7. INT_MAX has
    // no exact float; the nearest is 2^31, already one too large, so the upper limit must hold
    // that value as well. -2^31 is exact and equals INT_MIN.
    const struct {
        float value;
        int expected;
    } cases[] = {
        { 4.99f, 4 },
        { -2.7f, -2 },
        { 2147483520.0f, 2147483520 }, // the largest float below 2^31
        { 2147483648.0f, INT_MAX },
        { 1e30f, INT_MAX },
        { inf, INT_MAX },
        { -2147483648.0f, INT_MIN },
        { -1e30f, INT_MIN },
        { nan, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(toIntHeld(c.value), c.expected) << c.value;
}
