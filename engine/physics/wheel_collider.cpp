#include "engine/physics/wheel_collider.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(WheelCollider, Behaviour) {
  VORNHAUL_FIELD(radius);
  VORNHAUL_FIELD(mass);
  VORNHAUL_FIELD(suspensionDistance);
  VORNHAUL_FIELD(spring);
  VORNHAUL_FIELD(damper);
  VORNHAUL_FIELD(targetPosition);
  VORNHAUL_FIELD(forwardFriction);
  VORNHAUL_FIELD(sidewaysFriction);
  VORNHAUL_FIELD(motorTorque);
  VORNHAUL_FIELD(brakeTorque);
  VORNHAUL_FIELD(steerAngle);
  VORNHAUL_FIELD(squat);
  VORNHAUL_FIELD(groundMask);
}

namespace {

constexpr int kForceIterations = 24;
// Forces that cancel velocity at a contact (side slip; all of it at rest) aim at this share of it
// per step. The body's mass share overstates what a contact at ground level moves (roll and yaw
// inertia count too, up to half of it for a car), and a full share would overshoot and ring at
// the step rate; half converges for any car shape.
constexpr float kCancelGain = 0.5f;
// Past full compression the wheel is a hard stop: it cancels the closing speed and pushes this
// share of the penetration out per step, no faster than kBumpStopSpeed, so a wheel that finds
// itself deep in something (a kerb it was dropped on) climbs out instead of being fired off it.
constexpr float kBumpStopRecovery = 0.2f;
constexpr float kBumpStopSpeed = 0.5f;  // m/s

// The steps of a physics step are told apart by the runtime's step counter; without a runtime
// (a world driven by hand) every wheel prepares its group again, which costs only casts.
std::uint64_t CurrentStep() {
  static std::uint64_t unstepped = 0;
  if (Runtime* runtime = Runtime::Get()) return runtime->time().fixedStepCount;
  return ++unstepped | (std::uint64_t(1) << 63);
}

glm::vec3 Tangent(const glm::vec3& v, const glm::vec3& normal) { return v - normal * glm::dot(v, normal); }

}  // namespace

// The wheels of one body. Grounded wheels share the body's mass for the forces that cancel
// velocity (side slip, rest), so the whole car stops in one step whatever number of wheels touch,
// and the body comes to rest or leaves it as one.
struct WheelCollider::Group {
  const Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
  std::uint64_t preparedStep = ~std::uint64_t(0);
  int grounded = 0;
  float slowTime = 0.0f;
  bool resting = false;

  static std::vector<std::unique_ptr<Group>>& All() {
    static std::vector<std::unique_ptr<Group>> groups;
    return groups;
  }

  void Prepare(Rigidbody& rigidbody, float dt) {
    const std::uint64_t step = CurrentStep();
    if (step == preparedStep) return;
    preparedStep = step;
    grounded = 0;
    bool driven = false;
    float fastest = 0.0f;
    for (WheelCollider* wheel : wheels) {
      wheel->CastGround(rigidbody);
      driven = driven || std::fabs(wheel->motorTorque) > 1e-3f;
      if (!wheel->state_.grounded) continue;
      ++grounded;
      fastest = std::max(fastest, std::hypot(wheel->state_.forwardSpeed, wheel->state_.sidewaysSpeed));
    }
    if (driven || grounded == 0 || fastest > kRestSpeed) {
      slowTime = 0.0f;
      resting = false;
    } else {
      slowTime += dt;
      resting = slowTime >= kRestTime;
    }
  }
};

WheelCollider::~WheelCollider() {
  // Freed without OnDisable (a tool's DestroyImmediate): nothing may keep pointing here.
  LeaveGroup();
  if (state_.registered)
    if (PhysicsWorld* world = PhysicsWorld::Get()) world->Unregister(*this);
}

float WheelCollider::rpm() const { return std::fabs(state_.omega) * 60.0f / glm::two_pi<float>(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!state_.grounded) return false;
  hit = state_.hit;
  return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform& mount = transform();
  const Rigidbody* body = GetComponentInParent<Rigidbody>();
  const glm::vec3 up = body != nullptr ? body->transform().up() : mount.up();
  const float travel = suspensionDistance - state_.compression;
  position = mount.position() - up * travel;
  rotation = mount.rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
             glm::angleAxis(state_.spin, glm::vec3(1, 0, 0));
}

