#include "engine/input/input_system.h"

#include <algorithm>
#include <vector>

#include "engine/input/input_action_asset.h"

namespace engine {

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() = default;

glm::vec2 InputSystem::Read(const ControlPath& path) const {
  if (path.device == ControlPath::Device::kKeyboard)
    return {std::max(keyboard_.Read(path.key), onScreen_.keyboard().Read(path.key)), 0.0f};
  if (path.device == ControlPath::Device::kGamepad) return gamepad_.Read(path.pad);
  const glm::vec2 physical = mouse_.Read(path.mouse);
  const glm::vec2 virtual_ = onScreen_.mouse().Read(path.mouse);
  if (path.IsButton()) return {std::max(physical.x, virtual_.x), 0.0f};
  return physical + virtual_;
}

void InputSystem::FrameStart() {
  // A key tapped faster than a frame counts for one frame. On-screen buttons hand over what the
  // finger does as it does it (a button may move its press to another key at once).
  keyboard_.BeginFrame();
  mouse_.BeginFrame();
  gamepad_.BeginFrame();
  onScreen_.mouse().BeginFrame();
  // A callback may load or drop asset copies; only those alive before and still alive are updated.
  frameAssets_.assign(InputActionAsset::live().begin(), InputActionAsset::live().end());
  for (InputActionAsset* asset : frameAssets_) {
    const auto& now = InputActionAsset::live();
    if (std::find(now.begin(), now.end(), asset) != now.end()) asset->Update(*this);
  }
}

}  // namespace engine
