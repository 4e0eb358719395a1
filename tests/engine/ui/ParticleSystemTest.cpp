#include "engine/ui/UiDoubles.h"
#include "support/DeepXml.h"
#include "support/TempDir.h"

#include "engine/core/Group.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/Particle.h"
#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float stepSeconds = 0.125f;

// A particle strip of `count` images in a fresh folder ("p0.png", ...),
// an engine that fakes their pixels, and a scene root to update and draw.
struct Scene {
    UiEngine engine;
    TempDir dir;
    engine::RefPtr<Group> root = new Group;

    Scene() { host::srand(7); }

    std::string strip(int count, const std::string& stem = "p")
    {
        for (int i = 0; i < count; ++i)
            dir.write(stem + std::to_string(i) + ".png", "");
        return dir.path() + "/" + stem;
    }

    // A stream of particles at rest at its origin, living `life` seconds,
    // fully opaque at scale 1, on a strip of one image.
    ParticleStream* stream(float rate, float life)
    {
        auto* s = new ParticleStream;
        ParticleStream::Settings& set = s->settings();
        set.emitRate = rate;
        set.life = Vec2(life, life);
        set.startScale = set.endScale = Vec2(1.0f, 1.0f);
        set.startOpacity = set.endOpacity = Vec2(1.0f, 1.0f);
        set.resourcePath = strip(1);
        return s;
    }

    // A system of the one stream, in the root or the parent given, started.
    ParticleSystem* system(ParticleStream* s, Group* parent = nullptr)
    {
        auto* system = new ParticleSystem;
        s->createPool();
        system->addChild(s);
        (parent ? parent : root.get())->addChild(system);
        system->start();
        return system;
    }

    void update(float dt = stepSeconds)
    {
        UpdateContext context;
        context.dt = dt;
        root->update(context);
    }

    // The translations at which the root draws its particle images.
    std::vector<std::string> drawn()
    {
        RecordingCanvas canvas;
        root->draw(canvas);
        std::vector<std::string> at;
        for (const std::string& call : canvas.calls)
            at.push_back(call.substr(call.find("@ ") + 2, call.find(" scale") - call.find("@ ") - 2));
        return at;
    }
};

Particle* particle(ParticleStream* s, std::size_t i) { return static_cast<Particle*>(s->childAt(i)); }

TEST(ParticleStream, EmitsWhatTheRateAccumulatesStartingAtOnce)
{
    struct Case {
        float rate;
        std::vector<std::size_t> liveAfterEachUpdate;
    };
    const Case cases[] = {
        // The accumulator stays at 1: one each update.
        { 8.0f, { 1, 2, 3, 4 } },
        { 16.0f, { 2, 4, 6, 8 } },
        // One at once, then one every second update.
        { 4.0f, { 1, 1, 2, 2 } },
    };
    for (const Case& c : cases) {
        Scene scene;
        ParticleStream* s = scene.stream(c.rate, 10.0f);
        scene.system(s);
        for (std::size_t u = 0; u < c.liveAfterEachUpdate.size(); ++u) {
            scene.update();
            EXPECT_EQ(s->childCount(), c.liveAfterEachUpdate[u]) << "rate " << c.rate << " update " << u + 1;
        }
    }
}

TEST(ParticleStream, MaximumCapsTheLiveParticlesAndRefillsInTheUpdateTheyDie)
{
    Scene scene;
    ParticleStream* s = scene.stream(100.0f, 0.3f);
    s->settings().maxParticles = 3;
    scene.system(s);
    // Lives of 0.3 s go below 0 in the third update and leave in the fourth,
    // which emits three fresh particles at once.
    for (int u = 1; u <= 4; ++u) {
        scene.update();
        ASSERT_EQ(s->childCount(), 3u) << "update " << u;
    }
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(particle(s, i)->lifeLeft(), 0.175f);

    // Any count of live particles has reached a negative maximum.
    Scene negative;
    ParticleStream* none = negative.stream(100.0f, 0.3f);
    none->settings().maxParticles = -1;
    negative.system(none);
    negative.update();
    EXPECT_EQ(none->childCount(), 0u);
}

