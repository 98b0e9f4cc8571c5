/*
 * Turns the controls behind one binding into a single vec2 per read. A binding is made whole by
 * Control, or starts as an empty Composite that AddPart then fills. Read asks the input system for
 * the parts' values on each call and keeps nothing between calls.
 */
#include "engine/input/bound_control.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/input_system.h"

namespace engine {
namespace {

constexpr const char* kAxisParts[] = {"negative", "positive"};
// The positions are the role numbers Read calculates with: 0 up, 1 down, 2 left, 3 right.
// Reordering the names would turn the vector.
constexpr const char* kVectorParts[] = {"up", "down", "left", "right"};

}  // namespace

BoundControl BoundControl::Control(ControlPath path, std::vector<InputProcessor> processors) {
  BoundControl bound;
  bound.kind_ = Kind::kControl;
  bound.parts_.push_back({0, path, {}});
  bound.processors_ = std::move(processors);
  return bound;
}

std::optional<BoundControl> BoundControl::Composite(std::string_view name, std::vector<InputProcessor> processors) {
  BoundControl bound;
  if (name == "1DAxis") bound.kind_ = Kind::kAxis1D;
  else if (name == "2DVector") bound.kind_ = Kind::kVector2D;
  else return std::nullopt;
  bound.processors_ = std::move(processors);
  return bound;
}

bool BoundControl::AddPart(std::string_view role, ControlPath path, std::vector<InputProcessor> processors) {
  int index = -1;
  if (kind_ == Kind::kAxis1D) {
    for (int i = 0; i < 2; ++i)
      if (role == kAxisParts[i]) index = i;
  } else if (kind_ == Kind::kVector2D) {
    for (int i = 0; i < 4; ++i)
      if (role == kVectorParts[i]) index = i;
  }
  // A kControl binding ends here too: neither table is searched for it, so the index stays -1
  // whatever the role.
  if (index < 0) return false;
  parts_.push_back({index, path, std::move(processors)});
  return true;
}

std::string BoundControl::PartNames(Kind kind) {
  if (kind == Kind::kAxis1D) return "negative, positive";
  if (kind == Kind::kVector2D) return "up, down, left, right";
  return "";
}

glm::vec2 BoundControl::Read(const InputSystem& input) const {
  glm::vec2 value(0.0f);
  if (kind_ == Kind::kControl) {
    value = input.Read(parts_.front().path);
  } else {
    // A composite takes the strongest of the keys bound to each of its directions.
    float strength[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const Part& part : parts_) {
      const float v = InputProcessor::ApplyAll(part.processors, input.Read(part.path)).x;
      // Since strength starts at 0, a part that reads negative counts as not pressed.
      strength[part.role] = std::max(strength[part.role], v);
    }
    if (kind_ == Kind::kAxis1D) {
      // Both sides held cancel out, as a driver pressing A and D together means no steering.
      value.x = strength[1] - strength[0];
    } else {
      value = glm::vec2(strength[3] - strength[2], strength[0] - strength[1]);
      // Diagonals are directions, not faster movement: W and D together give length 1.
      const float length = glm::length(value);
      // (1, 1) has length 1.414 and becomes about (0.707, 0.707). Shorter vectors pass unchanged,
      // so a zero vector is not divided.
      if (length > 1.0f) value /= length;
    }
  }
  return InputProcessor::ApplyAll(processors_, value);
}

}  // namespace engine
