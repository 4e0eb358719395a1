#include "SoundFixture.h"

#include "engine/audio/PooledSound.h"
#include "engine/audio/SoundBank.h"

namespace {

class SoundBankTest : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        bite = writeSound("bite", 4410);
        writeSound("click", 441);
    }
    void TearDown() override
    {
        bank.reset();
        SoundFixture::TearDown();
    }
    std::string defs(const std::string& body)
    {
        return dir.write("defs" + std::to_string(++files) + ".xml", "<sounds>" + body + "</sounds>");
    }

    std::string bite;
    std::unique_ptr<SoundBank> bank = std::make_unique<SoundBank>();
    int files = 0;
};

TEST_F(SoundBankTest, DefinitionFileGivesEachSoundItsVoicesAndFactors)
{
    std::string d = dir.path();
    ASSERT_TRUE(bank->load(defs("<group><sound name=\"bite\" file=\"" + d
        + "/bite.wav\" vol=\"0.8\" pitch=\"0.5\""
          " count=\"3\" category=\"5\"/></group>"
          "<sound name=\"click\" file=\""
        + d
        + "/click.wav\"/>"
          "<other name=\"x\" file=\""
        + d + "/click.wav\"/>")));
    PooledSound* b = bank->find("bite");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->voices().size(), 3u);
    EXPECT_EQ(b->volume(), 0.8f);
    EXPECT_EQ(b->pitch(), 0.5f);
    for (SoundHandle* v : b->voices())
        EXPECT_EQ(v->getCategory(), 5);
    PooledSound* c = bank->find("click");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->voices().size(), 1u);
    EXPECT_EQ(c->volume(), 1.0f);
    EXPECT_EQ(c->pitch(), 1.0f);
    EXPECT_EQ(c->voices()[0]->getCategory(), 0);
    EXPECT_EQ(bank->find("x"), nullptr);
}

TEST_F(SoundBankTest, PlayScalesByTheBaseFactorsOnTheFirstFreeVoice)
{
    ASSERT_TRUE(bank->add("bite", bite, 2, 0.8f, 0.5f, 0));
    bank->play("bite", 0.5f, 2.0f);
    PooledSound* b = bank->find("bite");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->voices().size(), 2u);
    ASSERT_EQ(device.buffers().size(), 2u);
    EXPECT_EQ(b->countPlaying(), 1);
    EXPECT_TRUE(b->voices()[0]->isPlaying());
    EXPECT_EQ(b->voices()[0]->getVolume(), 0.4f);
    EXPECT_EQ(device.buffers()[0]->volumes.back(), -1832); // 2000 ln 0.4
    EXPECT_EQ(device.buffers()[0]->frequencies.back(), 44100);

    // Two voices: the third play while both sound is silent and cuts nothing.
    bank->play("bite", 1.0f, 1.0f);
    const size_t given = device.buffers()[0]->volumes.size() + device.buffers()[1]->volumes.size();
    bank->play("bite", 1.0f, 1.0f);
    EXPECT_EQ(b->countPlaying(), 2);
    EXPECT_EQ(device.buffers()[0]->volumes.size() + device.buffers()[1]->volumes.size(), given);
    EXPECT_EQ(b->voices().size(), 2u);

    // Once the voices have ended (the second at half speed) the first takes
    // the next play.
    frame(8820);
    EXPECT_EQ(b->countPlaying(), 0);
    bank->play("bite", 1.0f, 1.0f);
    EXPECT_TRUE(b->voices()[0]->isPlaying());
    EXPECT_FALSE(b->voices()[1]->isPlaying());
}

TEST_F(SoundBankTest, ASecondDefinitionOnlyChangesTheBaseFactors)
{
    ASSERT_TRUE(bank->add("bite", bite, 1, 0.5f, 1.0f, 2));
    PooledSound* first = bank->find("bite");
    SoundHandle* voice = first->voices()[0];
    EXPECT_TRUE(bank->load(defs("<sound name=\"bite\" file=\"" + dir.path()
        + "/click.wav\" vol=\"0.8\" pitch=\"1.5\""
          " count=\"4\" category=\"9\"/>")));
    EXPECT_EQ(bank->find("bite"), first);
    EXPECT_EQ(first->voices(), std::vector<SoundHandle*> { voice });
    EXPECT_EQ(first->volume(), 0.8f);
    EXPECT_EQ(first->pitch(), 1.5f);
    EXPECT_EQ(voice->getCategory(), 2);
    EXPECT_EQ(system->getSourceCount(), 1);
}

