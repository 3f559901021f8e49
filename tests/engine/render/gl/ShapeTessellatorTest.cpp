// The tessellated shapes are closed, fill their box and face outwards: with back faces culled,
// a triangle wound the wrong way is a hole in the drawn object.
#include "engine/render/gl/ShapeTessellator.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct ShapeCase {
  MeshShape shape;
  Vec3 size;
};

class ShapeTessellatorTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTessellatorTest, FillsItsBoxAndEveryFaceLooksOutwards) {
  const ShapeCase c = GetParam();
  const Vec3 center(0.5f, -0.25f, 2.0f);
  MeshData mesh;
  ShapeTessellator::Build(c.shape, center, c.size, 0.2f, 12, mesh);
  ASSERT_GT(mesh.indices.size(), 0u);
  ASSERT_EQ(mesh.indices.size() % 3, 0u);

  Vec3 lo(1e9f), hi(-1e9f);
  for (const GlVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
  }
  const Vec3 half = c.size * 0.5f;
  const float flat = c.shape == MeshShape::Plane ? 0.0f : 1.0f;
  EXPECT_NEAR(lo.x, center.x - half.x, 1e-3f);
  EXPECT_NEAR(hi.x, center.x + half.x, 1e-3f);
  EXPECT_NEAR(lo.y, center.y - half.y * flat, 1e-3f);
  EXPECT_NEAR(hi.y, center.y + half.y * flat, 1e-3f);
  EXPECT_NEAR(lo.z, center.z - half.z, 1e-3f);
  EXPECT_NEAR(hi.z, center.z + half.z, 1e-3f);

  // Every shape is convex, so a front face (clockwise from outside: (b - a) x (c - a) points
  // out) has its normal along the direction from the centre to the face.
  int degenerate = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position;
    const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vec3 d = mesh.vertices[mesh.indices[t + 2]].position;
    const Vec3 n = glm::cross(b - a, d - a);
    if (glm::length(n) < 1e-7f) {
      ++degenerate;
      continue;
    }
    const Vec3 out = c.shape == MeshShape::Plane ? Vec3(0.0f, 1.0f, 0.0f) : (a + b + d) / 3.0f - center;
    EXPECT_GT(glm::dot(n, out), 0.0f) << "triangle " << t / 3 << " faces inwards";
    // Vertex normals agree with the face they belong to.
    EXPECT_GT(glm::dot(mesh.vertices[mesh.indices[t]].normal, glm::normalize(n)), 0.0f);
  }
  EXPECT_LT(degenerate, static_cast<int>(mesh.indices.size() / 3) / 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTessellatorTest,
                         ::testing::Values(ShapeCase{MeshShape::Box, Vec3(1.0f, 2.0f, 3.0f)},
                                           ShapeCase{MeshShape::RoundedBox, Vec3(1.6f, 0.8f, 2.8f)},
                                           ShapeCase{MeshShape::Cylinder, Vec3(0.6f, 1.5f, 0.9f)},
                                           ShapeCase{MeshShape::Cone, Vec3(0.8f, 1.1f, 0.8f)},
                                           ShapeCase{MeshShape::Sphere, Vec3(1.0f, 0.6f, 1.4f)},
                                           ShapeCase{MeshShape::Capsule, Vec3(0.4f, 1.4f, 0.4f)},
                                           ShapeCase{MeshShape::Plane, Vec3(4.0f, 0.0f, 2.0f)}));

TEST(ShapeTessellatorTube, FollowsThePointsAtItsRadiusFacingOutwards) {
  // A sagging cable: the tube stays `radius` from the curve through the points.
  std::vector<Vec3> points;
  for (int i = 0; i < 8; ++i) {
    const float x = static_cast<float>(i) * 0.5f;
    points.push_back(Vec3(x, 1.0f - 0.2f * x * (3.5f - x), 0.3f * x));
  }
  MeshData mesh;
  ShapeTessellator::BuildTube(points.data(), static_cast<int>(points.size()), 0.1f, 8, 3, mesh);
  ASSERT_GT(mesh.indices.size(), 0u);
  // Ring vertices lie `radius` from their ring's centre; the first ring is round the first point.
  for (int s = 0; s < 8; ++s)
    EXPECT_NEAR(glm::length(mesh.vertices[static_cast<size_t>(s)].position - points[0]), 0.1f, 1e-4f);
  const size_t rings = (points.size() - 1) * 3 + 1;
  const size_t lastRing = (rings - 1) * 9;
  for (int s = 0; s < 8; ++s)
    EXPECT_NEAR(glm::length(mesh.vertices[lastRing + static_cast<size_t>(s)].position - points.back()), 0.1f,
                1e-4f);
  // Side triangles face away from the axis: their normal agrees with the vertex normals, which
  // point from the curve to the surface.
  const size_t sideTriangles = (rings - 1) * 8 * 2;
  for (size_t t = 0; t < sideTriangles * 3; t += 3) {
    const GlVertex& a = mesh.vertices[mesh.indices[t]];
    const Vec3 n = glm::cross(mesh.vertices[mesh.indices[t + 1]].position - a.position,
                              mesh.vertices[mesh.indices[t + 2]].position - a.position);
    EXPECT_GT(glm::dot(n, a.normal), 0.0f);
  }
  // v runs along the length in world units.
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
  EXPECT_NEAR(mesh.vertices[lastRing].uv.y, length, 0.05f * length);
}

}  // namespace
}  // namespace engine
