// Damaged layout, particle and splat files: each gives its reader's outcome
// (false with what was built before the damage, or the quiet default), and
// what was built updates and draws.
#include "engine/ui/UiDoubles.h"
#include "support/DeepXml.h"
#include "support/TempDir.h"

#include "engine/core/UpdateContext.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/LayoutHandler.h"
#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/SplatFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Files in a fresh folder, "%" in their text standing for the folder.
struct Files {
    // Declared first, so it is set up before the folder and outlives it. The tests declare their
    // layouts, systems and factories after a Files, so these go before the engine does.
    UiEngine engine;
    TempDir dir;

    // Puts the folder's path in for each "%", so that files can name one another by full path,
    // then returns the path to load.
    std::string write(const std::string& name, std::string text)
    {
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
            text.replace(at, 1, dir.path());
        return dir.write(name, text);
    }
};

// Checks nothing itself: a scene passes by getting through update, bounds and drawing. Each frame
// lasts 0.1 s and draws on a canvas of its own.
void run(SceneObject& scene, int frames)
{
    for (int i = 0; i < frames; ++i) {
        UpdateContext context;
        context.dt = 0.1f;
        scene.update(context);
        scene.computeBounds();
        RecordingCanvas canvas;
        scene.draw(canvas);
    }
}

// Lists direct children only, so the text "t" inside the group "g" never appears.
std::string names(const Group& group)
{
    std::string text;
    for (std::size_t i = 0; i < group.childCount(); ++i)
        text += (i ? "," : "") + group.childAt(i)->getName();
    return text;
}

} // namespace

TEST(BrokenUiFiles, LayoutFiles)
{
    // The damaged rows are cut from this text by position: 20 characters end inside the first
    // image tag, and the last 9 are "</layout>". Changing it means checking those numbers.
    const std::string whole = R"(<layout><image name="a" file="a.png"/><group name="g">)"
                              R"(<text name="t" string="Hi" font="f.xml"/></group>)"
                              R"(<image name="b" file="b.png"/></layout>)";
    struct Case {
        const char* what;
        std::string xml;
        bool loads;
        std::string children; // of the layout, by name
    };
    // A group joins the layout when its start tag is read, so "g" is there even if the file ends
    // inside it. A missing image ends the load: "b" after it is not built and load gives false. A
    // missing include is passed over, and the image after it still loads.
    const Case cases[] = {
        { "whole", whole, true, "a,g,b" },
        { "cut in the first tag", whole.substr(0, 20), false, "" },
        { "cut in the group", whole.substr(0, whole.find("<text")), false, "a,g" },
        { "no end tag", whole.substr(0, whole.size() - 9), false, "a,g,b" },
        { "unknown elements and attributes",
            R"(<layout><sprite name="x"/><image name="a" file="a.png" glow="9"/></layout>)", true, "a" },
        // Texts that are no numbers read as 0: the image is placed at the origin.
        { "wrong types",
            R"(<layout><image name="a" file="a.png" x="left" y="1e999" opacity="half"/></layout>)", true,
            "a" },
        { "absurd sizes",
            R"(<layout><group name="g" x="3e38" y="-3e38" width="1e30" height="-1e30">)"
            R"(<image name="a" file="a.png" scaleX="1e38" scaleY="-1e38" alphaThresh="99999999999"/></group></layout>)",
            true, "g" },
        { "missing image",
            R"(<layout><image name="a" file="a.png"/><image name="m" file="missing.png"/>)"
            R"(<image name="b" file="b.png"/></layout>)",
            false, "a" },
        { "missing include", R"(<layout><include file="%/none.xml"/><image name="a" file="a.png"/></layout>)",
            true, "a" },
        // End tags are not compared: one of another name closes a group as
        // it closes any element, and so do 257, which left open made a scene
        // deeper than the reader lets a file nest.
        { "a group closed by another name",
            R"(<layout><group name="g"></x><image name="a" file="a.png"/></layout>)", true, "g,a" },
        { "257 groups closed by another name",
            "<layout>" + repeated("<group name=\"g\"></x>", 257) + "</layout>", true,
            "g" + repeated(",g", 256) },
    };
    for (const Case& c : cases) {
        Files f;
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        // Returns false for damage instead of throwing, and what was built so far stays in the
        // layout.
        EXPECT_EQ(layout->load(f.write("layout.xml", c.xml)), c.loads) << c.what;
        EXPECT_EQ(names(*layout), c.children) << c.what;
        // Run after failed loads too, since a half-built layout has to update and draw like a
        // whole one.
        run(*layout, 2);
    }
}

