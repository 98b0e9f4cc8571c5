// InputProcessor: one step that turns a control's or an action's raw value into the value the game
// reads: Normalize(min, max) maps the range onto 0..1 (or -1..1 when min is negative) and
// Scale(factor) multiplies. Assets write them as text, "Normalize(min=-1,max=1),Scale(factor=2)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class InputProcessor {
 public:
  enum class Kind { kNormalize, kScale };

  /// The processors of a "processors" field in order; false with `error` for an unknown processor,
  /// parameter or a malformed list. An empty text is an empty list.
  static bool ParseList(std::string_view text, std::vector<InputProcessor>& out, std::string& error);
  static glm::vec2 ApplyAll(const std::vector<InputProcessor>& processors, glm::vec2 value);

  Kind kind() const { return kind_; }
  float Apply(float value) const;
  glm::vec2 Apply(glm::vec2 value) const { return {Apply(value.x), Apply(value.y)}; }

 private:
  Kind kind_ = Kind::kScale;
  float min_ = 0.0f;
  float max_ = 1.0f;
  float factor_ = 1.0f;
};

}  // namespace engine
