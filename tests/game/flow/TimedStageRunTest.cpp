// The timed bonus sample stage played end to end on the headless host, in a
// fresh game folder (the complete screen banks food). Steered clear of the
// predator and of the golden minnows, the player outlasts the clock: it warns
// once a whole second from below 11 s, "TIME UP!" grows in, and the complete
// screen counts its bonus results without a time bonus. Steered after the
// minnows, the player clears the stage early: "STAGE" and "CLEAR!", and the
// time left counted into the score. Each run ends with a scripted click on
// the complete screen's "nextStage" button. Pictures of chosen frames go to
// the build folder.
#include "InGameFolder.h"
#include "runner/StageRunner.h"
#include "support/HeadlessApplication.h"
#include "support/SceneTexts.h"
#include "support/TestOut.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/Window.h"
#include "engine/ui/SplatFactory.h"
#include "game/fish/FishBase.h"
#include "game/fish/player/PlayerFish.h"
#include "game/flow/FoodBank.h"
#include "game/flow/stage/BubbleText.h"
#include "game/flow/stage/Hud.h"
#include "game/flow/stage/StageCompleteScreen.h"
#include "host/PngWriter.h"
#include "platform/Win32Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int framesAtMost = 50 * 30; // the stage's half minute and its end, with room
constexpr int cursorHoldX = 325; // where the player's steering puts the pointer back
constexpr int cursorHoldY = 265;

struct Warning {
    int frame; // as the run's frame hook counts them
    float clock;
    std::string timerText; // the HUD's clock as the warning sounds
    std::size_t liveSplats; // the HUD's splats then, the warning's own among them
};

bool shownIn(const ScreenLayout* layout, const std::string& name)
{
    const SceneObject* child = layout ? layout->findChild(name) : nullptr;
    return child && child->isVisible();
}

const SplatFactory* hudSplats(const Hud& hud)
{
    for (std::size_t i = 0; i < hud.layout()->childCount(); ++i) {
        if (const auto* splats = dynamic_cast<const SplatFactory*>(hud.layout()->childAt(i)))
            return splats;
    }
    return nullptr;
}

// The runner with the sounds the game plays and the stage's end recorded.
class RecordingRunner : public StageRunner {
public:
    RecordingRunner()
        : StageRunner("config\\stages\\TimedStage", "")
    {
    }

    void playSound(const std::string& name, float volume, float pitch) override
    {
        sounds.push_back(name);
        if (soundBank() && !soundBank()->find(name))
            unknownSounds.insert(name);
        if (name == "timerWarning" && stage().hud()) {
            const Hud& hud = *stage().hud();
            const SplatFactory* splats = hudSplats(hud);
            warnings.push_back({ -1, stage().clock(), textOf(hud.layout(), "timerText"),
                splats ? splats->childCount() : 0 });
        }
        StageRunner::playSound(name, volume, pitch);
    }
    void nextStage() override
    {
        nextStageFrame = frame();
        StageRunner::nextStage();
    }

    std::vector<std::string> sounds;
    std::set<std::string> unknownSounds; // asked for but not in the bank
    std::vector<Warning> warnings;
    int nextStageFrame = -1;
};

struct Vec {
    float x, y;
};

// What the steering is after: the clock's end, keeping clear of the bonus
// fish, or the bonus fish, to clear the stage before it.
enum class Aim { clockOut, bonusFish };

// Steers the player through the pointer's steps from where the steering holds
// it. It keeps away from the fish bigger than it, and aiming at the clock's
// end from the bonus fish too: it makes for whichever of a few spots lies
// farthest from them, moving to a new spot only when that is clearly safer,
// and turns away from such a fish that comes close on the way. Aiming at the
// bonus fish it makes for the nearest one in play instead, while there is
// one.
class Steering {
public:
    Steering(const StageMgr& stage, Aim aim)
        : m_aim(aim)
    {
        for (const auto& type : stage.fishTypes()) {
            if (type->mode() == FishTypeMode::onlyUneaten)
                m_bonusClasses.insert(type->getName());
        }
    }

