/*
 * Exercises the scene tree: flags climbing from leaves to the root, the update pass and changes
 * made to child lists during it, bounds, picking, coordinates, controllers and mouse signals. Tree
 * supplies a disabled root and a log into which its probes write their names when updated, so the
 * update tests compare lists of names. Picking works on the bounds the last computeBounds pass
 * left, which is why the tests run that pass first. Several tests also compare the number of live
 * objects before and after, to show that references are neither leaked nor dropped too early.
 */
#include "SceneDoubles.h"

#include "engine/core/Group.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Flags = SceneObject;

// The names of a group's children, in order.
std::vector<std::string> childNames(const Group& g)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < g.childCount(); ++i)
        names.push_back(g.childAt(i)->getName());
    return names;
}

// Looks at the object itself, then depth first through its children in order, and returns the
// first match or null. Only a Group is searched further.
SceneObject* findNamed(SceneObject* o, const std::string& name)
{
    if (o->getName() == name)
        return o;
    if (auto* g = dynamic_cast<Group*>(o)) {
        for (std::size_t i = 0; i < g->childCount(); ++i) {
            if (SceneObject* found = findNamed(g->childAt(i), name))
                return found;
        }
    }
    return nullptr;
}

// A root owning everything made in a test; the test holds the root. Like the
// window, the root is disabled: it is never picked itself.
struct Tree {
    Tree() { root->setEnabled(false); }

    engine::RefPtr<Group> root = new Group;
    // The probes made by leaf() keep a pointer to this vector, so a Tree has to stay in place for
    // as long as they can be updated.
    std::vector<std::string> log;

    // The new probe starts with a count of 0 and addChild gives the parent the only reference. The
    // returned pointer is therefore good only while the probe stays in the tree or the caller
    // takes a reference.
    Probe* leaf(Group* parent, const std::string& name, unsigned flags = SceneObject::NeedsUpdate)
    {
        auto* p = new Probe(name, &log, flags);
        p->setName(name);
        parent->addChild(p);
        return p;
    }
    Group* group(Group* parent, const std::string& name)
    {
        auto* g = new Group;
        g->setName(name);
        parent->addChild(g);
        return g;
    }
    void update()
    {
        UpdateContext context { 0.0f, 0.0f, 0.033f };
        root->update(context);
    }
};

TEST(SceneFlags, OwnFlagsClimbAndFallOnlyWhereNothingElseNeedsThem)
{
    Tree t;
    Group* g = t.group(t.root.get(), "g");
    Probe* a = t.leaf(g, "a");
    Probe* b = t.leaf(g, "b");
    EXPECT_TRUE(t.root->hasAggregateFlag(Flags::NeedsUpdate));

    a->clearOwnFlags(Flags::NeedsUpdate);
    EXPECT_FALSE(a->hasAggregateFlag(Flags::NeedsUpdate));
    EXPECT_TRUE(g->hasAggregateFlag(Flags::NeedsUpdate)) << "b still needs updates";

    // An aggregate flag joins the object's own flag with those of its children. The shares of a, b
    // and the group are taken away one after the other, and only the last of them lets the flag
    // fall on the group and the root.
    g->setOwnFlags(Flags::NeedsUpdate);
    b->clearOwnFlags(Flags::NeedsUpdate);
    EXPECT_TRUE(g->hasAggregateFlag(Flags::NeedsUpdate)) << "the group's own flag keeps it";
    EXPECT_TRUE(t.root->hasAggregateFlag(Flags::NeedsUpdate));

    g->clearOwnFlags(Flags::NeedsUpdate);
    EXPECT_FALSE(g->hasAggregateFlag(Flags::NeedsUpdate));
    EXPECT_FALSE(t.root->hasAggregateFlag(Flags::NeedsUpdate));
}

