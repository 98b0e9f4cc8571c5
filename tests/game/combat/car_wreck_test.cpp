// The real Car1 wrecked and knocked about: the wreck shakes the camera, throws its wheels off, burns
// and sounds; blood is left on the car at a collision's first contact, one collision in five or so, by
// the seeded generator; sparks fly from every contact with a spark surface and burn out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/virtual_camera.h"
#include "game/vehicle/camera_shake.h"
#include "health_bench.h"

namespace combat_test {
namespace {

// The tests hand the returned collider to OnCollisionEnter themselves, so the layer and the
// collider's identity are what count. Call it only once a HealthBench exists, because the object
// is created in that bench's world.
engine::Collider& Surface(const char* name, int layer) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->SetLayer(layer);
  return *go->AddComponent<engine::BoxCollider>();
}

// Builds the collision by hand, without a physics step, so the number, order and place of the
// contacts are exact. The contacts keep the order of the points, which makes points[0] the first
// contact. Fields not set here stay at their defaults.
engine::Collision Touching(engine::Collider& other, const std::vector<glm::vec3>& points) {
  engine::Collision collision;
  collision.collider = &other;
  collision.gameObject = &other.gameObject();
  for (const glm::vec3& p : points) {
    engine::ContactPoint contact;
    contact.point = p;
    contact.otherCollider = &other;
    collision.contacts.push_back(contact);
  }
  return collision;
}

// Finds copies through their particle system, so an effect without one on its root is missed. The
// parent check leaves out particle systems that hang under another object, such as the car.
std::vector<engine::GameObject*> RootCopies(const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (engine::ParticleSystem* p : engine::GameObject::FindObjectsOfType<engine::ParticleSystem>())
    if (p->gameObject().name() == name && p->transform().parent() == nullptr) out.push_back(&p->gameObject());
  return out;
}

TEST(CarWreck, ShakesTheCameraDropsTheWheelsAndBurnsWithItsSound) {
  HealthBench bench;
  engine::GameObject* rig = engine::GameObject::Create("CameraRig");
  auto* camera = rig->AddComponent<engine::VirtualCamera>();
  rig->AddComponent<game::CameraShake>();
  struct Wheel {
    engine::WheelCollider* collider;
    engine::Transform* visual;
    engine::Transform* trail;
    glm::vec3 onCar;  // where the visual wheel sat in the car's own space
  };
  std::vector<Wheel> wheels;
  for (const auto* set : {&bench.control().wheelsF, &bench.control().wheelsR})
    for (engine::WheelCollider* w : *set) {
      // The visual wheel is child 0 and the trail child 1. Both are fetched before the blow, since
      // the wreck unparents the visual and the indices would then shift.
      engine::Transform* visual = w->transform().GetChild(0);
      wheels.push_back({w, visual, w->transform().GetChild(1), bench.car().transform().InverseTransformPoint(visual->position())});
    }
  ASSERT_EQ(wheels.size(), 4u);

  bench.weapons().Damage(1000);
  // No frame has run since the blow, so the shake's strength and remaining time are read at their
  // starting values.
  EXPECT_FLOAT_EQ(camera->amplitudeGain, 10.0f);
  EXPECT_FLOAT_EQ(game::CameraShake::cameraShake->tempTime(), 0.5f);
  for (const Wheel& w : wheels) {
    SCOPED_TRACE(w.visual->name());
    EXPECT_FALSE(w.collider->enabled());
    EXPECT_EQ(w.visual->parent(), nullptr) << "off the car, so the car no longer carries it";
    auto* body = w.visual->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 100.0f);
    auto* box = w.visual->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Shaped like the tyre: as tall as its diameter, as wide as its tread.
    EXPECT_NEAR(box->size.y, 2.0f * w.collider->radius, 0.05f);
    EXPECT_LT(box->size.x, box->size.y);
    EXPECT_FALSE(w.trail->gameObject().activeSelf());
  }
  EXPECT_TRUE(bench.weapons().defeatExplosion->activeSelf());
  EXPECT_TRUE(bench.weapons().defeatFire->activeSelf());
  EXPECT_TRUE(bench.weapons().explosionSound->isPlaying());