TEST(ParticleStream, StartDelayAndAutoStopFrameTheEmission)
{
    Scene scene;
    ParticleStream* s = scene.stream(8.0f, 100.0f);
    s->settings().startDelay = 1.0f;
    s->settings().autoStop = 2.0f;
    scene.system(s);
    // A delay of 1 s runs out in update 8 (the time left reaches exactly 0)
    // and emission starts there; auto-stop goes below 0 in update 24, which
    // still emits.
    std::vector<int> emittedIn;
    for (int u = 1; u <= 30; ++u) {
        const std::size_t before = s->childCount();
        scene.update();
        if (s->childCount() > before)
            emittedIn.push_back(u);
    }
    ASSERT_EQ(emittedIn.size(), 17u);
    EXPECT_EQ(emittedIn.front(), 8);
    EXPECT_EQ(emittedIn.back(), 24);
    EXPECT_FALSE(s->isEmitting());
}

TEST(ParticleSystem, DurationStopsEmissionAndFinishesWhenTheLastParticleLeaves)
{
    Scene scene;
    ParticleStream* s = scene.stream(8.0f, 0.5f);
    ParticleSystem* system = scene.system(s);
    system->setDuration(2.0f);
    system->start();
    // Each update emits one particle and, from the sixth on, the one of
    // five updates before leaves. 2 s left runs below 0 in update 17, before
    // its emission; the last particle, of update 16, reaches a life of
    // exactly 0 in update 19, goes below it in 20 and leaves in 21.
    std::vector<std::size_t> live;
    for (int u = 1; u <= 20; ++u) {
        scene.update();
        live.push_back(s->childCount());
        EXPECT_FALSE(system->isFinished()) << "update " << u;
    }
    EXPECT_EQ(live[15], 5u);
    EXPECT_EQ(live[16], 4u);
    EXPECT_EQ(live[19], 1u);
    EXPECT_FALSE(system->isRunning());
    scene.update();
    EXPECT_TRUE(system->isFinished());
}

TEST(ParticleSystem, StartOnARunningSystemKeepsItsParticlesAndOnAStoppedOneClearsThem)
{
    Scene scene;
    ParticleStream* s = scene.stream(8.0f, 10.0f);
    ParticleSystem* system = scene.system(s);
    scene.update();
    scene.update();
    system->start();
    EXPECT_EQ(s->childCount(), 2u);
    system->stop();
    scene.update();
    EXPECT_EQ(s->childCount(), 2u) << "stopped systems let their particles live on";
    system->start();
    EXPECT_EQ(s->childCount(), 0u);
    for (std::size_t i = 0; i < s->poolSize(); ++i)
        EXPECT_FALSE(s->pooledParticle(i)->isVisible());
}

TEST(ParticleSystem, SystemWithoutStreamsIsFinishedAtOnce)
{
    ParticleSystem system;
    system.start();
    EXPECT_TRUE(system.isFinished());
}

// A world particle stays where it was emitted while its system moves; a
// group-relative one moves with the stream; one with a target moves with
// the target, also in the update that emits it.
TEST(ParticleStream, CoordinateSpaces)
{
    enum Space { World, Relative, Targeted };
    struct Case {
        Space space;
        const char* drawnFirst;
        const char* drawnAfterMoves;
    };
    const Case cases[] = {
        { World, "115,55", "115,55" },
        { Relative, "115,55", "215,55" },
        { Targeted, "115,55", "135,55" },
    };
    for (const Case& c : cases) {
        Scene scene;
        engine::RefPtr<Probe> target = new Probe("target");
        target->setPosition(300.0f, 40.0f);
        scene.root->addChild(target.get());
        scene.update(0.0f); // the target's world position

        engine::RefPtr<Group> carrier = new Group;
        carrier->setPosition(100.0f, 50.0f);
        scene.root->addChild(carrier.get());
        ParticleStream* s = scene.stream(8.0f, 10.0f);
        s->setPosition(5.0f, 5.0f);
        s->settings().groupRelative = c.space == Relative;
        if (c.space == Targeted)
            s->setTarget(target.get());
        scene.system(s, carrier.get())->setPosition(10.0f, 0.0f);

        scene.update();
        ASSERT_EQ(s->childCount(), 1u);
        s->settings().emitRate = 0.0f;
        EXPECT_EQ(scene.drawn(), std::vector<std::string> { c.drawnFirst }) << c.space;

        carrier->setPosition(200.0f, 50.0f);
        target->setPosition(320.0f, 40.0f);
        scene.update();
        EXPECT_EQ(scene.drawn(), std::vector<std::string> { c.drawnAfterMoves }) << c.space;
    }
}

