// SceneRenderer: draws the loaded scenes from the main camera (posed beforehand, after LateUpdate,
// by VirtualCameraSystem) into the current GL context: a shadow map from the sun, opaque meshes
// instanced by mesh and material, transparent meshes, skinned meshes, the effects, then the
// post-processing volume's profile, all as the current quality level allows. Meshes and textures
// are uploaded on first use.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/quality_level_settings.h"
#include "engine/render/shader_source.h"

namespace engine {

struct EffectVertex;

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
  /// Every program Initialise builds, in that order: surface, shadow, effect, bloom bright pass,
  /// bloom blur, final, skinned surface, skinned shadow.
  static std::vector<ShaderSource> ShaderSources();
  void SetQuality(const QualityLevelSettings& quality) { quality_ = quality; }
  const QualityLevelSettings& quality() const { return quality_; }

  /// Frees every GL object; call while the context is still current (before it is destroyed).
  void Release();
  /// One frame of `width` × `height` pixels into the default framebuffer.
  void Render(int width, int height);
  const RenderStats& stats() const { return stats_; }

  /// Debug geometry drawn over the scene while shown (the navigation mesh in the F3 overlay):
  /// world-space triangles, three points each, tinted one by one so neighbouring polygons part.
  void SetDebugTriangles(const std::vector<glm::vec3>& triangles);
  void ShowDebugTriangles(bool shown) { debugShown_ = shown; }

 private:
  struct Impl;
  struct View;

  // The passes of one frame, in the order Render runs them.
  int PrepareTargets(int width, int height);
  void CollectVisible(View& view);
  void ShadowPass(View& view);
  void OpaquePass(const View& view);
  void TransparentPass();
  void SkinnedPass(const View& view);
  void EffectsPass(const View& view);
  void DebugTrianglesPass(const View& view);
  void DrawEffectTriangles(const std::vector<EffectVertex>& vertices);
  void PostProcessPass(int width, int height, int samples);

  std::unique_ptr<Impl> impl_;
  QualityLevelSettings quality_;
  RenderStats stats_;
  bool debugShown_ = false;
};

}  // namespace engine
