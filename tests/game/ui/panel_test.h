// A headless world with a 1920 × 1080 canvas, for the sliding panels and their groups. Time moves
// in whole physics steps: each frame is exactly one fixed step long.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animator_controller_for_ui.h"

namespace ui_test {

class PanelTest : public testing::Test {
 protected:
  using Direction = game::AnimatorControllerForUi::Direction;

  PanelTest() {
    engine::Canvas::SetScreenSize({1920, 1080});
    canvas_ = engine::GameObject::Create("Menu");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>();
  }

  /// A panel at `position`; an inactive panel is a closed one, as the scene data places it.
  game::AnimatorControllerForUi* Panel(const char* name, Direction direction, int distance, int speed,
                                       glm::vec2 position = {0, 0}, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, &canvas_->transform());
    go->AddComponent<engine::RectTransform>()->anchoredPosition = position;
    auto* panel = go->AddComponent<game::AnimatorControllerForUi>();
    panel->direction = direction;
    panel->disabledDistance = distance;
    panel->speed = speed;
    go->SetActive(active);
    return panel;
  }

  /// The dark overlay behind a panel, a sibling drawn under it.
  engine::Image* Overlay(game::AnimatorControllerForUi* panel) {
    engine::GameObject* go = engine::GameObject::Create("Shadow", &canvas_->transform());
    go->AddComponent<engine::RectTransform>();
    auto* image = go->AddComponent<engine::Image>();
    image->color = {0.2f, 0.3f, 0.4f, 1.0f};  // the scene's colour, which the fade replaces
    panel->shadow = image;
    return image;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime_.Frame(runtime_.time().fixedDeltaTime);
  }
  std::uint64_t stepCount() { return runtime_.time().fixedStepCount; }

  static glm::vec2 At(const game::AnimatorControllerForUi* panel) {
    return panel->GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  static bool Shown(const game::AnimatorControllerForUi* panel) { return panel->gameObject().activeSelf(); }

  engine::Runtime runtime_;
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace ui_test
