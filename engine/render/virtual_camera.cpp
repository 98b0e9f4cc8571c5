#include "engine/render/virtual_camera.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

std::vector<VirtualCamera*>& Rigs() {
  static std::vector<VirtualCamera*> rigs;
  return rigs;
}
std::uint64_t nextEnableOrder = 1;

// Three octaves per channel at frequency ratios that never line up, so the shake never visibly
// repeats; the weights add up to 1, so a channel stays within its amplitude.
constexpr float kOctaveFrequency[3] = {1.0f, 2.17f, 4.31f};
constexpr float kOctaveWeight[3] = {0.55f, 0.3f, 0.15f};

// For a gap that closes with time constant tau while the target moves at a steady rate from d0 to
// d1 during dt, the gap at the end is e0 * decay + (d1 - d0) * lead: the exact solution of the
// first-order lag. So two frames of dt land where one frame of 2 dt does, for a target in
// straight-line motion, and a slow phone frame does not make the camera swing wider.
struct LagStep {
  float decay;
  float lead;
};
LagStep Lag(float dt, float tau) {
  if (dt <= 0.0f) return {1.0f, -1.0f};  // a paused frame: the rig stays where it is
  if (tau <= 0.0f) return {0.0f, 0.0f};  // rigid
  const double x = double(dt) / double(tau);
  return {float(std::exp(-x)), float(std::expm1(-x) / x)};
}

// Rotations as rotation vectors (axis times angle), the space in which the lag above is applied.
glm::vec3 Log(glm::quat q) {
  if (q.w < 0.0f) q = -q;  // the short way round
  const glm::vec3 v(q.x, q.y, q.z);
  const float s = glm::length(v);
  if (s < 1e-7f) return 2.0f * v;
  return v * (2.0f * std::atan2(s, q.w) / s);
}

glm::quat Exp(const glm::vec3& v) {
  const float angle = glm::length(v);
  if (angle < 1e-7f) return glm::normalize(glm::quat(1.0f, 0.5f * v.x, 0.5f * v.y, 0.5f * v.z));
  return glm::angleAxis(angle, v / angle);
}

}  // namespace

VORNHAUL_COMPONENT(VirtualCamera, Behaviour) {
  VORNHAUL_FIELD(priority);
  VORNHAUL_FIELD(follow);
  VORNHAUL_FIELD(lookAt);
  VORNHAUL_FIELD(followOffset);
  VORNHAUL_FIELD(positionDamping);
  VORNHAUL_FIELD(rotationDamping);
  VORNHAUL_FIELD(fieldOfView);
  VORNHAUL_FIELD(amplitudeGain);
  VORNHAUL_FIELD(frequencyGain);
  VORNHAUL_FIELD(noiseRotationAmplitude);
  VORNHAUL_FIELD(noisePositionAmplitude);
  VORNHAUL_FIELD(noiseFrequency);
  VORNHAUL_FIELD(noiseSeed);
  VORNHAUL_METHOD(SnapToTarget);
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* rig : Rigs())
    if (best == nullptr || rig->priority > best->priority ||
        (rig->priority == best->priority && rig->enableOrder_ > best->enableOrder_))
      best = rig;
  return best;
}

void VirtualCamera::OnEnable() {
  enableOrder_ = nextEnableOrder++;
  Rigs().push_back(this);
  // A rig that becomes live cuts to its shot; the first LateUpdate snaps again, because the
  // targets are often set just after the component is added.
  SnapToTarget();
  snapPending_ = true;
}

void VirtualCamera::OnDisable() { std::erase(Rigs(), this); }

glm::vec3 VirtualCamera::DesiredPosition() const {
  if (const Transform* target = follow.get()) return target->position() + target->rotation() * followOffset;
  return transform().position();
}

