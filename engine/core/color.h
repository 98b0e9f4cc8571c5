// Color: a linear RGBA colour with components in 0..1 (above 1 for emission), as materials, lights
// and interface images take it.
#pragma once

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

}  // namespace engine