    host::Point step(const StageMgr& stage)
    {
        const PlayerFish& player = *stage.playerFish();
        const Vec at { player.getX(), player.getY() };
        std::vector<Vec> avoid;
        std::vector<Vec> prey;
        for (const FishBase* fish : stage.fishList()) {
            if (fish == &player || !fish->isInPlay() || fish->isBeingEaten())
                continue;
            const bool bonus = m_bonusClasses.count(fish->className()) > 0;
            if (fish->getSize() > player.getSize() || (bonus && m_aim == Aim::clockOut))
                avoid.push_back({ fish->getX(), fish->getY() });
            else if (bonus)
                prey.push_back({ fish->getX(), fish->getY() });
        }
        const auto safety = [&](Vec spot) {
            float nearest = 1e9f;
            for (const Vec& f : avoid)
                nearest = std::min(nearest, std::hypot(spot.x - f.x, spot.y - f.y));
            return nearest;
        };
        const float w = static_cast<float>(stage.viewWidth());
        const float h = static_cast<float>(stage.viewHeight());
        Vec best = m_target;
        float bestSafety = m_hasTarget ? safety(m_target) : -1.0f;
        for (float fx : { 0.2f, 0.5f, 0.8f }) {
            for (float fy : { 0.3f, 0.55f, 0.8f }) {
                const Vec spot { fx * w, fy * h };
                if (safety(spot) > bestSafety + 60.0f) {
                    best = spot;
                    bestSafety = safety(spot);
                }
            }
        }
        m_target = best;
        m_hasTarget = true;
        Vec aimAt = m_target;
        float nearestPrey = 1e9f;
        for (const Vec& f : prey) {
            if (std::hypot(f.x - at.x, f.y - at.y) < nearestPrey) {
                nearestPrey = std::hypot(f.x - at.x, f.y - at.y);
                aimAt = f;
            }
        }
        Vec pull { aimAt.x - at.x, aimAt.y - at.y };
        for (const Vec& f : avoid) {
            const float dx = at.x - f.x;
            const float dy = at.y - f.y;
            const float d = std::max(std::hypot(dx, dy), 1.0f);
            if (d < 150.0f) {
                pull.x += dx / d * (150.0f - d) * 3.0f;
                pull.y += dy / d * (150.0f - d) * 3.0f;
            }
        }
        const Vec2 v = player.getVelocity();
        const auto offset = [](float pull, float velocity) {
            return static_cast<int>(std::lround(std::clamp(0.15f * pull - 0.12f * velocity, -15.0f, 15.0f)));
        };
        return { cursorHoldX + offset(pull.x, v.x), cursorHoldY + offset(pull.y, v.y) };
    }

private:
    Aim m_aim;
    std::set<std::string> m_bonusClasses;
    Vec m_target { 0.0f, 0.0f };
    bool m_hasTarget = false;
};

struct TimedRun {
    std::vector<Warning> warnings;
    std::vector<std::string> sounds;
    std::set<std::string> unknownSounds;
    int clockOutFrame = -1; // the first frame with the clock at 0
    int resultFrame = -1; // the first frame with the result shown
    StageResult result = StageResult::cleared;
    int poppedFrame = -1; // the first frame with every shown letter popped again
    int completeFrame = -1; // the first frame on the complete screen
    std::set<std::string> wordsShown; // the result words that grew in
    std::size_t timeUpLettersShown = 0; // most at full size in one frame
    std::size_t timeUpLetters = 0; // the word's letters that are not blank
    std::vector<CompletePhase> phases; // each phase as the screen enters it
    int idleFrame = -1;
    int nextStageFrame = -1;
    int resultCode = -1;
    bool playerCaught = false; // being eaten or dead in some frame
    int scoreBefore = 0; // the session's score in the last frame before the complete screen
    // At the end of the counting.
    int score = 0;
    int lives = 0;
    float clock = 0.0f;
    int bonusEaten = 0;
    int bonusTotal = 0;
    int eatenTotal = 0;
    bool timeBonusEarned = false;
    std::map<std::string, std::string> texts; // of the complete screen
    std::map<std::string, bool> shown; // its groups
};

