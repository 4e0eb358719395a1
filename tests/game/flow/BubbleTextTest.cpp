/*
 * Checks a word whose letters appear in bubbles one after another, grow to full size and burst on
 * a pop. Each test sets the text on the fixture's word, shows it, steps time in fixed frames and
 * then reads the letters' states, scales and visibility. The expected values follow from counting
 * those frames against each letter's start delay and growth time. The last test draws the word
 * through a canvas that records the snap mode of its images.
 */
#include "game/flow/stage/BubbleText.h"
#include "engine/core/Canvas.h"
#include "engine/core/Font.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextLabel.h"
#include "host/CRuntime.h"
#include "platform/MemorySurface.h"
#include "support/StubEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The images and effects of the build folder; the letters' font without
// glyphs, since only where and when the letters show matters here.
class LetterEngine : public StubEngine {
public:
    LetterEngine()
        : StubEngine(MemorySurface::fromFile)
    {
    }

protected:
    // Whatever font is asked for, an empty one comes back, so texts add no images to the count in
    // the snap test.
    Font* loadFont(const std::string&) override { return new Font(*this); }
};

using State = BubbleLetter::State;

struct BubbleWord : ::testing::Test {
    // Frames of 0.07 s: no start delay of 0.15 s steps falls on a frame.
    void frames(int n)
    {
        UpdateContext frame;
        frame.dt = 0.07f;
        for (int i = 0; i < n; ++i)
            word->update(frame);
    }
    std::vector<State> states() const
    {
        std::vector<State> all;
        for (const auto& letter : word->letters())
            all.push_back(letter->state());
        return all;
    }
    // The index is not checked: setText must have run first, and i must be below the number of
    // characters, blanks included.
    BubbleLetter& letter(int i) const { return *word->letters()[i]; }

    // Declared before the word, so the engine exists when the word is built and is destroyed after
    // the word is released. The member does not hide the namespace in engine::RefPtr, as lookup
    // before :: skips variables.
    LetterEngine engine;
    engine::RefPtr<BubbleText> word = new BubbleText;
};

TEST_F(BubbleWord, EachLetterHoldsItsTextUnderItsBubbleUnderItsBurstAndWaitsHidden)
{
    // A fixed seed makes the random phases, and so the y positions checked below, the same on each
    // run.
    host::srand(1);
    // Letter i waits the last argument plus i times 0.15 s and stands 71 * (i + 1) to the right.
    word->setText("TIME UP!", 0.15f, 71.0f, 0.0f);
    // The blank counts as a letter too: four, one blank and three make eight.
    ASSERT_EQ(word->letters().size(), 8u);
    ASSERT_EQ(word->childCount(), 8u);
    for (int i = 0; i < 8; ++i) {
        BubbleLetter& l = letter(i);
        EXPECT_EQ(word->childAt(i), &l);
        ASSERT_EQ(l.childCount(), 3u);
        EXPECT_EQ(l.childAt(0), l.text());
        EXPECT_EQ(l.childAt(1), l.bubble());
        EXPECT_EQ(l.childAt(2), l.burst());
        EXPECT_EQ(l.text()->getX(), -3.0f);
        EXPECT_EQ(l.bubble()->image()->getPivot().x, 36) << "centred on the 72 pixel bubble";
        EXPECT_FALSE(l.isVisible());
        EXPECT_EQ(l.state(), State::Popped);
        // The random phase moves a letter at most one bob (0.2 px) up or down.
        EXPECT_EQ(l.getX(), 0.0f);
        EXPECT_LE(std::abs(l.getY()), 0.2f);
    }
}