TEST(BrokenUiFiles, FilesIncludingTheNextThriceStopAfter256Includes)
{
    // Each of sixteen files includes the next three times: 3 + 9 + ... +
    // 3^16 includes.
    Files f;
    // Followed to the end, the includes would number (3^17 - 3) / 2 = 64,570,080, so without the
    // limit this test would not finish in any useful time.
    for (int i = 0; i < 16; ++i) {
        // Names the file one further on, so no file includes itself, directly or in a circle: the
        // number of includes is what stops the load, not a repeated name.
        const std::string next = R"(<include file="%/file)" + std::to_string(i + 1) + R"(.xml"/>)";
        f.write(
            "file" + std::to_string(i) + ".xml", R"(<l><image file="a.png"/>)" + next + next + next + "</l>");
    }
    f.write("file16.xml", R"(<l><image file="a.png"/></l>)");
    engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
    // Reaching the limit is not a failure: load still gives true, with the includes beyond it left
    // out.
    EXPECT_TRUE(layout->load(f.dir.file("file0.xml")));
    // Each file read adds its one image straight to the layout, so the number of children is the
    // number of files read.
    EXPECT_EQ(layout->childCount(), 1u + LayoutHandler::maxIncludes)
        << "the file read first and 256 includes";
}

TEST(BrokenUiFiles, ALayoutNestedTooDeepThrowsWithItsFileAndLine)
{
    // groups nested in the root element, the image at the bottom.
    const auto nested = [](int groups) {
        std::string text = "<layout>\n";
        for (int i = 0; i < groups; ++i)
            text += "<group>";
        text += "<image name=\"a\" file=\"a.png\"/>";
        for (int i = 0; i < groups; ++i)
            text += "</group>";
        return text + "</layout>";
    };
    // The root counts as a level: 1 + 254 groups + the image make 256, and one group more makes
    // 257. In the last row it is the inner file that is too deep, so its name is expected and not
    // that of the layout including it.
    const struct {
        const char* what;
        std::string outer;
        std::string inner; // in inner.xml; empty: none
        std::string told; // empty: loads
    } cases[] = {
        { "the image 256 deep", nested(254), "", "" },
        { "the image 257 deep", nested(255), "",
            "%/layout.xml: Elements nested more than 256 deep at line 2" },
        { "an include 257 deep", R"(<layout><include file="%/inner.xml"/></layout>)", nested(255),
            "%/inner.xml: Elements nested more than 256 deep at line 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        if (!c.inner.empty())
            f.write("inner.xml", c.inner);
        const std::string path = f.write("layout.xml", c.outer);
        std::string told = c.told;
        if (const std::size_t at = told.find('%'); at != std::string::npos)
            told.replace(at, 1, f.dir.path());
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        try {
            EXPECT_TRUE(layout->load(path));
            // Reached only if load returned, so a row that expects an error fails here.
            EXPECT_EQ(told, "");
            // The layout and its 254 groups each a level deeper, the image
            // at the bottom.
            const SceneObject* at = layout.get();
            int depth = 0;
            // Goes down for as long as there is a group with exactly one child, counting the
            // groups passed. The image is no group and ends the walk, so depth comes to 1 + 254 =
            // 255.
            for (; dynamic_cast<const Group*>(at) && static_cast<const Group*>(at)->childCount() == 1;
                 ++depth)
                at = static_cast<const Group*>(at)->childAt(0);
            EXPECT_EQ(depth, 255);
            EXPECT_EQ(at->getName(), "a");
        } catch (const XmlTooDeep& e) {
            // Unlike other damage, too deep a nesting is thrown out of load and not turned into
            // false.
            EXPECT_EQ(e.report(), told);
        }
        // Also after the throw, when the layout may hold only part of the scene.
        run(*layout, 1);
    }
}

TEST(BrokenUiFiles, ParticleFilesWithAbsurdNumbers)
{
    struct Case {
        const char* what;
        const char* stream; // the attributes and elements of one stream
        std::size_t pool;
    };
    // The longer life of the range counts: life (1,2) at rate 5 gives 2 x 5 x 1.5 + 1 = 16, and a
    // rate of -5 gives -14, which is held at 0. 1e39 is beyond a float and reads as infinite, so
    // the pool takes its upper limit. The raw strings need the x delimiter because the values
    // themselves contain a bracket followed by a quote.
    const Case cases[] = {
        // A pool of life x rate x 1.5 + 1, at most 10000.
        { "a rate beyond any pool", R"x(emitRate="1e30"><particleLife lifeTime="(1,1)"/>)x",
            ParticleStream::maxPoolSize },
        { "an infinite life", R"x(emitRate="5"><particleLife lifeTime="(1,1e39)"/>)x",
            ParticleStream::maxPoolSize },
        { "a rate that is not a number reads as 0", R"x(emitRate="nan"><particleLife lifeTime="(1,2)"/>)x",
            1 },
        { "a negative rate", R"x(emitRate="-5"><particleLife lifeTime="(1,2)"/>)x", 0 },
        { "a huge negative maximum",
            R"x(emitRate="5" maxParticles="-2147483648"><particleLife lifeTime="(1,2)"/>)x", 16 },
        { "huge motion",
            R"x(emitRate="5"><velocity startX="(-3e38,3e38)" startY="1e38"/><acceleration rate="3e38"/>)x"
            R"x(<extForce force="3e38,-3e38"/><scale startScale="(1e38,3e38)" endScale="-3e38"/>)x"
            R"x(<rotation degrees="(1e30,3e38)"/><jitter axis="X" rate="3e38" amplitude="3e38"/>)x"
            R"x(<blackHole pos="3e38,3e38" accel="-3e38"/><particleLife lifeTime="(1,2)"/>)x",
            16 },
    };
    for (const Case& c : cases) {
        Files f;
        f.dir.write("p0.png", "");
        engine::RefPtr<ParticleSystem> system = new ParticleSystem;
        // The stream's start tag is left open here: each row supplies the rest of its attributes,
        // the closing '>' and the elements inside.
        const std::string xml = std::string("<particleSystem><particleStream ") + c.stream
            + "<resource path=\"%/p\"/></particleStream></particleSystem>";
        EXPECT_TRUE(system->load(f.write("particles.xml", xml))) << c.what;
        // Has to stop the test, as streamAt(0) below needs a stream to be there.
        ASSERT_EQ(system->streamCount(), 1u) << c.what;
        EXPECT_EQ(system->streamAt(0)->poolSize(), c.pool) << c.what;
        // Small pools run a warmed-up effect for a few frames; full ones
        // would only take long.
        if (c.pool < 100) {
            system->start();
            // An absurd span, which the warm-up has to cope with in a reasonable time.
            system->warmUp(1e30f);
            run(*system, 3);
        }
    }
}

TEST(BrokenUiFiles, SplatFiles)
{
    const std::string whole
        = R"(<splats><splat name="a" lifeTime="1"><resource type="image" path="a.png"/></splat>)"
          R"(<splat name="b"><resource type="text" font="f.xml" text="+1"/></splat></splats>)";
    struct Case {
        const char* what;
        std::string xml;
        bool loads;
        std::string templates; // by name
        // Goes with loads being false: here too deep a nesting is written to stderr and not
        // thrown, as it is for a layout.
        int tooDeepAt = 0; // the line a nesting too deep is said at; 0: nothing is said
        std::vector<std::string> dropped = {}; // what each dropped template's line says after the path
    };
    // Offsets for taking the second splat out of the whole text and wrapping it in groups again.
    const std::size_t second = whole.find("<splat name=\"b\"");
    const std::size_t end = whole.find("</splats>");
    const std::string first = whole.substr(0, second) + "\n";
    // A template counts only once its element is complete: cut inside "b", the file leaves just
    // "a". This differs from a layout, where an open group is already in place.
    const Case cases[] = {
        { "whole", whole, true, "a,b" },
        { "cut in the first splat", whole.substr(0, 30), false, "" },
        { "cut in the second", whole.substr(0, whole.find("<resource type=\"text")), false, "a" },
        { "no end tag", whole.substr(0, whole.size() - 9), false, "a,b" },
        { "unknown elements",
            R"(<splats><splat name="a"><sparkle/><resource type="sound" path="a.wav"/></splat></splats>)",
            true, "a" },
        { "absurd numbers",
            R"x(<splats><splat name="a" lifeTime="1e39"><velocity startX="(-3e38,3e38)"/>)x"
            R"(<scale startAlpha="nan" endAlpha="-1e30" startScale="3e38" endScale="-3e38"/>)"
            R"(<opacity startOp="1e30" endOp="-inf"/><destination pos="3e38,-3e38"/>)"
            R"(<resource type="image" path="a.png"/></splat>)"
            R"(<splat name="z" lifeTime="nan"><resource type="text" font="f.xml" text="x"/></splat></splats>)",
            true, "a,z" },
        // Each is dropped as it is read, the rest read on.
        { "missing picture and font",
            R"(<splats><splat name="a"><resource type="image" path="missing.png"/></splat>)"
            R"(<splat name="b"><resource type="text" font="missing.xml" text="x"/></splat>)"
            R"(<splat name="z"><resource type="text" font="f.xml" text="x"/></splat></splats>)",
            true, "z", 0,
            { "missing.png: does not exist; the splat \"a\" is dropped",
                "cannot read missing.xml; the splat \"b\" is dropped" } },
        // Below the root and 255 groups the second splat lies 257 deep.
        { "the second splat nested 257 deep",
            first + repeated("<g>", 255) + whole.substr(second, end - second) + repeated("</g>", 255)
                + "</splats>",
            false, "a", 2 },
        { "80,000 groups after the first splat", first + repeated("<g>", 80000), false, "a", 2 },
    };
    for (const Case& c : cases) {
        Files f;
        engine::RefPtr<SplatFactory> factory = new SplatFactory;
        const std::string path = f.write("splats.xml", c.xml);
        // The expected stderr output, compared as a whole, so an extra line fails the row as much
        // as a missing one.
        std::string told = tooDeepNotice(path, c.tooDeepAt);
        for (const std::string& dropped : c.dropped)
            told += path + ": " + dropped + "\n";
        // Only one capture can be active at a time, so each is ended by GetCapturedStderr before
        // the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(factory->load(path), c.loads) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), told) << c.what;
        testing::internal::CaptureStderr();
        // A second factory reading the same path must stay silent, because a message is given once
        // a run and not once a factory. That also means each row needs a path not reported on
        // before, which its own folder provides.
        engine::RefPtr<SplatFactory> again = new SplatFactory;
        again->load(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what << ": said once a run";
        std::string found;
        // Asks for the names in a fixed order, so the result does not depend on how the factory
        // stores its templates.
        for (const char* name : { "a", "b", "z" }) {
            if (factory->findTemplate(name))
                found += (found.empty() ? "" : ",") + std::string(name);
        }
        EXPECT_EQ(found, c.templates) << c.what;
        // Spawns all three names in each row, so asking for a template that was dropped or never
        // read has to be harmless too.
        for (const char* name : { "a", "b", "z" })
            factory->spawn(name, 10.0f, 10.0f);
        run(*factory, 3);
    }
}
