// BoundControl: what one binding of an action reads each frame: a single control, or a composite
// that makes one value out of several (1DAxis from a negative and a positive key, 2DVector from
// up, down, left and right), each with the binding's processors applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/control_path.h"
#include "engine/input/input_processor.h"

namespace engine {

class InputSystem;

class BoundControl {
 public:
  enum class Kind { kControl, kAxis1D, kVector2D };

  static BoundControl Control(ControlPath path, std::vector<InputProcessor> processors);
  /// The composite named by a composite binding's path ("1DAxis", "2DVector"), or empty.
  static std::optional<BoundControl> Composite(std::string_view name, std::vector<InputProcessor> processors);
  /// False for a part name the composite does not have (1DAxis: negative, positive; 2DVector: up,
  /// down, left, right).
  bool AddPart(std::string_view role, ControlPath path, std::vector<InputProcessor> processors);
  static std::string PartNames(Kind kind);

  Kind kind() const { return kind_; }
  glm::vec2 Read(const InputSystem& input) const;

 private:
  struct Part {
    int role = 0;
    ControlPath path;
    std::vector<InputProcessor> processors;
  };
  Kind kind_ = Kind::kControl;
  std::vector<Part> parts_;
  std::vector<InputProcessor> processors_;
};

}  // namespace engine
