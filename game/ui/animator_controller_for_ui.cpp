#include "game/ui/animator_controller_for_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

VORNHAUL_COMPONENT(AnimatorControllerForUi, engine::Behaviour) {
  VORNHAUL_FIELD(groups);
  VORNHAUL_FIELD(disabledDistance);
  VORNHAUL_FIELD(speed);
  VORNHAUL_FIELD(distanceForTick);
  VORNHAUL_FIELD(direction);
  VORNHAUL_FIELD(rectTransform);
  VORNHAUL_FIELD(shadow);
  VORNHAUL_FIELD(shadowColor);
  VORNHAUL_METHOD(OpenClosed);
}

namespace {

// The overlay's alpha gained by a whole opening: an open panel sits on black at 0.8 opacity.
constexpr float kShadowAlpha = 0.8f;

}  // namespace

glm::vec2 AnimatorControllerForUi::UnitOf(Direction direction) {
  switch (direction) {
    case Direction::Up: return {0.0f, 1.0f};
    case Direction::Down: return {0.0f, -1.0f};
    case Direction::Left: return {-1.0f, 0.0f};
    case Direction::Right: return {1.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

bool AnimatorControllerForUi::isOpen() const { return !closing_ && gameObject().activeInHierarchy(); }

void AnimatorControllerForUi::OpenClosed(bool open) {
  gameObject().SetActive(true);
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  // A speed of 0 or less ends the slide before its first move, so there is no step size to work
  // out (and dividing by it would put infinities into the panel's position).
  const int steps = speed > 0 ? speed : 0;
  tick_ = steps > 0 ? UnitOf(direction) * float(disabledDistance) / float(steps) : glm::vec2(0.0f);
  alphaForTick_ = steps > 0 ? kShadowAlpha / float(steps) : 0.0f;
  distanceForTick = open ? tick_ : -tick_;

  // Every request moves the panel a whole distance from where the requests before it leave it.
  // A request while a slide runs (the garage switching its panel groups as fast as the player
  // steps through the cars) therefore only moves the slide's end: the opposite request takes back
  // exactly what the running slide has covered so far, and the panel still comes to rest where
  // its state puts it. Two slides sharing one step offset would leave it displaced for good.
  if (!sliding_) position_ = target_ = 0;
  target_ += open ? steps : -steps;
  closing_ = !open;
  sliding_ = true;
  Step();
}

void AnimatorControllerForUi::FixedUpdate() {
  if (!sliding_) return;
  const engine::TimeState& time = engine::Runtime::Get()->time();
  if (movedInAStep_ && movedInStep_ == time.fixedStepCount) return;
  Step();
}

void AnimatorControllerForUi::Step() {
  const engine::TimeState& time = engine::Runtime::Get()->time();
  movedInAStep_ = time.inFixedStep;
  movedInStep_ = time.fixedStepCount;
  if (position_ == target_) {
    sliding_ = false;
    if (closing_) gameObject().SetActive(false);
    return;
  }
  const int way = target_ > position_ ? 1 : -1;
  position_ += way;
  distanceForTick = float(way) * tick_;
  // A panel without a rectangle has nothing to move; its overlay and its end still follow.
  if (engine::RectTransform* rect = rectTransform.get()) rect->anchoredPosition += distanceForTick;
  shadowColor.a += float(way) * alphaForTick_;
  if (engine::Image* image = shadow.get()) image->color = shadowColor;
}

}  // namespace game
