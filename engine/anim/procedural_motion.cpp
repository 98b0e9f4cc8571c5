#include "engine/anim/procedural_motion.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const glm::vec3 kX(1, 0, 0);
const glm::vec3 kY(0, 1, 0);
const glm::vec3 kZ(0, 0, 1);

glm::quat Turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

float Wave(float time, float period, float phase = 0.0f) {
  return std::sin(glm::two_pi<float>() * time / period + phase);
}

// 0 to 1 over `duration`, easing out, for the one-shot motions.
float EaseOut(float time, float duration) {
  const float t = std::clamp(time / duration, 0.0f, 1.0f);
  return 1.0f - (1.0f - t) * (1.0f - t);
}

// The arms come down from the T-pose to `drop` degrees, then swing forward (positive) about X; in
// the chest's space a forward swing of an arm hanging down is a negative turn about X.
void Arms(AnimationPose& out, float drop, float swingLeft, float swingRight, float elbow) {
  out.Rotate("upper_arm_l", Turn(-swingLeft, kX) * Turn(drop, kZ));
  out.Rotate("upper_arm_r", Turn(-swingRight, kX) * Turn(-drop, kZ));
  // An elbow bends the forearm forward and up, about the arm's own length axis turned down.
  out.Rotate("lower_arm_l", Turn(elbow, kY));
  out.Rotate("lower_arm_r", Turn(-elbow, kY));
}

// A leg hanging down swings forward with a negative turn about X; a knee bends the shin back.
void Legs(AnimationPose& out, float swingLeft, float swingRight, float kneeLeft, float kneeRight) {
  out.Rotate("upper_leg_l", Turn(-swingLeft, kX));
  out.Rotate("upper_leg_r", Turn(-swingRight, kX));
  out.Rotate("lower_leg_l", Turn(kneeLeft, kX));
  out.Rotate("lower_leg_r", Turn(kneeRight, kX));
}

void Idle(float time, const ClipShape& shape, AnimationPose& out) {
  const float breath = Wave(time, 3.0f);
  Arms(out, 82.0f, 2.0f * shape.armSwing * breath, 2.0f * shape.armSwing * breath, 8.0f);
  out.Rotate("chest", Turn(1.5f * breath, kX));
  out.Rotate("head", Turn(3.0f * Wave(time, 6.0f), kY));
}

// One stride cycle: the left leg forward at a quarter, the right at three quarters; arms
// opposite the legs, the hips dipping twice per cycle as each foot takes the weight.
void Gait(float time, float period, float legAmplitude, float kneeAmplitude, float armAmplitude, float elbow,
          float lean, float bob, const ClipShape& shape, AnimationPose& out) {
  const float phase = Wave(time, period);
  const float legs = legAmplitude * shape.stride;
  const float knees = kneeAmplitude * shape.stride;
  // The knee bends while the leg swings through, i.e. when it moves forward.
  const float kneeLeft = knees * std::max(0.0f, Wave(time, period, glm::half_pi<float>()));
  const float kneeRight = knees * std::max(0.0f, -Wave(time, period, glm::half_pi<float>()));
  Legs(out, legs * phase, -legs * phase, kneeLeft, kneeRight);
  Arms(out, 80.0f, -armAmplitude * shape.armSwing * phase, armAmplitude * shape.armSwing * phase, elbow);
  out.Rotate("spine", Turn(lean, kX));
  out.Offset("hips", glm::vec3(0.0f, -bob * shape.stride * std::abs(phase), 0.0f));
}

void Walk(float time, const ClipShape& shape, AnimationPose& out) {
  Gait(time, 1.0f, 25.0f, 35.0f, 20.0f, 10.0f, 3.0f, 0.03f, shape, out);
}

void Run(float time, const ClipShape& shape, AnimationPose& out) {
  Gait(time, 0.6f, 45.0f, 80.0f, 40.0f, 80.0f, 12.0f, 0.06f, shape, out);
}