TEST_F(BubbleWord, ShownLettersStandOneSpacingApartAndTheBlankKeepsItsPlaceUnseen)
{
    word->setText("TIME UP!", 0.15f, 71.0f, 0.0f);
    word->showAt(Vec2(100.0f, 50.0f));
    EXPECT_EQ(word->getX(), 100.0f);
    EXPECT_EQ(word->getY(), 50.0f);
    for (int i = 0; i < 8; ++i) {
        // The blank still takes up a place: the letter after it, index 5, is expected at 71 * 6 =
        // 426.
        if (i == 4)
            continue;
        EXPECT_EQ(letter(i).getX(), 71.0f * static_cast<float>(i + 1)) << i;
        EXPECT_TRUE(letter(i).isVisible()) << i;
        EXPECT_EQ(letter(i).getScale().x, 0.0f) << i;
    }
    // 2.1 s is enough for the last letter, which waits 7 * 0.15 = 1.05 s and then grows for 0.2 s.
    frames(30);
    word->popAll();
    frames(1);
    // Showing the word a second time checks that a pop does not bring the blank into the cycle.
    word->showAt(Vec2(100.0f, 50.0f));
    frames(30);
    EXPECT_FALSE(letter(4).isVisible()) << "the blank";
    EXPECT_EQ(letter(4).state(), State::Popped);
}

TEST_F(BubbleWord, LettersWaitTheirTurnAndGrowInWholeFrames)
{
    word->setText("STAGE", 0.15f, 80.0f, 0.0f);
    word->showAt(Vec2(90.0f, 200.0f));
    EXPECT_EQ(states(),
        (std::vector<State> {
            State::Growing, State::Waiting, State::Waiting, State::Waiting, State::Waiting }));
    // The first letter grows by 0.07 / 0.2 a frame and is full at the third.
    // The fifth waits 0.6 s: still 0.04 s left after eight frames, below 0 at
    // the ninth, which only starts its growth; full at the twelfth (0.84 s).
    const struct {
        int frame;
        float firstScale;
        float fifthScale;
        State fifth;
    } steps[] = {
        { 1, 0.35f, 0.0f, State::Waiting },
        { 2, 0.7f, 0.0f, State::Waiting },
        { 3, 1.0f, 0.0f, State::Waiting },
        { 8, 1.0f, 0.0f, State::Waiting },
        { 9, 1.0f, 0.0f, State::Growing },
        { 10, 1.0f, 0.35f, State::Growing },
        { 11, 1.0f, 0.7f, State::Growing },
        { 12, 1.0f, 1.0f, State::Shown },
    };
    int done = 0;
    for (const auto& step : steps) {
        // The table counts frames from the showing, so only the difference is run: from step 3 to
        // step 8, five frames.
        frames(step.frame - done);
        done = step.frame;
        // The tolerance absorbs rounding in the summed steps. Three steps of 0.35 would make 1.05,
        // so the 1.0 expected at frame 3 also checks the cap.
        EXPECT_NEAR(letter(0).getScale().x, step.firstScale, 1e-5f) << step.frame;
        EXPECT_NEAR(letter(0).getScale().y, step.firstScale, 1e-5f) << step.frame;
        EXPECT_NEAR(letter(4).getScale().x, step.fifthScale, 1e-5f) << step.frame;
        EXPECT_EQ(letter(4).state(), step.fifth) << step.frame;
    }
    EXPECT_EQ(letter(0).state(), State::Shown);
}

