// The wheel tests' world and car: a runtime with a physics world at a chosen step rate, static
// ground builders, and a four-wheel car built in code (1200 kg body with a box collider, four wheel
// children, each with its visual child), as a car template in the game is laid out.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/heightfield_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace wheel_test {

constexpr int kZombieLayer = 10;
constexpr int kCarLayer = 9;
constexpr float kRideHeight = 0.7f;    // body origin above flat ground when the car sits at rest
constexpr float kBoxHalfHeight = 0.3f;  // the body box reaches this far below the origin

struct CarOptions {
  glm::vec3 position{0.0f, kRideHeight, 0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float squat = 1.0f;
  int groundMask = -1;
};

struct TestCar {
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  /// Front left, front right, rear left, rear right.
  std::array<engine::WheelCollider*, 4> wheels{};

  void Drive(float rearTorque);
  void Brake(float torque);
  void Steer(float degrees);
  float speed() const { return glm::length(body->velocity()); }
  int groundedWheels() const;
};

TestCar BuildCar(const CarOptions& options = {});

/// A runtime and a physics world stepping at `stepsPerSecond`, frames of 1/60 s as headless runs.
class WheelWorld {
 public:
  explicit WheelWorld(float stepsPerSecond = 50.0f);
  ~WheelWorld();
  WheelWorld(const WheelWorld&) = delete;
  WheelWorld& operator=(const WheelWorld&) = delete;

  /// Runs whole frames covering `seconds` of game time, calling `each` after every frame.
  void Run(double seconds, const std::function<void()>& each = {});

  engine::GameObject* Ground(const glm::vec3& centre, const glm::vec3& size, const glm::quat& rotation = {1, 0, 0, 0});
  /// A terrain of `resolution`² samples over size.x by size.z from `origin`, heights in metres from
  /// `height(x, z)` (local coordinates), which must stay within 0..size.y.
  engine::HeightfieldCollider* Terrain(const glm::vec3& origin, const glm::vec3& size, int resolution,
                                       const std::function<float(float, float)>& height);

  engine::Runtime runtime;
  engine::PhysicsWorld world;
};

}  // namespace wheel_test
