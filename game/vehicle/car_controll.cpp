#include "game/vehicle/car_controll.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "game/state/cars_stats.h"
#include "game/state/run_end_sink.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/wheel_trails.h"

namespace game {

VORNHAUL_COMPONENT(CarControll, engine::Behaviour) {
  VORNHAUL_FIELD(driveEnabled);
  VORNHAUL_FIELD(speedometrArrow);
  VORNHAUL_FIELD(turboTimerArrow);
  VORNHAUL_FIELD(fuelArrow);
  VORNHAUL_FIELD(engineSound);
  VORNHAUL_FIELD(wheelSound);
  VORNHAUL_FIELD(engineStandartPitch);
  VORNHAUL_FIELD(engineAddPitch);
  VORNHAUL_FIELD(tempRpm);
  VORNHAUL_FIELD(airTime);
  VORNHAUL_METHOD(SteringDir);
  VORNHAUL_METHOD(DriveDir);
  VORNHAUL_METHOD(Break);
  VORNHAUL_METHOD(Turbo);
}

namespace {
constexpr int kToxicLayer = 19;
// A patch of the toxic layer tagged so is ice: it takes the grip alike, and the tyres leave the
// dark marks of a slide rather than the poison's green.
constexpr const char* kIceTag = "Ice";
// Per physics step, whatever the step's length: the car's tables are tuned to these.
constexpr float kFuelPerStep = 0.01f;
constexpr float kAirTimePerStep = 0.01f;
constexpr float kSkidSlip = 5.0f;       // m/s sideways: the tyre leaves a black mark
constexpr float kScreechSlip = 8.0f;    // m/s sideways: and screeches
constexpr float kWrongWaySpin = 3.0f;   // rad/s the other way before the brakes help reverse
constexpr float kNeedleFollow = 0.02f;  // share of the way a needle turns each step
// The speedometer dial's full scale, in wheel rpm.
constexpr float kDialRpm = 400.0f;

float Last(const std::vector<float>& table) { return table.empty() ? 0.0f : table.back(); }
}  // namespace

CarControll::CarControll() = default;
CarControll::~CarControll() = default;

// A copy (a template instantiated into a level) starts as a new car: its wheels, wrapper and
// routines are found and made again when it wakes.
CarControll::CarControll(const CarControll& other)
    : engine::Behaviour(other),
      driveEnabled(other.driveEnabled),
      speedometrArrow(other.speedometrArrow),
      turboTimerArrow(other.turboTimerArrow),
      fuelArrow(other.fuelArrow),
      gameManager(other.gameManager),
      engineSound(other.engineSound),
      wheelSound(other.wheelSound),
      engineStandartPitch(other.engineStandartPitch),
      engineAddPitch(other.engineAddPitch),
      tempRpm(other.tempRpm),
      airTime(other.airTime) {}

void CarControll::Awake() {
  engine::LoadResult<std::unique_ptr<CarController>> opened = CarController::Open();
  if (!opened) {
    // Without its controls the car would stand still in a level that looks started.
    ReportBrokenContent(std::string("the car's controls do not load: ") + opened.error().what());
    return;
  }
  inputs = std::move(*opened);
  // The Turbo action passes every change through: 1 on press, 0 on release.
  turboSubscription_ = inputs->Car().Turbo()->AddPerformed([this](const engine::InputAction& action) { Turbo(action.ReadFloat()); });
}

void CarControll::OnEnable() {
  if (inputs) inputs->Car().Enable();
}

void CarControll::OnDisable() {
  if (inputs) inputs->Car().Disable();
}

void CarControll::Start() {
  GetWheels();
  CarsStats* stats = GetComponent<CarsStats>();
  carsStats = stats;
  rb = GetComponent<engine::Rigidbody>();
  constantForce = GetComponent<engine::ConstantForce>();
  if (rb != nullptr && stats != nullptr) {
    rb->automaticCenterOfMass = false;
    rb->centerOfMass = stats->centerOfMass;
  }
}

void CarControll::GetWheels() {
  wheelsF.clear();
  wheelsR.clear();
  allWheelControllers.clear();
  trailsF_.clear();
  trailsR_.clear();
  trails_.clear();
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>()) {
    if (!wheel->enabled()) continue;
    WheelTrails* trails = wheel->GetComponent<WheelTrails>();
    const bool front = wheel->name() == "wheelF";
    (front ? wheelsF : wheelsR).push_back(wheel);
    (front ? trailsF_ : trailsR_).push_back(trails);
    allWheelControllers.push_back(wheel);
    trails_.push_back(trails);
  }
}

void CarControll::FixedUpdate() {
  if (inputs) {
    CarActions car = inputs->Car();
    tempSteringDir = car.Stering()->ReadFloat();
    tempDriveDir = car.Drive()->ReadFloat();
    TempBreak = car.Break()->ReadFloat();
  }
  Drive();
  Stering();
  EngineSound();
}

