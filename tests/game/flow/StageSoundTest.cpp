// The stage's sounds: the ambient sound and the music, from the load through
// play, pause and the stage's ends to the teardown; the ambient's fades; the
// master volume at a resume.
#include "StageFixture.h"
#include "support/LoggedSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the sound system writes down; it outlives every handle.
struct SoundLog {
    std::vector<std::string> log;
};

// A stage loaded with the ambient sound "amb.wav" and a music file of one
// layer whose one clip, "tune.wav", starts it; the sound system writes down
// what happens.
struct SoundStage : SoundLog, StageFixture {
    SoundStage()
    {
        dir.write("music.xml",
            "<?xml version=\"1.0\"?>\n<musicSystem category=\"1\">"
            "<musicLayer name=\"tunes\" sequence=\"loop\" stop=\"immediate\">"
            "<clip path=\"tune.wav\" special=\"start\"/></musicLayer></musicSystem>");
        load(writeStage("<stage/><music ambientSound=\"amb.wav\" gameMusic=\"" + dir.file("music.xml")
            + "\"/><playerFish config=\"config\\player\\PlayerFish.xml\"/><size size=\"0.2\"/>"));
        stage->init();
    }
    void step(float dt)
    {
        UpdateContext frame = frameOf(dt);
        stage->update(frame);
    }
    // What was written down since the last call.
    std::vector<std::string> since()
    {
        std::vector<std::string> lines(log.begin() + static_cast<std::ptrdiff_t>(m_read), log.end());
        m_read = log.size();
        return lines;
    }
    bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    LoggedSoundSystem sound { log };

private:
    std::size_t m_read = 0;
};

} // namespace

TEST(StageSound, TheAmbientAndTheMusicRunFromThePlayToTheEndOfTheStage)
{
    struct Case {
        const char* end;
        std::function<void(StageMgr&)> run;
        bool stops;
    };
    const Case cases[] = {
        { "failed", [](StageMgr& s) { s.failStage(); }, true },
        { "time up", [](StageMgr& s) { s.timeUp(); }, false },
        { "complete", [](StageMgr& s) { s.showCompleteScreen(); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        SoundStage s;
        const std::vector<std::string> loaded = s.since();
        // A looping handle of the music category, fading in over 1 s and out over 2 s.
        for (const char* line : { "load amb.wav from amb.wav", "handle amb.wav hardware category 1",
                 "loop amb.wav", "fade in amb.wav 1", "fade out amb.wav 2", "stream tune.wav" })
            EXPECT_TRUE(s.has(loaded, line)) << line;
        EXPECT_FALSE(s.has(loaded, "play amb.wav"));

        s.stage->showStartScreen();
        EXPECT_FALSE(s.has(s.since(), "play amb.wav")) << "not on the start screen";
        s.stage->startPlay();
        const std::vector<std::string> started = s.since();
        EXPECT_TRUE(s.has(started, "play amb.wav"));
        EXPECT_TRUE(s.has(started, "play tune.wav"));

        s.stage->pause();
        s.step(0.1f);
        s.stage->resume();
        const std::vector<std::string> paused = s.since();
        EXPECT_FALSE(s.has(paused, "stop amb.wav")) << "a pause keeps both";
        EXPECT_FALSE(s.has(paused, "stop tune.wav"));

        c.run(*s.stage);
        const std::vector<std::string> ended = s.since();
        EXPECT_EQ(s.has(ended, "stop amb.wav"), c.stops);
        EXPECT_EQ(s.has(ended, "stop tune.wav"), c.stops);

        s.stage->teardown();
        const std::vector<std::string> gone = s.since();
        EXPECT_TRUE(s.has(gone, "release amb.wav"));
        EXPECT_TRUE(s.has(gone, "release tune.wav"));
        ASSERT_TRUE(s.has(gone, "unload unused"));
        EXPECT_GT(std::find(gone.begin(), gone.end(), "unload unused"),
            std::find(gone.begin(), gone.end(), "release amb.wav"))
            << "what nothing uses any more is unloaded last";
    }
}

TEST(StageSound, TheAmbientDucksAndComesBackOverAFifthOfASecond)
{
    SoundStage s;
    s.stage->showStartScreen();
    s.stage->startPlay();
    s.stage->pause(); // the fades run on in a pause
    s.since();
    // Down: the volume follows the time left, 0.15 / 0.2 and 0.1 / 0.2.
    s.stage->duckAmbient();
    for (const char* line : { "volume amb.wav 0.75", "volume amb.wav 0.5" }) {
        s.step(0.05f);
        EXPECT_EQ(s.since(), std::vector<std::string> { line });
    }
    // Up from there: the target 1 - 0.75, 1 - 0.5 stays below 0.5 and the
    // volume is left alone until it passes.
    s.stage->restoreAmbient();
    for (const char* line : { "", "", "volume amb.wav 0.75", "volume amb.wav 1" }) {
        s.step(0.05f);
        EXPECT_EQ(s.since(), *line ? std::vector<std::string> { line } : std::vector<std::string> {});
    }
}

TEST(StageSound, AResumeTurnsTheMasterVolumeBackUp)
{
    SoundStage s;
    s.stage->pause();
    s.sound.setMasterVolume(0.0f);
    s.since();
    s.stage->resume();
    EXPECT_EQ(s.since(), std::vector<std::string> { "master 1" });
}
