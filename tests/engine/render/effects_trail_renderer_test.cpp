#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/effect_batch.h"
#include "engine/render/trail_renderer.h"

using engine::GameObject;
using engine::Runtime;
using engine::TrailRenderer;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Moves the object `step` metres along +X each frame for `frames` frames.
void Drive(Runtime& runtime, GameObject* object, int frames, float step) {
  for (int i = 0; i < frames; ++i) {
    object->transform().Translate({step, 0.0f, 0.0f});
    runtime.RunFrames(1, kFrame);
  }
}

}  // namespace

TEST(TrailRenderer, DropsPointsOlderThanItsTimeAndRecordsOnlyWhenMoved) {
  struct Case {
    float step;      // metres per frame
    float expected;  // points alive after two seconds
  };
  // Half a second of life: thirty frames of points when each frame moves far enough, and one
  // point for a trail that does not move.
  for (const Case c : {Case{0.2f, 30.0f}, Case{0.05f, 15.0f}, Case{0.0f, 1.0f}}) {
    Runtime runtime;
    GameObject* car = GameObject::Create("Car");
    auto* trail = car->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    Drive(runtime, car, 120, c.step);
    EXPECT_NEAR(static_cast<float>(trail->pointCount()), c.expected, 1.0f) << "step " << c.step;
    EXPECT_EQ(trail->segmentCount(), 1u);
  }
}

TEST(TrailRenderer, LeavesAGapWhereEmissionPausedAndLiesFlatWhenAlignedToTheGround) {
  Runtime runtime;
  GameObject* wheel = GameObject::Create("Wheel");
  auto* skid = wheel->AddComponent<TrailRenderer>();
  skid->time = 10.0f;
  skid->alignToGround = true;
  skid->groundOffset = 0.02f;
  Drive(runtime, wheel, 10, 0.2f);  // x from 0.2 to 2.0
  skid->emitting = false;
  Drive(runtime, wheel, 10, 0.2f);
  skid->emitting = true;
  Drive(runtime, wheel, 10, 0.2f);  // x from 4.2 to 6.0
  EXPECT_EQ(skid->segmentCount(), 2u);
  EXPECT_EQ(skid->pointCount(), 20u);

  engine::EffectBatch batch;
  engine::EffectView view;
  view.position = {0.0f, 10.0f, -10.0f};
  skid->Collect(view, batch);
  EXPECT_EQ(batch.quadCount(), 18u) << "nine quads per piece, none across the gap";
  ASSERT_EQ(batch.groups().size(), 1u);
  for (const engine::EffectVertex& v : batch.groups()[0].vertices) {
    EXPECT_FALSE(v.position.x > 2.05f && v.position.x < 4.15f) << "a vertex in the gap at x " << v.position.x;
    EXPECT_NEAR(v.position.y, 0.02f, 1e-4f) << "flat on the ground, just above it";
  }

  // Once the older piece has expired only the newer one is left.
  skid->time = 0.25f;
  skid->emitting = false;
  runtime.RunFrames(1, kFrame);
  EXPECT_EQ(skid->pointCount(), 10u);
  EXPECT_EQ(skid->segmentCount(), 1u);
  runtime.RunFrames(15, kFrame);
  EXPECT_EQ(skid->pointCount(), 0u);
  EXPECT_EQ(skid->segmentCount(), 0u);
}