void CarControll::Drive() {
  CarsStats* found = carsStats.get();
  if (found == nullptr) return;
  CarsStats& stats = *found;
  if (!driveEnabled) {
    // Parked (the garage) or out of fuel: every wheel holds on its brake.
    for (engine::WheelCollider* w : wheelsF) w->brakeTorque = stats.wheelBreakTorque;
    for (engine::WheelCollider* w : wheelsR) w->brakeTorque = stats.wheelBreakTorque;
    return;
  }
  if (tempTurbo > 0.0f) tempDriveDir = 1.0f;
  if (stats.fuel < 0.0f) {
    driveEnabled = false;
    FinishRun();
  }
  ground = false;
  tempRpm = 0.0f;
  auto driveWheel = [&](engine::WheelCollider& wheel, float share, WheelTrails* trails) {
    if (wheel.isGrounded()) ground = true;
    const float rpm = wheel.rpm();
    tempRpm += rpm;
    // rpm is a magnitude, so the limit holds in reverse as well.
    wheel.motorTorque = rpm < float(stats.wheelSpeed) ? share * float(stats.wheelTorque) * tempDriveDir : 0.0f;
    const float slip = std::abs(wheel.sidewaysSlip());
    if (slip > kSkidSlip) {
      if (!IEWorking && trails != nullptr) trails->SetBlack(true);
      engine::AudioSource* screech = wheelSound.get();
      if (screech != nullptr && !screech->isPlaying() && slip > kScreechSlip) screech->Play();
    } else if (!IEWorking && trails != nullptr) {
      trails->SetBlack(false);
    }
  };
  for (std::size_t i = 0; i < wheelsF.size(); ++i) driveWheel(*wheelsF[i], stats.wheelDriveF, trailsF_[i]);
  for (std::size_t i = 0; i < wheelsR.size(); ++i) driveWheel(*wheelsR[i], stats.wheelDriveR, trailsR_[i]);
  if (!ground) airTime += kAirTimePerStep;
  if (tempDriveDir != 0.0f) stats.fuel -= kFuelPerStep;
  const std::size_t count = wheelsF.size() + wheelsR.size();
  if (count > 0) tempRpm /= float(count);
  SetUiArrows(tempRpm);

  const float spin = wheelsF.empty() ? 0.0f : wheelsF.front()->angularVelocity();
  if ((tempDriveDir < 0.0f && spin > kWrongWaySpin) || (tempDriveDir > 0.0f && spin < -kWrongWaySpin)) {
    // Asked the other way while still rolling: brake first.
    TempBreak = 1.0f;
    tempBreakTorque = stats.wheelBreakTorque;
  } else if (tempDriveDir == 0.0f && TempBreak == 0.0f) {
    tempBreakTorque = stats.wheelBreakTorque * 0.25f;  // coasting slows the car a little
  } else {
    tempBreakTorque = TempBreak == 1.0f ? stats.wheelBreakTorque : 0.0f;
  }
  for (engine::WheelCollider* w : wheelsR) w->brakeTorque = tempBreakTorque;

  // Braking dips the nose; under drive the tilt grows with the wheels' speed.
  auto squat = [&](engine::WheelCollider& w) { w.squat = TempBreak == 1.0f ? -1.0f : w.rpm() * 2.5f / 1000.0f - 1.0f; };
  for (engine::WheelCollider* w : wheelsF) squat(*w);
  for (engine::WheelCollider* w : wheelsR) squat(*w);
}

void CarControll::Stering() {
  const CarsStats* stats = carsStats.get();
  if (!driveEnabled || stats == nullptr) return;
  // Let go, the wheels snap straight; held, they follow the input at the car's steering speed.
  if (tempSteringDir == 0.0f) tempStering = 0.0f;
  else tempStering += (tempSteringDir - tempStering) * stats->steringSpeed;
  const float angle = tempStering * float(stats->wheelSteringAngle);
  for (engine::WheelCollider* w : wheelsF) w->steerAngle = angle;
}

void CarControll::EngineSound() {
  engine::AudioSource* sound = engineSound.get();
  if (sound == nullptr) return;
  if (!driveEnabled) {
    sound->SetEnabled(false);
    return;
  }
  const CarsStats* stats = carsStats.get();
  const float limit = stats != nullptr && stats->wheelSpeed != 0 ? float(stats->wheelSpeed) : 1.0f;
  sound->pitch = engineStandartPitch + engineAddPitch * (tempRpm / limit);
}

void CarControll::TurnNeedle(engine::RectTransform* needle, float target) {
  if (needle == nullptr) return;
  engine::Transform& t = needle->transform();
  const float current = t.localEulerAngles().z;
  // The short way round, a small share each step, so the needle sweeps.
  float difference = std::fmod(target - current, 360.0f);
  if (difference <= -180.0f) difference += 360.0f;
  if (difference > 180.0f) difference -= 360.0f;
  t.SetLocalEulerAngles({0.0f, 0.0f, current + difference * kNeedleFollow});
}