TEST(SceneFlags, OnlyChangesOfPlaceScaleAndFontDirtyTheBounds)
{
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> change;
        bool dirties;
    };
    // The last column says whether the setter may raise BoundsDirty. The ones marked false must
    // leave it clear on the leaf and both ancestors, so that a change of colour or visibility
    // causes no new bounds pass.
    const Case cases[] = {
        { "setPosition", [](SceneObject& o) { o.setPosition(3.0f, 4.0f); }, true },
        { "setPosition Float2", [](SceneObject& o) { o.setPosition(Float2(3.0f, 4.0f)); }, true },
        { "setScale", [](SceneObject& o) { o.setScale(2.0f, 2.0f); }, true },
        { "setFont", [](SceneObject& o) { o.setFont(nullptr); }, true },
        { "setRotation", [](SceneObject& o) { o.setRotation(1.0f); }, false },
        { "setOpacity", [](SceneObject& o) { o.setOpacity(0.5f); }, false },
        { "setAddColor", [](SceneObject& o) { o.setAddColor(Vec3(0.1f, 0.2f, 0.3f)); }, false },
        { "setEffect", [](SceneObject& o) { o.setEffect(nullptr); }, false },
        { "setVisible", [](SceneObject& o) { o.setVisible(false); }, false },
        { "setEnabled", [](SceneObject& o) { o.setEnabled(false); }, false },
    };
    for (const Case& c : cases) {
        // Each case needs its own tree with one pass already done: a new probe starts dirty, and a
        // leftover flag would hide whether the setter raised it.
        Tree t;
        Group* g = t.group(t.root.get(), "g");
        Probe* leaf = t.leaf(g, "leaf");
        t.root->computeBounds();
        ASSERT_FALSE(t.root->hasAggregateFlag(Flags::BoundsDirty));

        c.change(*leaf);
        EXPECT_EQ(leaf->hasAggregateFlag(Flags::BoundsDirty), c.dirties) << c.name;
        EXPECT_EQ(g->hasAggregateFlag(Flags::BoundsDirty), c.dirties) << c.name;
        EXPECT_EQ(t.root->hasAggregateFlag(Flags::BoundsDirty), c.dirties) << c.name;
    }
}

TEST(SceneUpdate, WorldPositionsAddUpTheAncestorsPositionsOnly)
{
    Tree t;
    t.root->setPosition(1000.0f, 1000.0f);
    Group* g = t.group(t.root.get(), "g");
    g->setPosition(100.0f, 50.0f);
    g->setScale(2.0f, 2.0f);
    Probe* leaf = t.leaf(g, "leaf");
    leaf->setPosition(10.0f, 5.0f);
    Probe* idle = t.leaf(g, "idle", 0);
    idle->setPosition(1.0f, 1.0f);

    EXPECT_EQ(leaf->getWorldPosition().x, 0.0f) << "never updated";
    EXPECT_EQ(leaf->getWorldPosition().y, 0.0f);

    t.update();
    // 1000 + 100 + 10 across and 1000 + 50 + 5 down. Applying the group's scale of 2 to the leaf's
    // position would give 1120 instead.
    EXPECT_EQ(leaf->getWorldPosition().x, 1110.0f);
    EXPECT_EQ(leaf->getWorldPosition().y, 1055.0f);
    EXPECT_EQ(t.log, std::vector<std::string> { "leaf" }) << "a leaf without NeedsUpdate is skipped";
    // World positions are filled in by an object's own update, so a skipped leaf stays at 0
    // although its place adds up to 1101.
    EXPECT_EQ(idle->getWorldPosition().x, 0.0f);
}

