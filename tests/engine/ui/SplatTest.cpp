/*
 * Exercises splats, short-lived pictures or texts that a factory spawns from named templates,
 * moves and fades for a set life and then takes back into a pool. A test fills in a template or
 * loads one from XML, spawns by name and lets time pass, usually through the holder group, whose
 * update reaches the factory and its splats. End reports arrive in a global list, so the Splats
 * fixture empties that list as well as reseeding the random generator. Expected positions and
 * scales are worked out by hand for updates of an eighth of a second.
 */
#include "engine/ui/UiDoubles.h"
#include "support/TempDir.h"

#include "engine/core/ImageSprite.h"
#include "engine/core/Window.h"
#include "engine/ui/Splat.h"
#include "engine/ui/SplatFactory.h"
#include "engine/ui/TextLabel.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// An eighth is exact in binary, so eight updates add up to exactly 1 s and a life can be followed
// update by update.
constexpr float stepSeconds = 0.125f;

// Arguments of the end callbacks in the order they came; global because the callback is a plain
// function that gets nothing but its argument.
std::vector<std::intptr_t> g_ended;
void noteEnd(std::intptr_t argument) { g_ended.push_back(argument); }

// An engine with a 640 x 480 window, a factory in a holder group, and a
// template builder: images take their size from their names ("w40x10.png"
// is 40 wide), fonts have 10-pixel glyphs.
struct Splats {
    // Gives the splats a window to be kept inside. The engine is the first member, so it is built
    // before the group and the factory and destroyed after them.
    class WindowEngine : public UiEngine {
    public:
        WindowEngine() { window->setSize(640.0f, 480.0f); }
        Window* getWindow() override { return window.get(); }
        engine::RefPtr<Window> window = new Window;
    } engine;
    engine::RefPtr<Group> holder = new Group;
    engine::RefPtr<SplatFactory> factory = new SplatFactory;

    Splats()
    {
        // The same seed in each fixture makes the draws repeatable; the draw-order test computes
        // its expected values from this 11 and has to change with it.
        host::srand(11);
        g_ended.clear();
        holder->addChild(factory.get());
    }

    // Still, opaque, scale 1, living 1 s, showing a 2 x 2 picture.
    static SplatTemplate still()
    {
        // Scales are ranges to draw from, low end in x and high end in y; equal ends leave one
        // possible value, whatever the generator gives.
        SplatTemplate t;
        t.startScale = t.endScale = Vec2(1.0f, 1.0f);
        t.startAlpha = 0.0f;
        t.endAlpha = 1.0f;
        t.startOpacity = t.endOpacity = 1.0f;
        t.lifeTime = 1.0f;
        t.imagePath = "dot2x2.png";
        return t;
    }

    // Runs whole passes from the holder down; a dt of 0 applies values without letting time pass.
    void update(int times = 1, float dt = stepSeconds)
    {
        for (int i = 0; i < times; ++i) {
            UpdateContext context;
            context.dt = dt;
            holder->update(context);
        }
    }
};

TEST(SplatFactory, SpawnsByNameAndReportsTheEndInTheUpdateAfterTheLifeRunsOut)
{
    Splats f;
    SplatTemplate fade = Splats::still();
    fade.endOpacity = 0.0f;
    f.factory->addTemplate("fade", fade);
    EXPECT_EQ(f.factory->spawn("nothing", 0.0f, 0.0f), nullptr);

    Splat* splat = f.factory->spawn("fade", 320.0f, 240.0f, noteEnd, 42);
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(f.factory->childCount(), 1u);
    // Four updates are 0.5 s, half of the life, so the opacity is half way from 1 to 0.
    f.update(4);
    EXPECT_FLOAT_EQ(splat->getOpacity(), 0.5f);
    // The life reaches exactly 0 in update 8 and goes below it in 9; the
    // factory takes the splat away in update 10.
    f.update(5);
    EXPECT_TRUE(g_ended.empty());
    EXPECT_EQ(f.factory->childCount(), 1u);
    f.update();
    EXPECT_EQ(g_ended, std::vector<std::intptr_t> { 42 });
    EXPECT_EQ(f.factory->childCount(), 0u);
    EXPECT_EQ(f.factory->poolSize(), 1u);
    // The raw pointer can still be used because the pool holds the splat, which has left the
    // factory's children and given up its picture.
    EXPECT_EQ(splat->getParent(), nullptr);
    EXPECT_EQ(splat->childCount(), 0u);
}

