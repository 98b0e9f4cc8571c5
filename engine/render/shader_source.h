// ShaderSource: one shader program as a renderer builds it, its two stages written once in the
// common subset of GLSL 3.30 and GLSL ES 3.00; ShaderProgram puts the target's version line and
// precision in front. The renderers list theirs so the tests compile exactly what they draw with.
#pragma once

#include <string>

namespace engine {

/// The GL the shaders are compiled for: desktop OpenGL 3.3 core or OpenGL ES 3.0 (phones).
enum class ShaderTarget { kDesktop, kEs };

struct ShaderSource {
  std::string name;  // for the log: "surface", "interface"
  std::string vertex;
  std::string fragment;
};

}  // namespace engine