// Children a, b, c of one group; b does something to the list during its
// update. Every child present at the start and still there at its turn is
// updated once, one removed before its turn is not, one appended is.
TEST(SceneUpdate, ChildrenMayChangeTheListWhileTheyUpdate)
{
    struct Case {
        const char* name;
        std::function<void(Tree&, Group&, Probe& b)> during;
        std::vector<std::string> updated;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        { "b finishes", [](Tree&, Group&, Probe& b) { b.setOwnFlags(Flags::RemoveMe); }, { "a", "b", "c" },
            { "a", "c" } },
        { "b removes itself", [](Tree&, Group& g, Probe& b) { g.removeChild(&b); }, { "a", "b", "c" },
            { "a", "c" } },
        { "b removes a", [](Tree&, Group& g, Probe&) { g.removeChild(g.childAt(0)); }, { "a", "b", "c" },
            { "b", "c" } },
        { "b removes a and finishes",
            [](Tree&, Group& g, Probe& b) {
                // Taking a out moves b and c down one place during b's own turn. The pass then has
                // to find b again to drop it for RemoveMe, and must not take c, which now stands
                // where b was.
                g.removeChild(g.childAt(0));
                b.setOwnFlags(Flags::RemoveMe);
            },
            { "a", "b", "c" }, { "c" } },
        { "b removes c", [](Tree&, Group& g, Probe&) { g.removeChild(g.childAt(2)); }, { "a", "b" },
            { "a", "b" } },
        { "b removes a and c",
            [](Tree&, Group& g, Probe&) {
                // c has to go first: with a removed, c would stand at 1 and there would be no
                // child at 2.
                g.removeChild(g.childAt(2));
                g.removeChild(g.childAt(0));
            },
            { "a", "b" }, { "b" } },
        { "b appends d", [](Tree& t, Group& g, Probe&) { t.leaf(&g, "d"); }, { "a", "b", "c", "d" },
            { "a", "b", "c", "d" } },
        // Back on top, b counts as appended; c, moved down into b's place,
        // still gets its turn.
        { "b leaves and comes back on top",
            [](Tree&, Group& g, Probe& b) {
                // The group's reference was the only lasting one, so the pass itself has to keep b
                // alive through its turn; otherwise the next line would add a destroyed object.
                g.removeChild(&b);
                g.addChild(&b);
            },
            { "a", "b", "c", "b" }, { "a", "c", "b" } },
        { "b removes everything", [](Tree&, Group& g, Probe&) { g.removeAllChildren(); }, { "a", "b" }, {} },
    };
    for (const Case& c : cases) {
        // Taken before the tree exists, so an equal count after the block shows that removed and
        // remaining children were all released.
        const int liveBefore = engine::Object::liveCount();
        {
            Tree t;
            Group* g = t.group(t.root.get(), "g");
            t.leaf(g, "a");
            Probe* b = t.leaf(g, "b");
            t.leaf(g, "c");
            b->onUpdate = [&t, g, b, &c] {
                // Clearing the callback first limits the change to the first pass. Probe::update
                // runs a copy of it, so the captures used on the next line outlive this
                // assignment.
                b->onUpdate = nullptr;
                c.during(t, *g, *b);
            };
            t.update();
            EXPECT_EQ(t.log, c.updated) << c.name;
            EXPECT_EQ(childNames(*g), c.remaining) << c.name;

            t.log.clear();
            t.update();
            // With nothing changing any more, each child still in the list is updated once, in
            // list order.
            EXPECT_EQ(t.log, c.remaining) << c.name << ": the next pass";
        }
        EXPECT_EQ(engine::Object::liveCount(), liveBefore) << c.name;
    }
}

TEST(SceneUpdate, FinishedChildLeavesAndTakesItsFlagsAlong)
{
    Tree t;
    Group* g = t.group(t.root.get(), "g");
    // The other child has no flags, so whatever the group shows of these two comes from this child
    // and must leave with it.
    Probe* drawn = t.leaf(g, "drawn", Flags::NeedsUpdate | Flags::Drawable);
    t.leaf(g, "plain", 0);
    const int liveBefore = engine::Object::liveCount();
    drawn->onUpdate = [drawn] { drawn->setOwnFlags(Flags::RemoveMe); };
    // This pass clears BoundsDirty, so the flag found at the end was raised by the update that
    // removed the child.
    t.root->computeBounds();

    t.update();
    EXPECT_EQ(engine::Object::liveCount(), liveBefore - 1) << "the group's reference was the only one";
    EXPECT_FALSE(g->hasAggregateFlag(Flags::Drawable | Flags::NeedsUpdate | Flags::RemoveMe));
    EXPECT_FALSE(t.root->hasAggregateFlag(Flags::NeedsUpdate));
    EXPECT_TRUE(g->hasAggregateFlag(Flags::BoundsDirty)) << "the child list changed";
}

TEST(SceneUpdate, ChildMayRemoveItsOwnAncestor)
{
    const int liveBefore = engine::Object::liveCount();
    {
        Tree t;
        Group* outer = t.group(t.root.get(), "outer");
        Group* inner = t.group(outer, "inner");
        Probe* leaf = t.leaf(inner, "leaf");
        t.leaf(inner, "after");
        t.leaf(t.root.get(), "sibling");
        // While this runs, outer, inner and the leaf are all in the middle of their updates.
        // Dropping the root's reference to outer must not destroy them until those calls have
        // returned.
        leaf->onUpdate = [&t, outer] { t.root->removeChild(outer); };

        t.update();
        // The cut-off branch finishes its turn, so "after" is still updated, and the root then
        // goes on to the sibling that moved down into outer's place.
        EXPECT_EQ(t.log, (std::vector<std::string> { "leaf", "after", "sibling" }));
        EXPECT_EQ(childNames(*t.root), std::vector<std::string> { "sibling" });
        // The two objects left are the root and the sibling; outer, inner and their two leaves are
        // gone.
        EXPECT_EQ(engine::Object::liveCount(), liveBefore + 2) << "the removed branch is gone after the pass";
    }
    EXPECT_EQ(engine::Object::liveCount(), liveBefore);
}