// A targeted stream's later emissions start from the world position its
// previous update stored: the carrier moved by 100 before the second update,
// and the second particle still starts where the first did.
TEST(ParticleStream, ATargetedStreamEmitsFromWhereItsPreviousUpdateFoundIt)
{
    Scene scene;
    engine::RefPtr<Probe> target = new Probe("target");
    target->setPosition(300.0f, 40.0f);
    scene.root->addChild(target.get());
    engine::RefPtr<Group> carrier = new Group;
    carrier->setPosition(100.0f, 50.0f);
    scene.root->addChild(carrier.get());
    ParticleStream* s = scene.stream(8.0f, 10.0f);
    s->setPosition(5.0f, 5.0f);
    s->setTarget(target.get());
    scene.system(s, carrier.get());

    scene.update();
    carrier->setPosition(200.0f, 50.0f);
    scene.update();
    EXPECT_EQ(scene.drawn(), (std::vector<std::string> { "105,55", "105,55" }));
    scene.update();
    EXPECT_EQ(scene.drawn(), (std::vector<std::string> { "105,55", "105,55", "205,55" }));
}

TEST(Particle, WorldParticlesDrawInTheStreamsPixelSnapMode)
{
    class SnapCanvas : public RecordingCanvas {
    public:
        void drawImage(Surface*) override { snaps.push_back(pixelSnap()); }
        std::vector<int> snaps;
    };
    for (bool relative : { false, true }) {
        Scene scene;
        ParticleStream* s = scene.stream(8.0f, 10.0f);
        s->settings().filter = 3;
        s->settings().groupRelative = relative;
        scene.system(s);
        scene.update();
        SnapCanvas canvas;
        scene.root->draw(canvas);
        EXPECT_EQ(canvas.snaps, std::vector<int> { relative ? 0 : 3 });
    }
}

// One update of a particle emitted at rest or moving, by hand: with
// velocity v, acceleration a along it and force f, v' = v + a dt v/|v| +
// f dt and the particle moves by v' dt.
TEST(Particle, MotionOfOneUpdate)
{
    struct Case {
        const char* what;
        Vec2 velocity, acceleration, force;
        bool blackHole;
        bool relative;
        Float2 moved; // from the emission point
        Vec2 velocityAfter;
    };
    const Case cases[] = {
        { "accelerated and pushed", { 10, 10 }, { 8, 8 }, { 0, 16 }, false, false, { 1.375f, 0.25f },
            { 11, 2 } },
        { "slowed", { -20, -20 }, { -16, -16 }, { 0, 0 }, false, false, { -2.25f, 0 }, { -18, 0 } },
        { "at rest stays at rest", { 0, 0 }, { 50, 50 }, { 0, 0 }, false, false, { 0, 0 }, { 0, 0 } },
        // The hole lies 10 below the stream, in world or in stream space.
        { "pulled in world space", { 0, 0 }, { 0, 0 }, { 0, 0 }, true, false, { 0, 1.25f }, { 0, 10 } },
        { "pulled in its stream", { 0, 0 }, { 0, 0 }, { 0, 0 }, true, true, { 0, 1.25f }, { 0, 10 } },
    };
    for (const Case& c : cases) {
        Scene scene;
        ParticleStream* s = scene.stream(8.0f, 10.0f);
        ParticleStream::Settings& set = s->settings();
        set.velocityX = c.velocity; // (vx, 0): only x is drawn from it
        set.velocityY = Vec2(0, 0);
        set.accelerationRate = c.acceleration;
        set.force = c.force;
        set.blackHole = c.blackHole;
        set.blackHolePosition = Vec2(0.0f, 10.0f);
        set.blackHoleAcceleration = 80.0f;
        set.groupRelative = c.relative;
        s->setPosition(40.0f, 30.0f);
        scene.system(s);
        scene.update();
        ASSERT_EQ(s->childCount(), 1u);
        const Float2 origin = c.relative ? Float2(0, 0) : Float2(40, 30);
        EXPECT_FLOAT_EQ(particle(s, 0)->getX() - origin.x, c.moved.x) << c.what;
        EXPECT_FLOAT_EQ(particle(s, 0)->getY() - origin.y, c.moved.y) << c.what;
        EXPECT_FLOAT_EQ(particle(s, 0)->velocity().x, c.velocityAfter.x) << c.what;
        EXPECT_FLOAT_EQ(particle(s, 0)->velocity().y, c.velocityAfter.y) << c.what;
    }
}