// The letters of a word that are not blank, and how many are at full size.
std::pair<std::size_t, std::size_t> lettersOf(const BubbleText* word)
{
    std::size_t letters = 0;
    std::size_t shown = 0;
    for (const auto& letter : word->letters()) {
        if (letter->text()->getText() == " ")
            continue;
        ++letters;
        if (letter->state() == BubbleLetter::Shown && letter->isVisible())
            ++shown;
    }
    return { letters, shown };
}

std::string wordOf(const BubbleText* word)
{
    std::string text;
    for (const auto& letter : word->letters())
        text += letter->text()->getText();
    return text;
}

bool anyLetterShown(const BubbleText* word)
{
    return std::any_of(word->letters().begin(), word->letters().end(),
        [](const auto& letter) { return letter->state() != BubbleLetter::Popped; });
}

TimedRun playTimedStage(Aim aim, const std::string& pngPrefix)
{
    TimedRun run;
    HeadlessHost host;
    engine::RefPtr<RecordingRunner> runner = new RecordingRunner;
    std::unique_ptr<Steering> steering;
    bool clickScripted = false;
    runner->onFrame = [&](StageRunner& r) {
        StageMgr& stage = r.stage();
        const int frame = r.frame();
        PlayerFish& player = *stage.playerFish();
        if (player.isBeingEaten() || player.isDead())
            run.playerCaught = true;
        const std::uint32_t next = host.clock.ticks() + 1;
        if (stage.state() == StageState::playing) {
            if (!steering)
                steering = std::make_unique<Steering>(stage, aim);
            host.cursor.scheduleMoveTo(next, HeadlessHost::windowId, steering->step(stage));
        }
        // The window, and the stage in it, is updated after the game in
        // each frame: a warning reaches this hook in the frame after it
        // sounded.
        for (Warning& w : runner->warnings) {
            if (w.frame < 0)
                w.frame = frame;
        }
        // A few frames into the first warning's splat.
        if (!runner->warnings.empty() && runner->warnings[0].frame == frame - 4)
            host::writePng(pngPrefix + "_first_warning.png", host.display.screen());

        if (stage.clock() <= 0.0f && run.clockOutFrame < 0)
            run.clockOutFrame = frame;
        if (stage.resultShown() && run.resultFrame < 0) {
            run.resultFrame = frame;
            run.result = stage.result();
        }
        const auto [letters, shown] = lettersOf(stage.timeUpWord());
        run.timeUpLetters = letters;
        run.timeUpLettersShown = std::max(run.timeUpLettersShown, shown);
        // The words well in: every letter has started growing by 1.55 s.
        if (run.resultFrame > 0 && frame == run.resultFrame + 55)
            host::writePng(pngPrefix + "_words.png", host.display.screen());
        bool anyShown = false;
        for (const BubbleText* word : { stage.stageWord(), stage.clearWord(), stage.sorryWord(),
                 stage.perfectWord(), stage.timeUpWord() }) {
            if (anyLetterShown(word)) {
                anyShown = true;
                run.wordsShown.insert(wordOf(word));
            }
        }
        if (!run.wordsShown.empty() && !anyShown && run.poppedFrame < 0)
            run.poppedFrame = frame;

        const StageCompleteScreen* screen = stage.completeScreen();
        if (stage.state() != StageState::completeScreen)
            run.scoreBefore = r.gameSession().score();
        if (stage.state() == StageState::completeScreen && screen) {
            if (run.completeFrame < 0)
                run.completeFrame = frame;
            if (run.phases.empty() || run.phases.back() != screen->phase())
                run.phases.push_back(screen->phase());
            if (screen->phase() == CompletePhase::idle && run.idleFrame < 0) {
                run.idleFrame = frame;
                for (const char* name : { "bonusRatioText", "bonusPercentText", "TimeBonusHeader",
                         "TimeBonusTimeLeft", "TimeBonusScore", "TimeBonusFinalScore", "bonusFoodBankText" })
                    run.texts[name] = textOf(screen, name);
                for (const char* name : { "BonusCountGroup", "TimeBonusGroup", "TimeBonusHeader",
                         "TimeBonusTimeLeftGroup", "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup",
                         "FoodBankGroup", "TimeModeGroup", "MenuImages", "FunFactGroup" })
                    run.shown[name] = shownIn(screen, name);
                run.score = r.gameSession().score();
                run.lives = r.gameSession().lives();
                run.clock = stage.clock();
                run.bonusEaten = stage.bonusFishEaten();
                run.bonusTotal = stage.bonusFishTotal();
                run.eatenTotal = stage.eatenTotal();
                run.timeBonusEarned = stage.timeBonusEarned();
            }
            // Half a second after the counting ends: the pointer onto the
            // button, pressed and released a frame apart.
            if (run.idleFrame > 0 && frame == run.idleFrame + 15 && !clickScripted) {
                clickScripted = true;
                host::writePng(pngPrefix + "_complete.png", host.display.screen());
                const SceneObject* button = screen->findChild("nextStage");
                if (button) {
                    const Rect& b = button->getBounds();
                    const Float2& origin = button->getParent()->getWorldPosition();
                    const host::Point at { static_cast<int>(origin.x + (b.left + b.right) / 2.0f),
                        static_cast<int>(origin.y + (b.top + b.bottom) / 2.0f) };
                    host.cursor.scheduleMoveTo(next, HeadlessHost::windowId, at);
                    host.events.schedule(next + 40,
                        host::mouseMessage(host::MessageType::LeftButtonDown, HeadlessHost::windowId, at));
                    host.events.schedule(next + 80,
                        host::mouseMessage(host::MessageType::LeftButtonUp, HeadlessHost::windowId, at));
                }
            }
        }
        if (frame >= framesAtMost)
            Engine::instance()->quit(7);
    };
    setNextGame(runner.get());
    run.resultCode = runApplication(nullptr);
    setNextGame(nullptr);
    run.warnings = runner->warnings;
    run.sounds = runner->sounds;
    run.unknownSounds = runner->unknownSounds;
    run.nextStageFrame = runner->nextStageFrame;
    return run;
}

