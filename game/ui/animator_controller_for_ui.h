// AnimatorControllerForUi: a menu panel that slides in and out of view. Opening moves it
// disabledDistance along `direction` over `speed` physics steps while the overlay behind it darkens
// by 0.8; closing moves it back, lightens the overlay and deactivates the panel one step after its
// last move. Placement is relative: every slide starts from where the panel stands. Buttons wire
// OpenClosed; panel groups (AnimationUiGroup), the results panel and the rating panel call it.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/reflect/value_types.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class AnimatorControllerForUi : public engine::Behaviour {
 public:
  /// The way the panel moves when it opens; closing moves it the opposite way.
  enum class Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

  /// Names of the groups the panel belongs to; for the scene's readers only.
  std::vector<std::string> groups;
  /// Length of a slide, in canvas units.
  int disabledDistance = 0;
  /// Physics steps a slide takes. 0 (or less) makes a slide end at once: opening only shows the
  /// panel, closing hides it.
  int speed = 0;
  /// The offset of each step of the current slide (negated for a close); set by OpenClosed.
  glm::vec2 distanceForTick{0.0f};
  Direction direction = Direction::Up;
  /// The panel's own rectangle; looked up on the panel at the first request when not set.
  engine::Ref<engine::RectTransform> rectTransform;
  /// The overlay faded with the panel; may be absent.
  engine::Ref<engine::Image> shadow;
  /// The overlay's colour: black, its alpha raised 0.8 by each opening and lowered 0.8 by each
  /// closing.
  engine::Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};

  /// Slides the panel in (true) or out (false). The first step happens inside the call.
  void OpenClosed(bool open);
  /// A slide is under way (a closing one until the step that hides the panel).
  bool isSliding() const { return sliding_; }
  /// The panel is shown and was last asked to open, not to close.
  bool isOpen() const;

  /// The unit vector of a direction, x to the right and y up.
  static glm::vec2 UnitOf(Direction direction);

 protected:
  void FixedUpdate() override;

 private:
  void Step();

  // The slide in whole steps: where the panel stands and where the requests so far send it,
  // counted from where it stood when the slide began (towards `direction` is positive).
  int position_ = 0;
  int target_ = 0;
  bool sliding_ = false;
  bool closing_ = false;  // the latest request was a close: hide the panel at the end
  glm::vec2 tick_{0.0f};  // one step towards `direction`
  float alphaForTick_ = 0.0f;
  // The physics step (by count) in which the panel last moved, when that move happened inside a
  // step: a request from another behaviour's FixedUpdate must not get a second move in that step.
  std::uint64_t movedInStep_ = 0;
  bool movedInAStep_ = false;
};

VORNHAUL_ENUM(AnimatorControllerForUi::Direction, Up, Down, Left, Right)

}  // namespace game
