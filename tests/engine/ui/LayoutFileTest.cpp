/*
 * Writes small XML layouts into a temporary folder, reads them into a layout and checks what was
 * built: the tree, the attributes, the sounds and actions of buttons, and what happens on errors
 * and includes. LayoutFiles carries each test: it holds the engine, the folder and the layout, and
 * its load() writes the markup and reads it back. After that a test either looks objects up by
 * name or compares the whole tree as one string. Table-driven tests make a new LayoutFiles for
 * each case, so objects and names of one case cannot satisfy the checks of another.
 */
#include "engine/ui/UiDoubles.h"
#include "support/LoggedSound.h"
#include "support/TempDir.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Selector.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree under an object as "name(child,child)", leaves by name only.
std::string describe(SceneObject* object)
{
    std::string text = object->getName();
    // A null here means the object is no group and ends the recursion. The cast goes by the real
    // type, so classes derived from Group, such as a particle system, are listed with their
    // children too.
    auto* group = dynamic_cast<Group*>(object);
    // Buttons are leaves here: their selector or label is their own.
    if (!group || dynamic_cast<Button*>(object))
        return text;
    // The brackets are written even without children, so an empty group reads "name()" and can be
    // told from a leaf.
    text += "(";
    for (std::size_t i = 0; i < group->childCount(); ++i)
        text += (i ? "," : "") + describe(group->childAt(i));
    return text + ")";
}

// Layout files in a fresh folder, read into a fresh layout; "%" in a file
// stands for the folder, so that files can include each other.
struct LayoutFiles {
    // Members are destroyed in reverse order: the layout reference goes first, then the folder,
    // then the engine. Keep the engine on top, so that it is there before the layout is made and
    // until after it is released.
    UiEngine engine;
    TempDir dir;
    engine::RefPtr<ScreenLayout> layout = new ScreenLayout;