// The stage played in a fresh game folder, and what the food bank then
// holds; the pictures go to the build folder's test-out/.
TimedRun playInGameFolder(Aim aim, const std::string& pngName, int& banked)
{
    InGameFolder inFolder;
    TimedRun run = playTimedStage(aim, testOutFile(pngName));
    FoodBank bank;
    bank.load("config\\foodBank.dat");
    banked = static_cast<int>(bank.points());
    return run;
}

std::string padded(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d,%03d", n / 1000, n % 1000);
    return text;
}

// A number as the complete screen writes its scores, a comma before every
// group of three digits.
std::string grouped(int n)
{
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

std::string ratio(int eaten, int total)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d / %02d", eaten, total);
    return text;
}

// What every run shares after its counting: the player lived, the fresh bank
// shows and keeps what this stage's eating banked, every sound asked for is
// one the game's bank holds, and the click on "nextStage" reached the
// runner, which quit.
void checkEnd(const TimedRun& run, int banked)
{
    EXPECT_FALSE(run.playerCaught);
    EXPECT_EQ(run.lives, 3);
    ASSERT_GT(run.idleFrame, 0);
    EXPECT_EQ(run.texts.at("bonusFoodBankText"), padded(run.eatenTotal));
    EXPECT_EQ(banked, run.eatenTotal);
    EXPECT_EQ(run.unknownSounds, std::set<std::string> {});
    for (const char* sound : { "stageClear", "stageOutro", "playerSpawn", "mouseOver" })
        EXPECT_NE(std::find(run.sounds.begin(), run.sounds.end(), sound), run.sounds.end()) << sound;
    for (const char* group : { "BonusCountGroup", "TimeBonusGroup", "TimeBonusHeader", "FoodBankGroup" })
        EXPECT_TRUE(run.shown.at(group)) << group;
    for (const char* group : { "TimeModeGroup", "MenuImages", "FunFactGroup" })
        EXPECT_FALSE(run.shown.at(group)) << group;
    EXPECT_EQ(run.texts.at("bonusRatioText"), ratio(run.bonusEaten, run.bonusTotal));
    EXPECT_EQ(run.texts.at("bonusPercentText"),
        std::to_string(run.bonusTotal > 0 ? run.bonusEaten * 100 / run.bonusTotal : 0) + " %");
    // The letters pop 2.5 s after the words show, the complete screen
    // follows 4 s after them: 75 and 120 frames of 33 ms, give or take one.
    EXPECT_NEAR(run.poppedFrame - run.resultFrame, 75, 1);
    EXPECT_NEAR(run.completeFrame - run.resultFrame, 120, 1);
    EXPECT_GT(run.nextStageFrame, run.idleFrame + 15);
    EXPECT_LE(run.nextStageFrame, run.idleFrame + 20);
    EXPECT_EQ(run.resultCode, 0);
}

