// Where a player looking at the screen would push the d-pad: from the element with the focus
// toward the one wanted, along the axis with the longer way to go. Tests walk a controller's
// focus to a named control with it, one push at a time, as a player does.
#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include <cmath>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace test {

/// The element's centre in screen pixels (y down), or none without a rectangle.
inline std::optional<glm::vec2> ScreenCentre(const engine::Component& element) {
  const auto* rect = element.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  const engine::Canvas* canvas = element.GetComponentInParent<engine::Canvas>();
  const glm::vec2 screen = engine::Canvas::screenSize();
  const glm::vec2 centre = rect->WorldRect().center() * (canvas != nullptr ? canvas->ScaleFor(screen) : 1.0f);
  return glm::vec2(centre.x, screen.y - centre.y);
}

/// The d-pad button that brings the focus from `focused` nearer `wanted`; with nothing focused,
/// down (the first push finds the screen's first element wherever it points).
inline SDL_GameControllerButton PushToward(const engine::Component* focused, const engine::Component& wanted) {
  const std::optional<glm::vec2> to = ScreenCentre(wanted);
  const std::optional<glm::vec2> from = focused != nullptr ? ScreenCentre(*focused) : std::nullopt;
  if (!to || !from) return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  const glm::vec2 d = *to - *from;
  if (std::abs(d.x) > std::abs(d.y)) return d.x > 0.0f ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  return d.y > 0.0f ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
}

}  // namespace test
