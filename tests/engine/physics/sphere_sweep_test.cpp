// The exact sphere sweep of the wheels' ground casts: the first touch of a triangle's face, edge or
// corner, from either side, at once when already touching, and the nearer of two.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/sphere_sweep.h"

namespace {

using engine::SphereSweep;

// A right triangle lying flat at y = 0, its corners at the origin, +x 2 and +z 2.
const glm::vec3 kA(0, 0, 0), kB(2, 0, 0), kC(0, 0, 2);

TEST(SphereSweep, FirstTouchOfTheFaceAnEdgeOrACornerFromEitherSide) {
  struct Case {
    const char* what;
    glm::vec3 from, direction;
    float length;
    bool hit;
    float distance;
    glm::vec3 point, normal;
  };
  const float r = 0.5f;
  const Case cases[] = {
      {"dropped onto the face", {0.5f, 3, 0.5f}, {0, -1, 0}, 10, true, 2.5f, {0.5f, 0, 0.5f}, {0, 1, 0}},
      {"rising to it from below", {0.5f, -2, 0.5f}, {0, 1, 0}, 10, true, 1.5f, {0.5f, 0, 0.5f}, {0, -1, 0}},
      // 0.3 beyond the edge a-b: the sphere's side meets it when the centre is 0.4 above.
      {"dropped past an edge", {1, 3, -0.3f}, {0, -1, 0}, 10, true, 2.6f, {1, 0, 0}, {0, 0.8f, -0.6f}},
      {"dropped past a corner", {2.3f, 3, 0}, {0, -1, 0}, 10, true, 2.6f, {2, 0, 0}, {0.6f, 0.8f, 0}},
      {"slid into an edge", {1, 0, -3}, {0, 0, 1}, 10, true, 2.5f, {1, 0, 0}, {0, 0, -1}},
      {"already touching", {0.5f, 0.2f, 0.5f}, {0, -1, 0}, 10, true, 0.0f, {0.5f, 0, 0.5f}, {0, 1, 0}},
      {"stopping short", {0.5f, 3, 0.5f}, {0, -1, 0}, 2.4f, false, 0, {}, {}},
      {"moving away", {0.5f, 3, 0.5f}, {0, 1, 0}, 10, false, 0, {}, {}},
      {"passing beside it", {3, 3, 3}, {0, -1, 0}, 10, false, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SphereSweep sweep(c.from, glm::normalize(c.direction), c.length, r);
    sweep.Triangle(kA, kB, kC, 7);
    ASSERT_EQ(sweep.hit(), c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(sweep.index(), 7);
    EXPECT_NEAR(sweep.distance(), c.distance, 1e-4f);
    EXPECT_LT(glm::distance(sweep.point(), c.point), 1e-4f);
    EXPECT_LT(glm::distance(sweep.normal(), c.normal), 1e-4f);
  }
}

TEST(SphereSweep, TheNearerOfTwoTrianglesWinsWhicheverComesFirst) {
  const glm::vec3 up(0, 1, 0);
  for (bool nearFirst : {true, false}) {
    SphereSweep sweep({0.5f, 5, 0.5f}, {0, -1, 0}, 10, 0.5f);
    auto triangle = [&](float y, int index) { sweep.Triangle(kA + up * y, kB + up * y, kC + up * y, index); };
    if (nearFirst) {
      triangle(1, 1);
      triangle(0, 2);
    } else {
      triangle(0, 2);
      triangle(1, 1);
    }
    EXPECT_EQ(sweep.index(), 1);
    EXPECT_NEAR(sweep.distance(), 3.5f, 1e-4f);
  }
}

}  // namespace
