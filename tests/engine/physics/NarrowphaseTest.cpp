/*
 * Checks the shape tests directly on hand-built boxes and spheres, with no engine or bodies
 * involved. Contact gives a normal and a depth, Overlap a plain yes or no, and Ray the distance
 * and normal of the entry point. The table of cases fixes the sign rules that callers depend on;
 * the later tests cover shortcuts, margins and box axes that are reused while centres move.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Mathf.h"
#include "engine/physics/Narrowphase.h"

namespace {

// Takes half sizes, so {0.5, 0.5, 0.5} is a unit box. The columns of the rotation matrix are the
// box's own axes in world space.
WorldShape Box(glm::vec3 center, glm::vec3 half, glm::vec3 eulerDegrees = {0, 0, 0}) {
  WorldShape s;
  s.kind = WorldShape::Kind::box;
  s.center = center;
  s.halfExtents = half;
  s.axes = glm::mat3_cast(Mathf::FromEuler(eulerDegrees));
  return s;
}

WorldShape Ball(glm::vec3 center, float radius) {
  WorldShape s;
  s.kind = WorldShape::Kind::sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

// Moving a by depth along the normal separates the two, so swapping the shapes flips the normal,
// as the two cases of a box and a sphere touching at the same face show. For shapes that don't
// touch, normal and depth are not looked at.
struct ContactCase {
  const char* name;
  WorldShape a, b;
  bool touching;
  glm::vec3 normal;  // from b toward a
  float depth;
};

class ContactTest : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactTest, GivesTheWayOutAndTheDepth) {
  const ContactCase& c = GetParam();
  const auto contact = Narrowphase::Contact(c.a, c.b);
  ASSERT_EQ(contact.has_value(), c.touching);
  if (!contact) return;
  EXPECT_NEAR(glm::distance(contact->normal, c.normal), 0.0f, 1e-4f);
  EXPECT_NEAR(contact->depth, c.depth, 1e-4f);
}

const float diagonal = 0.5f * std::sqrt(2.0f);  // half the diagonal of a unit square

// The sphere near the corner overlaps the box's range on each axis, but its centre is sqrt(0.4² +
// 0.4²) = 0.57 from the edge, more than its radius of 0.5. The sphere with its centre inside has
// 0.1 to go to the nearest face plus its radius of 0.2, hence a depth of 0.3. The turned box
// overlaps by just 0.007 at 1.2, and misses at 1.25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ContactTest,
    ::testing::Values(
        ContactCase{"BoxRestingIntoAFloor", Box({0, 0.45f, 0}, {0.5f, 0.5f, 0.5f}), Box({0, -0.5f, 0}, {30, 0.5f, 30}),
                    true, {0, 1, 0}, 0.05f},
        ContactCase{"BoxesApart", Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), Box({1.1f, 0, 0}, {0.5f, 0.5f, 0.5f}), false, {}, 0},
        // Turned 45 degrees about y, a unit box reaches sqrt(0.5) along x: it meets a box 1.2 away.
        ContactCase{"TurnedBoxReachesFurther", Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 45, 0}),
                    Box({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}), true, {-1, 0, 0}, diagonal + 0.5f - 1.2f},
        ContactCase{"TurnedBoxMissesFurtherOut", Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 45, 0}),
                    Box({1.25f, 0, 0}, {0.5f, 0.5f, 0.5f}), false, {}, 0},
        ContactCase{"SphereOnBoxFace", Ball({0, 0.9f, 0}, 0.5f), Box({0, 0, 0}, {1, 0.5f, 1}), true, {0, 1, 0}, 0.1f},
        ContactCase{"SphereNearBoxCornerMisses", Ball({0.9f, 0.9f, 0}, 0.5f), Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), false, {}, 0},
        ContactCase{"SphereCentreInsideBoxLeavesByNearestFace", Ball({0.4f, 0, 0}, 0.2f), Box({0, 0, 0}, {0.5f, 1, 1}),
                    true, {1, 0, 0}, 0.3f},
        ContactCase{"BoxUnderSphere", Box({0, 0, 0}, {1, 0.5f, 1}), Ball({0, 0.9f, 0}, 0.5f), true, {0, -1, 0}, 0.1f},
        ContactCase{"Spheres", Ball({0, 0, 0}, 1), Ball({0, 0, 1.5f}, 1), true, {0, 0, -1}, 0.5f},
        ContactCase{"SpheresApart", Ball({0, 0, 0}, 1), Ball({0, 0, 2.5f}, 1), false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A box that some part of the other reaches deep into settles the overlap at once; a point that
// is only inside the turned box's bounds must still go to the full test.
TEST(Narrowphase, OverlapOfBoxesAroundAnotherCentre) {
  // The turn lays the slab's long side along x = -z. The point (2, 0, -2) is on that line, while
  // (1, 0, 1) is 1.41 off it across a half thickness of 0.2, though well inside the bounds, which
  // reach almost 3 in x and z.
  const WorldShape turnedSlab = Box({0, 0, 0}, {4, 0.5f, 0.2f}, {0, 45, 0});
  EXPECT_TRUE(Narrowphase::Overlap(Box({50, 0, 50}, {100, 3, 100}), Box({10, 1, 20}, {0.35f, 0.16f, 0.16f}, {30, 10, 0})));
  EXPECT_TRUE(Narrowphase::Overlap(Box({2, 0, -2}, {0.05f, 0.05f, 0.05f}), turnedSlab));
  EXPECT_FALSE(Narrowphase::Overlap(Box({1, 0, 1}, {0.05f, 0.05f, 0.05f}), turnedSlab)) << "inside its bounds only";
  EXPECT_FALSE(Narrowphase::Overlap(turnedSlab, Box({1, 0, 1}, {0.05f, 0.05f, 0.05f})));
  // The mound's top is at 0.08. The box with its centre at 1.2 reaches down to 0 and overlaps; at
  // 1.28 its underside is just level with the top, and faces that merely meet don't count as
  // overlap.
  const WorldShape mound = Box({0, 0.04f, 0}, {1.1f, 0.04f, 1.1f});
  EXPECT_TRUE(Narrowphase::Overlap(Box({0.5f, 1.2f, 0}, {0.8f, 1.2f, 1.1f}, {0, 30, 0}), mound));
  EXPECT_FALSE(Narrowphase::Overlap(Box({0.5f, 1.28f, 0}, {0.8f, 1.2f, 1.1f}, {0, 30, 0}), mound)) << "resting on it";
}

TEST(Narrowphase, MarginReportsAGapAsNegativeDepth) {
  // The underside is at 0.005 and the floor's top at 0, a gap within the margin of 0.01. Code that
  // passes a margin must therefore expect a contact with a depth below zero, which is not an
  // overlap.
  const auto near = Narrowphase::Contact(Box({0, 0.505f, 0}, {0.5f, 0.5f, 0.5f}), Box({0, -0.5f, 0}, {5, 0.5f, 5}), 0.01f);
  ASSERT_TRUE(near.has_value());
  EXPECT_NEAR(near->depth, -0.005f, 1e-5f);
  EXPECT_FALSE(Narrowphase::Overlap(Box({0, 0.505f, 0}, {0.5f, 0.5f, 0.5f}), Box({0, -0.5f, 0}, {5, 0.5f, 5})));
}

// A body keeps the axes of each pair it may meet through its move, while only the centres
// change: the test with them must give what the plain test gives, to the bit, wherever the
// centres go (apart, touching, deep, edge on edge, and with edges nearly parallel).
TEST(Narrowphase, BoxPairAxesKeptWhileCentresMoveGiveThePlainResult) {
  // The third pair is turned by a thousandth of a degree: the cross products of its nearly
  // parallel edges are almost zero, where rounding matters most.
  const WorldShape pairs[][2] = {
      {Box({0, 0, 0}, {0.35f, 0.16f, 0.16f}, {30, 10, 0}), Box({0, -0.5f, 0}, {30, 0.5f, 30})},
      {Box({0, 0, 0}, {0.35f, 0.16f, 0.16f}, {0, 45, 35}), Box({0, 0, 0}, {0.35f, 0.16f, 0.16f}, {20, -60, 5})},
      {Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0.001f, 0}), Box({0, 0, 0}, {0.5f, 0.5f, 0.5f})},
      {Box({0, 0, 0}, {0.5f, 0.2f, 0.3f}, {45, 45, 0}), Box({0, 0, 0}, {0.4f, 0.6f, 0.2f}, {0, 45, 45})}};
  for (const auto& pair : pairs) {
    // Built once from the starting shapes and then used for 200 placements. That holds because the
    // loop changes centres alone; other axes or half sizes would need a new object.
    Narrowphase::BoxPairAxes axes(pair[0], pair[1]);
    for (int step = 0; step < 200; ++step) {
      WorldShape a = pair[0], b = pair[1];
      const float t = float(step) * 0.01f;
      a.center = glm::vec3(1.2f - t, 0.9f - 0.7f * t, 0.3f * t - 0.2f);
      b.center = pair[1].center + glm::vec3(0.0f, 0.0f, 0.1f * t);
      for (const float margin : {0.0f, 0.01f}) {
        const auto plain = Narrowphase::Contact(a, b, margin);
        const auto kept = Narrowphase::Contact(a, b, &axes, margin);
        ASSERT_EQ(plain.has_value(), kept.has_value()) << "step " << step;
        if (!plain) continue;
        // Comparing bytes is stricter than ==, which takes 0 and -0 for equal. Reordering the
        // arithmetic in just one of the two paths can be enough to fail here.
        EXPECT_EQ(std::memcmp(&*plain, &*kept, sizeof(ShapeContact)), 0) << "step " << step;
      }
    }
  }
}

// The box's near face is at x = 4, so a ray of length 3.9 stops short of it. The normal points
// back towards the origin of the ray, and the sphere case shows that a shape behind the origin is
// not hit.
TEST(Narrowphase, RayEntersTheNearFace) {
  const auto hit = Narrowphase::Ray(Box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
  EXPECT_EQ(hit->normal, glm::vec3(-1, 0, 0));
  EXPECT_FALSE(Narrowphase::Ray(Box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, 3.9f).has_value());
  EXPECT_FALSE(Narrowphase::Ray(Ball({0, 0, 5}, 1), {0, 0, 0}, {0, 0, -1}, 100).has_value()) << "behind the origin";
  EXPECT_NEAR(Narrowphase::Ray(Ball({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 100)->distance, 4.0f, 1e-5f);
}

}  // namespace