// Scale and opacity run linearly from start to end over the life; a life
// of 0 shows the end values, and a constant scale keeps the drawn start.
TEST(Particle, ScaleAndOpacityOverTheLife)
{
    struct Case {
        const char* what;
        float life;
        Vec2 startScale, endScale, startOpacity, endOpacity;
        bool scaleConstant;
        int updates;
        float scale, opacity;
    };
    const Case cases[] = {
        { "an eighth of a second of 1", 1.0f, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 0, 0 }, false, 1, 0.875f,
            0.875f },
        { "half the life", 1.0f, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 0, 0 }, false, 4, 0.5f, 0.5f },
        { "shrinking below 0 shows 0", 1.0f, { 1, 1 }, { -3, -3 }, { 1, 1 }, { 3, 3 }, false, 4, 0.0f, 1.0f },
        { "a life of 0", 0.0f, { 2, 2 }, { 3, 3 }, { 0.2f, 0.2f }, { 0.6f, 0.6f }, false, 1, 3.0f, 0.6f },
        { "constant scale", 1.0f, { 0.5f, 0.5f }, { 4, 4 }, { 1, 1 }, { 1, 1 }, true, 6, 0.5f, 1.0f },
    };
    for (const Case& c : cases) {
        Scene scene;
        ParticleStream* s = scene.stream(8.0f, c.life);
        ParticleStream::Settings& set = s->settings();
        set.life = Vec2(c.life, c.life);
        set.startScale = c.startScale;
        set.endScale = c.endScale;
        set.scaleConstant = c.scaleConstant;
        set.startOpacity = c.startOpacity;
        set.endOpacity = c.endOpacity;
        scene.system(s);
        for (int u = 0; u < c.updates; ++u)
            scene.update();
        ASSERT_GE(s->childCount(), 1u) << c.what;
        EXPECT_FLOAT_EQ(particle(s, 0)->getScale().x, c.scale) << c.what;
        EXPECT_FLOAT_EQ(particle(s, 0)->getOpacity(), c.opacity) << c.what;
    }
}

TEST(Particle, JitterSwaysAParticleAtRest)
{
    Scene scene;
    ParticleStream* s = scene.stream(8.0f, 10.0f);
    s->settings().jitterXRate = Vec2(4.0f, 4.0f);
    s->settings().jitterXAmplitude = Vec2(2.0f, 2.0f);
    scene.system(s);
    scene.update();
    ASSERT_EQ(s->childCount(), 1u);
    // The wobble adds 2 cos(4 x 0.125) in the particle's first update.
    EXPECT_FLOAT_EQ(particle(s, 0)->getX(), 2.0f * std::cos(0.5f));
    EXPECT_FLOAT_EQ(particle(s, 0)->getY(), 0.0f);
}

// An emission draws, in this order: the pick from the pool, the
// acceleration, the start x and y, the start and end scales, the life, the
// velocity's x and y, its turn, the start and end opacities, the jitter
// rates and then their amplitudes. Each case widens one range and finds in
// it the value of the generator's draw with that index after the seed; a
// life of a million seconds leaves the scale and opacity at their starts.
TEST(ParticleStream, DrawsTheStreamsRangesInAFixedOrder)
{
    enum Reading {
        Acceleration,
        StartX,
        StartY,
        StartScale,
        Life,
        VelocityX,
        VelocityY,
        Turn,
        Opacity,
        SwayX
    };
    struct Case {
        const char* what;
        Vec2 ParticleStream::Settings::*range;
        Vec2 bounds;
        int draw;
        Reading reading;
    };
    using Settings = ParticleStream::Settings;
    const Case cases[] = {
        { "acceleration", &Settings::accelerationRate, { 0, 64 }, 1, Acceleration },
        { "start x", &Settings::startX, { -50, 50 }, 2, StartX },
        { "start y", &Settings::startY, { -50, 50 }, 3, StartY },
        { "start scale", &Settings::startScale, { 1, 2 }, 4, StartScale },
        { "life", &Settings::life, { 1e6f, 2e6f }, 6, Life },
        { "velocity x", &Settings::velocityX, { 0, 100 }, 7, VelocityX },
        { "velocity y", &Settings::velocityY, { 0, 100 }, 8, VelocityY },
        { "turn", &Settings::rotation, { 0, 90 }, 9, Turn },
        { "start opacity", &Settings::startOpacity, { 0, 1 }, 10, Opacity },
        { "jitter amplitude x", &Settings::jitterXAmplitude, { 0, 4 }, 14, SwayX },
    };
    for (const Case& c : cases) {
        Scene scene;
        // One particle, at once, in a pool of two.
        ParticleStream* s = scene.stream(1e-6f, 1e6f);
        Settings& set = s->settings();
        set.velocityX = Vec2(8.0f, 8.0f);
        set.jitterXRate = Vec2(4.0f, 4.0f);
        set.*c.range = c.bounds;
        const float drawn = drawAfterSeed(7, c.draw, c.bounds);
        scene.system(s);
        scene.update();
        ASSERT_EQ(s->childCount(), 1u) << c.what;
        const Particle* p = particle(s, 0);
        float seen = 0.0f;
        switch (c.reading) {
        case Acceleration: // along (8, 0) for one update
            seen = (p->velocity().x - 8.0f) / stepSeconds;
            break;
        case StartX: // moved on by 8 x 0.125
            seen = p->getX() - 1.0f;
            break;
        case StartY:
            seen = p->getY();
            break;
        case StartScale:
            seen = p->getScale().x;
            break;
        case Life:
            seen = p->lifeTotal();
            break;
        case VelocityX:
            seen = p->velocity().x;
            break;
        case VelocityY:
            seen = p->velocity().y;
            break;
        case Turn: // (8, 0) turned clockwise
            seen = degrees(p->velocity());
            break;
        case Opacity:
            seen = p->getOpacity();
            break;
        case SwayX: // one update of the wobble at rate 4, after moving by 1
            seen = (p->getX() - 1.0f) / std::cos(0.5f);
            break;
        }
        // Closer than the next draw's step in the range.
        EXPECT_NEAR(seen, drawn, (c.bounds.y - c.bounds.x) / 32767.0f / 4.0f) << c.what;
    }
}

