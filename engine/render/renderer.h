// Renderer: draws a frame into the current OpenGL context: GL 3.3 core on desktop, or OpenGL ES
// 3.0 as on a phone (the same renderers and shader sources serve both). The window or the offscreen
// surface owns the context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class Renderer {
 public:
  /// Needs a current context. False with `error` when it is older than GL 3.3 (or, for an ES
  /// context, older than ES 3.0).
  bool Initialise(std::string& error);
  /// The GL vendor, renderer and version, for the log.
  const std::string& description() const { return description_; }

  void BeginFrame(int width, int height, const glm::vec4& clearColour);
  /// Reads the finished frame as tightly packed RGBA rows, top row first.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;

 private:
  std::string description_;
};

}  // namespace engine
