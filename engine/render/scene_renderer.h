// SceneRenderer: draws the loaded scenes from the main camera into the current GL context: a
// shadow map from the sun, opaque meshes instanced by mesh and material, transparent meshes, the
// effects, then the post-processing profile. Meshes and textures are uploaded on first use.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/color.h"

namespace engine {

struct RenderQuality {
  int shadowMapSize = 2048;   // 0: no shadows
  float shadowDistance = 80.0f;
  int msaa = 4;               // samples; 0 or 1: none
  float drawDistance = 800.0f;
};

struct PostSettings {
  int profile = 0;  // 0: plain; 1: tone mapping, bloom, vignette, colour grading
  float exposure = 1.0f;
  float bloomThreshold = 1.0f;
  float bloomIntensity = 0.6f;
  float vignette = 0.3f;
  float saturation = 1.1f;
  float contrast = 1.05f;
  Color colorFilter{1.0f, 1.0f, 1.0f, 1.0f};
};

struct RenderStats {
  int drawCalls = 0;
  std::uint64_t triangles = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int effectQuads = 0;
  int shadowMapSize = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Needs a current context. False with `error` when a shader does not build.
  bool Initialise(std::string& error);
  void SetQuality(const RenderQuality& quality) { quality_ = quality; }
  const RenderQuality& quality() const { return quality_; }
  /// Used when no post-processing volume says otherwise.
  PostSettings defaultPost;

  /// Frees every GL object; call while the context is still current (before it is destroyed).
  void Release();
  /// One frame of `width` × `height` pixels into the default framebuffer.
  void Render(int width, int height);
  const RenderStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderQuality quality_;
  RenderStats stats_;
};

}  // namespace engine