  // The blast throws the wheels out from under the wreck.
  bench.drive().Steps(1);
  for (const Wheel& w : wheels) {
    glm::vec3 out = w.visual->position() - bench.car().transform().position();
    // Flattened so that only speed away from the car along the ground counts; a wheel thrown
    // straight up would score 0.
    out.y = 0.0f;
    EXPECT_GT(glm::dot(w.visual->gameObject().GetComponent<engine::Rigidbody>()->velocity(), glm::normalize(out)), 1.0f)
        << w.visual->name();
  }
  bench.drive().Seconds(2.0);
  // The wreck and its wheels go their own ways.
  for (const Wheel& w : wheels) {
    // Measured in the car's own space: a wheel still carried along by a sliding wreck would show a
    // distance of 0, however far both had gone.
    const glm::vec3 now = bench.car().transform().InverseTransformPoint(w.visual->position());
    EXPECT_GT(glm::distance(now, w.onCar), 0.1f) << w.visual->name();
  }
  // Comparing the whole list also proves the end is reported once, not again during the two
  // seconds after the wreck.
  EXPECT_EQ(bench.ends(), std::vector<game::GameEndState>{game::GameEndState::Dead});
}

TEST(CarWreck, BloodIsLeftAtTheFirstContactOfNineteenCollisionsInAHundred) {
  constexpr std::uint64_t kSeed = 77;
  constexpr int kCollisions = 2000;
  HealthBench bench;
  // Seeded after the bench has run its first frame, so any draws made there cannot put the twin
  // out of step.
  bench.drive().runtime().random().InitState(kSeed);
  engine::Random twin(kSeed);
  engine::GameObject* stain = engine::GameObject::CreateTemplate("Stain");
  bench.weapons().bloodDecal = stain;
  bench.weapons().sparksParticle = nullptr;
  engine::Collider& wall = Surface("Wall", 0);
  int expected = 0;
  for (int i = 0; i < kCollisions; ++i) {
    // The draw has 100 equally likely values and 81 to 99 are 19 of them: 80 leaves no blood, 81
    // does. The twin must draw once on every pass, bleeding or not, to stay level with the car's
    // generator.
    const bool bleeds = twin.RangeInclusive(0, 99) >= 81;
    expected += bleeds ? 1 : 0;
    const std::size_t before = bench.car().transform().childCount();
    // Moves 1 cm per collision, so a stain placed at an earlier collision's point, or at the
    // second contact half a metre away, fails the position check.
    const glm::vec3 first(0.01f * float(i), 0.6f, 2.1f);
    bench.weapons().OnCollisionEnter(Touching(wall, {first, first + glm::vec3(0.5f, 0, 0)}));
    // Stops the test at the first mismatch, as GetChild(before) below needs the new child to
    // exist. Two contacts still add only one stain.
    ASSERT_EQ(bench.car().transform().childCount(), before + (bleeds ? 1 : 0)) << "collision " << i;
    if (!bleeds) continue;
    const engine::Transform* copy = bench.car().transform().GetChild(before);
    EXPECT_EQ(copy->name(), "Stain(Clone)");
    EXPECT_LT(glm::distance(copy->position(), first), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(copy->rotation(), glm::quat(1, 0, 0, 0))), 0.9999f) << "unrotated";
  }
  // Accepts 16 to 22 percent, about 320 to 440 stains in 2000.
  EXPECT_NEAR(double(expected) / kCollisions, 0.19, 0.03);
}

TEST(CarWreck, SparksFlyFromEverySparkSurfaceContactAndBurnOut) {
  HealthBench bench;
  bench.weapons().bloodDecal = nullptr;
  ASSERT_TRUE(bench.weapons().sparksParticle);
  engine::Collider& rail = Surface("GuardRail", game::CarWeapons::kSparkLayer);
  engine::Collider& ground = Surface("Ground", 0);
  const std::vector<glm::vec3> points = {{1, 0.5f, 2}, {-1, 0.4f, 2}};
  bench.weapons().OnCollisionEnter(Touching(rail, points));
  // Two contacts on layer 0 must add nothing: the count below stays at the rail's two.
  bench.weapons().OnCollisionEnter(Touching(ground, {{0, 0, 0}, {0, 0, 1}}));
  const std::vector<engine::GameObject*> sparks = RootCopies("Sparks(Clone)");
  ASSERT_EQ(sparks.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Pairs copies with contacts by index, so it relies on the search listing them in the order
    // they were made.
    EXPECT_LT(glm::distance(sparks[i]->transform().position(), points[i]), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(sparks[i]->transform().rotation(), glm::quat(1, 0, 0, 0))), 0.9999f);
  }
  bench.drive().Seconds(0.1);
  EXPECT_GT(sparks[0]->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
  // The sparks' burst and the longest a spark lives: 0.3 s and 0.7 s.
  bench.drive().Seconds(1.1);
  // By now 1.2 s have passed, beyond the 1.0 s that burst and life add up to. The search is made
  // afresh because the pointers in sparks no longer lead to live objects.
  EXPECT_TRUE(RootCopies("Sparks(Clone)").empty());
}

}  // namespace
}  // namespace combat_test