    // Takes the markup by value because it is edited in place. After each replacement the search
    // goes on from the start of the inserted path, so the folder's path must not contain a "%"
    // itself. Returns what the folder gives for the written file, which load() passes on as the
    // path to read.
    std::string write(const std::string& name, std::string xml)
    {
        for (std::size_t at = xml.find('%'); at != std::string::npos; at = xml.find('%', at))
            xml.replace(at, 1, dir.path());
        return dir.write(name, xml);
    }
    // The file is called layout.xml in each call, which is why the expected trees start with the
    // folder's path and "/layout.xml".
    bool load(const std::string& xml) { return layout->load(write("layout.xml", xml)); }
    std::string tree() { return describe(layout.get()); }
    // Null both when the name is unknown and when the object found has another type, so a check
    // for non-null tests the name and the type at once.
    template <class T> T* find(const std::string& name) { return dynamic_cast<T*>(layout->findChild(name)); }
};
TEST(LayoutFile, BuildsTheTreeWithDefaultNamesIntoTheCurrentGroup)
{
    LayoutFiles f;
    // The markup is irregular on purpose: the root has an arbitrary name, notAnElement is unknown
    // but holds an image, and "open" is followed by </notGroup>, which does not close it. Objects
    // without a name attribute show the default names.
    const bool read = f.load(R"(<anyRoot>
          <image file="back.png"/>
          <group name="panel" x="10" y="20" width="100" height="50">
            <text string="Hello" font="f.xml"/>
            <notAnElement><image file="inner.png" name="inner"/></notAnElement>
            <group><imageButton upImg="b.png"/></group>
            <textButton string="Go" font="f.xml" overFont="g.xml"/>
          </group>
          <checkBox uncheckedImg="u.png" checkedImg="c.png"/>
          <group name="open"><image file="x.png" name="last"/></notGroup>
        </anyRoot>)");
    EXPECT_TRUE(read) << "a group left open at the end is no error";
    EXPECT_EQ(f.tree(),
        f.dir.path()
            + "/layout.xml(_Image_,panel(_Text_,inner,_Group_(_ImgButton_),_Text_),"
              "_ImgButton_,open(last))")
        << "the layout is named after its path; unknown elements make nothing, their content still counts";

    auto* panel = f.find<FadeContainer>("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->getPosition()), "10,20");
    // Moved from 10,20 to the origin first, so that the expected rectangle shows just the width
    // and height from the file.
    panel->setPosition(0.0f, 0.0f);
    panel->computeBounds();
    EXPECT_EQ(text(panel->getBounds()), "0,0,100,50") << "width and height make the content rectangle";
    // The cast tells which object the name leads to: the text and the textButton in the panel both
    // have the default name _Text_, and only the later one is a TextButton. The next check does
    // the same for _ImgButton_, shared by the imageButton in the panel and the checkBox after it.
    EXPECT_NE(f.find<TextButton>("_Text_"), nullptr) << "the later of two objects under one name";
    EXPECT_NE(f.find<CheckBox>("_ImgButton_"), nullptr);
    EXPECT_NE(f.find<ImageSprite>("inner"), nullptr);
    EXPECT_EQ(f.engine.findObjectByName("open"), f.layout->findChild("open"))
        << "names are in the engine too";
}

TEST(LayoutFile, ElementsSetWhatTheirAttributesSay)
{
    LayoutFiles f;
    ASSERT_TRUE(f.load(R"(<layout>
          <image file="a_20x10.png" name="plain" x="1" y="2" opacity="0.5" scaleX="2" scaleY="3"/>
          <image file="a_20x10.png" name="centred" pivot="center" alphaType="alphaTest" alphaThresh="7.9"/>
          <image file="blend.png" name="blend" alphaType="alphaBlend"/>
          <image file="other_4x4.png" name="other" alphaType="bogus"/>
          <image file="huge.png" name="huge" alphaType="alphaTest" alphaThresh="1e10"/>
          <image file="negative.png" name="negative" alphaType="alphaTest" alphaThresh="-3"/>
          <text name="label" string="One\nTwo" font="f.xml" x="5" y="6" opacity="0.25" xAlign="right"
                yAlign="bottom" style="strikethrough"/>
          <text name="centre" string="C" font="f.xml" xAlign="center" yAlign="middle" style="bold"/>
          <imageButton name="button" upImg="up.png" x="3" y="4" opacity="0.75" scaleX="2" scaleY="2"
                       upScale="1,1" overScale="1.5,1.25" scaleTime="0.25" action="play"/>
          <textButton name="tb" string="Start" font="up.xml" overFont="over.xml" x="7" y="8" xAlign="center"
                      yAlign="bottom" upAddColor="1,0,0" overAddColor="0,1,0" activeAddColor="0,0,1"/>
        </layout>)"));

    // Both elements name a_20x10.png, but only the second asks for a pivot and an alpha type.
    // Since the two sprites share one image, the checks below read the settings through the first
    // sprite: pivot="center" on a width of 20 gives x = 10.
    auto* plain = f.find<ImageSprite>("plain");
    auto* centred = f.find<ImageSprite>("centred");
    ASSERT_TRUE(plain && centred);
    EXPECT_EQ(text(plain->getPosition()), "1,2");
    EXPECT_FLOAT_EQ(plain->getOpacity(), 0.5f);
    EXPECT_EQ(text(plain->getScale()), "2,3");
    EXPECT_EQ(plain->image(), centred->image()) << "one cached image";
    EXPECT_EQ(plain->image()->getPivot().x, 10)
        << "the second element's pivot holds for the first sprite too";
    EXPECT_EQ(plain->image()->getAlphaType(), Surface::AlphaTest);
    EXPECT_EQ(f.find<ImageSprite>("blend")->image()->getAlphaType(), Surface::AlphaBlend);
    EXPECT_EQ(f.find<ImageSprite>("other")->image()->getAlphaType(), Surface::AlphaNone) << "left unchanged";
    // The static cast is unchecked: it holds only while the images of the test engine are
    // UiSurface objects. The threshold is read from that class's own field.
    auto threshold = [&](const char* name) {
        return static_cast<UiSurface*>(f.find<ImageSprite>(name)->image())->alphaThreshold;
    };
    EXPECT_EQ(threshold("centred"), 7) << "truncated";
    EXPECT_EQ(threshold("huge"), 255) << "thresholds beyond a byte are held to it";
    EXPECT_EQ(threshold("negative"), 0);

    auto* label = f.find<TextLabel>("label");
    ASSERT_NE(label, nullptr);
    // In the raw string the \n is a backslash followed by the letter n, not a line break. Two
    // lines here mean that the escape was turned into a break on the way from the file to the
    // label.
    EXPECT_EQ(label->getLines(), (std::vector<std::string> { "One", "Two" }));
    EXPECT_EQ(text(label->getPosition()), "5,6");
    EXPECT_FLOAT_EQ(label->getOpacity(), 0.25f);
    // The alignment codes run along each axis: center and middle are 1, right and bottom are 2.
    // The second label checks the 1s, and that style="bold" leaves the style at 0.
    EXPECT_EQ(label->getHAlign(), 2);
    EXPECT_EQ(label->getVAlign(), 2);
    EXPECT_EQ(label->getStyle(), TextLabel::StrikeThrough);
    EXPECT_EQ(label->getFont(), f.engine.getFont("f.xml"));
    auto* centre = f.find<TextLabel>("centre");
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getHAlign(), 1);
    EXPECT_EQ(centre->getVAlign(), 1);
    EXPECT_EQ(centre->getStyle(), 0);

    auto* button = f.find<ImageButton>("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(text(button->getPosition()), "3,4");
    EXPECT_FLOAT_EQ(button->getOpacity(), 0.75f);
    EXPECT_EQ(text(button->getScale()), "2,2");
    // The time step equals the button's scaleTime of 0.25, so a single update takes the animation
    // to its end and the scale is exactly the overScale of 1.5,1.25, not a value on the way there.
    button->onMouseEnter();
    UpdateContext context;
    context.dt = 0.25f;
    button->update(context);
    EXPECT_EQ(text(button->getScale()), "1.5,1.25") << "the animation replaces the layout's scale";
    EXPECT_FLOAT_EQ(button->getOpacity(), 1.0f) << "entering a button makes it opaque, pulse or not";

    auto* tb = f.find<TextButton>("tb");
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->getText(), "Start");
    EXPECT_EQ(text(tb->getPosition()), "7,8");
    EXPECT_EQ(tb->label()->getHAlign(), 1);
    EXPECT_EQ(tb->label()->getVAlign(), 2);
    EXPECT_EQ(text(tb->label()->getAddColor()), "0,0,0") << "colours apply from the first enter on";
    // Walks the button through its states in order: entering takes the over colour, pressing takes
    // the active font, and leaving returns to the up colour. Each check depends on the call before
    // it, so the steps cannot be reordered.
    tb->onMouseEnter();
    EXPECT_EQ(text(tb->label()->getAddColor()), "0,1,0");
    tb->onLeftDown();
    EXPECT_EQ(tb->label()->getFont(), f.engine.getFont("over.xml")) << "a missing activeFont is the overFont";
    tb->onMouseLeave();
    EXPECT_EQ(text(tb->label()->getAddColor()), "1,0,0");
}

// The sounds, actions and check-box images each button kind reads.
TEST(LayoutFile, ButtonsTakeTheirSoundsActionsAndCheckBoxImagesFromTheFile)
{
    std::vector<std::string> log; // outlives the buttons, which release their handles into it
    LayoutFiles f;
    LoggedSoundSystem sounds(log);
    ASSERT_TRUE(f.load(R"(<l>
          <imageButton name="ib" upImg="up.png" overSound="ibOver.wav" activeSound="ibDown.wav" action="one"/>
          <checkBox name="cb" x="3" y="4" opacity="0.5" scaleX="2" scaleY="3" action="two"
                    uncheckedImg="u_10x4.png" uncheckedOverImg="uo_11x4.png" checkedImg="c_12x4.png"
                    checkedOverImg="co_13x4.png" overSound="cbOver.wav" activeSound="cbDown.wav"/>
          <textButton name="tb" string="T" font="f.xml" overFont="g.xml" overSound="tbOver.wav"
                      activeSound="tbDown.wav" action="three"/></l>)"));
    auto* box = f.find<CheckBox>("cb");
    ASSERT_NE(box, nullptr);
    // The check box keeps its pictures in a selector that is its first child. A change in the
    // order of its children would make this cast give null.
    auto* frames = dynamic_cast<Selector*>(box->childAt(0));
    ASSERT_NE(frames, nullptr);
    // Each image has its own width in its file name, from 10 to 13, so the list of widths shows
    // which picture sits in which frame: unchecked, unchecked over, checked, checked over.
    std::vector<int> widths;
    for (std::size_t i = 0; i < frames->childCount(); ++i)
        widths.push_back(static_cast<ImageSprite*>(frames->childAt(i))->imageWidth());
    EXPECT_EQ(widths, (std::vector<int> { 10, 11, 12, 13 }));
    EXPECT_EQ(text(box->getPosition()), "3,4");
    EXPECT_FLOAT_EQ(box->getOpacity(), 0.5f);
    EXPECT_EQ(text(box->getScale()), "2,3");

    // Sounds and actions go into the same log, so one comparison checks both what was triggered
    // and in which order: the over sound on entering, then on pressing the active sound followed
    // by the action.
    RecordingListener listener(log);
    f.layout->setListener(&listener);
    const struct {
        const char* name;
        std::vector<std::string> heard;
    } buttons[] = {
        { "ib", { "play ibOver.wav", "play ibDown.wav", "action one" } },
        { "cb", { "play cbOver.wav", "play cbDown.wav", "action two" } },
        { "tb", { "play tbOver.wav", "play tbDown.wav", "action three" } },
    };
    for (const auto& b : buttons) {
        auto* button = f.find<Button>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        // Drops what the load or the previous button wrote, so that the comparison sees this
        // button's entries alone.
        log.clear();
        button->onMouseEnter();
        button->onLeftDown();
        EXPECT_EQ(log, b.heard) << b.name;
    }
}

// Leaving out a required attribute, or giving it an empty value, is no error: the load still
// succeeds and the element is skipped. The same goes for a textSub whose target does not exist and
// for <Image>, since element names are case-sensitive. A textButton needs both its font and its
// overFont; only one of them makes nothing.
TEST(LayoutFile, ElementsWithoutTheirRequiredAttributesMakeNothing)
{
    const char* const files[] = {
        R"(<l><image name="n"/></l>)",
        R"(<l><image name="n" file=""/></l>)",
        R"(<l><text name="n" font="f.xml"/></l>)",
        R"(<l><text name="n" string="s"/></l>)",
        R"(<l><text name="" string="s" font="f.xml"/></l>)",
        R"(<l><textButton name="n" string="s" font="f.xml"/></l>)",
        R"(<l><textButton name="n" string="s" overFont="f.xml"/></l>)",
        R"(<l><include file=""/></l>)",
        R"(<l><textSub name="n" string="s"/></l>)",
        R"(<l><Image name="n" file="a.png"/></l>)",
    };
    for (const char* xml : files) {
        LayoutFiles f;
        EXPECT_TRUE(f.load(xml)) << xml;
        EXPECT_EQ(f.layout->childCount(), 0u) << xml;
        EXPECT_EQ(f.layout->findChild("n"), nullptr) << xml;
    }
}

TEST(LayoutFile, AnErrorStopsTheReadingAndKeepsWhatWasMade)
{
    struct Case {
        const char* what;
        const char* xml;
    };
    // Each file has "one" and "two" before the fault and "four" after it, and "three", where there
    // is one, is the faulty element itself. So a count of 2 shows that reading stopped at the
    // fault and that nothing was rolled back. Neighbouring raw strings join into one file.
    const Case cases[] = {
        { "syntax error in the third element",
            R"(<l><image file="a.png" name="one"/><image file="b.png" name="two"/><image file="c.png" name=three/>)"
            R"(<image file="d.png" name="four"/></l>)" },
        { "end of a group with none open",
            R"(<l><image file="a.png" name="one"/><image file="b.png" name="two"/></group>)"
            R"(<image file="d.png" name="four"/></l>)" },
        { "an image that cannot be read",
            R"(<l><image file="a.png" name="one"/><group name="two"/><image file="missing.png" name="three"/>)"
            R"(<image file="d.png" name="four"/></l>)" },
        { "a font that cannot be read",
            R"(<l><image file="a.png" name="one"/><image file="b.png" name="two"/>)"
            R"(<text string="t" font="missing.xml" name="three"/><image file="d.png" name="four"/></l>)" },
    };
    for (const Case& c : cases) {
        LayoutFiles f;
        EXPECT_FALSE(f.load(c.xml)) << c.what;
        EXPECT_NE(f.layout->findChild("one"), nullptr) << c.what;
        EXPECT_NE(f.layout->findChild("two"), nullptr) << c.what;
        EXPECT_EQ(f.layout->findChild("three"), nullptr) << c.what;
        EXPECT_EQ(f.layout->findChild("four"), nullptr) << c.what;
        EXPECT_EQ(f.layout->childCount(), 2u) << c.what;
    }

    LayoutFiles missing;
    // Calls the layout directly instead of the helper, which would write the file first; this path
    // must not exist.
    EXPECT_FALSE(missing.layout->load(missing.dir.path() + "/none.xml"));
    EXPECT_EQ(missing.layout->getName(), missing.dir.path() + "/none.xml") << "named whatever the outcome";
}

TEST(LayoutFile, EveryFontAndImageAButtonSwitchesToLoadsWithTheLayoutAndItsFaultIsNamed)
{
    // The button's element comes between "one" and "four": a font or image
    // of any of its states that does not load stops the reading there,
    // before the button is made, and the layout names it.
    struct Case {
        const char* what;
        const char* button;
        const char* fault;
    };
    const Case cases[] = {
        { "the up font", R"(<textButton name="b" string="Go" font="missing.xml" overFont="g.xml"/>)",
            "cannot read missing.xml" },
        { "the over font", R"(<textButton name="b" string="Go" font="f.xml" overFont="missing.xml"/>)",
            "cannot read missing.xml" },
        { "the active font",
            R"(<textButton name="b" string="Go" font="f.xml" overFont="g.xml" activeFont="missing.xml"/>)",
            "cannot read missing.xml" },
        { "the over image", R"(<imageButton name="b" upImg="u.png" overImg="missing.png"/>)",
            "missing.png: does not exist" },
        { "the active image", R"(<imageButton name="b" upImg="u.png" activeImg="missing.png"/>)",
            "missing.png: does not exist" },
        { "a check box's checked over image",
            R"(<checkBox name="b" uncheckedImg="u.png" checkedImg="c.png" checkedOverImg="missing.png"/>)",
            "missing.png: does not exist" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFiles f;
        // Puts the case's button between two good images: "one" proves that reading got as far as
        // the button, the absence of "four" that it went no further.
        EXPECT_FALSE(f.load(std::string(R"(<l><image file="a.png" name="one"/>)") + c.button
            + R"(<image file="d.png" name="four"/></l>)"));
        EXPECT_NE(f.layout->findChild("one"), nullptr);
        EXPECT_EQ(f.layout->findChild("b"), nullptr);
        EXPECT_EQ(f.layout->findChild("four"), nullptr);
        // The layout puts its stored fault in front of the message handed to it, which follows in
        // brackets: "cannot read missing.xml (x: missing button)". The message is the test's own
        // text; only the part before the bracket comes from the load.
        EXPECT_EQ(
            f.layout->withLoadFault("x: missing button"), std::string(c.fault) + " (x: missing button)");
    }
}

TEST(LayoutFile, IncludesReadIntoTheLayoutRootAndKeepTheirErrorsToThemselves)
{
    LayoutFiles f;
    // The group in this file is never closed, and the second file breaks off at an attribute
    // without quotes. The first shows that an open group does not leak into the including file,
    // the second that elements before an error stay.
    f.write("shared.xml",
        R"(<s><group name="inGroup"><text name="title" string="Old" font="f.xml"/>)"
        R"(<image file="a.png" name="shared"/></s>)");
    f.write("broken.xml",
        R"(<s><image file="a.png" name="beforeError"/><image file=oops/>)"
        R"(<image file="a.png" name="afterError"/></s>)");
    // The includes stand inside the open group "outer", yet their objects land in the root, while
    // afterInclude, read between them, goes into "outer". The root therefore lists outer, inGroup,
    // beforeError and end, in the order they were made. The missing none.xml adds nothing and does
    // not fail the load.
    EXPECT_TRUE(f.load(R"(<l><group name="outer">
          <include file="%/shared.xml"/>
          <image file="a.png" name="afterInclude"/>
          <include file="%/broken.xml"/>
          <include file="%/none.xml"/>
          </group>
          <textSub name="title" string="New"/>
          <image file="a.png" name="end"/></l>)"))
        << "errors in included files do not reach the including file";
    EXPECT_EQ(
        f.tree(), f.dir.path() + "/layout.xml(outer(afterInclude),inGroup(title,shared),beforeError,end)")
        << "included elements go to the root; the open group takes what follows; an included file's groups "
           "close with it";
    // The textSub stands in the including file and the label came from shared.xml, so names from
    // an include can be reached by what follows it.
    EXPECT_EQ(f.find<TextLabel>("title")->getText(), "New");
}

TEST(LayoutFile, IncludesNestedMoreThanSixteenDeepReadNothing)
{
    // The files run up to level19.xml, beyond the limit, so it is the depth that ends the chain
    // and not a missing file. level0 to level16 are read, 17 files, and the include of level17
    // gives nothing although that file exists.
    LayoutFiles f;
    // level0.xml includes level1.xml, which includes level2.xml, ...
    for (int level = 0; level < 20; ++level)
        f.write("level" + std::to_string(level) + ".xml",
            R"(<l><image file="a.png"/><include file="%/level)" + std::to_string(level + 1)
                + R"(.xml"/><text string="t" font="f.xml"/></l>)");
    EXPECT_TRUE(f.layout->load(f.dir.file("level0.xml")));
    // Counting the root's direct children is enough, because included elements go to the root. The
    // image stands before the include and the text after it, so equal counts show that each file
    // read was also finished.
    std::size_t images = 0;
    std::size_t texts = 0;
    for (std::size_t i = 0; i < f.layout->childCount(); ++i) {
        if (dynamic_cast<ImageSprite*>(f.layout->childAt(i)))
            ++images;
        if (dynamic_cast<TextLabel*>(f.layout->childAt(i)))
            ++texts;
    }
    EXPECT_EQ(images, 17u) << "the file itself and sixteen levels of includes";
    EXPECT_EQ(texts, 17u) << "each level goes on after its include";
}

// An include of a file being read, the file itself or one including it, is
// refused with one line naming both and reads nothing; the including file
// goes on after it. A file read before and no longer being read is read
// again.
TEST(LayoutFile, AnIncludeOfAFileBeingReadIsRefusedWithALine)
{
    // The message repeats the include's path as it was spelled, while the comparison behind it
    // ignores case, the kind of slash and a "." step: %\.\LAYOUT.xml is recognised as
    // %/layout.xml. An empty inner means that inner.xml is not written, and an empty told that
    // nothing may be printed.
    const struct {
        const char* what;
        std::string layout; // layout.xml
        std::string inner; // inner.xml
        std::string children; // of the layout, by name
        std::string told; // on standard error, "%" for the folder
    } cases[] = {
        { "itself twice",
            R"(<l><image name="a" file="a.png"/><include file="%/layout.xml"/><include file="%/layout.xml"/>)"
            R"(<image name="b" file="a.png"/></l>)",
            "", "a,b",
            "%/layout.xml: includes %/layout.xml, which is being read; that include is not read\n"
            "%/layout.xml: includes %/layout.xml, which is being read; that include is not read\n" },
        { "itself spelled another way",
            R"(<l><image name="a" file="a.png"/><include file="%\.\LAYOUT.xml"/></l>)", "", "a",
            "%/layout.xml: includes %\\.\\LAYOUT.xml, which is being read; that include is not read\n" },
        { "the file including it",
            R"(<l><image name="a" file="a.png"/><include file="%/inner.xml"/><image name="b" file="a.png"/></l>)",
            R"(<l><image name="i" file="a.png"/><include file="%/layout.xml"/><image name="j" file="a.png"/></l>)",
            "a,i,j,b",
            "%/inner.xml: includes %/layout.xml, which is being read; that include is not read\n" },
        { "one file twice over", R"(<l><include file="%/inner.xml"/><include file="%/inner.xml"/></l>)",
            R"(<l><image name="i" file="a.png"/></l>)", "i,i", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFiles f;
        if (!c.inner.empty())
            f.write("inner.xml", c.inner);
        // The same replacement as for the files, so that the expected lines carry the real folder.
        // The copy is needed because the cases are const.
        std::string told = c.told;
        for (std::size_t at = told.find('%'); at != std::string::npos; at = told.find('%', at))
            told.replace(at, 1, f.dir.path());
        // The capture must start before the load and be fetched after it. The load between them is
        // checked with EXPECT, which carries on after a failure, so the capture is ended in each
        // round and the next one can begin.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(f.load(c.layout));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), told);
        std::string children;
        for (std::size_t i = 0; i < f.layout->childCount(); ++i)
            children += (i ? "," : "") + f.layout->childAt(i)->getName();
        EXPECT_EQ(children, c.children);
    }
}

TEST(LayoutFile, TextSubChangesOnlyTextLabels)
{
    // The first textSub comes before its label and must not be remembered for it. The other two
    // aim at a button and an image; for the image the test asks only that the load succeeds.
    LayoutFiles f;
    ASSERT_TRUE(f.load(R"(<l><textSub name="later" string="too early"/>
          <text name="later" string="Kept" font="f.xml"/>
          <textButton name="button" string="Button" font="f.xml" overFont="f.xml"/>
          <image name="picture" file="a.png"/>
          <textSub name="button" string="Changed"/>
          <textSub name="picture" string="Changed"/></l>)"));
    EXPECT_EQ(f.find<TextLabel>("later")->getText(), "Kept") << "a textSub acts where it stands";
    EXPECT_EQ(f.find<TextButton>("button")->getText(), "Button");
}

TEST(LayoutFile, ButtonsOnEmptyImagesAreMadeButNeverPicked)
{
    LayoutFiles f;
    ASSERT_TRUE(f.load(R"(<l><imageButton name="noImage" upImg="" x="10" y="10" action="a"/>
          <imageButton name="notAnImage" upImg="button.bmp" x="10" y="10" action="b"/>
          <checkBox name="box" x="10" y="10" action="c"/></l>)"));
    EXPECT_EQ(f.tree(), f.dir.path() + "/layout.xml(noImage,notAnImage,box)");
    // The flag shows that the buttons do accept the mouse, so the failed pick below is due to
    // their empty bounds alone.
    for (const char* name : { "noImage", "notAnImage", "box" }) {
        auto* button = f.find<Button>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->hasOwnFlag(SceneObject::TakesMouse)) << name;
    }
    // Bounds are brought up to date before picking. The point is exactly where all three buttons
    // stand, so even a rectangle of size 0 that counted its own corner would be hit.
    f.layout->computeBounds();
    Float2 point(10.0f, 10.0f);
    EXPECT_EQ(f.layout->pick(SceneObject::TakesMouse, point), nullptr) << "0 x 0 bounds contain no point";

    std::vector<std::string> log;
    RecordingListener listener(log);
    f.layout->setListener(&listener);
    // Presses the button directly, without a pick, which could not find it. The action still
    // arrives, so it does not depend on the image.
    f.find<Button>("notAnImage")->onLeftDown();
    EXPECT_EQ(log, (std::vector<std::string> { "action b" })) << "bound all the same";
}

TEST(LayoutFile, ParticleSystemsJoinTheCurrentGroupAndOnlyTheEnginesRegistry)
{
    LayoutFiles f;
    f.write("effect.xml", "<particleSystem/>");
    // Three cases side by side: a file that exists with a warm-up, a file that does not exist, and
    // no file attribute at all. The first two make a system, the last makes nothing, so the tree
    // holds only fizz and cold.
    ASSERT_TRUE(f.load(R"(<l><group name="g" x="100">
          <particleSystem file="%/effect.xml" x="30" y="40" name="fizz" warmup="2"/>
          <particleSystem file="%/none.xml" name="cold"/>
          <particleSystem name="noFile"/></group></l>)"));
    EXPECT_EQ(f.tree(), f.dir.path() + "/layout.xml(g(fizz(),cold()))");
    EXPECT_EQ(f.layout->findChild("fizz"), nullptr) << "not in the name map";

    // Looked up through the engine, because the layout's own name map does not hold particle
    // systems; find() would give null here.
    auto* fizz = dynamic_cast<ParticleSystem*>(f.engine.findObjectByName("fizz"));
    ASSERT_NE(fizz, nullptr);
    EXPECT_EQ(f.engine.findObjectByName(f.dir.path() + "/effect.xml"), nullptr)
        << "the file's name is replaced";
    EXPECT_TRUE(fizz->isRunning());
    EXPECT_EQ(text(fizz->getPosition()), "30,40");
    // The group stands at x = 100, so a world position of 30,40 without that offset shows that the
    // warm-up update ran before the parent's place counted. The system without a warm-up has had
    // no update yet and still reads 0,0.
    EXPECT_EQ(text(fizz->getWorldPosition()), "30,40") << "warmed up: one update at the origin";

    auto* cold = dynamic_cast<ParticleSystem*>(f.engine.findObjectByName("cold"));
    ASSERT_NE(cold, nullptr);
    EXPECT_TRUE(cold->isRunning()) << "started whatever its file gave";
    EXPECT_EQ(text(cold->getWorldPosition()), "0,0") << "no warm-up";
}

} // namespace
