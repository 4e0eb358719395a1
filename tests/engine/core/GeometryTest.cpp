/*
 * Pins the conventions of the rectangles and vectors: which edges belong to a rectangle, what
 * empty and inverted ones do, how in-place changes combine and what the defaults are. Rectangles
 * meet only on a true overlap, and CollisionRect follows the same rule. Values that floats hold
 * exactly are compared exactly; results of rotation and normalizing get a tolerance.
 */
#include "engine/core/CollisionRect.h"
#include "engine/core/IntRect.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <gtest/gtest.h>

namespace {

// Compares without a tolerance, so the expected edges must be numbers a float holds exactly.
void expectRect(const Rect& r, float l, float t, float rt, float b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

TEST(Rect, ContainsPointIsHalfOpen)
{
    const Rect r(0, 0, 10, 10);
    struct Case {
        float x, y;
        bool inside;
    };
    // Left and top edges belong to the rectangle, right and bottom do not, so a point on the
    // border between two neighbours lies in just one of them.
    for (const Case& c : { Case { 0, 0, true }, Case { 9.9f, 9.9f, true }, Case { 10, 5, false },
             Case { 5, 10, false }, Case { -0.01f, 5, false }, Case { 5, -0.01f, false } })
        EXPECT_EQ(r.containsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Rect, IntersectsOnlyOnAStrictOverlap)
{
    struct Case {
        const char* what;
        Rect a, b;
        bool meet;
    };
    // Comparing opposite edges alone would let the zero-height case through, as 5 < 10 and 5 > 0.
    // The shared area, 5 to 5, has no height, and that has to decide.
    const Case cases[] = {
        { "overlap", { 0, 0, 10, 10 }, { 5, 5, 15, 15 }, true },
        { "one inside the other", { 0, 0, 10, 10 }, { 2, 2, 3, 3 }, true },
        { "touching on the right edge", { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, false },
        { "touching on the bottom edge", { 0, 0, 10, 10 }, { 0, 10, 10, 20 }, false },
        { "apart", { 0, 0, 10, 10 }, { 20, 20, 30, 30 }, false },
        { "zero width, even with itself", { 5, 0, 5, 10 }, { 5, 0, 5, 10 }, false },
        { "zero height inside the other", { 2, 5, 8, 5 }, { 0, 0, 10, 10 }, false },
        { "inverted inside the other", { 8, 8, 2, 2 }, { 0, 0, 10, 10 }, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.meet) << c.what;
        EXPECT_EQ(c.b.intersects(c.a), c.meet) << c.what << " (swapped)";
    }
}

TEST(Rect, ContainsRectWithInclusiveEdges)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsRect(r));
    EXPECT_TRUE(r.containsRect(Rect(2, 2, 10, 10)));
    EXPECT_FALSE(r.containsRect(Rect(2, 2, 10.5f, 10)));
    EXPECT_FALSE(r.containsRect(Rect(-1, 2, 5, 5)));
}

TEST(Rect, CombiningAndReshaping)
{
    Rect r;
    r.clear();
    r.unite(Rect(5, 5, 10, 10)); // the empty rectangle takes part
    expectRect(r, 0, 0, 10, 10);

    r.intersection(Rect(0, 0, 10, 10), Rect(20, 5, 30, 8)); // apart: an inverted result
    // The larger left, 20, and the smaller right, 10, are kept as they come, so the width is 10 -
    // 20 = -10. Callers must ask isEmpty before using such a result.
    expectRect(r, 20, 5, 10, 8);
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.width(), -10);

    r.set(10, 10, 0, 0);
    r.normalize();
    expectRect(r, 0, 0, 10, 10);

    r.set(1, 2, 3, 4);
    r.scale(2, 3); // about the origin
    expectRect(r, 2, 6, 6, 12);
    r.offset(-2, 1);
    expectRect(r, 0, 7, 4, 13);
    EXPECT_EQ(r.height(), 6);
    EXPECT_FALSE(r.isEmpty());
}

TEST(IntRect, IntersectionAndEmptiness)
{
    IntRect r;
    r.intersection(IntRect(0, 0, 10, 10), IntRect(4, -2, 20, 6));
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 6);
    EXPECT_EQ(r.width(), 6);
    EXPECT_FALSE(r.isEmpty());
    r.offset(1, 1);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 7);
    // One flat or inverted axis is enough: 3 to 3 across, then 5 to 4 down.
    EXPECT_TRUE(IntRect(3, 0, 3, 5).isEmpty());
    EXPECT_TRUE(IntRect(0, 5, 3, 4).isEmpty());
}

TEST(Vec2, RotateTurnsClockwiseOnTheScreen)
{
    Vec2 v(1, 0);
    v.rotate(90);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6); // downward
    v.rotate(-180);
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, -1, 1e-6);

    Vec2 w(3, 4);
    w.rotate(45); // both new values come from the old ones
    // x is (3 - 4) * 0.7071 and y is (3 + 4) * 0.7071. Had the new x gone into y, y would come out
    // near 2.33.
    EXPECT_NEAR(w.x, -0.70710678f, 1e-5);
    EXPECT_NEAR(w.y, 4.94974747f, 1e-5);
}

TEST(Vec2, LengthsAndNormalize)
{
    Vec2 v(3, 4);
    EXPECT_EQ(v.length(), 5);
    EXPECT_EQ(v.lengthSquared(), 25);
    EXPECT_EQ(v.dot(Vec2(2, -1)), 2);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    Vec2 zero;
    // Length 0 gives no direction; dividing by it would fill the vector with NaN.
    zero.normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(Vec2, ArithmeticInPlace)
{
    Vec2 v(1, 2);
    v.add(Vec2(3, 5));
    v.subtract(Vec2(1, 1));
    v.scale(0.5f);
    const Float2 f = v.toFloat2();
    EXPECT_EQ(f.x, 1.5f);
    EXPECT_EQ(f.y, 3);
}

TEST(Geometry, Defaults)
{
    const Vec2 v;
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    // Unlike Vec2, a default Vec3 starts with ones, so a zero vector has to be asked for.
    const Vec3 white;
    EXPECT_EQ(white.x, 1);
    EXPECT_EQ(white.y, 1);
    EXPECT_EQ(white.z, 1);
    const CollisionRect c;
    expectRect(c.getRect(), 0, 0, 0, 0);
}

TEST(CollisionRect, ScalesAboutTheOriginAndTestsAgainstTheOther)
{
    CollisionRect a;
    a.set(1, 1, 2, 2);
    // The corner moves too, from 1 to 2, because the box does not scale about its own position.
    a.scale(2, 2);
    expectRect(a.getRect(), 2, 2, 4, 4);
    a.offset(10, 0);
    expectRect(a.getRect(), 12, 2, 14, 4);

    CollisionRect b;
    b.setFromRect(Rect(13, 3, 20, 20));
    EXPECT_TRUE(a.intersects(b));
    EXPECT_TRUE(b.intersects(a));
    b.setFromRect(Rect(14, 0, 20, 20)); // touching edge
    EXPECT_FALSE(a.intersects(b));
    EXPECT_TRUE(a.intersectsRect(Rect(0, 0, 12.5f, 2.5f)));
    EXPECT_FALSE(CollisionRect().intersectsRect(Rect(-5, -5, 5, 5))); // the cleared box is empty
}

} // namespace