// Scale progress is 0 before the start alpha, 1 after the end alpha and
// linear between; equal alphas jump from start to end at that point.
TEST(Splat, ScaleBetweenTheAlphas)
{
    struct Case {
        const char* what;
        float startAlpha, endAlpha;
        Vec2 startScale, endScale;
        std::vector<float> atQuarters; // after 0.25, 0.5, 0.75 and 1 s of 1
    };
    // In the first case the progress at 0.75 s is (0.75 - 0.5) / (1 - 0.5) = 0.5, which gives
    // scale 1.5. With both alphas at 0.5 the end scale already shows at 0.5 s itself.
    const Case cases[] = {
        { "second half", 0.5f, 1.0f, { 1, 1 }, { 2, 2 }, { 1, 1, 1.5f, 2 } },
        { "whole life", 0.0f, 1.0f, { 2, 2 }, { 0, 0 }, { 1.5f, 1, 0.5f, 0 } },
        { "equal alphas", 0.5f, 0.5f, { 1, 1 }, { 3, 3 }, { 1, 3, 3, 3 } },
        { "no scale element", 0.0f, 0.0f, { 0, 0 }, { 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        Splats f;
        SplatTemplate t = Splats::still();
        t.startAlpha = c.startAlpha;
        t.endAlpha = c.endAlpha;
        t.startScale = c.startScale;
        t.endScale = c.endScale;
        f.factory->addTemplate("s", t);
        Splat* splat = f.factory->spawn("s", 320.0f, 240.0f);
        EXPECT_FLOAT_EQ(splat->getScale().x, c.startScale.x) << c.what << " at spawn";
        for (std::size_t q = 0; q < 4; ++q) {
            f.update(2);
            EXPECT_FLOAT_EQ(splat->getScale().x, c.atQuarters[q]) << c.what << " quarter " << q + 1;
        }
    }
}

TEST(Splat, ALifeOfZeroShowsTheEndValues)
{
    Splats f;
    SplatTemplate t = Splats::still();
    t.lifeTime = 0.0f;
    t.startOpacity = 0.2f;
    t.endOpacity = 0.6f;
    t.startScale = Vec2(2.0f, 2.0f);
    t.endScale = Vec2(3.0f, 3.0f);
    f.factory->addTemplate("flash", t);
    Splat* splat = f.factory->spawn("flash", 320.0f, 240.0f);
    // No time passes, and a life of 0 gives no fraction to measure progress by; the splat counts
    // as fully progressed.
    f.update(1, 0.0f);
    EXPECT_FLOAT_EQ(splat->getOpacity(), 0.6f);
    EXPECT_FLOAT_EQ(splat->getScale().x, 3.0f);
}

// Positions by hand at dt 0.125 from a spawn at (20, 10).
TEST(Splat, Motion)
{
    struct Case {
        const char* what;
        // The first four are ranges with a low and a high end, while force and destination are an
        // x and a y. Acceleration works along the direction of the velocity.
        Vec2 velocityX, velocityY, acceleration, rotation, force, destination;
        float life;
        int updates;
        Float2 at;
        bool flies;
    };
    // The new velocity already counts in the move of the same update. Accelerating: 8 + 64 x 0.125
    // = 16, then 10 + 16 x 0.125 = 12. Slowing: (35 + 20 + 5) x 0.125 = 7.5, so y ends at 17.5.
    // Pushed: velocities 2 and 4 move it by 0.25 + 0.5.
    const Case cases[] = {
        { "to a destination", {}, {}, {}, {}, {}, { 120, 60 }, 2.0f, 8, { 70, 35 }, true },
        { "a destination on an axis is ignored", { 10, 10 }, {}, {}, {}, {}, { 0, 50 }, 2.0f, 8, { 30, 10 },
            false },
        // 50, 35, 20, 5 and then 0 rather than -10: it stops, never turns.
        { "slowing to a stop", {}, { 50, 50 }, { -120, -120 }, {}, {}, {}, 2.0f, 6, { 20, 17.5f }, false },
        { "accelerating", {}, { 8, 8 }, { 64, 64 }, {}, {}, {}, 2.0f, 1, { 20, 12 }, false },
        { "pushed", {}, {}, {}, {}, { 0, 16 }, {}, 2.0f, 2, { 20, 10.75f }, false },
        { "turned a quarter clockwise", { 8, 8 }, {}, {}, { 90, 90 }, {}, {}, 2.0f, 1, { 20, 11 }, false },
    };
    for (const Case& c : cases) {
        Splats f;
        SplatTemplate t = Splats::still();
        t.velocityX = c.velocityX;
        t.velocityY = c.velocityY;
        t.accelerationRate = c.acceleration;
        t.rotation = c.rotation;
        t.force = c.force;
        t.destination = c.destination;
        t.lifeTime = c.life;
        f.factory->addTemplate("m", t);
        Splat* splat = f.factory->spawn("m", 20.0f, 10.0f);
        // The flight to (120, 60) spreads over the life, so 1 s of 2 covers half the way. With an
        // x of 0 the destination is dropped and the velocity of 10 applies instead.
        EXPECT_EQ(splat->hasDestination(), c.flies) << c.what;
        f.update(c.updates);
        EXPECT_NEAR(splat->getX(), c.at.x, 1e-4) << c.what;
        EXPECT_NEAR(splat->getY(), c.at.y, 1e-4) << c.what;
    }
}

TEST(Splat, JitterSways)
{
    Splats f;
    SplatTemplate t = Splats::still();
    t.jitterYRate = Vec2(4.0f, 4.0f);
    t.jitterYAmplitude = Vec2(2.0f, 2.0f);
    f.factory->addTemplate("j", t);
    Splat* splat = f.factory->spawn("j", 300.0f, 100.0f);
    f.update();
    // The phase is 4 x 0.125 = 0.5 radians, so y sways by 2 x cos(0.5), about 1.755; without an x
    // amplitude, x stays put.
    EXPECT_FLOAT_EQ(splat->getX(), 300.0f);
    EXPECT_FLOAT_EQ(splat->getY(), 100.0f + 2.0f * std::cos(0.5f));
}

// A spawn draws, in this order: the acceleration, the velocity's x and y,
// its turn, the start and end scales, the jitter rates and then their
// amplitudes. Each case widens one range and finds in it the value of the
// generator's draw with that index after the seed.
TEST(SplatFactory, DrawsTheTemplatesRangesInAFixedOrder)
{
    enum Reading { Acceleration, VelocityX, VelocityY, Turn, StartScale, EndScale, SwayY };
    struct Case {
        const char* what;
        // Points to the range that the case widens; SplatTemplate derives from MotionSettings, so
        // it can be applied to a template directly.
        Vec2 MotionSettings::*range;
        Vec2 bounds;
        int draw;
        Reading reading;
    };
    // A range with equal ends still uses up a draw, so the indexes hold whichever range is
    // widened. Draws 6 to 8 are the two jitter rates and the x amplitude.
    const Case cases[] = {
        { "acceleration", &MotionSettings::accelerationRate, { 0, 64 }, 0, Acceleration },
        { "velocity x", &MotionSettings::velocityX, { 0, 100 }, 1, VelocityX },
        { "velocity y", &MotionSettings::velocityY, { 0, 100 }, 2, VelocityY },
        { "turn", &MotionSettings::rotation, { 0, 90 }, 3, Turn },
        { "start scale", &MotionSettings::startScale, { 1, 2 }, 4, StartScale },
        { "end scale", &MotionSettings::endScale, { 1, 2 }, 5, EndScale },
        { "jitter amplitude y", &MotionSettings::jitterYAmplitude, { 0, 4 }, 9, SwayY },
    };
    for (const Case& c : cases) {
        Splats f;
        SplatTemplate t = Splats::still();
        // A velocity of (8, 0) gives the turn and the acceleration a direction to act on. The
        // case's own range is set last, so it replaces the 8 when the x velocity is the one
        // tested.
        t.velocityX = Vec2(8.0f, 8.0f);
        t.jitterYRate = Vec2(4.0f, 4.0f);
        t.*c.range = c.bounds;
        f.factory->addTemplate("d", t);
        const float drawn = drawAfterSeed(11, c.draw, c.bounds);
        Splat* splat = f.factory->spawn("d", 320.0f, 10.0f);
        float seen = 0.0f;
        switch (c.reading) {
        case VelocityX:
            seen = splat->velocity().x;
            break;
        case VelocityY:
            seen = splat->velocity().y;
            break;
        case Turn: // (8, 0) turned clockwise
            seen = degrees(splat->velocity());
            break;
        case StartScale:
            seen = splat->getScale().x;
            break;
        // Undoes the update: a drawn 32 would give a velocity of 8 + 32 x 0.125 = 12, and (12 - 8)
        // / 0.125 is 32 again.
        case Acceleration: // along (8, 0) for one update
            f.update();
            seen = (splat->velocity().x - 8.0f) / stepSeconds;
            break;
        // After eight updates the life is exactly 0 and the scale progress 1, and the splat has
        // not been collected yet.
        case EndScale: // at the end of the life
            f.update(8);
            seen = splat->getScale().x;
            break;
        // The y velocity is 0 here, so the whole distance from 10 is the sway.
        case SwayY: // one update of the wobble at rate 4
            f.update();
            seen = (splat->getY() - 10.0f) / std::cos(0.5f);
            break;
        }
        // Closer than the next draw's step in the range.
        EXPECT_NEAR(seen, drawn, (c.bounds.y - c.bounds.x) / 32767.0f / 4.0f) << c.what;
    }
}

TEST(SplatFactory, ARecycledSplatTakesTheNewTemplatesMotion)
{
    Splats f;
    SplatTemplate flying = Splats::still();
    flying.destination = Vec2(100.0f, 100.0f);
    flying.lifeTime = 0.1f;
    SplatTemplate drifting = Splats::still();
    drifting.velocityX = Vec2(8.0f, 8.0f);
    f.factory->addTemplate("fly", flying);
    f.factory->addTemplate("drift", drifting);
    Splat* first = f.factory->spawn("fly", 300.0f, 200.0f);
    // The life of 0.1 s is shorter than one step: update 1 ends it and update 2 moves the splat to
    // the pool.
    f.update(2);
    ASSERT_EQ(f.factory->poolSize(), 1u);
    Splat* again = f.factory->spawn("drift", 300.0f, 200.0f);
    EXPECT_EQ(again, first);
    // A destination kept from the first life would send the splat towards (100, 100) instead of
    // drifting 8 x 0.125 = 1 pixel to 301.
    EXPECT_FALSE(again->hasDestination());
    EXPECT_EQ(again->childCount(), 1u) << "only the new picture";
    f.update();
    EXPECT_FLOAT_EQ(again->getX(), 301.0f);
    EXPECT_FLOAT_EQ(again->getY(), 200.0f);
}

// The whole splat starts inside the window horizontally, measured in the
// world through the factory's parent.
TEST(SplatFactory, HorizontalPlacementKeepsTheSplatInTheWindow)
{
    struct Case {
        float parentX, x, placedX;
    };
    // The picture is 40 wide and centred, so its middle may lie from 20 to 620 in the world. With
    // the parent at 100, x -90 is 10 in the world, is moved to 20 and becomes -80 in the parent.
    const Case cases[] = {
        { 0, 5, 20 },
        { 0, 630, 620 },
        { 0, 300, 300 },
        { 0, 20, 20 },
        { 0, 620, 620 },
        { 100, -90, -80 },
        { 100, 530, 520 },
    };
    for (const Case& c : cases) {
        Splats f;
        engine::RefPtr<Group> world = new Group;
        world->setPosition(c.parentX, 0.0f);
        world->addChild(f.holder.get());
        f.holder->setOwnFlags(SceneObject::NeedsUpdate);
        UpdateContext context;
        // Has to come before the spawn, which measures against the world position that this pass
        // works out.
        world->update(context); // the parent's world position
        SplatTemplate t = Splats::still();
        t.imagePath = "w40x10.png";
        f.factory->addTemplate("wide", t);
        Splat* splat = f.factory->spawn("wide", c.x, 77.0f);
        EXPECT_FLOAT_EQ(splat->getX(), c.placedX) << c.parentX << " " << c.x;
        EXPECT_FLOAT_EQ(splat->getY(), 77.0f);
    }
}

TEST(Splat, TextReplacesThePictureCentredAndInsideTheWindow)
{
    Splats f;
    SplatTemplate t = Splats::still();
    t.imagePath = "w40x10.png";
    t.fontPath = "score.xml";
    f.factory->addTemplate("score", t);
    // The factory keeps its own copy, so changing t here leaves "score" without a text, as the
    // picture check below relies on.
    t.text = "Bonus";
    f.factory->addTemplate("bonus", t);

    // An empty text keeps the picture until the game puts the number in.
    Splat* score = f.factory->spawn("score", 300.0f, 100.0f);
    ASSERT_EQ(score->childCount(), 1u);
    EXPECT_NE(dynamic_cast<ImageSprite*>(score->childAt(0)), nullptr);
    score->setText("+100");
    ASSERT_EQ(score->childCount(), 1u);
    auto* label = dynamic_cast<TextLabel*>(score->childAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "+100");
    EXPECT_EQ(label->getHAlign(), 1);
    // Four glyphs of 10 make 40, centred on the splat's own position.
    EXPECT_EQ(text(label->getBounds()), "-20,0,20,12");
    EXPECT_FLOAT_EQ(score->getX(), 300.0f);
    score->setText("");
    EXPECT_EQ(label, score->childAt(0)) << "an empty text changes nothing";

    // "Bonus" is 50 wide: at 630 it would reach past the window's edge.
    Splat* bonus = f.factory->spawn("bonus", 630.0f, 100.0f);
    ASSERT_EQ(bonus->childCount(), 1u);
    EXPECT_NE(dynamic_cast<TextLabel*>(bonus->childAt(0)), nullptr);
    // Half of 50 is 25, and 640 - 25 = 615.
    EXPECT_FLOAT_EQ(bonus->getX(), 615.0f);
    score->setPosition(3.0f, 100.0f);
    score->setText("+5"); // 20 wide, moved off the left edge
    EXPECT_FLOAT_EQ(score->getX(), 10.0f);
}

TEST(SplatFactory, ExpiredSplatsAreReusedWithoutMakingNewOnes)
{
    Splats f;
    SplatTemplate pop = Splats::still();
    pop.lifeTime = 0.2f;
    f.factory->addTemplate("pop", pop);
    for (int i = 0; i < 30; ++i)
        f.factory->spawn("pop", 300.0f, 100.0f, noteEnd, i);
    // Counted with 30 splats on show and compared with the same state after the second round, so
    // an object left over or made anew would show.
    const int live = engine::Object::liveCount();
    // A life of 0.2 s is below 0 after two updates (0.25 s), and the third collects the splats.
    f.update(3);
    EXPECT_EQ(f.factory->poolSize(), 30u);
    ASSERT_EQ(g_ended.size(), 30u);
    EXPECT_EQ(g_ended.front(), 0);
    EXPECT_EQ(g_ended.back(), 29);
    for (int i = 0; i < 30; ++i)
        f.factory->spawn("pop", 300.0f, 100.0f);
    EXPECT_EQ(f.factory->poolSize(), 0u);
    EXPECT_EQ(f.factory->childCount(), 30u);
    EXPECT_EQ(engine::Object::liveCount(), live);
}

TEST(SplatFactory, DestructionFreesLiveAndPooledSplatsWithoutCallbacks)
{
    Splats f;
    // Taken with the fixture already built, so the difference at the end comes from the block
    // below.
    const int before = engine::Object::liveCount();
    {
        engine::RefPtr<SplatFactory> factory = new SplatFactory;
        SplatTemplate quick = Splats::still();
        quick.lifeTime = 0.1f;
        factory->addTemplate("quick", quick);
        factory->addTemplate("slow", Splats::still());
        factory->spawn("quick", 300.0f, 100.0f, noteEnd, 1);
        UpdateContext context;
        context.dt = stepSeconds;
        // This factory is in no group, so it is updated directly: one update ends the 0.1 s life,
        // the next collects the splat.
        factory->update(context);
        factory->update(context);
        ASSERT_EQ(factory->poolSize(), 1u);
        g_ended.clear();
        // Sets up both kinds for the destructor: the two slow splats stay live while the quick one
        // ends up in the pool.
        factory->spawn("slow", 300.0f, 100.0f, noteEnd, 2);
        factory->spawn("slow", 300.0f, 100.0f, noteEnd, 3);
        factory->spawn("quick", 300.0f, 100.0f, noteEnd, 4);
        factory->update(context);
        factory->update(context);
        ASSERT_EQ(factory->poolSize(), 1u);
        // Drops the quick splat's regular report of 4; anything found after the block would come
        // from the destruction.
        g_ended.clear();
    }
    EXPECT_TRUE(g_ended.empty());
    // The dot image stays in the engine's cache.
    EXPECT_EQ(engine::Object::liveCount(), before + 1);
}

// A factory fed with XML written to a temporary directory. Several loads go into the same factory,
// so their templates add up.
struct SplatFiles {
    Splats splats;
    TempDir dir;

    bool load(const std::string& xml, const std::string& name = "splats.xml")
    {
        return splats.factory->load(dir.write(name, xml));
    }
    const SplatTemplate* find(const std::string& name) { return splats.factory->findTemplate(name); }
};

// Writes a range as "low,high"; a single number such as -30 in a file gives both ends and shows as
// "-30,-30".
std::string range(const Vec2& r) { return text(r.toFloat2()); }

TEST(SplatFile, ReadsEveryElementIntoItsTemplate)
{
    SplatFiles f;
    // The delimiter x is needed because values such as "(-5,5)" hold a bracket followed by a
    // quote, which would end a plain raw string. The velocity outside a splat and the jitter on
    // axis Z must leave no trace in the templates.
    ASSERT_TRUE(f.load(R"x(<splats>
        <velocity startX="99"/>
        <splat name="chomp" lifeTime="0.75">
          <velocity startX="(-5,5)" startY="-30"/>
          <acceleration rate="(-40,-20)"/>
          <extForce force="0,12"/>
          <scale startAlpha="0.25" endAlpha="0.8" startScale="(0.5,1)" endScale="2"/>
          <rotation degrees="(-45,45)"/>
          <opacity startOp="0.9" endOp="0.1"/>
          <resource type="image" path="resources\splats\chomp.png"/>
          <destination pos="320,40"/>
          <jitter axis="X" rate="3" amplitude="(1,2)"/>
          <jitter axis="Y" rate="(4,5)" amplitude="6"/>
          <jitter axis="Z" rate="7" amplitude="7"/>
        </splat>
        <splat name="points"><resource type="text" font="resources\fonts\sans12.xml" text="+%d"/></splat>
        <splat name="defaults"><velocity/><scale/><opacity/><resource type="image"/></splat>
        <splat name="plainText"><resource type="text"/><resource type="sound" path="x.png"/></splat>
        <splat/>
      </splats>)x"));

    const SplatTemplate* chomp = f.find("chomp");
    ASSERT_NE(chomp, nullptr);
    EXPECT_EQ(chomp->lifeTime, 0.75f);
    EXPECT_EQ(range(chomp->velocityX), "-5,5");
    EXPECT_EQ(range(chomp->velocityY), "-30,-30");
    EXPECT_EQ(range(chomp->accelerationRate), "-40,-20");
    EXPECT_EQ(range(chomp->force), "0,12");
    EXPECT_EQ(chomp->startAlpha, 0.25f);
    EXPECT_EQ(chomp->endAlpha, 0.8f);
    EXPECT_EQ(range(chomp->startScale), "0.5,1");
    EXPECT_EQ(range(chomp->endScale), "2,2");
    EXPECT_EQ(range(chomp->rotation), "-45,45");
    EXPECT_EQ(chomp->startOpacity, 0.9f);
    EXPECT_EQ(chomp->endOpacity, 0.1f);
    EXPECT_EQ(chomp->imagePath, "resources\\splats\\chomp.png");
    EXPECT_EQ(chomp->fontPath, "");
    EXPECT_EQ(range(chomp->destination), "320,40");
    EXPECT_EQ(range(chomp->jitterXRate), "3,3");
    EXPECT_EQ(range(chomp->jitterXAmplitude), "1,2");
    EXPECT_EQ(range(chomp->jitterYRate), "4,5");
    EXPECT_EQ(range(chomp->jitterYAmplitude), "6,6");

    // A missing element differs from an empty one: without velocity and scale the ranges are 0,
    // while the empty elements of "defaults" give 0 to 10 and 1.
    const SplatTemplate* points = f.find("points");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->lifeTime, 1.0f);
    EXPECT_EQ(points->startOpacity, 1.0f);
    EXPECT_EQ(points->endOpacity, 1.0f);
    EXPECT_EQ(range(points->startScale), "0,0") << "no scale element";
    EXPECT_EQ(range(points->velocityX), "0,0");
    EXPECT_EQ(points->fontPath, "resources\\fonts\\sans12.xml");
    EXPECT_EQ(points->text, "+%d");
    EXPECT_EQ(points->imagePath, "");

    const SplatTemplate* defaults = f.find("defaults");
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(range(defaults->velocityX), "0,10");
    EXPECT_EQ(range(defaults->velocityY), "0,10");
    EXPECT_EQ(defaults->startAlpha, 0.0f);
    EXPECT_EQ(defaults->endAlpha, 1.0f);
    EXPECT_EQ(range(defaults->startScale), "1,1");
    EXPECT_EQ(range(defaults->endScale), "1,1");
    EXPECT_EQ(defaults->imagePath, "INVALID_RES_PATH");

    const SplatTemplate* plainText = f.find("plainText");
    ASSERT_NE(plainText, nullptr);
    EXPECT_EQ(plainText->fontPath, "INVALID_FONT_PATH");
    EXPECT_EQ(plainText->text, "");
    EXPECT_EQ(plainText->imagePath, "") << "a resource of another type does nothing";

    EXPECT_NE(f.find(""), nullptr) << "a splat without a name";
}

TEST(SplatFile, LaterFilesReplaceTemplatesAndBrokenFilesKeepTheCompletedOnes)
{
    SplatFiles f;
    ASSERT_TRUE(f.load(R"(<s><splat name="a" lifeTime="1"/><splat name="b" lifeTime="2"/></s>)", "one.xml"));
    // The markup breaks inside c. By then a is closed and has replaced the old life of 1 with 3,
    // so a load that returns false can still have changed templates; b is not mentioned and stays
    // at 2.
    EXPECT_FALSE(f.load(
        R"(<s><splat name="a" lifeTime="3"/><splat name="c" lifeTime="4"><scale </splat></s>)", "two.xml"));
    ASSERT_NE(f.find("a"), nullptr);
    EXPECT_EQ(f.find("a")->lifeTime, 3.0f);
    EXPECT_EQ(f.find("b")->lifeTime, 2.0f);
    EXPECT_EQ(f.find("c"), nullptr) << "the open template is dropped";
    EXPECT_FALSE(f.splats.factory->load(f.dir.path() + "/none.xml"));
    // Neither the completed load nor the failed ones touch the factory's own name.
    EXPECT_EQ(f.splats.factory->getName(), "SplatFactory");
}

} // namespace