void WheelCollider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) {
    world->Register(*this);
    state_.registered = true;
  }
}

void WheelCollider::OnDisable() {
  if (state_.registered)
    if (PhysicsWorld* world = PhysicsWorld::Get()) world->Unregister(*this);
  state_.registered = false;
  state_.grounded = false;
  LeaveGroup();
}

void WheelCollider::LateUpdate() {
  Transform* visual = transform().GetChild(0);
  if (visual == nullptr) return;
  glm::vec3 position;
  glm::quat rotation;
  GetWorldPose(position, rotation);
  visual->SetPositionAndRotation(position, rotation);
}

WheelCollider::Group* WheelCollider::JoinGroup(Rigidbody& body) {
  if (state_.group != nullptr && state_.group->body == &body) return state_.group;
  LeaveGroup();
  auto& groups = Group::All();
  auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g->body == &body; });
  if (it == groups.end()) {
    groups.push_back(std::make_unique<Group>());
    groups.back()->body = &body;
    it = groups.end() - 1;
  }
  (*it)->wheels.push_back(this);
  state_.group = it->get();
  return state_.group;
}

void WheelCollider::LeaveGroup() {
  Group* group = state_.group;
  if (group == nullptr) return;
  state_.group = nullptr;
  std::erase(group->wheels, this);
  if (group->wheels.empty()) std::erase_if(Group::All(), [&](const auto& g) { return g.get() == group; });
}

void WheelCollider::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  Rigidbody* body = GetComponentInParent<Rigidbody>();
  if (body == nullptr || !body->isActiveAndEnabled() || !(body->mass > 0.0f)) {
    LeaveGroup();
    state_.grounded = false;
    SpinFree(dt);
    return;
  }
  if (body->isKinematic) {
    // A car held still (the results of a run) pushes nothing, but its wheels still feel the
    // ground they stand on: it is not in the air.
    LeaveGroup();
    CastGround(*body);
    SpinFree(dt);
    state_.groundBody = nullptr;
    return;
  }
  Group& group = *JoinGroup(*body);
  group.Prepare(*body, dt);
  if (state_.grounded) {
    const float share = body->mass / float(std::max(group.grounded, 1));
    const float sprungMass = body->mass / float(group.wheels.size());
    const glm::vec3 gravity = PhysicsWorld::Get() != nullptr ? PhysicsWorld::Get()->gravity() : glm::vec3(0, -9.81f, 0);
    ApplySuspension(*body, dt, sprungMass, share, glm::length(gravity));
    if (group.resting) {
      ApplyRest(*body, dt, share, gravity);
    } else {
      ApplyTyre(*body, dt, share, gravity);
    }
  } else {
    SpinFree(dt);
  }
  state_.spin = std::fmod(state_.spin + state_.omega * dt, glm::two_pi<float>());
  state_.groundBody = nullptr;
}

