// Time: the game clock as game code reads it (frame delta, fixed step, scaled and unscaled time,
// frame count). The frame loop owns the state; headless runs advance it by a fixed 1/60 s.
#pragma once

#include <cstdint>

#include "engine/core/service.h"

namespace engine {

struct TimeState {
  double time = 0.0;          // scaled game time at the start of this frame
  double unscaledTime = 0.0;  // the same, ignoring the time scale
  double fixedTime = 0.0;     // game time of the latest physics step
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 0.1f;  // a frame never advances the game by more (5 steps of 0.02 s)
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = 60;  // caps windowed frames; 0 or less means uncapped
  double accumulator = 0.0;
};

class Time {
 public:
  /// Inside FixedUpdate these read the fixed step and the step's time, as physics code expects.
  static float deltaTime() { return s().inFixedStep ? s().fixedDeltaTime : s().deltaTime; }
  static double time() { return s().inFixedStep ? s().fixedTime : s().time; }
  static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
  static double unscaledTime() { return s().unscaledTime; }
  static float fixedDeltaTime() { return s().fixedDeltaTime; }
  static double fixedTime() { return s().fixedTime; }
  static std::uint64_t frameCount() { return s().frameCount; }
  static float timeScale() { return s().timeScale; }
  static void SetTimeScale(float scale) { s().timeScale = scale < 0.0f ? 0.0f : scale; }
  static int targetFrameRate() { return s().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s().targetFrameRate = fps; }

 private:
  /// The running world's clock (the runtime installs it).
  static TimeState& s() { return *Service<TimeState>::Get(); }
};

}  // namespace engine