TEST(SceneChildren, GroupHoldsOneReferencePerChild)
{
    engine::RefPtr<Group> g = new Group;
    engine::RefPtr<Probe> kept = new Probe("kept");
    g->addChild(kept.get());
    // Adding a child a second time must change neither the list nor the count.
    g->addChild(kept.get());
    EXPECT_EQ(kept->getRefCount(), 2) << "ours and the group's";
    EXPECT_EQ(g->childCount(), 1u);
    EXPECT_EQ(kept->getParent(), g.get());

    const int liveBefore = engine::Object::liveCount();
    auto* owned = new Probe("owned");
    g->addChild(owned);
    g->removeChild(owned);
    EXPECT_EQ(engine::Object::liveCount(), liveBefore) << "the group held the only reference";

    Probe stranger("stranger");
    // The object lives on the stack and must not be deleted by its count. With this reference, a
    // temporary RefPtr to it goes from 1 to 2 and back; without it the count would return to 0,
    // where release deletes.
    stranger.addRef();
    g->removeChild(&stranger);
    EXPECT_EQ(g->childCount(), 1u);

    g = nullptr;
    EXPECT_EQ(kept->getRefCount(), 1) << "the destroyed group let go of its child";
    // Without this reset the surviving child would point at a destroyed parent.
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST(SceneChildren, InsertFirstPutsANewChildBehindTheOthersWithAddChildsBookkeeping)
{
    Tree t;
    Group* g = t.group(t.root.get(), "g");
    t.leaf(g, "a", 0);
    t.leaf(g, "b", 0);
    // Brings the tree to rest, so that the NeedsUpdate flag and the new bounds checked below can
    // only come from the inserted child.
    t.update();
    g->computeBounds();
    ASSERT_FALSE(t.root->hasAggregateFlag(Flags::NeedsUpdate));

    auto* front = new Probe("front", &t.log, Flags::NeedsUpdate);
    front->setName("front");
    // Lies outside the area covered so far, 0 to 10, so the group's left edge reaches -30 only if
    // its bounds are worked out again.
    front->local = Rect { -30, -30, -20, -20 };
    g->insertChildFirst(front);
    EXPECT_EQ(childNames(*g), (std::vector<std::string> { "front", "a", "b" }));
    EXPECT_EQ(front->getParent(), g);
    EXPECT_EQ(front->getRefCount(), 1) << "the group's reference";
    EXPECT_TRUE(t.root->hasAggregateFlag(Flags::NeedsUpdate)) << "its flags climb to the root";
    g->computeBounds();
    EXPECT_EQ(g->getBounds().left, -30.0f) << "the bounds were marked dirty";

    // Neither call may move the child: addChild would put a new one last, but front keeps its
    // place at index 0 and no second reference is taken.
    g->insertChildFirst(front);
    g->addChild(front);
    EXPECT_EQ(childNames(*g), (std::vector<std::string> { "front", "a", "b" }))
        << "a child already here stays";
    EXPECT_EQ(front->getRefCount(), 1);
}

TEST(SceneBounds, GroupBoundsUniteContentRectAndChildren)
{
    struct Case {
        const char* name;
        Float2 groupAt;
        Float2 groupScale;
        std::vector<Rect> leaves; // leaf rectangles in the group's coordinates
        Rect expected;
    };
    // A group without a content rectangle counts its own origin in, so a leaf at 10 to 20 gives 0
    // to 20, and 0 to 40 under scale 2. In the last case the leaves span -10 to 3 and the group
    // stands at 5, which gives -5 to 8: the scale of -1 enters without its sign, just as it does
    // for an image sprite.
    const Case cases[] = {
        { "empty group", { 100.0f, 50.0f }, { 1.0f, 1.0f }, {}, { 100.0f, 50.0f, 100.0f, 50.0f } },
        { "one leaf", { 0.0f, 0.0f }, { 1.0f, 1.0f }, { { 10.0f, 10.0f, 20.0f, 20.0f } },
            { 0.0f, 0.0f, 20.0f, 20.0f } },
        { "scale 2", { 0.0f, 0.0f }, { 2.0f, 2.0f }, { { 10.0f, 0.0f, 20.0f, 10.0f } },
            { 0.0f, 0.0f, 40.0f, 20.0f } },
        { "mirrored and moved", { 5.0f, 5.0f }, { -1.0f, 1.0f },
            { { -10.0f, -5.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 3.0f, 3.0f } }, { -5.0f, 0.0f, 8.0f, 8.0f } },
    };
    for (const Case& c : cases) {
        Tree t;
        Group* g = t.group(t.root.get(), "g");
        g->setPosition(c.groupAt);
        g->setScale(c.groupScale.x, c.groupScale.y);
        // Assigning the rectangle marks nothing dirty. It still counts because a new probe starts
        // dirty and no pass has run yet.
        for (const Rect& r : c.leaves)
            t.leaf(g, "leaf")->local = r;
        t.root->computeBounds();
        const Rect& b = g->getBounds();
        EXPECT_EQ(b.left, c.expected.left) << c.name;
        EXPECT_EQ(b.top, c.expected.top) << c.name;
        EXPECT_EQ(b.right, c.expected.right) << c.name;
        EXPECT_EQ(b.bottom, c.expected.bottom) << c.name;
    }

    Tree t;
    Group* g = t.group(t.root.get(), "g");
    g->setContentRect(-5.0f, -5.0f, 1.0f, 1.0f);
    t.leaf(g, "leaf")->local = Rect(2.0f, 2.0f, 3.0f, 3.0f);
    t.root->computeBounds();
    EXPECT_EQ(g->getBounds().left, -5.0f) << "a content rectangle replaces the origin";
    // The content rectangle ends at 1, so this edge comes from the leaf: the two are united, and
    // neither hides the other.
    EXPECT_EQ(g->getBounds().right, 3.0f);
}

TEST(SceneBounds, PassRecomputesOnlyDirtyPaths)
{
    Tree t;
    Group* moved = t.group(t.root.get(), "moved");
    Probe* a = t.leaf(moved, "a");
    Group* still = t.group(t.root.get(), "still");
    Probe* b = t.leaf(still, "b");
    t.root->computeBounds();
    ASSERT_EQ(a->boundsComputed, 1);
    ASSERT_EQ(b->boundsComputed, 1);

    // Makes only the path from a through its group to the root dirty. The pass has to leave the
    // other group alone, which b's counter shows.
    a->setPosition(1.0f, 1.0f);
    t.root->computeBounds();
    EXPECT_EQ(a->boundsComputed, 2);
    EXPECT_EQ(b->boundsComputed, 1);
    EXPECT_FALSE(t.root->hasAggregateFlag(Flags::BoundsDirty));
}

// Bounds follow a move only at the next pass: until then the object is
// picked where it was.
TEST(SceneBounds, MovedObjectIsPickedAtItsOldPlaceUntilThePass)
{
    Tree t;
    Probe* leaf = t.leaf(t.root.get(), "leaf", Flags::TakesMouse);
    t.root->computeBounds();
    leaf->setPosition(100.0f, 0.0f);

    Float2 oldPlace(5.0f, 5.0f);
    EXPECT_EQ(t.root->pick(Flags::TakesMouse, oldPlace), leaf);
    t.root->computeBounds();
    // pick may convert the point it is given into a group's coordinates, so a point is set again
    // before it is reused.
    oldPlace.set(5.0f, 5.0f);
    EXPECT_EQ(t.root->pick(Flags::TakesMouse, oldPlace), nullptr);
    Float2 newPlace(105.0f, 5.0f);
    EXPECT_EQ(t.root->pick(Flags::TakesMouse, newPlace), leaf);
}

// A leaf computing its own bounds outside the pass (as text labels do when
// their number changes) must not wipe the dirty bit its group has for its own
// move: the group would be picked at its old place.
TEST(SceneBounds, LeafComputingItsOwnBoundsKeepsTheGroupDirty)
{
    Tree t;
    Group* g = t.group(t.root.get(), "g");
    Probe* leaf = t.leaf(g, "leaf", Flags::TakesMouse);
    t.root->computeBounds();

    g->setPosition(100.0f, 0.0f);
    leaf->setPosition(1.0f, 0.0f);
    leaf->computeBounds();
    EXPECT_TRUE(g->hasAggregateFlag(Flags::BoundsDirty));

    t.root->computeBounds();
    const Rect& b = g->getBounds();
    // The group's origin supplies the left edge at 100. The leaf reaches from 1 to 11 inside the
    // group, hence 111 on the right.
    EXPECT_EQ(b.left, 100.0f);
    EXPECT_EQ(b.right, 111.0f);
    Float2 there(105.0f, 5.0f);
    EXPECT_EQ(t.root->pick(Flags::TakesMouse, there), leaf);
    Float2 oldPlace(5.0f, 5.0f);
    EXPECT_EQ(t.root->pick(Flags::TakesMouse, oldPlace), nullptr);

    EXPECT_FALSE(g->hasAggregateFlag(Flags::BoundsDirty)) << "clean again after its own bounds";
    EXPECT_FALSE(t.root->hasAggregateFlag(Flags::BoundsDirty));
    // The leaf's two computations are the first pass and its own call. The pass after that had to
    // redo the group but found the leaf clean, and this one must find nothing to do.
    t.root->computeBounds();
    EXPECT_EQ(leaf->boundsComputed, 2) << "the leaf is not computed again, nor is anything left dirty";
}

// A group of the game's own (a selector, a fish) may compute its bounds its
// own way; ending with recomputeAggregateFlags(BoundsDirty) still cleans it.
TEST(SceneBounds, GroupWithItsOwnBoundsRuleIsCleanAfterComputing)
{
    struct FixedGroup : Group {
        void computeBounds() override
        {
            setBounds(Rect(0.0f, 0.0f, 1.0f, 1.0f));
            recomputeAggregateFlags(BoundsDirty);
        }
    };
    Tree t;
    auto* g = new FixedGroup;
    t.root->addChild(g);
    // The move raises BoundsDirty on the group and the root, so the checks below start from a tree
    // that really was dirty.
    g->setPosition(5.0f, 5.0f);
    t.root->computeBounds();
    EXPECT_FALSE(g->hasAggregateFlag(Flags::BoundsDirty));
    EXPECT_FALSE(t.root->hasAggregateFlag(Flags::BoundsDirty));
}

// Root (disabled, as the window is) -> two overlapping mouse leaves and a
// group at (100, 0) holding a leaf at (10, 0).
TEST(ScenePick, FindsTheTopmostVisibleEnabledObjectTakingTheMask)
{
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        Float2 point;
        const char* expected; // name, or "" for none
        // The point as pick leaves it, in the coordinates of the group the search reached. It is
        // compared only when an object is found.
        Float2 expectedPoint;
    };
    auto find = [](Tree& t, const char* name) { return findNamed(t.root.get(), name); };
    // The inner leaf covers 10 to 20 in a group at 100, so 115 becomes 15 and hits it; the leaf's
    // own position is not taken off. Under a group scale of 2 the point 112 still becomes 12,
    // where dividing by the scale would give 6 and miss. Being invisible or disabled rules out
    // only the object itself: a hidden group still leads to its child, and a covered leaf is found
    // once the one above it drops out.
    const Case cases[] = {
        { "later of two overlapping", nullptr, { 5.0f, 5.0f }, "top", { 5.0f, 5.0f } },
        { "invisible top passed over", [&](Tree& t) { find(t, "top")->setVisible(false); }, { 5.0f, 5.0f },
            "under", { 5.0f, 5.0f } },
        { "disabled top passed over", [&](Tree& t) { find(t, "top")->setEnabled(false); }, { 5.0f, 5.0f },
            "under", { 5.0f, 5.0f } },
        { "no mouse bit, no shield", [&](Tree& t) { find(t, "top")->clearOwnFlags(Flags::TakesMouse); },
            { 5.0f, 5.0f }, "under", { 5.0f, 5.0f } },
        { "bare background", nullptr, { 50.0f, 50.0f }, "", { 50.0f, 50.0f } },
        { "into a group, point made local", nullptr, { 115.0f, 5.0f }, "inner", { 15.0f, 5.0f } },
        { "invisible group's child", [&](Tree& t) { find(t, "group")->setVisible(false); }, { 115.0f, 5.0f },
            "inner", { 15.0f, 5.0f } },
        { "group scale not applied", [&](Tree& t) { find(t, "group")->setScale(2.0f, 2.0f); },
            { 112.0f, 5.0f }, "inner", { 12.0f, 5.0f } },
        { "enabled group itself, not its child", [&](Tree& t) { find(t, "inner")->setEnabled(false); },
            { 115.0f, 5.0f }, "group", { 15.0f, 5.0f } },
        { "disabled group never itself",
            [&](Tree& t) {
                // With only inner disabled the group itself would be the answer, as in the case
                // before; it takes both to leave the point with nobody.
                find(t, "inner")->setEnabled(false);
                find(t, "group")->setEnabled(false);
            },
            { 115.0f, 5.0f }, "", { 15.0f, 5.0f } },
    };
    for (const Case& c : cases) {
        Tree t;
        // Both leaves cover 0 to 10. The later child lies on top, so picking has to try children
        // from last to first.
        t.leaf(t.root.get(), "under", Flags::TakesMouse);
        t.leaf(t.root.get(), "top", Flags::TakesMouse);
        Group* g = t.group(t.root.get(), "group");
        g->setPosition(100.0f, 0.0f);
        t.leaf(g, "inner", Flags::TakesMouse)->setPosition(10.0f, 0.0f);
        if (c.change)
            c.change(t);
        // Has to follow the change and the moves above, since picking compares against computed
        // bounds and not against positions.
        t.root->computeBounds();

        Float2 p = c.point;
        SceneObject* found = t.root->pick(Flags::TakesMouse, p);
        EXPECT_EQ(found ? found->getName() : std::string(), c.expected) << c.name;
        if (found) {
            EXPECT_EQ(p.x, c.expectedPoint.x) << c.name;
            EXPECT_EQ(p.y, c.expectedPoint.y) << c.name;
        }
    }
}

