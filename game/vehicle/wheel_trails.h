// WheelTrails: the two marks a wheel leaves, on the wheel collider's object: `lineBlack`, the black
// skid mark of a sliding tyre, and `lineToxic`, the green trail after a toxic patch. The driving
// code switches them by their emitting flag.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TrailRenderer;
}

namespace game {

class WheelTrails : public engine::Component {
 public:
  engine::Ref<engine::TrailRenderer> lineBlack;
  engine::Ref<engine::TrailRenderer> lineToxic;

  /// Each does nothing when its trail is missing.
  void SetBlack(bool emitting);
  void SetToxic(bool emitting);
};

}  // namespace game