TEST_F(SoundBankTest, SoundsThatCannotLoadAreAbsentAndSilent)
{
    EXPECT_TRUE(bank->load(defs("<sound name=\"gone\" file=\"" + dir.path()
        + "/gone.wav\"/>"
          "<sound file=\""
        + bite + "\" count=\"0\"/>")));
    EXPECT_EQ(bank->find("gone"), nullptr);
    bank->play("gone", 1.0f, 1.0f);
    bank->play("never defined", 1.0f, 1.0f);
    // No name: defined under the empty name, here without voices.
    ASSERT_NE(bank->find(""), nullptr);
    EXPECT_TRUE(bank->find("")->voices().empty());
    bank->play("", 1.0f, 1.0f);
    EXPECT_EQ(frame(1)[0], 0);

    engine.setSoundSystem(nullptr);
    EXPECT_FALSE(bank->add("bite", bite, 1, 1.0f, 1.0f, 0));
}

TEST_F(SoundBankTest, ABrokenFileKeepsWhatCameBeforeTheError)
{
    EXPECT_FALSE(bank->load(defs(
        "<sound name=\"bite\" file=\"" + bite + "\"/><sound name=\"late\" file=\"" + bite + "\"/><broken")));
    EXPECT_NE(bank->find("bite"), nullptr);
    EXPECT_NE(bank->find("late"), nullptr);
    EXPECT_FALSE(bank->load(dir.path() + "/no such file.xml"));
}

TEST_F(SoundBankTest, AFreeVoiceCanGrowThePool)
{
    ASSERT_TRUE(bank->add("bite", bite, 1, 1.0f, 1.0f, 4));
    PooledSound* b = bank->find("bite");
    EXPECT_EQ(b->getFreeVoice(false), b->voices()[0]);
    b->play(1.0f, 1.0f);
    EXPECT_EQ(b->getFreeVoice(false), nullptr);
    SoundHandle* grown = b->getFreeVoice(true);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(b->voices().size(), 2u);
    EXPECT_EQ(grown->getCategory(), 0);
}

// Two plays of one sound that start in the same mix would add sample for
// sample, one sound twice as loud: while a voice has not yet sounded, a play
// at its pitch goes to it, at the louder of the two volumes. A play at
// another pitch, or once the first has been heard (even when the whole sound
// played out before the update that would see it end), takes a voice of its
// own. The sound holds 10000 for 0.5 s; a voice at volume 1 plays it as it
// is, one at 0.5 at 2000 ln 0.5 hundredths of a decibel, 13.86 dB down: 2027.
TEST_F(SoundBankTest, ASoundStartedAgainBeforeItSoundsPlaysOnceAtTheLouderVolume)
{
    enum class Between { nothing, aFrame, theWholeSound };
    const struct {
        const char* name;
        float firstVolume;
        Between between; // mixed between the plays
        float secondVolume;
        float secondPitch;
        int voices; // playing after both plays
        int16_t heard; // next
    } cases[] = {
        { "the same play twice", 1.0f, Between::nothing, 1.0f, 1.0f, 1, 10000 },
        { "a louder play second", 0.5f, Between::nothing, 1.0f, 1.0f, 1, 10000 },
        { "a softer play second", 1.0f, Between::nothing, 0.5f, 1.0f, 1, 10000 },
        { "the second at another pitch", 1.0f, Between::nothing, 1.0f, 2.0f, 2, 20000 },
        { "the second a frame later", 1.0f, Between::aFrame, 1.0f, 1.0f, 2, 20000 },
        { "a softer play a frame later", 1.0f, Between::aFrame, 0.5f, 1.0f, 2, 12027 },
        { "the second once the first played out", 1.0f, Between::theWholeSound, 1.0f, 1.0f, 2, 10000 },
    };
    const std::string tone = writeConstant("tone", 0.5, 10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bank = std::make_unique<SoundBank>();
        ASSERT_TRUE(bank->add("tone", tone, 3, 1.0f, 1.0f, 0));
        PooledSound* sound = bank->find("tone");
        bank->play("tone", c.firstVolume, 1.0f);
        if (c.between == Between::aFrame)
            frame();
        else if (c.between == Between::theWholeSound)
            device.advance(22050 + 100);
        bank->play("tone", c.secondVolume, c.secondPitch);
        EXPECT_EQ(sound->countPlaying(), c.voices);
        EXPECT_NEAR(frame()[0], c.heard, 1);
    }
}

} // namespace