TEST(TimedStageRun, ClockRunsOutWarningEachLastSecondThenCompleteScreenCountsAndNextStageEnds)
{
    int banked = -1;
    const TimedRun run = playInGameFolder(Aim::clockOut, "timed_run_clock_out", banked);
    checkEnd(run, banked);
    // Bonus fish were left uneaten: only the clock ended the stage.
    EXPECT_LT(run.bonusEaten, 5);
    EXPECT_EQ(run.bonusTotal, 5);

    // Eleven warnings, one a whole second from 00:10 down to 00:00, the HUD
    // showing that second as each sounds with its splat.
    ASSERT_EQ(run.warnings.size(), 11u);
    for (std::size_t i = 0; i < run.warnings.size(); ++i) {
        const Warning& w = run.warnings[i];
        SCOPED_TRACE("warning " + std::to_string(i) + " at frame " + std::to_string(w.frame));
        const int second = 10 - static_cast<int>(i);
        char expected[16];
        std::snprintf(expected, sizeof expected, "00:%02d", second);
        EXPECT_EQ(w.timerText, expected);
        EXPECT_LT(w.clock, static_cast<float>(second + 1));
        EXPECT_GE(w.clock, static_cast<float>(second));
        // The splat of the second before has gone (it lasts 0.8 s).
        EXPECT_EQ(w.liveSplats, 1u);
        if (i > 0) {
            // A whole second of frames apart, give or take the frame the
            // clock crosses it in.
            const int apart = w.frame - run.warnings[i - 1].frame;
            EXPECT_GE(apart, 29);
            EXPECT_LE(apart, 31);
        }
    }
    EXPECT_EQ(std::count(run.sounds.begin(), run.sounds.end(), "timerWarning"), 11);
    // The first as the clock drops below 11 s: the frame before still
    // showed 11 s, so it comes 19 s and a frame of play into the half minute.
    EXPECT_GT(run.warnings.front().clock, 10.9f);
    // The last at 00:00, as the clock drops below 1 s; it runs out a second
    // later, silent, and the round shows its result in the frame after.
    EXPECT_LT(run.warnings.back().clock, 1.0f);
    EXPECT_GE(run.clockOutFrame - run.warnings.back().frame, 29);
    EXPECT_LE(run.clockOutFrame - run.warnings.back().frame, 31);
    EXPECT_EQ(run.resultFrame, run.clockOutFrame + 1);

    // "TIME UP!" and no other word; every letter but the blank grew in.
    EXPECT_EQ(run.result, StageResult::timeUp);
    EXPECT_EQ(run.wordsShown, std::set<std::string> { "TIME UP!" });
    EXPECT_EQ(run.timeUpLetters, 7u);
    EXPECT_EQ(run.timeUpLettersShown, 7u);
    EXPECT_FALSE(run.timeBonusEarned);

    // The bonus branch without a time bonus counts to its end.
    const std::vector<CompletePhase> phases = { CompletePhase::bonusWait, CompletePhase::bonusPercent,
        CompletePhase::wait, CompletePhase::foodBankCount, CompletePhase::idle };
    EXPECT_EQ(run.phases, phases);
    EXPECT_EQ(run.texts.at("TimeBonusHeader"), "No Time Bonus");
    for (const char* group : { "TimeBonusTimeLeftGroup", "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup" })
        EXPECT_FALSE(run.shown.at(group)) << group;
    EXPECT_NE(std::find(run.sounds.begin(), run.sounds.end(), "playerDie"), run.sounds.end());
    EXPECT_EQ(run.score, run.scoreBefore);
}