TEST(ScenePick, WithoutMaskEveryVisibleEnabledObjectCounts)
{
    Tree t;
    // Has no flags at all, so it can be found only by the call without a mask.
    Probe* plain = t.leaf(t.root.get(), "plain", 0);
    t.root->computeBounds();
    Float2 p(5.0f, 5.0f);
    EXPECT_EQ(t.root->pick(p), plain);
    p.set(5.0f, 5.0f);
    EXPECT_EQ(t.root->pick(Flags::TakesMouse, p), nullptr);
}

TEST(SceneCoordinates, GlobalToLocalSubtractsEveryPositionBelowTheRoot)
{
    Tree t;
    t.root->setPosition(1000.0f, 1000.0f);
    Group* g = t.group(t.root.get(), "g");
    g->setPosition(100.0f, 50.0f);
    Probe* leaf = t.leaf(g, "leaf");
    leaf->setPosition(10.0f, 5.0f);

    Float2 p(200.0f, 100.0f);
    leaf->globalToLocal(p);
    // 200 - 100 - 10 across and 100 - 50 - 5 down. The root's 1000 stays out, whereas the world
    // positions of the update pass include it.
    EXPECT_EQ(p.x, 90.0f);
    EXPECT_EQ(p.y, 45.0f);

    p.set(200.0f, 100.0f);
    // Stops one level earlier: only the group's position is taken off, not the leaf's own.
    leaf->globalToParent(p);
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(p.y, 50.0f);

    Probe loose("loose");
    // Keeps the count of this stack object above 0, so that a passing reference cannot delete it.
    loose.addRef();
    loose.setPosition(7.0f, 7.0f);
    p.set(3.0f, 4.0f);
    // Without a parent the object stands in the root's place, so even its own position of 7 is not
    // subtracted.
    loose.globalToLocal(p);
    loose.globalToParent(p);
    EXPECT_EQ(p.x, 3.0f) << "outside any tree nothing changes";
    EXPECT_EQ(p.y, 4.0f);
}