glm::quat VirtualCamera::DesiredRotation(const glm::vec3& from) const {
  if (const Transform* target = lookAt.get()) {
    glm::vec3 direction = target->position() - from;
    // Sitting on the look-at target gives no direction: keep the last one.
    if (glm::dot(direction, direction) < 1e-10f) return lastDesiredRotation_;
    direction = glm::normalize(direction);
    const glm::vec3 up = std::abs(direction.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(direction, up);
  }
  if (const Transform* target = follow.get()) return target->rotation();
  return transform().rotation();
}

glm::quat VirtualCamera::DampingFrame() const {
  if (const Transform* target = follow.get()) return target->rotation();
  return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void VirtualCamera::SnapToTarget() {
  dampedPosition_ = DesiredPosition();
  lastDesiredPosition_ = dampedPosition_;
  dampedRotation_ = DesiredRotation(dampedPosition_);
  lastDesiredRotation_ = dampedRotation_;
  snapPending_ = false;
  ApplyNoise();
}

void VirtualCamera::LateUpdate() {
  const float dt = Time::deltaTime();
  noiseTime_ += double(dt) * double(std::max(0.0f, noiseFrequency * frequencyGain));
  if (snapPending_) {
    SnapToTarget();
    return;
  }

  // Position: the lag runs per axis of the follow target, so a car's camera can trail tightly
  // sideways and loosely along the road.
  const glm::vec3 desired = DesiredPosition();
  const glm::quat frame = DampingFrame();
  const glm::quat toFrame = glm::inverse(frame);
  const glm::vec3 gap = toFrame * (dampedPosition_ - lastDesiredPosition_);
  const glm::vec3 moved = toFrame * (desired - lastDesiredPosition_);
  glm::vec3 newGap;
  for (int axis = 0; axis < 3; ++axis) {
    const LagStep step = Lag(dt, positionDamping[axis]);
    newGap[axis] = gap[axis] * step.decay + moved[axis] * step.lead;
  }
  dampedPosition_ = desired + frame * newGap;
  lastDesiredPosition_ = desired;

  // Rotation: the same lag on the rotation vector between where the rig looks and where it
  // should, so a steady turn is followed alike at any frame rate.
  const glm::quat wanted = DesiredRotation(dampedPosition_);
  const LagStep step = Lag(dt, rotationDamping);
  const glm::vec3 turnGap = Log(dampedRotation_ * glm::inverse(lastDesiredRotation_));
  const glm::vec3 turned = Log(wanted * glm::inverse(lastDesiredRotation_));
  dampedRotation_ = glm::normalize(Exp(turnGap * step.decay + turned * step.lead) * wanted);
  lastDesiredRotation_ = wanted;

  ApplyNoise();
}

void VirtualCamera::SeedNoise() {
  Random random(0x9e3779b97f4a7c15ULL ^ std::uint64_t(std::uint32_t(noiseSeed)));
  for (auto& channel : phases_)
    for (float& phase : channel) phase = random.Range(0.0f, glm::two_pi<float>());
  seededWith_ = noiseSeed;
  seeded_ = true;
}

void VirtualCamera::ApplyNoise() {
  position_ = dampedPosition_;
  rotation_ = dampedRotation_;
  // Exactly the damped pose without gain, not a shake too small to see.
  if (amplitudeGain == 0.0f) return;
  if (!seeded_ || seededWith_ != noiseSeed) SeedNoise();
  float n[6];
  for (int c = 0; c < 6; ++c) {
    n[c] = 0.0f;
    for (int k = 0; k < 3; ++k)
      n[c] += kOctaveWeight[k] *
              float(std::sin(glm::two_pi<double>() * kOctaveFrequency[k] * noiseTime_ + double(phases_[c][k])));
  }
  const glm::vec3 turn = noiseRotationAmplitude * amplitudeGain * glm::vec3(n[0], n[1], n[2]);
  const glm::vec3 shift = noisePositionAmplitude * amplitudeGain * glm::vec3(n[3], n[4], n[5]);
  rotation_ = glm::normalize(dampedRotation_ * Transform::EulerToQuat(turn));
  position_ = dampedPosition_ + dampedRotation_ * shift;
}

}  // namespace engine
