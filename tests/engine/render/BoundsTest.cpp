/*
 * Checks an axis-aligned box that is built from a centre and a full size but stores half sizes as
 * its extents. The tests grow and reset one box in sequence, so each step there starts from the
 * result of the one before. Containment, overlap and ray tests use fixed boxes, with values placed
 * on or just beyond a face.
 */
#include <gtest/gtest.h>

#include "engine/render/Bounds.h"

using namespace engine;

TEST(Bounds, SizeMinMaxAndGrowth) {
  Bounds b(Vec3(1.0f, 2.0f, 3.0f), Vec3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(b.extents, Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(b.min(), Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(b.max(), Vec3(2.0f, 4.0f, 6.0f));

  b.Encapsulate(Vec3(-2.0f, 1.0f, 1.0f));  // grows on x only
  EXPECT_EQ(b.min(), Vec3(-2.0f, 0.0f, 0.0f));
  EXPECT_EQ(b.max(), Vec3(2.0f, 4.0f, 6.0f));
  // This box spans 9.5 to 10.5 on y and lies within b on the other axes, so only the top moves,
  // from 4 to 10.5.
  b.Encapsulate(Bounds(Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f)));
  EXPECT_EQ(b.max(), Vec3(2.0f, 10.5f, 6.0f));

  // Replaces the box instead of growing it: the centre is the midpoint, on z (-1 + 5) / 2 = 2, and
  // the size the difference, 5 - (-1) = 6.
  b.SetMinMax(Vec3(-1.0f), Vec3(1.0f, 3.0f, 5.0f));
  EXPECT_EQ(b.center, Vec3(0.0f, 1.0f, 2.0f));
  EXPECT_EQ(b.size(), Vec3(2.0f, 4.0f, 6.0f));
  b.Expand(2.0f);  // the size grows by the amount, the extents by half of it
  EXPECT_EQ(b.size(), Vec3(4.0f, 6.0f, 8.0f));
  EXPECT_EQ(b.center, Vec3(0.0f, 1.0f, 2.0f));
}

TEST(Bounds, ContainsAndIntersectsCountTheSurface) {
  // Spans -1 to 1 on each axis, so a coordinate of exactly 1 is still inside and 1.001 is not.
  const Bounds box(Vec3(0.0f), Vec3(2.0f));
  struct Case {
    Vec3 point;
    bool inside;
  };
  const Case points[] = {{Vec3(0.0f), true},
                         {Vec3(1.0f, 1.0f, 1.0f), true},  // a corner
                         {Vec3(1.001f, 0.0f, 0.0f), false},
                         {Vec3(0.0f, -1.001f, 0.0f), false},
                         {Vec3(0.0f, 0.0f, 0.999f), true}};
  for (const Case& c : points) EXPECT_EQ(box.Contains(c.point), c.inside) << c.point.x << " " << c.point.y;

  struct Pair {
    Vec3 center;
    Vec3 size;
    bool overlaps;
  };
  // The third box runs from 1 to 9 on z and also just touches. The fourth covers the box on x and
  // z but starts at y = 2, and a gap on one axis is enough to separate them.
  const Pair boxes[] = {{Vec3(2.0f, 0.0f, 0.0f), Vec3(2.0f), true},  // touching faces
                        {Vec3(2.01f, 0.0f, 0.0f), Vec3(2.0f), false},
                        {Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f, 1.0f, 8.0f), true},
                        {Vec3(0.0f, 3.0f, 0.0f), Vec3(10.0f, 2.0f, 10.0f), false},
                        {Vec3(0.2f), Vec3(0.1f), true}};  // inside
  for (const Pair& p : boxes) {
    EXPECT_EQ(box.Intersects(Bounds(p.center, p.size)), p.overlaps) << p.center.x << " " << p.center.z;
    // Overlap must not depend on which box is asked.
    EXPECT_EQ(Bounds(p.center, p.size).Intersects(box), p.overlaps);
  }
}

TEST(Bounds, RayEntersAtTheNearFace) {
  // The near face is at z = 10 - 1 = 9, hence the distance of 9 from the origin.
  const Bounds box(Vec3(0.0f, 0.0f, 10.0f), Vec3(2.0f));
  float distance = -1.0f;
  ASSERT_TRUE(box.IntersectRay(Ray(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)), distance));
  EXPECT_FLOAT_EQ(distance, 9.0f);
  EXPECT_FALSE(box.IntersectRay(Ray(Vec3(0.0f), Vec3(0.0f, 0.0f, -1.0f)), distance));  // behind
  EXPECT_FALSE(box.IntersectRay(Ray(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)), distance));
  ASSERT_TRUE(box.IntersectRay(Ray(Vec3(0.0f, 0.0f, 10.5f), Vec3(1.0f, 0.0f, 0.0f)), distance));
  EXPECT_EQ(distance, 0.0f);  // from inside
}