// On hands and knees: the body tipped forward, arms reaching down and legs folded under, limbs
// moving in diagonal pairs.
void Crawl(float time, const ClipShape& shape, AnimationPose& out) {
  const float phase = Wave(time, 1.6f);
  out.Rotate("hips", Turn(75.0f, kX));
  out.Offset("hips", glm::vec3(0.0f, -0.45f, 0.0f));
  out.Rotate("neck", Turn(-50.0f, kX));
  const float arm = 15.0f * shape.armSwing * phase;
  // With the body tipped forward, arms along it point back at the feet; swung forward by the
  // same angle they reach for the ground, and the thighs likewise hang straight down.
  Arms(out, 80.0f, 75.0f + arm, 75.0f - arm, 0.0f);
  const float leg = 15.0f * shape.stride * phase;
  Legs(out, 75.0f - leg, 75.0f + leg, 90.0f, 90.0f);
}

// A one-shot lunge: right foot forward and bent, body low, arms thrown ahead.
void Lunge(float time, const ClipShape& shape, AnimationPose& out) {
  const float k = EaseOut(time, 0.35f);
  Legs(out, -25.0f * k * shape.stride, 55.0f * k * shape.stride, 15.0f * k, 70.0f * k);
  out.Rotate("spine", Turn(25.0f * k, kX));
  out.Offset("hips", glm::vec3(0.0f, -0.25f * k, 0.2f * k));
  const float reach = 80.0f * k * shape.armSwing;
  Arms(out, 80.0f, reach, reach, 10.0f);
}

// Punches, right then left, with the chest turning into each.
void Attack(float time, const ClipShape& shape, AnimationPose& out) {
  const float right = std::max(0.0f, Wave(time, 0.8f));
  const float left = std::max(0.0f, -Wave(time, 0.8f));
  const float swing = 85.0f * shape.armSwing;
  Arms(out, 80.0f, swing * left, swing * right, 90.0f * (1.0f - std::max(left, right)));
  out.Rotate("chest", Turn(20.0f * (left - right), kY));
  Legs(out, 10.0f * shape.stride, -10.0f * shape.stride, 10.0f, 10.0f);
}

// Toppling backwards, arms flung up.
void Fall(float time, const ClipShape& shape, AnimationPose& out) {
  const float k = EaseOut(time, 0.7f);
  out.Rotate("hips", Turn(-80.0f * k, kX));
  out.Offset("hips", glm::vec3(0.0f, -0.8f * k, -0.3f * k));
  const float flail = 20.0f * shape.armSwing * Wave(time, 0.3f) * (1.0f - k);
  Arms(out, 80.0f - 150.0f * k, flail, -flail, 20.0f);
  Legs(out, 30.0f * k * shape.stride, 15.0f * k * shape.stride, 20.0f * k, 35.0f * k);
  out.Rotate("neck", Turn(30.0f * k, kX));
}

// Hips swaying, knees pumping on the beat, arms waving overhead.
void Dance(float time, const ClipShape& shape, AnimationPose& out) {
  const float beat = Wave(time, 1.0f);
  out.Rotate("hips", Turn(8.0f * beat, kZ));
  out.Rotate("chest", Turn(-10.0f * beat, kZ));
  out.Offset("hips", glm::vec3(0.0f, -0.05f * std::abs(Wave(time, 0.5f)), 0.0f));
  const float wave = 25.0f * shape.armSwing * Wave(time, 2.0f);
  Arms(out, -60.0f + wave, 10.0f, 10.0f, 30.0f);
  const float knee = 25.0f * shape.stride * std::abs(Wave(time, 0.5f));
  Legs(out, 0.0f, 0.0f, knee, knee);
  out.Rotate("head", Turn(10.0f * beat, kZ));
}

const std::vector<ProceduralMotion>& Motions() {
  static const std::vector<ProceduralMotion> motions = {
      {"idle", 6.0f, true, &Idle},     {"walk", 1.0f, true, &Walk},     {"run", 0.6f, true, &Run},
      {"crawl", 1.6f, true, &Crawl},   {"lunge", 0.6f, false, &Lunge},  {"attack", 0.8f, true, &Attack},
      {"fall", 1.0f, false, &Fall},    {"dance", 2.0f, true, &Dance},
  };
  return motions;
}

}  // namespace

const ProceduralMotion* ProceduralMotion::Find(std::string_view name) {
  for (const ProceduralMotion& motion : Motions())
    if (motion.name() == name) return &motion;
  return nullptr;
}

const std::vector<std::string>& ProceduralMotion::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const ProceduralMotion& motion : Motions()) out.push_back(motion.name());
    return out;
  }();
  return names;
}

}  // namespace engine
