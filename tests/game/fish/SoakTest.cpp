// Ten simulated minutes of computer fish on the fake stage: prey that run
// from a predator, a schooling kind, and the predator that chases both. The
// run only has to finish (a loop that never ends hangs it until the test
// runner's timeout), keep every fish at a finite place, keep each template's
// count of fish in play equal to its fish in the stage's list, and free
// every school its last member has left.
#include "engine/core/SceneDoubles.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/TempDir.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/AIFish.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/FishType.h"
#include "game/fish/School.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int framesPerSecond = 30;
constexpr int frameCount = 10 * 60 * framesPerSecond;

// Plain computer fish under test class names, for as long as it lives.
struct TestClasses {
    TestClasses()
    {
        for (const char* name : classNames)
            FishClassRegistry::addTestClass(name, [] { return new AIFish; });
    }
    ~TestClasses()
    {
        for (const char* name : classNames)
            FishClassRegistry::removeTestClass(name);
    }
    static constexpr const char* classNames[] = { "SoakPrey", "SoakSchool", "SoakPredator" };
};

const char* const preyXml = R"xml(<fishFile>
  <fish class="SoakPrey" maxSpeedX="(60,90)" maxSpeedY="(30,50)" size="0.4" scale="1"
        animPath="resources\fish\smallfry\" sightDist="120"/>
  <react class="SoakPredator" reaction="run" reactFreq="0.8"/>
</fishFile>)xml";

const char* const schoolXml = R"xml(<fishFile>
  <fish class="SoakSchool" maxSpeedX="(50,70)" maxSpeedY="(30,40)" size="0.3" scale="0.8"
        animPath="resources\fish\smallfry\" schoolSize="(3,5)" schoolDist="30" hsvOffset="120,0,0"/>
  <react class="SoakPredator" reaction="run" reactFreq="0.5"/>
</fishFile>)xml";

const char* const predatorXml = R"xml(<fishFile>
  <fish class="SoakPredator" maxSpeedX="(70,100)" maxSpeedY="(40,60)" size="2" scale="1"
        animPath="resources\fish\bigjaw\" sightDist="200" sightAngle="45"/>
  <react class="SoakPrey" reaction="chase" reactFreq="0.6"/>
  <react class="SoakSchool" reaction="chase" reactFreq="0.6"/>
</fishFile>)xml";

TEST(FishSoak, TenMinutesOfThreeTemplatesStayConsistent)
{
    host::srand(20061);
    TestEngine engine;
    TestClasses classes;
    TempDir dir;
    FakeStage stage;
    FakeGameServices game(&stage);
    stage.player().setSize(1.0f);
    stage.player().setPosition(320.0f, 240.0f);

    struct Kind {
        const char* file;
        int poolSize;
        SpawnBand band;
    };
    for (const Kind& kind : {
             Kind { preyXml, 10, { 0.0f, 5, 0.5f, 1.5f } },
             Kind { schoolXml, 12, { 0.0f, 9, 2.0f, 4.0f } },
             Kind { predatorXml, 3, { 0.0f, 2, 3.0f, 6.0f } },
         }) {
        auto type = std::make_unique<FishType>();
        ASSERT_TRUE(
            type->load(dir.write("fish" + std::to_string(kind.poolSize) + ".xml", kind.file), kind.poolSize));
        type->addSpawnInfo(kind.band);
        type->createPool();
        ASSERT_EQ(static_cast<int>(type->pool().size()), kind.poolSize);
        stage.addFishType(std::move(type)).spawnInitial(stage);
    }

    int schoolsSeen = 0;
    int swallowing = 0; // fish being eaten, summed over the frames
    for (int frame = 0; frame < frameCount; ++frame) {
        stage.frame(1.0f / framesPerSecond);
        stage.root().computeBounds();

        for (const FishBase* fish : stage.fishList()) {
            ASSERT_TRUE(std::isfinite(fish->getPosition().x) && std::isfinite(fish->getPosition().y))
                << fish->className() << " at frame " << frame;
            swallowing += fish->isBeingEaten();
        }
        for (const auto& type : stage.fishTypes()) {
            int listed = 0;
            for (const FishBase* fish : stage.fishList())
                listed += fish->className() == type->getName();
            ASSERT_EQ(type->inPlayCount(), listed) << type->getName() << " at frame " << frame;
        }
        for (const School* school : stage.schools())
            ASSERT_FALSE(school->members().empty())
                << "an emptied school left in the list at frame " << frame;
        schoolsSeen = std::max(schoolsSeen, static_cast<int>(stage.schools().size()));
    }
    EXPECT_GT(schoolsSeen, 0) << "schools were spawned";
    EXPECT_GT(stage.schoolsFreed(), 0) << "and freed with their last members";
    EXPECT_GT(swallowing, 0) << "the predator ate";

    RecordingCanvas canvas;
    stage.root().draw(canvas);
    EXPECT_FALSE(canvas.calls.empty());
}

} // namespace
