// UiRenderer: draws every enabled canvas over the frame, lowest sorting order first: each
// element's rectangle is laid out from its parent's, each graphic adds its quads, and runs of
// quads with the same picture go out as one draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/shader_source.h"

namespace engine {

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Needs a current context.
  bool Initialise(std::string& error);
  /// The one program Initialise builds.
  static std::vector<ShaderSource> ShaderSources();
  void Release();
  void Render(int width, int height);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
};

}  // namespace engine