TEST(ParticleStream, PoolCoversLifeAndRateInWholePassesOverTheStrip)
{
    struct Case {
        const char* what;
        int images;
        float rate;
        Vec2 life;
        std::size_t pool;
    };
    const Case cases[] = {
        // 1.5 x 10 x 1.5 + 1 = 23.5: 23 wanted, 25 from five passes of 5.
        { "whole passes", 5, 10.0f, { 0.5f, 1.5f }, 25 },
        { "one image", 1, 10.0f, { 0.5f, 1.5f }, 23 },
        // 0.7 is a little less than 0.7 as a float, but its product with 20
        // rounds to the float 14: 14 x 1.5 + 1 = 22.
        { "a float product", 1, 20.0f, { 0.7f, 0.7f }, 22 },
        { "no image 0", 0, 10.0f, { 0.5f, 1.5f }, 0 },
        { "no life", 3, 10.0f, { 0, 0 }, 3 }, // one is wanted; a pass gives 3
        { "a rate beyond any pool", 1, 1e9f, { 1, 1 }, ParticleStream::maxPoolSize },
        { "a rate that is no number", 1, std::nanf(""), { 1, 1 }, 0 },
    };
    for (const Case& c : cases) {
        Scene scene;
        ParticleStream s;
        s.settings().emitRate = c.rate;
        s.settings().life = c.life;
        s.settings().resourcePath = scene.strip(c.images);
        s.createPool();
        EXPECT_EQ(s.poolSize(), c.pool) << c.what;
    }
}

TEST(ParticleStream, StripImagesCycleAndPngComesBeforeJpg)
{
    Scene scene;
    scene.dir.write("q0.png", "");
    scene.dir.write("q0.jpg", "");
    scene.dir.write("q1.jpg", "");
    scene.dir.write("q3.png", ""); // after the gap: not part of the strip
    ParticleStream s;
    s.settings().emitRate = 2.0f;
    s.settings().life = Vec2(1.0f, 1.0f); // 4 wanted
    s.settings().resourcePath = scene.dir.path() + "/q";
    s.createPool();
    ASSERT_EQ(s.poolSize(), 4u);
    const std::string base = scene.dir.path() + "/q";
    EXPECT_EQ(scene.engine.loads, (std::vector<std::string> { base + "0.png", base + "1.jpg" }));
    for (std::size_t i = 0; i < 4; ++i) {
        auto* sprite = static_cast<ImageSprite*>(s.pooledParticle(i)->childAt(0));
        EXPECT_EQ(sprite->image(), scene.engine.getImage(base + (i % 2 ? "1.jpg" : "0.png"))) << i;
        EXPECT_EQ(sprite->image()->getPivot().x, sprite->imageWidth() / 2) << "centred";
    }
}

