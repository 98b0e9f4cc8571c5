// HpBar: the car's health bar on the level's heads-up display. The current bar and its highlight
// jump to the new health at once; the trailing bar under them holds a moment, then drains after
// them step by step, so the player sees how much the last blows took.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class HpBar : public engine::Behaviour {
 public:
  /// How long the trailing bar holds after a blow before it drains, in seconds of game time.
  static constexpr float kHoldSeconds = 0.2f;
  /// What the trailing bar loses at each drain step.
  static constexpr float kDrainStep = 0.001f;

  /// The current health; jumps to each new value.
  engine::Ref<engine::Image> hp1;
  /// Highlight over the current bar, always at its fill.
  engine::Ref<engine::Image> hpLight;
  /// The trailing bar, draining towards the current health.
  engine::Ref<engine::Image> hp2;
  /// Seconds between two drain steps of the trailing bar.
  float changeSpeed = 0.0f;
  /// Full health of the run; the car's health sets it when the run starts.
  float standartHp = 0.0f;

  /// Shows the new health `hp`: any drain under way gives way to a fresh one from where the
  /// trailing bar stands.
  void DecreaseHp(int hp);

 private:
  engine::Routine ShowHealth(int hp);
};

}  // namespace game