void WheelCollider::CastGround(Rigidbody& body) {
  RunState& s = state_;
  s.up = body.transform().up();
  const glm::vec3 mount = transform().position();
  const float r = std::max(radius, 0.01f);
  const float travel = std::max(suspensionDistance, 0.0f);
  PhysicsWorld::QueryFilter filter;
  filter.layerMask = static_cast<std::uint32_t>(groundMask);
  filter.includeTriggers = false;
  filter.ignoreBody = &body;
  RaycastHit hit;
  PhysicsWorld* world = PhysicsWorld::Get();
  // Started a radius above the mount, so ground that has come past full compression is still found.
  s.grounded = world != nullptr && world->SphereCast(mount + s.up * r, r, -s.up, hit, travel + r, filter);
  s.groundBody = nullptr;
  if (!s.grounded) {
    s.compression = 0.0f;
    s.penetration = 0.0f;
    s.compressionSpeed = 0.0f;
    s.forwardSpeed = 0.0f;
    s.sidewaysSpeed = 0.0f;
    s.hit = WheelHit{};
    return;
  }
  const float raw = travel - (hit.distance - r);
  s.compression = std::clamp(raw, 0.0f, travel);
  s.penetration = std::max(raw - travel, 0.0f);
  if (hit.rigidbody != nullptr && !hit.rigidbody->isKinematic) s.groundBody = hit.rigidbody;

  const glm::vec3 hub = mount - s.up * (travel - s.compression);
  glm::vec3 relative = body.GetPointVelocity(hub);
  if (hit.rigidbody != nullptr) relative -= hit.rigidbody->GetPointVelocity(hit.point);
  // Closing speed from the bodies' velocities rather than from the change of compression: a bump
  // under a fast car would otherwise read as a huge damper kick.
  s.compressionSpeed = -glm::dot(relative, s.up);

  // A sweep can report the far side of a thin triangle; the ground always faces the wheel.
  const glm::vec3 normal = glm::dot(hit.normal, s.up) < 0.0f ? -hit.normal : hit.normal;
  const glm::quat heading = transform().rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
  glm::vec3 forward = Tangent(heading * glm::vec3(0, 0, 1), normal);
  if (glm::dot(forward, forward) < 1e-8f) forward = Tangent(body.transform().forward(), normal);
  forward = glm::normalize(forward);
  const glm::vec3 sideways = glm::cross(normal, forward);
  glm::vec3 contact = body.GetPointVelocity(hit.point);
  if (hit.rigidbody != nullptr) contact -= hit.rigidbody->GetPointVelocity(hit.point);
  s.forwardSpeed = glm::dot(contact, forward);
  s.sidewaysSpeed = glm::dot(contact, sideways);

  s.hit.point = hit.point;
  s.hit.normal = normal;
  s.hit.forwardDir = forward;
  s.hit.sidewaysDir = sideways;
  s.hit.collider = hit.collider;
  s.hit.force = 0.0f;
}

void WheelCollider::ApplySuspension(Rigidbody& body, float dt, float sprungMass, float share, float gravity) {
  RunState& s = state_;
  const float travel = std::max(suspensionDistance, 0.0f);
  // Limits of a stable explicit step: a natural period of at least 5 steps, and no more damping
  // than stops the closing speed in one step.
  const float fastest = glm::two_pi<float>() / (5.0f * dt);
  const float k = std::min(std::max(spring, 0.0f), share * fastest * fastest);
  const float c = std::min(std::max(damper, 0.0f), share / dt);
  const float rest = std::clamp(targetPosition, 0.0f, 1.0f) * travel;
  float force = sprungMass * gravity + k * (s.compression - rest) + c * s.compressionSpeed;
  force = std::max(force, 0.0f);
  if (s.penetration > 0.0f)
    force += kCancelGain * share *
             (std::max(s.compressionSpeed, 0.0f) + std::min(kBumpStopRecovery * s.penetration / dt, kBumpStopSpeed)) / dt;
  s.hit.force = force;
  const glm::vec3 hub = transform().position() - s.up * (travel - s.compression);
  body.AddForceAtPosition(s.up * force, hub, ForceMode::Force);
  PushGround(-s.up * force, s.hit.point);
}

float WheelCollider::SpinAfter(float tyreForce, float dt) const {
  const float r = std::max(radius, 0.01f);
  const float inertia = 0.5f * std::max(mass, 0.1f) * r * r;
  const float w = state_.omega + dt * (motorTorque - tyreForce * r) / inertia;
  // The brake holds the spin at 0 rather than reversing it.
  const float brake = std::max(brakeTorque, 0.0f) * dt / inertia;
  if (std::fabs(w) <= brake) return 0.0f;
  return w > 0.0f ? w - brake : w + brake;
}

void WheelCollider::SpinFree(float dt) {
  state_.omega = SpinAfter(0.0f, dt);
  state_.forwardSpeed = 0.0f;
  state_.sidewaysSpeed = 0.0f;
}