// Going after the golden minnows ends the stage early: "STAGE" and "CLEAR!",
// and the complete screen counts the time left into the score.
TEST(TimedStageRun, StageClearedEarlyCountsTheTimeBonusIntoTheScore)
{
    int banked = -1;
    const TimedRun run = playInGameFolder(Aim::bonusFish, "timed_run_cleared", banked);
    checkEnd(run, banked);
    EXPECT_EQ(run.result, StageResult::cleared);
    // The player grew full before it had eaten every minnow, which stopped
    // every template: the minnows still count as the stage's bonus fish.
    EXPECT_GT(run.bonusEaten, 0);
    EXPECT_LT(run.bonusEaten, 5);
    EXPECT_EQ(run.bonusTotal, 5);
    EXPECT_EQ(run.wordsShown, (std::set<std::string> { "STAGE", "CLEAR!" }));
    EXPECT_TRUE(run.timeBonusEarned);
    // The clock stops where the stage was cleared.
    EXPECT_GT(run.clock, 1.0f);
    EXPECT_EQ(run.clockOutFrame, -1);

    const std::vector<CompletePhase> phases = { CompletePhase::bonusWait, CompletePhase::bonusPercent,
        CompletePhase::wait, CompletePhase::timeBonusTime, CompletePhase::wait, CompletePhase::timeBonusScore,
        CompletePhase::wait, CompletePhase::foodBankCount, CompletePhase::idle };
    EXPECT_EQ(run.phases, phases);
    // The time left counted down into points, the points into the score: the
    // session has 50 points a second of what was left, and the screen counts
    // the whole seconds.
    const int seconds = static_cast<int>(run.clock);
    EXPECT_EQ(run.score, run.scoreBefore + static_cast<int>(run.clock * 50.0f));
    EXPECT_EQ(run.texts.at("TimeBonusTimeLeft"), "0:00");
    EXPECT_EQ(run.texts.at("TimeBonusScore"), "0");
    EXPECT_EQ(run.texts.at("TimeBonusFinalScore"), grouped(run.scoreBefore + seconds * 50));
    EXPECT_NE(run.texts.at("TimeBonusHeader"), "No Time Bonus");
    for (const char* group : { "TimeBonusTimeLeftGroup", "TimeBonusScoreGroup", "TimeBonusFinalScoreGroup" })
        EXPECT_TRUE(run.shown.at(group)) << group;
    EXPECT_NE(std::find(run.sounds.begin(), run.sounds.end(), "starPickup"), run.sounds.end());
    EXPECT_EQ(std::find(run.sounds.begin(), run.sounds.end(), "playerDie"), run.sounds.end());
}

} // namespace