TEST_F(BubbleWord, APopBurstsTheGrownLettersOnceAndTheWaitingOnesGrowInAfterwards)
{
    word->setText("STAGE", 0.15f, 80.0f, 0.0f);
    word->showAt(Vec2(90.0f, 200.0f));
    // After 0.28 s: the first shown, the second growing, the rest waiting.
    frames(4);
    // The second letter's 0.15 s run out at the third frame (0.21 s), so the fourth is its first
    // step of growth. The third letter's 0.3 s still have 0.02 s left.
    ASSERT_EQ(states(),
        (std::vector<State> {
            State::Shown, State::Growing, State::Waiting, State::Waiting, State::Waiting }));
    word->popAll();
    EXPECT_EQ(states(),
        (std::vector<State> {
            State::Popped, State::Popped, State::Waiting, State::Waiting, State::Waiting }));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(letter(i).burst()->isRunning()) << i;
        EXPECT_FALSE(letter(i).text()->isVisible()) << i;
        EXPECT_FALSE(letter(i).bubble()->isVisible()) << i;
    }
    // Fourteen frames since the showing, two more than the fifth letter needs to be full.
    frames(10);
    EXPECT_EQ(states(),
        (std::vector<State> { State::Popped, State::Popped, State::Shown, State::Shown, State::Shown }));
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(letter(i).text()->isVisible()) << i;
        EXPECT_TRUE(letter(i).bubble()->isVisible()) << i;
        EXPECT_FALSE(letter(i).burst()->isRunning()) << i;
    }
    // A second pop bursts the late letters only: the first bursts are over
    // and start no more.
    word->popAll();
    EXPECT_EQ(states(), std::vector<State>(5, State::Popped));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(letter(i).burst()->isRunning(), i >= 2) << i;
}

TEST_F(BubbleWord, AWordShownAgainAfterAPopGrowsInFromNothing)
{
    word->setText("CLEAR!", 0.15f, 80.0f, 0.8f);
    word->showAt(Vec2(60.0f, 310.0f));
    // The last letter waits 0.8 + 5 * 0.15 = 1.55 s, starts at frame 23 and is full at frame 26,
    // so the pop finds the whole word grown.
    frames(30);
    word->popAll();
    ASSERT_EQ(states(), std::vector<State>(6, State::Popped));
    word->showAt(Vec2(60.0f, 310.0f));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(letter(i).state(), State::Waiting) << "every letter of CLEAR! has a delay";
        EXPECT_EQ(letter(i).getScale().x, 0.0f);
        // The pop hid the text and the bubble, so showing the word must turn both on again; at
        // scale 0 they take up no room yet.
        EXPECT_TRUE(letter(i).text()->isVisible());
        EXPECT_TRUE(letter(i).bubble()->isVisible());
    }
    // The first waits 0.8 s: below 0 at the twelfth frame, full at the fifteenth.
    frames(14);
    // Two steps of growth after the twelfth frame give a scale of 0.7.
    EXPECT_EQ(letter(0).state(), State::Growing);
    frames(1);
    EXPECT_EQ(letter(0).state(), State::Shown);
}

// Notes the pixel-snap mode of every image drawn.
class SnapCanvas : public Canvas {
public:
    // All three image calls record, so the result does not depend on which one a sprite uses.
    void drawImageRect(Surface*, const IntRect&, float, float) override { modes.push_back(pixelSnap()); }
    void drawImageAt(Surface*, float, float) override { modes.push_back(pixelSnap()); }
    void drawImage(Surface*) override { modes.push_back(pixelSnap()); }
    void drawRect(float, float) override { }
    void fillRect(float, float) override { }
    void drawLine(const Float2&, const Float2&) override { }

    std::vector<int> modes;
};

TEST_F(BubbleWord, ItsBubblesAreDrawnWithOnlyXSnapped)
{
    word->setText("SORRY", 0.15f, 80.0f, 0.0f);
    word->showAt(Vec2(90.0f, 200.0f));
    // By 1.4 s all five letters are full, the last since frame 12, so each has a bubble to draw.
    frames(20);
    engine::RefPtr<Group> stage = new Group;
    stage->addChild(word.get());
    SnapCanvas canvas;
    // Starting from 0 means a recorded 2 can only have been set during the draw.
    canvas.setPixelSnap(0);
    stage->draw(canvas);
    // One entry per letter, from its bubble: the texts have no glyphs and no burst has been
    // started.
    EXPECT_EQ(canvas.modes, std::vector<int>(5, 2));
    EXPECT_EQ(canvas.pixelSnap(), 0) << "the word's own state is left behind";
}

} // namespace