// Emission draws a pool index uniformly over the whole pool, the last entry
// included, so that a stream whose particles outlive the test fills its
// pool: every particle becomes live and is drawn.
TEST(ParticleStream, EveryParticleOfThePoolCanBeEmitted)
{
    struct Case {
        int images;
        std::size_t pool;
    };
    // 100 x 0.01 x 1.5 + 1 = 2.5 wanted: 2, or one pass over a longer strip.
    for (Case c : { Case { 1, 2 }, Case { 2, 2 }, Case { 3, 3 }, Case { 5, 5 } }) {
        Scene scene;
        ParticleStream* s = scene.stream(0.01f, 100.0f);
        s->settings().resourcePath = scene.strip(c.images);
        scene.system(s);
        ASSERT_EQ(s->poolSize(), c.pool) << c.images << " images";
        s->settings().emitRate = 8.0f; // one each update from now on
        for (int u = 0; u < 40; ++u)
            scene.update();
        EXPECT_EQ(s->childCount(), c.pool) << c.images << " images";
        for (std::size_t i = 0; i < c.pool; ++i)
            EXPECT_EQ(s->pooledParticle(i)->getParent(), s) << c.images << " images, particle " << i;
        EXPECT_EQ(scene.drawn().size(), c.pool) << c.images << " images";
    }
}

TEST(ParticleStream, AnEmptyPoolEmitsNothingAndAFullOneSkips)
{
    Scene scene;
    ParticleStream* empty = new ParticleStream;
    empty->settings().emitRate = 8.0f;
    scene.system(empty);
    scene.update();
    EXPECT_EQ(empty->childCount(), 0u);

    // A huge rate fills the pool in one update and then skips; it ends.
    Scene busy;
    ParticleStream* s = busy.stream(1e30f, 1.0f);
    busy.system(s);
    busy.update();
    EXPECT_GT(s->childCount(), 0u);
    EXPECT_LE(s->childCount(), s->poolSize());
}

struct ParticleFiles {
    Scene scene;
    ParticleSystem system;

    // "%" in the file stands for the test's folder.
    bool load(std::string xml)
    {
        for (std::size_t at = xml.find('%'); at != std::string::npos; at = xml.find('%', at))
            xml.replace(at, 1, scene.dir.path());
        return system.load(scene.dir.write("effect.xml", xml));
    }
    ParticleStream* stream(std::size_t i) { return system.streamAt(i); }
};

