// DebugOverlay: lines of text over the frame (the F3 panel: frame time, draw calls, triangles,
// physics time, the object inspector), drawn with a built-in bitmap font on a dark panel, so it
// works before any interface font or canvas exists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/shader_source.h"

namespace engine {

class DebugOverlay {
 public:
  DebugOverlay();
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  /// Needs a current context.
  bool Initialise(std::string& error);
  /// The one program Initialise builds.
  static std::vector<ShaderSource> ShaderSources();
  void Release();
  /// Draws into the default framebuffer, top-left, each glyph pixel `scale` screen pixels.
  void Draw(int width, int height, const std::vector<std::string>& lines, float scale = 2.0f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