void CarControll::SetUiArrows(float rpm) {
  const CarsStats* stats = carsStats.get();
  if (stats == nullptr) return;
  // The dial reads up to 400 rpm; a faster car's wheels hold the needle at its end instead of
  // turning it on round the dial to read slow again.
  if (rpm != 0.0f) TurnNeedle(speedometrArrow.get(), std::min(std::abs(rpm), kDialRpm) / -kDialRpm * 166.0f + 116.0f);
  const float turboScale = Last(stats->turboTimeLevels);
  const float fuelScale = Last(stats->fuelLevels);
  // An empty table would leave no full scale; such a gauge rests at empty rather than dividing by 0.
  TurnNeedle(turboTimerArrow.get(), (turboScale != 0.0f ? stats->turboTime / turboScale : 0.0f) * -146.0f + 65.0f);
  // An extra level's tank of 10000 reads full, not some turns of the needle past the gauge's end.
  const float fuelShare = fuelScale != 0.0f ? std::min(stats->fuel / fuelScale, 1.0f) : 0.0f;
  TurnNeedle(fuelArrow.get(), fuelShare * -146.0f + 76.0f);
}

void CarControll::Turbo(float turbo) {
  tempTurbo = turbo;
  if (!carsStats) {
    // No stats, no turbo time to spend. A routine made now would end at once, and its handle
    // would keep the turbo dead for the rest of the run.
    StopRoutine(turboTimer);
    turboTimer = {};
  } else if (!turboTimer) {
    turboTimer = StartRoutine(TurboRoutine());
  }
  if (turbo == 1.0f) {
    StartRoutine(turboTimer);
    TurboParticle(true);
    tempDriveDir = 1.0f;
  } else {
    StopRoutine(turboTimer);
    if (engine::ConstantForce* force = constantForce.get()) force->relativeForce = glm::vec3(0.0f);
    tempDriveDir = 0.0f;
    TurboParticle(false);
  }
}

engine::Routine CarControll::TurboRoutine() {
  // The stats and the push are read through their handles after every wait: either may be gone.
  while (carsStats && carsStats->turboTime > 0.0f) {
    co_await engine::WaitSeconds(0.1f);
    CarsStats* stats = carsStats.get();
    if (stats == nullptr) break;
    if (engine::ConstantForce* force = constantForce.get()) {
      // The push helps up to 1.3 × the wheel speed; past it the car is quick enough.
      const bool push = tempRpm < float(stats->wheelSpeed) * 1.3f;
      force->relativeForce = push ? glm::vec3(0.0f, 0.0f, float(stats->turboSpeed)) : glm::vec3(0.0f);
    }
    stats->turboTime -= 0.1f;
  }
  if (engine::ConstantForce* force = constantForce.get()) force->relativeForce = glm::vec3(0.0f);
  TurboParticle(false);
  tempDriveDir = 0.0f;
  co_await engine::NextFrame{};
}

void CarControll::TurboParticle(bool emiting) {
  const CarsStats* stats = carsStats.get();
  if (stats == nullptr) return;
  for (const engine::Ref<engine::ParticleSystem>& ref : stats->turboParticle) {
    engine::ParticleSystem* flame = ref.get();
    if (flame == nullptr) continue;
    if (emiting) flame->Play();
    flame->emitting = emiting;
  }
}

void CarControll::ActivateWheelsToxicLine(bool active) {
  if (active) {
    // Driving into another patch starts the spell over.
    if (toxicWheelLineTimer) StopRoutine(toxicWheelLineTimer);
    toxicWheelLineTimer = StartRoutine(ToxicPeriod());
  }
  const float grip = active ? 0.2f : 1.0f;
  for (std::size_t i = 0; i < allWheelControllers.size(); ++i) {
    engine::WheelCollider& wheel = *allWheelControllers[i];
    if (WheelTrails* trails = trails_[i]) {
      const bool onGround = wheel.isGrounded();
      trails->SetToxic(active && onGround && !onIce_);
      trails->SetBlack((!active || onIce_) && onGround);
    }
    wheel.forwardFriction.forceCoefficient = grip;
    wheel.forwardFriction.slipCoefficient = grip;
    wheel.sidewaysFriction.forceCoefficient = grip;
    wheel.sidewaysFriction.slipCoefficient = grip;
  }
}

engine::Routine CarControll::ToxicPeriod() {
  IEWorking = true;
  co_await engine::WaitSeconds(8.0f);
  IEWorking = false;
  // Eight seconds is long enough for a wheel to have gone: the grip goes back to the wheels
  // there are now.
  GetWheels();
  ActivateWheelsToxicLine(false);
}

void CarControll::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer() != kToxicLayer) return;
  onIce_ = other.gameObject().CompareTag(kIceTag);
  ActivateWheelsToxicLine(true);
}

float CarControll::GetSpeed() const {
  const std::size_t count = wheelsF.size() + wheelsR.size();
  if (count == 0) return 0.0f;
  float sum = 0.0f;
  for (const engine::WheelCollider* w : wheelsF) sum += w->forwardSpeed();
  for (const engine::WheelCollider* w : wheelsR) sum += w->forwardSpeed();
  return sum / float(count);
}

void CarControll::FinishRun() {
  engine::Log::Info("car '{}' ran out of fuel", name());
  if (RunEndSink* sink = gameManager.get()) sink->Finish(GameEndState::FuelLow);
}

}  // namespace game