// Writes its label and the owner's name into the log the probes use, so that one list shows the
// order of the controllers and of the owner's own update.
struct CountingController : engine::Object, Controller {
    explicit CountingController(std::vector<std::string>* log, std::string label)
        : m_log(log)
        , m_label(std::move(label))
    {
    }
    void update(UpdateContext&, SceneObject* owner) override
    {
        m_log->push_back(m_label + " " + owner->getName());
    }

private:
    std::vector<std::string>* m_log;
    std::string m_label;
};

TEST(SceneControllers, RunInAttachmentOrderOnceEach)
{
    Tree t;
    // Starts without NeedsUpdate, so the flag seen on the root below can only come from attaching
    // a controller.
    Probe* leaf = t.leaf(t.root.get(), "leaf", 0);
    engine::RefPtr<CountingController> first = new CountingController(&t.log, "first");
    engine::RefPtr<CountingController> second = new CountingController(&t.log, "second");
    leaf->addController(first.get());
    leaf->addController(second.get());
    // Attaching the same controller again neither moves it behind the second nor takes another
    // reference: the count stays at ours plus the leaf's.
    leaf->addController(first.get());
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_TRUE(t.root->hasAggregateFlag(Flags::NeedsUpdate)) << "a controller makes the object need updates";

    t.update();
    // Controllers run inside SceneObject::update, which the probe calls before it logs its own
    // name, so the leaf comes last.
    EXPECT_EQ(t.log, (std::vector<std::string> { "first leaf", "second leaf", "leaf" }));

    leaf->removeAllControllers();
    EXPECT_EQ(first->getRefCount(), 1);
    // Removing the controllers does not take back the flag they brought, and the leaf goes on
    // being updated without them.
    EXPECT_TRUE(leaf->hasOwnFlag(Flags::NeedsUpdate));
    t.log.clear();
    t.update();
    EXPECT_EQ(t.log, std::vector<std::string> { "leaf" });
}

