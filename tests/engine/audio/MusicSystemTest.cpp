#include "SoundFixture.h"

#include "engine/audio/MusicSystem.h"
#include "engine/core/UpdateContext.h"

namespace {

class Music : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        // Short clips (whole sounds) of 0.1 s: three frames each.
        for (auto [name, value] : { std::pair { "one", 1000 }, std::pair { "two", 2000 },
                 std::pair { "three", 3000 }, std::pair { "fin", 500 } })
            writeConstant(name, 0.1, int16_t(value));
        writeConstant("bridge", 0.05, 100);
        writeConstant("long", 3.0, 4000); // streamed
    }
    void TearDown() override
    {
        music = nullptr;
        SoundFixture::TearDown();
    }

    // A music file whose clip paths name the test's WAV files by name.
    bool load(const std::string& body)
    {
        std::string text = body;
        for (size_t at = text.find("$/"); at != std::string::npos; at = text.find("$/"))
            text.replace(at, 2, dir.path() + "/");
        return music->load(dir.write("music" + std::to_string(++files) + ".xml", text));
    }
    // One game frame: the music's update, then the device and the sounds;
    // gives the left channel heard in it.
    std::vector<int16_t> play()
    {
        UpdateContext context;
        context.dt = 1470 / 44100.0f;
        music->update(context);
        return frame();
    }
    // The first sample heard in one game frame.
    int16_t step() { return play()[0]; }
    std::vector<int16_t> steps(int n)
    {
        std::vector<int16_t> heard;
        for (int i = 0; i < n; ++i)
            heard.push_back(step());
        return heard;
    }
    MusicLayer& layer(size_t i) { return *music->layers()[i]; }

    engine::RefPtr<MusicSystem> music = new MusicSystem;
    int files = 0;
};

using V = std::vector<int16_t>;

// Without a start clip the first choice already moves on from index 0.
TEST_F(Music, SequentialLayerPlaysSecondThirdFirst)
{
    ASSERT_TRUE(
        load("<musicLayer sequence=\"sequential\"><clip path=\"$/one.wav\"/><clip path=\"$/two.wav\"/>"
             "<clip path=\"$/three.wav\"/></musicLayer>"));
    music->start();
    EXPECT_EQ(steps(12), (V { 2000, 2000, 2000, 3000, 3000, 3000, 1000, 1000, 1000, 2000, 2000, 2000 }));
}

TEST_F(Music, RandomNotLastOfTwoClipsAlternatesFromTheSecond)
{
    ASSERT_TRUE(load("<musicLayer><clip path=\"$/one.wav\"/><clip path=\"$/two.wav\"/></musicLayer>"));
    EXPECT_EQ(layer(0).sequence, MusicRandomNotLast);
    music->start();
    EXPECT_EQ(steps(12), (V { 2000, 2000, 2000, 1000, 1000, 1000, 2000, 2000, 2000, 1000, 1000, 1000 }));
}

TEST_F(Music, BridgeSoundsWhenTheRotationChangesClip)
{
    ASSERT_TRUE(
        load("<musicLayer sequence=\"sequential\"><clip path=\"$/one.wav\"/><clip path=\"$/two.wav\"/>"
             "<clip path=\"$/bridge.wav\" special=\"bridge\"/></musicLayer>"));
    ASSERT_NE(layer(0).bridgeClip(), nullptr);
    EXPECT_EQ(layer(0).clips().size(), 2u);
    music->start();
    EXPECT_EQ(steps(9), (V { 2100, 2100, 2000, 1100, 1100, 1000, 2100, 2100, 2000 }));
}

TEST_F(Music, LoopLayerLoopsItsStartClipForEver)
{
    ASSERT_TRUE(load("<musicLayer sequence=\"loop\"><clip path=\"$/one.wav\" special=\"start\"/>"
                     "<clip path=\"$/two.wav\"/></musicLayer>"));
    EXPECT_EQ(layer(0).startClip(), layer(0).clips()[0]);
    music->start();
    EXPECT_EQ(steps(30), V(30, 1000));
}

// A "loop" layer's clip loops: its first sample follows its last with no
// gap. Each clip here ends inside a frame, where a clip played again once
// found finished would leave the rest of that frame silent; the short one
// plays as a whole sound, the long one streams.
TEST_F(Music, LoopLayerClipLoopsWithoutAGap)
{
    struct Case {
        const char* name;
        double seconds;
        int frames; // past the second lap
    };
    for (Case c : { Case { "short", 0.11, 8 }, Case { "streamed", 2.51, 160 } }) {
        SCOPED_TRACE(c.name);
        writeConstant(c.name, c.seconds, 700);
        ASSERT_TRUE(load(std::string("<musicLayer sequence=\"loop\" stop=\"immediate\"><clip path=\"$/")
            + c.name + ".wav\"/></musicLayer>"));
        music->start();
        int other = 0;
        for (int i = 0; i < c.frames; ++i)
            for (int16_t sample : play())
                other += sample != 700;
        EXPECT_EQ(other, 0) << "samples heard other than the clip's";
        music->stop();
    }
}