TEST(ParticleFile, ReadsEveryElementIntoItsStream)
{
    ParticleFiles f;
    const std::string strip = f.scene.strip(2, "bubble");
    engine::RefPtr<Probe> diver = new Probe("diver");
    diver->setName("diver");
    ASSERT_TRUE(f.load(R"x(<particleSystem autoStop="3.5">
        <particleStream emitRate="12" maxParticles="40" offsetType="groupRelative" parent="diver"
                        autoStop="2" startDelay="0.5" offset="4,-6">
          <velocity startX="(-5,5)" startY="-20"/>
          <acceleration rate="(-2,-1)"/>
          <extForce force="0,9.5"/>
          <position startX="(-3,3)" startY="(1,2)"/>
          <rotation degrees="(0,360)"/>
          <scale startScale="(0.5,1)" endScale="2" constant="true"/>
          <particleLife lifeTime="(0.5,1.5)"/>
          <opacity startOp="0.8" endOp="(0,0.1)" constant="true"/>
          <resource path="%/bubble" filter="XY"/>
          <jitter axis="X" rate="3" amplitude="(1,2)"/>
          <jitter axis="Y" rate="(4,5)" amplitude="6"/>
          <blackHole pos="10,20" accel="30"/>
        </particleStream>
      </particleSystem>)x"));
    EXPECT_EQ(f.system.getName(), f.scene.dir.path() + "/effect.xml");
    EXPECT_FLOAT_EQ(f.system.getDuration(), 3.5f);
    ASSERT_EQ(f.system.streamCount(), 1u);
    ParticleStream* s = f.stream(0);
    const ParticleStream::Settings& set = s->settings();
    EXPECT_EQ(set.emitRate, 12.0f);
    EXPECT_EQ(set.maxParticles, 40);
    EXPECT_TRUE(set.groupRelative);
    EXPECT_EQ(s->getTarget(), diver.get());
    EXPECT_EQ(set.autoStop, 2.0f);
    EXPECT_EQ(set.startDelay, 0.5f);
    EXPECT_EQ(text(s->getPosition()), "4,-6");
    const auto range = [](const Vec2& r) { return text(r.toFloat2()); };
    EXPECT_EQ(range(set.velocityX), "-5,5");
    EXPECT_EQ(range(set.velocityY), "-20,-20");
    EXPECT_EQ(range(set.accelerationRate), "-2,-1");
    EXPECT_EQ(range(set.force), "0,9.5");
    EXPECT_EQ(range(set.startX), "-3,3");
    EXPECT_EQ(range(set.startY), "1,2");
    EXPECT_EQ(range(set.rotation), "0,360");
    EXPECT_EQ(range(set.startScale), "0.5,1");
    EXPECT_EQ(range(set.endScale), "2,2");
    EXPECT_TRUE(set.scaleConstant);
    EXPECT_EQ(range(set.life), "0.5,1.5");
    EXPECT_EQ(range(set.startOpacity), "0.8,0.8");
    EXPECT_EQ(range(set.endOpacity), "0,0.1");
    EXPECT_TRUE(set.opacityConstant);
    EXPECT_EQ(set.resourcePath, strip);
    EXPECT_EQ(set.filter, 3);
    EXPECT_EQ(range(set.jitterXRate), "3,3");
    EXPECT_EQ(range(set.jitterXAmplitude), "1,2");
    EXPECT_EQ(range(set.jitterYRate), "4,5");
    EXPECT_EQ(range(set.jitterYAmplitude), "6,6");
    EXPECT_TRUE(set.blackHole);
    EXPECT_EQ(range(set.blackHolePosition), "10,20");
    EXPECT_EQ(set.blackHoleAcceleration, 30.0f);
    EXPECT_EQ(s->poolSize(), 28u) << "1.5 x 12 x 1.5 + 1";
}

TEST(ParticleFile, DefaultsOfMissingAttributesAndElements)
{
    ParticleFiles f;
    ASSERT_TRUE(f.load(R"(<root><velocity startX="7"/>
        <particleStream offsetType="GroupRelative" parent="nobody">
          <velocity/><scale/><particleLife/><opacity/><jitter axis="Z" rate="9"/><resource filter="xy"/>
        </particleStream>
        <particleStream/></root>)"));
    EXPECT_FLOAT_EQ(f.system.getDuration(), -1.0f);
    ASSERT_EQ(f.system.streamCount(), 2u);
    const ParticleStream::Settings& given = f.stream(0)->settings();
    EXPECT_EQ(given.emitRate, 5.0f);
    EXPECT_EQ(given.maxParticles, 0);
    EXPECT_FALSE(given.groupRelative) << "offset types are case-sensitive";
    EXPECT_EQ(f.stream(0)->getTarget(), nullptr);
    EXPECT_EQ(given.autoStop, -1.0f);
    EXPECT_EQ(given.startDelay, -1.0f);
    const auto range = [](const Vec2& r) { return text(r.toFloat2()); };
    EXPECT_EQ(range(given.velocityX), "0,10");
    EXPECT_EQ(range(given.velocityY), "0,10");
    EXPECT_EQ(range(given.startScale), "1,1");
    EXPECT_FALSE(given.scaleConstant);
    EXPECT_EQ(range(given.life), "1,2");
    EXPECT_EQ(range(given.endOpacity), "1,1");
    EXPECT_EQ(range(given.jitterXRate), "0,0");
    EXPECT_EQ(range(given.jitterYRate), "0,0");
    EXPECT_EQ(given.resourcePath, "INVALID_RES_PATH");
    EXPECT_EQ(given.filter, 0);
    EXPECT_FALSE(given.blackHole);
    EXPECT_EQ(f.stream(0)->poolSize(), 0u);

    // Without its elements a stream's ranges stay (0, 0).
    const ParticleStream::Settings& bare = f.stream(1)->settings();
    EXPECT_EQ(range(bare.velocityX), "0,0");
    EXPECT_EQ(range(bare.startScale), "0,0");
    EXPECT_EQ(range(bare.life), "0,0");
    EXPECT_EQ(range(bare.startOpacity), "0,0");
}

TEST(ParticleFile, FilterNames)
{
    const std::pair<const char*, int> cases[]
        = { { "X", 1 }, { "Y", 2 }, { "XY", 3 }, { "YX", 0 }, { "", 0 } };
    for (const auto& [name, mode] : cases) {
        ParticleFiles f;
        ASSERT_TRUE(
            f.load(std::string("<particleStream><resource filter=\"") + name + "\"/></particleStream>"));
        EXPECT_EQ(f.stream(0)->settings().filter, mode) << name;
    }
}

TEST(ParticleFile, BrokenAndMissingFilesKeepTheCompletedStreams)
{
    struct Case {
        const char* what;
        std::string xml;
        bool read;
        std::vector<float> rates;
        int tooDeepAt = 0; // the line a nesting too deep is said at; 0: nothing is said
        int systems = 1; // how many systems load the file, as every fish loads its stun effect
    };
    const std::string first = "<particleSystem><particleStream emitRate=\"8\"></particleStream>\n";
    const std::string second = "<particleStream emitRate=\"9\"></particleStream>";
    const Case cases[] = {
        { "broken inside the second stream",
            R"x(<particleSystem autoStop="3"><particleStream emitRate="8"></particleStream>
             <particleStream emitRate="9"><velocity startX="1" </particleStream>)x",
            false, { 8 } },
        { "a stream opened inside another replaces it",
            R"(<particleStream emitRate="1"><particleStream emitRate="2"></particleStream></particleStream>)",
            true, { 2 } },
        { "a stream never closed",
            R"(<a><particleStream emitRate="1"></particleStream><particleStream emitRate="2">)", false,
            { 1 } },
        // Below the root and 255 groups the second stream lies 257 deep.
        { "the second stream nested 257 deep",
            first + repeated("<g>", 255) + second + repeated("</g>", 255) + "</particleSystem>", false, { 8 },
            2 },
        { "80,000 groups after the first stream", first + repeated("<g>", 80000), false, { 8 }, 2 },
        // Said once a file, not once a system.
        { "80,000 groups after the first stream, loaded by three systems", first + repeated("<g>", 80000),
            false, { 8 }, 2, 3 },
    };
    for (const Case& c : cases) {
        ParticleFiles f;
        testing::internal::CaptureStderr();
        EXPECT_EQ(f.load(c.xml), c.read) << c.what;
        for (int i = 1; i < c.systems; ++i) {
            ParticleSystem another;
            EXPECT_EQ(another.load(f.scene.dir.file("effect.xml")), c.read) << c.what;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            tooDeepNotice(f.scene.dir.file("effect.xml"), c.tooDeepAt))
            << c.what;
        std::vector<float> rates;
        for (std::size_t i = 0; i < f.system.streamCount(); ++i)
            rates.push_back(f.stream(i)->settings().emitRate);
        EXPECT_EQ(rates, c.rates) << c.what;
    }

    ParticleFiles missing;
    EXPECT_FALSE(missing.system.load(missing.scene.dir.path() + "/none.xml"));
    EXPECT_EQ(missing.system.streamCount(), 0u);
    EXPECT_EQ(missing.system.getName(), missing.scene.dir.path() + "/none.xml");
}

TEST(ParticleSystem, WarmUpRunsTheEffectWithoutCountingTheDuration)
{
    Scene scene;
    ParticleStream* s = scene.stream(8.0f, 10.0f);
    ParticleSystem* system = scene.system(s);
    system->setDuration(1.0f);
    system->start();
    system->warmUp(0.5f); // e = 4 + 1: four particles
    EXPECT_EQ(s->childCount(), 4u);
    for (int u = 0; u < 8; ++u)
        scene.update();
    EXPECT_TRUE(system->isRunning()) << "1 s left reaches exactly 0 after eight updates";
    scene.update();
    EXPECT_FALSE(system->isRunning());
}

TEST(ParticleSystem, StreamTargetsByIndex)
{
    Scene scene;
    ParticleSystem system;
    system.addChild(new ParticleStream);
    system.addChild(new ParticleStream);
    Probe a("a");
    Probe b("b");
    system.setTarget(&a);
    system.setStreamTarget(1, &b);
    system.setStreamTarget(2, nullptr);
    system.setStreamTarget(-1, nullptr);
    EXPECT_EQ(system.streamAt(0)->getTarget(), &a);
    EXPECT_EQ(system.streamAt(1)->getTarget(), &b);
}

TEST(ParticleSystem, BoundsAreEmptyAndStopTheBoundsPass)
{
    Scene scene;
    ParticleStream* s = scene.stream(8.0f, 10.0f);
    ParticleSystem* system = scene.system(s);
    system->setPosition(30.0f, 30.0f);
    scene.update();
    scene.update();
    scene.root->computeBounds();
    EXPECT_EQ(text(system->getBounds()), "0,0,0,0");
    EXPECT_EQ(text(s->getBounds()), "0,0,0,0");
    EXPECT_FALSE(scene.root->hasAggregateFlag(SceneObject::BoundsDirty));
    s->settings().emitRate = 0.0f;
    scene.update(); // the particles move, and nothing new is emitted
    EXPECT_FALSE(scene.root->hasAggregateFlag(SceneObject::BoundsDirty));
}

} // namespace