void WheelCollider::ApplyTyre(Rigidbody& body, float dt, float share, const glm::vec3& gravity) {
  RunState& s = state_;
  const float load = s.hit.force;
  const float r = std::max(radius, 0.01f);
  const float speed = std::max(std::fabs(s.forwardSpeed), kSlipSpeedFloor);

  // Across: the curve's force, but never more than cancels the side slip within this step.
  const float sideSlip = s.sidewaysSpeed / speed;
  float side = -sidewaysFriction.Evaluate(sideSlip) * load;
  const float sideStop = kCancelGain * share * std::fabs(s.sidewaysSpeed) / dt;
  side = std::clamp(side, -sideStop, sideStop);

  // Along: the force F and the spin at the end of the step must agree, F = curve(slip(F)) × load,
  // where the spin responds to drive, brake and -F r, and the body's speed to F over its share and
  // to the slope (so a braked car on a hill holds instead of creeping at the slip that the step
  // would otherwise leave). F - curve(...) is negative at -peak and positive at +peak, so bisection
  // always finds it.
  const float peak = forwardFriction.PeakValue() * load;
  const float downhill = glm::dot(gravity, s.hit.forwardDir);
  auto slipAfter = [&](float f) {
    const float groundSpeed = s.forwardSpeed + dt * (f / share + downhill);
    return (SpinAfter(f, dt) * r - groundSpeed) / speed;
  };
  float lo = -peak, hi = peak;
  for (int i = 0; i < kForceIterations && peak > 0.0f; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (mid - forwardFriction.Evaluate(slipAfter(mid)) * load > 0.0f) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  float along = 0.5f * (lo + hi);

  // One tyre, one patch of grip: both directions together stay inside the friction ellipse.
  const float sidePeak = sidewaysFriction.PeakValue() * load;
  if (peak > 0.0f && sidePeak > 0.0f) {
    const float e = (along / peak) * (along / peak) + (side / sidePeak) * (side / sidePeak);
    if (e > 1.0f) {
      const float scale = 1.0f / std::sqrt(e);
      along *= scale;
      side *= scale;
    }
  }
  s.omega = SpinAfter(along, dt);
  s.hit.forwardSlip = (s.omega * r - s.forwardSpeed) / speed;
  s.hit.sidewaysSlip = sideSlip;

  // The drive force acts at the contact, below the centre of mass, which pitches the body; squat
  // moves its line of action up through the centre of mass (0) and beyond (-1) to scale that pitch.
  const glm::vec3 point = s.hit.point;
  const float height = glm::dot(body.worldCenterOfMass() - point, s.up);
  const glm::vec3 drivePoint = point + s.up * (height * (1.0f - squat));
  const glm::vec3 alongForce = s.hit.forwardDir * along;
  const glm::vec3 sideForce = s.hit.sidewaysDir * side;
  body.AddForceAtPosition(alongForce, drivePoint, ForceMode::Force);
  body.AddForceAtPosition(sideForce, point, ForceMode::Force);
  PushGround(-(alongForce + sideForce), point);
}

void WheelCollider::ApplyRest(Rigidbody& body, float dt, float share, const glm::vec3& gravity) {
  RunState& s = state_;
  const glm::vec3 normal = s.hit.normal;
  // Stop this wheel's share of the body within the step and hold it against the slope: the
  // tangential pull of gravity and of the suspension's push (which leans when the body does).
  const glm::vec3 velocity = s.hit.forwardDir * s.forwardSpeed + s.hit.sidewaysDir * s.sidewaysSpeed;
  const glm::vec3 push = Tangent(s.up * s.hit.force, normal);
  glm::vec3 hold = -kCancelGain * share * velocity / dt - share * Tangent(gravity, normal) - push;
  const float grip = std::max(forwardFriction.PeakValue(), sidewaysFriction.PeakValue()) * s.hit.force;
  const float needed = glm::length(hold);
  if (needed > grip && needed > 0.0f) hold *= grip / needed;
  s.omega = 0.0f;
  s.hit.forwardSlip = 0.0f;
  s.hit.sidewaysSlip = 0.0f;
  body.AddForceAtPosition(hold, s.hit.point, ForceMode::Force);
  PushGround(-hold, s.hit.point);
}

void WheelCollider::PushGround(const glm::vec3& force, const glm::vec3& point) {
  if (state_.groundBody != nullptr) state_.groundBody->AddForceAtPosition(force, point, ForceMode::Force);
}

}  // namespace engine