// A final clip of 2 s or less is a whole sound, which keeps the looping it is
// played with: it is played not looping, so it sounds once.
TEST_F(Music, FinalClipOfALoopLayerPlaysOnce)
{
    for (const char* role : { "finalOnly", "final" }) {
        SCOPED_TRACE(role);
        ASSERT_TRUE(
            load(std::string("<musicLayer sequence=\"loop\" stop=\"playFinal\"><clip path=\"$/one.wav\"/>"
                             "<clip path=\"$/fin.wav\" special=\"")
                + role + "\"/></musicLayer>"));
        music->start();
        EXPECT_EQ(steps(4), V(4, 1000));
        music->stop();
        EXPECT_EQ(steps(10), (V { 500, 500, 500, 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_FALSE(layer(0).finalClip()->isPlaying());
        EXPECT_FALSE(layer(0).isStarted());
    }
}

TEST_F(Music, StopModes)
{
    struct Case {
        const char* stop;
        bool playingAfterStop;
    };
    for (Case c : { Case { "immediate", false }, Case { "fadeOut", true }, Case { "playFinal", false },
             Case { "other", true } }) {
        SCOPED_TRACE(c.stop);
        ASSERT_TRUE(load(std::string("<musicLayer fadeOutTime=\"0.5\" stop=\"") + c.stop
            + "\"><clip path=\"$/long.wav\"/></musicLayer>"));
        music->start();
        steps(3);
        SoundHandle* clip = layer(0).current();
        music->stop();
        EXPECT_EQ(clip->isPlaying(), c.playingAfterStop);
        steps(16); // 0.53 s
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_EQ(step(), 0);
    }
}

TEST_F(Music, InitialDelayStartsWithoutFadeInAndAStopCancelsIt)
{
    writeConstant("long2", 3.0, 300);
    ASSERT_TRUE(load(
        "<music><musicLayer initialDelay=\"(0.95,0.95)\" fadeInTime=\"0.5\"><clip path=\"$/long.wav\"/>"
        "</musicLayer><musicLayer fadeInTime=\"0.5\"><clip path=\"$/long2.wav\"/></musicLayer></music>"));
    ASSERT_EQ(music->layers().size(), 2u);
    ASSERT_EQ(device.buffers().size(), 2u);
    const auto& delayed = *device.buffers()[0];
    const auto& direct = *device.buffers()[1];
    music->start();
    // The layer without a delay starts at once, fading in from silence.
    EXPECT_TRUE(layer(1).isStarted());
    ASSERT_FALSE(direct.volumes.empty());
    EXPECT_EQ(direct.volumes.front(), -10000);
    steps(28);
    EXPECT_FALSE(layer(0).isStarted());
    EXPECT_TRUE(delayed.volumes.empty());
    // 0.95 s later, at full volume at once.
    steps(1);
    EXPECT_TRUE(layer(0).isStarted());
    ASSERT_FALSE(delayed.volumes.empty());
    EXPECT_EQ(delayed.volumes.front(), 0);
    music->stop();

    // Stopped while it waits, it does not start when the wait is over.
    music->start();
    steps(10);
    music->stop();
    EXPECT_EQ(layer(0).countdown(), 0);
    EXPECT_EQ(steps(60), V(60, 0));
    EXPECT_FALSE(layer(0).isStarted());
}

TEST_F(Music, DelayPausesBetweenClips)
{
    ASSERT_TRUE(load("<musicLayer sequence=\"sequential\" delay=\"(0.45,0.45)\">"
                     "<clip path=\"$/one.wav\"/><clip path=\"$/two.wav\"/></musicLayer>"));
    music->start();
    V heard = steps(40);
    EXPECT_EQ(V(heard.begin(), heard.begin() + 3), V(3, 2000));
    // The clip is found finished in the 4th frame; the pause of 0.45 s ends
    // in the 14th frame after it.
    EXPECT_EQ(V(heard.begin() + 3, heard.begin() + 17), V(14, 0));
    EXPECT_EQ(heard[17], 1000);
}

// The stage's setVolume(0.7) comes after loading, when no clip plays: it
// reaches none, and each clip keeps its layer's volume from the file.
TEST_F(Music, ClipsPlayAtTheirLayersVolume)
{
    ASSERT_TRUE(load("<musicLayer volume=\"0.5\" sequence=\"sequential\"><clip path=\"$/one.wav\"/>"
                     "<clip path=\"$/two.wav\"/></musicLayer>"));
    music->setVolume(0.7f);
    music->start();
    steps(6);
    ASSERT_EQ(layer(0).clips().size(), 2u);
    ASSERT_EQ(device.buffers().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(layer(0).clips()[i]->getVolume(), 0.5f);
        EXPECT_EQ(device.buffers()[i]->volumes.front(), -1386) << i;
    }
}

TEST_F(Music, MusicFileReadsEveryAttribute)
{
    ASSERT_TRUE(load(
        "<music><clip path=\"$/one.wav\"/><musicSystem category=\"3\"/>"
        "<musicLayer name=\"drums\" sequence=\"random\" initialDelay=\"(1,2)\" delay=\"(3,4)\""
        " volume=\"0.25\" fadeInTime=\"1.5\" fadeOutTime=\"2.5\" stop=\"fadeOut\">"
        "<clip path=\"$/one.wav\" name=\"first\"/><clip path=\"$/long.wav\" special=\"startOnly bridge\"/>"
        "<clip path=\"$/fin.wav\" special=\"something\"/></musicLayer>"
        "<musicLayer sequence=\"Loop\" stop=\"playfinal\"/>"
        "<musicLayer sequence=\"loop\" stop=\"immediate\"/><musicLayer/></music>"));
    ASSERT_EQ(music->layers().size(), 4u);
    MusicLayer& l = layer(0);
    EXPECT_EQ(l.name, "drums");
    EXPECT_EQ(l.sequence, MusicRandom);
    EXPECT_EQ(l.initialDelay.x, 1.0f);
    EXPECT_EQ(l.initialDelay.y, 2.0f);
    EXPECT_EQ(l.delay.x, 3.0f);
    EXPECT_EQ(l.delay.y, 4.0f);
    EXPECT_EQ(l.volume, 0.25f);
    EXPECT_EQ(l.fadeInTime, 1.5f);
    EXPECT_EQ(l.fadeOutTime, 2.5f);
    EXPECT_EQ(l.stopMode, MusicStopFadeOut);
    ASSERT_EQ(l.clips().size(), 1u);
    EXPECT_EQ(l.clips()[0]->getCategory(), 3);
    EXPECT_EQ(l.clips()[0]->getVolume(), 0.25f);
    EXPECT_NE(SimpleSoundDX::instance()->findSource("first"), nullptr);
    // Two roles on one stream: the second registration gets no handle.
    EXPECT_NE(l.startClip(), nullptr);
    EXPECT_EQ(l.bridgeClip(), nullptr);
    EXPECT_EQ(l.finalClip(), nullptr);
    // A clip outside any layer, and a text with no role word, register nothing.
    EXPECT_EQ(SimpleSoundDX::instance()->findSource(dir.path() + "/fin.wav"), nullptr);
    EXPECT_EQ(system->getSourceCount(), 2);

    // Unknown keywords: "random" and "fadeOut"; missing ones: "random-not-last"
    // and "immediate".
    EXPECT_EQ(layer(1).sequence, MusicRandom);
    EXPECT_EQ(layer(1).stopMode, MusicStopFadeOut);
    EXPECT_EQ(layer(2).sequence, MusicLoop);
    EXPECT_EQ(layer(2).stopMode, MusicStopImmediate);
    EXPECT_EQ(layer(3).sequence, MusicRandomNotLast);
    EXPECT_EQ(layer(3).stopMode, MusicStopImmediate);
    EXPECT_EQ(layer(3).name, "Layer");
    EXPECT_EQ(layer(3).volume, 1.0f);

    // A second file replaces the layers; one that breaks off keeps what it
    // completed.
    EXPECT_FALSE(load("<music><musicLayer/><musicLayer><clip path=\"$/two.wav\"/></musicLayer><musicLayer"));
    EXPECT_EQ(music->layers().size(), 2u);
    EXPECT_FALSE(music->load(dir.path() + "/none.xml"));
    EXPECT_TRUE(music->layers().empty());
}

TEST_F(Music, WithoutASoundSystemNothingRegistersOrStarts)
{
    engine.setSoundSystem(nullptr);
    ASSERT_TRUE(load("<musicLayer><clip path=\"$/one.wav\"/></musicLayer>"));
    EXPECT_TRUE(layer(0).clips().empty());
    music->start();
    EXPECT_FALSE(layer(0).isStarted());
}

} // namespace
