#include "SoundFixture.h"

namespace {

using SoundSystem = SoundFixture;

TEST(SoundSystemStart, NoDeviceMeansNoSoundSystem)
{
    host::services().audio = nullptr;
    EXPECT_EQ(createSoundSystem(), nullptr);
    EXPECT_EQ(SimpleSoundDX::instance(), nullptr);
}

TEST_F(SoundSystem, LoadingANameTwiceKeepsTheFirstSource)
{
    load("hit", 0.5, false);
    EXPECT_TRUE(system->loadSound("hit", dir.path() + "/missing.wav"));
    EXPECT_TRUE(system->loadStreamingSound("hit", dir.path() + "/missing.wav"));
    EXPECT_EQ(system->getSourceCount(), 1);
    EXPECT_FALSE(system->loadSound("other", dir.path() + "/missing.wav"));
    EXPECT_FALSE(system->loadStreamingSound("other", dir.path() + "/missing.wav"));
    EXPECT_EQ(system->getSourceCount(), 1);
}

// Up to 2.0 s a sound is copied whole into a buffer with frequency control;
// longer ones stream through a ring that has it only as a software buffer.
TEST_F(SoundSystem, TwoSecondsOrLessGetsAStaticHandle)
{
    load("two", 2.0, false);
    load("twoPlus", 2.01, false);
    for (auto [name, isStatic] : { std::pair { "two", true }, std::pair { "twoPlus", false } }) {
        HandleGuard h { system->createHandle(name, false, 7) };
        ASSERT_NE(h.handle, nullptr);
        EXPECT_EQ(device.lastBuffer().frequencyControl, isStatic) << name;
        EXPECT_EQ(device.lastBuffer().bytes, 176400u);
        EXPECT_EQ(h.handle->getCategory(), 7);
    }
}

TEST_F(SoundSystem, HandlesThatCannotBeMade)
{
    EXPECT_EQ(system->createHandle("nothing", true, 0), nullptr);

    load("music", 3.0, true);
    HandleGuard first { system->createHandle("music", false, 1) };
    ASSERT_NE(first.handle, nullptr);
    EXPECT_EQ(system->createHandle("music", false, 1), nullptr); // one handle per stream

    // A device out of buffers: no handle, and no reference left behind.
    load("hit", 0.5, false);
    device.refuseBuffers(true);
    EXPECT_EQ(system->createHandle("hit", true, 0), nullptr);
    system->unloadSound("hit");
    EXPECT_EQ(system->getSourceCount(), 1);
}

TEST_F(SoundSystem, CategoryAndMasterVolumesAreClampedAndRangeChecked)
{
    system->setCategoryVolume(64, 0.5f);
    system->setCategoryVolume(-1, 0.5f);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(system->getCategoryVolume(i), 1.0f);
    EXPECT_EQ(system->getCategoryVolume(-1), 1.0f);
    EXPECT_EQ(system->getCategoryVolume(64), 1.0f);
    system->setCategoryVolume(63, 2.0f);
    EXPECT_EQ(system->getCategoryVolume(63), 1.0f);
    system->setCategoryVolume(0, -1.0f);
    EXPECT_EQ(system->getCategoryVolume(0), 0.0f);
    system->setMasterVolume(1.5f);
    EXPECT_EQ(system->getMasterVolume(), 1.0f);
    system->setMasterVolume(-0.5f);
    EXPECT_EQ(system->getMasterVolume(), 0.0f);
}

// A stream is referenced by its handle for the handle's whole life; a whole
// sound only while its handle opens.
TEST_F(SoundSystem, UnloadingFreesOnlySourcesNoHandleHolds)
{
    load("music", 3.0, true);
    load("hit", 0.5, false);
    SoundHandle* stream = system->createHandle("music", false, 1);
    HandleGuard hit { system->createHandle("hit", true, 0) };
    hit.handle->play();

    system->unloadSound("music");
    EXPECT_EQ(system->getSourceCount(), 2);
    system->unloadUnused();
    EXPECT_EQ(system->getSourceCount(), 1);
    EXPECT_TRUE(hit.handle->isPlaying());
    EXPECT_EQ(frame(2)[1], sampleValue(1)); // the whole sound plays on without its source

    stream->release();
    system->unloadSound("music");
    EXPECT_EQ(system->getSourceCount(), 0);
}

TEST_F(SoundSystem, StopAllStopsEveryHandle)
{
    load("a", 0.5, false);
    load("b", 3.0, true);
    HandleGuard a { system->createHandle("a", true, 0) };
    HandleGuard b { system->createHandle("b", false, 0) };
    a.handle->setLooping(true);
    a.handle->play();
    b.handle->play();
    system->stopAll();
    EXPECT_FALSE(a.handle->isPlaying());
    EXPECT_FALSE(b.handle->isPlaying());
    EXPECT_EQ(frame(1)[0], 0);
}

// A listener may release another handle while the system walks its list;
// that handle is not updated any more.
TEST_F(SoundSystem, AListenerMayReleaseAnotherHandleDuringTheUpdate)
{
    struct Releaser : SoundListener {
        SoundHandle* other = nullptr;
        void onLoop(SoundHandle*) override { }
        void onStop(SoundHandle*) override
        {
            other->release();
            other = nullptr;
        }
    };
    load("blip", 0.05, false);
    load("other", 0.5, false);
    HandleGuard blip { system->createHandle("blip", true, 0) };
    SoundHandle* other = system->createHandle("other", true, 0);
    Releaser releaser;
    releaser.other = other;
    blip.handle->setListener(&releaser);
    blip.handle->setFadeOutTime(0.01f);
    blip.handle->play();
    other->play();
    blip.handle->stop();
    frame();
    EXPECT_EQ(releaser.other, nullptr);
    ASSERT_EQ(device.buffers().size(), 2u);
    EXPECT_TRUE(device.buffers()[1]->destroyed);
    frame();
}

} // namespace
