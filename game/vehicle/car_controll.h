// CarControll: the driving model of a car. Each physics step it reads the car's control actions,
// drives and brakes the wheels, steers the front ones, burns fuel, counts air time, turns the
// heads-up display's gauge needles and sets the engine's pitch; it runs the turbo push and the
// slippery spell of a toxic patch. The car in the garage carries it too, with driving off, and
// only stands on its brakes. Every tunable number comes from the car's CarsStats.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
class Collider;
class ConstantForce;
class RectTransform;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

class CarController;
class CarsStats;
class RunEndSink;
class WheelTrails;

class CarControll : public engine::Behaviour {
 public:
  std::vector<engine::WheelCollider*> wheelsF;
  std::vector<engine::WheelCollider*> wheelsR;
  std::vector<engine::WheelCollider*> allWheelControllers;
  engine::Ref<CarsStats> carsStats;
  engine::Rigidbody* rb = nullptr;
  std::unique_ptr<CarController> inputs;
  engine::Ref<engine::ConstantForce> constantForce;

  bool driveEnabled = false;
  engine::Ref<engine::RectTransform> speedometrArrow;
  engine::Ref<engine::RectTransform> turboTimerArrow;
  engine::Ref<engine::RectTransform> fuelArrow;
  /// The level's run controller, given by the car spawner; none in the garage.
  engine::Ref<RunEndSink> gameManager;
  engine::Ref<engine::AudioSource> engineSound;
  engine::Ref<engine::AudioSource> wheelSound;
  float engineStandartPitch = 1.0f;
  float engineAddPitch = 1.0f;

  float tempRpm = 0.0f;
  float airTime = 0.0f;

  CarControll();
  ~CarControll() override;
  CarControll(const CarControll& other);

  void Drive();
  void Stering();
  void EngineSound();
  void SetUiArrows(float rpm);
  void Turbo(float turbo);
  void TurboParticle(bool emiting);
  void ActivateWheelsToxicLine(bool active);
  void GetWheels();
  /// The wheels' average signed speed at their contact patches (negative reversing).
  float GetSpeed() const;
  void SteringDir(float value) { tempSteringDir = value; }
  void DriveDir(float value) { tempDriveDir = value; }
  void Break(float value) { TempBreak = value; }

  // Read by tests and the debug overlay.
  bool toxicPeriod() const { return IEWorking; }
  float steering() const { return tempStering; }
  float brakeTorqueChosen() const { return tempBreakTorque; }
  bool grounded() const { return ground; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool onIce_ = false;  // the slippery spell came from ice, not poison
  engine::Routine TurboRoutine();
  engine::Routine ToxicPeriod();
  /// Tells the level's run controller (none in the garage) that the tank ran dry.
  void FinishRun();
  static void TurnNeedle(engine::RectTransform* needle, float target);

  bool IEWorking = false;
  engine::RoutineHandle toxicWheelLineTimer;
  engine::RoutineHandle turboTimer;
  float tempTurbo = 0.0f;
  float tempDriveDir = 0.0f;
  float TempBreak = 0.0f;
  float tempBreakTorque = 0.0f;
  bool ground = false;
  float tempSteringDir = 0.0f;
  float tempStering = 0.0f;
  // The trails of the wheels in wheelsF, wheelsR and allWheelControllers, index for index (null
  // for a wheel without them), found once so a step looks nothing up.
  std::vector<WheelTrails*> trailsF_, trailsR_, trails_;
  int turboSubscription_ = -1;
};

}  // namespace game
