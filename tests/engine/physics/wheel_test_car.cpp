/*
 * Builds the car and the stepping world that the wheel tests drive. WheelWorld registers its
 * physics world with its runtime when constructed, and Ground and Terrain add surfaces as new game
 * objects. BuildCar assembles the car's hierarchy and returns a TestCar of raw pointers into it,
 * through which Drive, Brake and Steer write wheel inputs. Run then advances whole frames, so a
 * test sets inputs, runs and reads the wheels back.
 */
#include "wheel_test_car.h"

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"

namespace wheel_test {

namespace {

constexpr float kMass = 1200.0f;
const glm::vec3 kBoxSize{1.8f, 0.6f, 4.2f};
// Front is +z and left is -x. The order becomes the index in TestCar::wheels: Steer relies on 0
// and 1 being the front pair, Drive on 2 and 3 being the rear.
const std::array<glm::vec3, 4> kMounts{glm::vec3(-0.8f, -0.2f, 1.35f), glm::vec3(0.8f, -0.2f, 1.35f),
                                       glm::vec3(-0.8f, -0.2f, -1.35f), glm::vec3(0.8f, -0.2f, -1.35f)};
const std::array<const char*, 4> kNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

}  // namespace

TestCar BuildCar(const CarOptions& options) {
  TestCar car;
  car.root = engine::GameObject::Create("Car");
  car.root->SetLayer(kCarLayer);
  car.root->transform().SetPositionAndRotation(options.position, options.rotation);
  car.root->AddComponent<engine::BoxCollider>()->size = kBoxSize;
  car.body = car.root->AddComponent<engine::Rigidbody>();
  car.body->mass = kMass;
  // Low, as the engine and axles put it: the car is hard to roll.
  car.body->automaticCenterOfMass = false;
  // This is 0.05 above the underside of the box, whose half height is 0.3.
  car.body->centerOfMass = {0.0f, -0.25f, 0.0f};
  for (std::size_t i = 0; i < kMounts.size(); ++i) {
    engine::GameObject* mount = engine::GameObject::Create(kNames[i], &car.root->transform());
    mount->SetLayer(kCarLayer);
    mount->transform().SetLocalPosition(kMounts[i]);
    engine::GameObject::Create(std::string(kNames[i]) + "Visual", &mount->transform());
    engine::WheelCollider* wheel = mount->AddComponent<engine::WheelCollider>();
    wheel->radius = 0.35f;
    wheel->mass = 20.0f;
    // At kRideHeight a mount is 0.7 - 0.2 = 0.5 above flat ground; the 0.35 radius leaves 0.15 of
    // travel, half of this distance.
    wheel->suspensionDistance = 0.3f;
    wheel->spring = 35000.0f;
    wheel->damper = 5500.0f;
    wheel->targetPosition = 0.5f;
    wheel->squat = options.squat;
    wheel->groundMask = options.groundMask;
    car.wheels[i] = wheel;
  }
  return car;
}

void TestCar::Drive(float rearTorque) {
  wheels[2]->motorTorque = rearTorque;
  wheels[3]->motorTorque = rearTorque;
}

void TestCar::Brake(float torque) {
  for (engine::WheelCollider* w : wheels) w->brakeTorque = torque;
}

void TestCar::Steer(float degrees) {
  wheels[0]->steerAngle = degrees;
  wheels[1]->steerAngle = degrees;
}

int TestCar::groundedWheels() const {
  int n = 0;
  for (const engine::WheelCollider* w : wheels) n += w->isGrounded() ? 1 : 0;
  return n;
}

WheelWorld::WheelWorld(float stepsPerSecond) : runtime(1.0f / stepsPerSecond) {
  runtime.time().fixedDeltaTime = 1.0f / stepsPerSecond;
  // Five steps a frame at most, so 30 steps per second still never drops time.
  runtime.time().maximumDeltaTime = 0.1f;
  runtime.AddSubsystem(&world);
}

// Members are destroyed in reverse order, world before runtime, so the runtime has to let go of
// the pointer here first.
WheelWorld::~WheelWorld() { runtime.RemoveSubsystem(&world); }

void WheelWorld::Run(double seconds, const std::function<void()>& each) {
  // Rounded, not truncated, so that 2.0 / 60.0 seconds gives two frames whatever the
  // floating-point error.
  const int frames = int(std::lround(seconds * 60.0));
  for (int i = 0; i < frames; ++i) {
    runtime.Frame(1.0 / 60.0);
    if (each) each();
  }
}

engine::GameObject* WheelWorld::Ground(const glm::vec3& centre, const glm::vec3& size, const glm::quat& rotation) {
  engine::GameObject* go = engine::GameObject::Create("Ground");
  go->transform().SetPositionAndRotation(centre, rotation);
  go->AddComponent<engine::BoxCollider>()->size = size;
  return go;
}

engine::HeightfieldCollider* WheelWorld::Terrain(const glm::vec3& origin, const glm::vec3& size, int resolution,
                                                 const std::function<float(float, float)>& height) {
  engine::GameObject* go = engine::GameObject::Create("Terrain");
  go->transform().SetPosition(origin);
  auto* terrain = go->AddComponent<engine::HeightfieldCollider>();
  terrain->resolution = resolution;
  terrain->size = size;
  terrain->heights.resize(std::size_t(resolution) * std::size_t(resolution));
  for (int j = 0; j < resolution; ++j) {
    for (int i = 0; i < resolution; ++i) {
      // Dividing by resolution - 1 puts the last sample on the far edge, so resolution must be at
      // least 2: 5 samples over 100 lie 25 apart.
      const float x = size.x * float(i) / float(resolution - 1);
      const float z = size.z * float(j) / float(resolution - 1);
      // Samples run along x fastest and are stored as fractions of size.y: a height of 3 under a
      // size.y of 12 becomes 0.25.
      terrain->heights[std::size_t(j) * std::size_t(resolution) + std::size_t(i)] = height(x, z) / size.y;
    }
  }
  return terrain;
}

}  // namespace wheel_test
