// ShaderProgram: a linked GL program from one vertex and one fragment source written in the common
// subset of GLSL 3.30 and GLSL ES 3.00; the version line and precision are put in front here, so
// the same sources serve the desktop and a phone. Uniform locations are cached by name.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <unordered_map>

#include "engine/render/shader_source.h"

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  /// False with the compiler's log in `error`.
  bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error);
  bool Build(const ShaderSource& source, std::string& error) {
    return Build(source.name, source.vertex.c_str(), source.fragment.c_str(), error);
  }
  void Use() const;
  unsigned handle() const { return program_; }

  void Set(const char* name, float v);
  void Set(const char* name, int v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat4& v);

  /// True when the context is OpenGL ES (the sources then get the ES header).
  static bool IsEs();
  /// What goes before every stage's source for `target`: the version line and, on ES, the
  /// precision of floats, ints and samplers (high everywhere, so a phone draws what the desktop
  /// does: the palette's bone matrices and the HDR frame need more than the ES defaults).
  static std::string Prelude(ShaderTarget target);

 private:
  int Location(const char* name);
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