TEST(SceneMouse, OperationsEmitTheirSignalThenCallTheirHook)
{
    // Its hooks write into the same list as the receiver below, which makes the order of signal
    // and hook visible. The base probe gets no log, because no update runs here.
    struct Hooked : Probe {
        Hooked(std::vector<std::string>* log)
            : Probe("hooked")
            , m_calls(log)
        {
        }
        void onLeftDown() override { m_calls->push_back("hook leftDown"); }
        void onLeftUp() override { m_calls->push_back("hook leftUp"); }
        void onRightDown() override { m_calls->push_back("hook rightDown"); }
        void onRightUp() override { m_calls->push_back("hook rightUp"); }
        void onMouseEnter() override { m_calls->push_back("hook enter"); }
        void onMouseLeave() override { m_calls->push_back("hook leave"); }

    private:
        std::vector<std::string>* m_calls;
    };
    // Writes the x coordinate it is handed, so an entry of "signal 7" shows both that the signal
    // came and that it carried the point.
    struct Receiver : Trackable {
        std::vector<std::string>* calls = nullptr;
        std::string label;
        void heard(const Float2& p) { calls->push_back(label + " " + std::to_string(int(p.x))); }
    };
    struct Case {
        const char* name;
        // Pointers to members let one loop pair each signal with the operation that has to emit
        // it.
        Signal<const Float2&> SceneObject::*signal;
        void (SceneObject::*operation)(const Float2&);
        std::vector<std::string> expected;
    };
    // The signal is expected first in each case. For mouseMove the list ends there, as Hooked
    // overrides no hook for it.
    const Case cases[] = {
        { "leftDown", &SceneObject::leftDownSignal, &SceneObject::leftDown, { "signal 7", "hook leftDown" } },
        { "leftUp", &SceneObject::leftUpSignal, &SceneObject::leftUp, { "signal 7", "hook leftUp" } },
        { "rightDown", &SceneObject::rightDownSignal, &SceneObject::rightDown,
            { "signal 7", "hook rightDown" } },
        { "rightUp", &SceneObject::rightUpSignal, &SceneObject::rightUp, { "signal 7", "hook rightUp" } },
        { "mouseEnter", &SceneObject::mouseEnterSignal, &SceneObject::mouseEnter,
            { "signal 7", "hook enter" } },
        { "mouseLeave", &SceneObject::mouseLeaveSignal, &SceneObject::mouseLeave,
            { "signal 7", "hook leave" } },
        { "mouseMove", &SceneObject::mouseMoveSignal, &SceneObject::mouseMove, { "signal 7" } },
    };
    for (const Case& c : cases) {
        // The probe and the receiver both keep a pointer to this list; declared before them, it is
        // destroyed after them.
        std::vector<std::string> calls;
        engine::RefPtr<Hooked> o = new Hooked(&calls);
        Receiver r;
        r.calls = &calls;
        r.label = "signal";
        ((*o).*c.signal).connect(&r, &Receiver::heard);
        ((*o).*c.operation)(Float2(7.0f, 0.0f));
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

} // namespace
