#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/effect_batch.h"
#include "engine/render/effect_enums.h"
#include "engine/render/environment.h"
#include "engine/render/gl_buffer.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_texture.h"
#include "engine/render/gl_vertex_array.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/shader_program.h"
#include "engine/render/skinned_source.h"
#include "engine/render/vertex_layout.h"

namespace engine {
namespace {

struct GpuMesh {
  GlVertexArray vao;
  GlBuffer vertices;
  GlBuffer indices;
  GlBuffer bones;  // skinned meshes: four bone indices per vertex
  GLsizei indexCount = 0;
};

struct Frustum {
  std::array<glm::vec4, 6> planes{};
  Frustum() = default;
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  }
  bool Sees(const glm::vec3& min, const glm::vec3& max) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
      if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
  }
};

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A skinned mesh's simpler version when that one is skinned on the same bones, so the same
// palette poses it; else none.
const Mesh* SkinnedLod(const Mesh& mesh) {
  const Mesh* lod = mesh.lod();
  if (lod == nullptr || lod->data().boneWeights.empty() || lod->data().bones.size() != mesh.data().bones.size()) return nullptr;
  return lod;
}

// Mesh vertices interleaved as the surface shaders read them: position, normal, uv, colour, and
// for skinned meshes the four bone weights after them.
std::vector<float> Interleave(const MeshData& d, bool withWeights) {
  const std::size_t floats = withWeights ? 16 : 12;
  std::vector<float> out;
  out.reserve(d.vertexCount() * floats);
  for (std::size_t i = 0; i < d.vertexCount(); ++i) {
    const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0);
    const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1);
    const glm::vec4 w = i < d.boneWeights.size() ? d.boneWeights[i] : glm::vec4(1, 0, 0, 0);
    const float v[16] = {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z, uv.x, uv.y,
                         c.r, c.g, c.b, c.a, w.x, w.y, w.z, w.w};
    out.insert(out.end(), v, v + floats);
  }
  return out;
}

VertexLayout SurfaceLayout(bool withWeights) {
  VertexLayout layout((withWeights ? 16 : 12) * sizeof(float));
  layout.Floats(0, 3, 0).Floats(1, 3, 3 * sizeof(float)).Floats(2, 2, 6 * sizeof(float)).Floats(3, 4, 8 * sizeof(float));
  if (withWeights) layout.Floats(9, 4, 12 * sizeof(float));
  return layout;
}

// One model matrix per instance, as four column inputs.
VertexLayout InstanceLayout() {
  VertexLayout layout(sizeof(glm::mat4), true);
  for (unsigned c = 0; c < 4; ++c) layout.Floats(4 + c, 4, c * sizeof(glm::vec4));
  return layout;
}

VertexLayout EffectLayout() {
  VertexLayout layout(sizeof(EffectVertex));
  layout.Floats(0, 3, offsetof(EffectVertex, position))
      .Floats(1, 2, offsetof(EffectVertex, uv))
      .Floats(2, 4, offsetof(EffectVertex, color));
  return layout;
}

}  // namespace

// One frame's camera, sun and shadow set-up, shared by the passes.
struct SceneRenderer::View {
  int width = 0;
  int height = 0;
  GLuint drawTarget = 0;
  const Environment* env = nullptr;
  glm::mat4 viewProjection{1.0f};
  Frustum frustum;
  glm::vec3 eyePosition{0.0f};
  glm::vec3 eyeRight{1, 0, 0}, eyeUp{0, 1, 0}, eyeForward{0, 0, 1};
  const Light* sun = nullptr;
  bool shadows = false;
  glm::vec3 shadowFocus{0.0f};
  glm::vec3 sunDirection{0.3f, 0.8f, 0.2f};
  glm::mat4 lightViewProjection{1.0f};
};

struct SceneRenderer::Impl {
  ShaderProgram surface, depth, effect, bright, blur, final, skinned, skinnedDepth;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuMesh> skinnedMeshes;
  std::vector<SkinnedDraw> skinnedDraws;
  // Skinned meshes in view grouped by mesh, material and shadow casting, each group one instanced
  // draw: the groups' model matrices in one buffer and their bone matrices, in the same order, as
  // the rows of the palette texture.
  struct SkinnedGroup {
    const Mesh* mesh;
    const Material* material;
    bool castShadows;
    std::size_t first = 0;
    std::vector<std::size_t> draws;  // into skinnedDraws
  };
  std::vector<SkinnedGroup> skinnedGroups;
  std::unordered_map<std::uint64_t, std::size_t> skinnedGroupIndex;
  std::vector<glm::mat4> skinnedModels;
  std::vector<glm::mat4> palette;  // kMaxBones matrices per instance
  GlBuffer skinnedInstances = GlBuffer::Create();
  GlTexture paletteTexture;
  int paletteRows = 0;  // the texture's height
  std::unordered_map<std::uint64_t, GlTexture> textures;
  const VertexLayout instanceLayout = InstanceLayout();
  GlBuffer instanceBuffer = GlBuffer::Create();
  GlVertexArray effectVao = GlVertexArray::Create();
  GlBuffer effectBuffer = GlBuffer::Create();
  GlVertexArray emptyVao = GlVertexArray::Create();
  GlTexture whiteTexture;
  GlRenderTarget shadowMap;
  GlRenderTarget msaa;            // multisampled colour and depth, resolved into `scene`
  GlRenderTarget scene;           // HDR colour (and depth when there is no multisampling)
  GlRenderTarget bloomA, bloomB;  // quarter size
  EffectBatch effects;
  std::vector<EffectVertex> debugTriangles;
  GLint maxSamples = 0;

  struct Group {
    const Mesh* mesh;
    const Material* material;
    bool transparent;
    float distance;
    std::vector<glm::mat4> instances;
  };
  std::vector<Group> groups;
  std::size_t firstTransparent = 0;      // groups before it are opaque, after sorting
  std::vector<std::size_t> groupFirsts;  // each group's first matrix in `instanceData`
  std::unordered_map<std::uint64_t, std::size_t> groupIndex;
  struct Casters {
    const Mesh* mesh = nullptr;
    std::vector<glm::mat4> models;
  };
  std::unordered_map<std::uint64_t, Casters> shadowCasters;
  std::vector<glm::mat4> instanceData;

  GpuMesh& Upload(const Mesh& mesh) {
    auto it = meshes.find(mesh.id());
    if (it != meshes.end()) return it->second;
    const MeshData& d = mesh.data();
    GpuMesh gpu;
    gpu.vao = GlVertexArray::Create();
    gpu.vertices = GlBuffer::Create();
    gpu.vertices.Upload(Interleave(d, false), BufferUsage::kStatic);
    gpu.vao.Attach(gpu.vertices, SurfaceLayout(false));
    UploadIndices(d, gpu);
    return meshes.emplace(mesh.id(), std::move(gpu)).first->second;
  }

  // A skinned mesh: the plain vertex layout plus bone indices (integers) and weights per vertex.
  GpuMesh& UploadSkinned(const Mesh& mesh) {
    auto it = skinnedMeshes.find(mesh.id());
    if (it != skinnedMeshes.end()) return it->second;
    const MeshData& d = mesh.data();
    std::vector<std::int32_t> bones;
    bones.reserve(d.vertexCount() * 4);
    for (std::size_t i = 0; i < d.vertexCount(); ++i) {
      const glm::ivec4 b = i < d.boneIndices.size() ? glm::clamp(d.boneIndices[i], 0, SkinnedSource::kMaxBones - 1) : glm::ivec4(0);
      bones.insert(bones.end(), {b.x, b.y, b.z, b.w});
    }
    GpuMesh gpu;
    gpu.vao = GlVertexArray::Create();
    gpu.vertices = GlBuffer::Create();
    gpu.vertices.Upload(Interleave(d, true), BufferUsage::kStatic);
    gpu.vao.Attach(gpu.vertices, SurfaceLayout(true));
    gpu.bones = GlBuffer::Create();
    gpu.bones.Upload(bones, BufferUsage::kStatic);
    gpu.vao.Attach(gpu.bones, VertexLayout(4 * sizeof(std::int32_t)).Ints(8, 4, 0));
    UploadIndices(d, gpu);
    return skinnedMeshes.emplace(mesh.id(), std::move(gpu)).first->second;
  }

  static void UploadIndices(const MeshData& d, GpuMesh& gpu) {
    gpu.indices = GlBuffer::Create();
    gpu.indices.Upload(d.indices, BufferUsage::kStatic);
    gpu.vao.AttachIndices(gpu.indices);
    gpu.indexCount = GLsizei(d.indices.size());
    GlVertexArray::Unbind();
  }

  const GlTexture& TextureOf(const Texture* texture) {
    if (texture == nullptr) return whiteTexture;
    auto it = textures.find(texture->id());
    if (it != textures.end()) return it->second;
    // Our rows are top first; meshes use uv (0,0) at the bottom. Materials tile their pictures.
    TextureSampling sampling;
    sampling.mipmaps = true;
    sampling.repeat = true;
    sampling.flipRows = true;
    GlTexture uploaded = GlTexture::FromRgba(texture->width(), texture->height(), texture->rgba().data(), sampling);
    return textures.emplace(texture->id(), std::move(uploaded)).first->second;
  }

  void DrawInstanced(GpuMesh& gpu, std::size_t first, std::size_t count, RenderStats& stats) {
    gpu.vao.Attach(instanceBuffer, instanceLayout, first * sizeof(glm::mat4));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats.drawCalls;
    stats.triangles += std::uint64_t(gpu.indexCount / 3) * count;
  }

  // Bone palette texel rows are 4 floats × 4 columns × kMaxBones wide.
  static constexpr int kPaletteWidth = 4 * SkinnedSource::kMaxBones;

  // Every instance's model and bones for this frame, for both the shadow and the surface pass.
  void UploadSkinnedInstances() {
    skinnedModels.clear();
    palette.clear();
    for (SkinnedGroup& g : skinnedGroups) {
      g.first = skinnedModels.size();
      for (std::size_t d : g.draws) {
        const SkinnedDraw& draw = skinnedDraws[d];
        skinnedModels.push_back(draw.model);
        const std::size_t bones = std::min(draw.skin->size(), std::size_t(SkinnedSource::kMaxBones));
        palette.insert(palette.end(), draw.skin->begin(), draw.skin->begin() + std::ptrdiff_t(bones));
        palette.insert(palette.end(), std::size_t(SkinnedSource::kMaxBones) - bones, glm::mat4(1.0f));
      }
    }
    if (skinnedModels.empty()) return;
    skinnedInstances.Upload(skinnedModels, BufferUsage::kStream);
    const int rows = int(skinnedModels.size());
    if (rows > paletteRows) {
      paletteRows = std::max(rows, paletteRows * 2);
      paletteTexture = GlTexture::Blank(kPaletteWidth, paletteRows, TextureStorage::kFloatData);
    }
    paletteTexture.UploadFloatRows(kPaletteWidth, rows, glm::value_ptr(palette[0]));
  }

  // One group of skinned instances, drawn with `mesh` (the group's own, or one on the same bones);
  // the palette is bound to texture unit 2.
  void DrawSkinnedGroup(ShaderProgram& program, const SkinnedGroup& g, const Mesh& mesh, RenderStats& stats) {
    GpuMesh& gpu = UploadSkinned(mesh);
    program.Set("uPalette", 2);
    program.Set("uFirstRow", int(g.first));
    gpu.vao.Attach(skinnedInstances, instanceLayout, g.first * sizeof(glm::mat4));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(g.draws.size()));
    ++stats.drawCalls;
    stats.triangles += std::uint64_t(gpu.indexCount / 3) * g.draws.size();
  }

  void BindPalette() const {
    paletteTexture.Bind(2);
    glActiveTexture(GL_TEXTURE0);
  }

  // The sun, ambient light, shadow and fog, alike for the plain and the skinned surface shaders.
  void SetLighting(ShaderProgram& program, const View& view) const {
    const Environment& env = *view.env;
    program.Set("uViewProjection", view.viewProjection);
    program.Set("uLightViewProjection", view.lightViewProjection);
    program.Set("uSunDirection", view.sunDirection);
    program.Set("uSunColor", view.sun != nullptr ? Rgb(view.sun->color) * view.sun->intensity : glm::vec3(0.0f));
    program.Set("uAmbient", Rgb(env.ambientColor));
    program.Set("uShadows", view.shadows ? 1.0f : 0.0f);
    program.Set("uShadowStrength", view.sun != nullptr ? view.sun->shadowStrength : 0.0f);
    program.Set("uShadowTexel", view.shadows ? 1.0f / float(shadowMap.width()) : 0.0f);
    program.Set("uCameraPosition", view.eyePosition);
    program.Set("uFogColor", Rgb(env.fogColor));
    program.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
    program.Set("uFog", env.fog ? 1.0f : 0.0f);
    program.Set("uTexture", 0);
    program.Set("uShadowMap", 1);
  }

  // A material's colour and surface, and its picture on texture unit 0.
  void SetMaterial(ShaderProgram& program, const Material* material, bool transparent) {
    const Material defaultMaterial;
    const Material& m = material != nullptr ? *material : defaultMaterial;
    program.Set("uColor", glm::vec4(m.color.r, m.color.g, m.color.b, transparent ? m.color.a : 1.0f));
    program.Set("uEmission", Rgb(m.emission));
    program.Set("uLit", m.lit ? 1.0f : 0.0f);
    program.Set("uSmoothness", m.smoothness);
    program.Set("uTiling", m.tiling);
    program.Set("uUseTexture", m.texture ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, TextureOf(m.texture.get()).handle());
  }

  // Depth-tested, back faces culled, as every surface pass draws.
  static void SurfaceState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are counter-clockwise seen from outside; the left-handed view keeps x right and y up on
    // screen, so they arrive counter-clockwise, GL's own front.
    glFrontFace(GL_CCW);
  }
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Release() { impl_.reset(); }

std::vector<ShaderSource> SceneRenderer::ShaderSources() {
  namespace sh = scene_shaders;
  const std::string skinned = std::string(sh::kSkinPalette) + sh::kSkinnedVertex;
  const std::string skinnedDepth = std::string(sh::kSkinPalette) + sh::kSkinnedDepthVertex;
  return {{"surface", sh::kSurfaceVertex, sh::kSurfaceFragment},
          {"shadow", sh::kDepthVertex, sh::kDepthFragment},
          {"effect", sh::kEffectVertex, sh::kEffectFragment},
          {"bloom bright pass", sh::kScreenVertex, sh::kBrightFragment},
          {"bloom blur", sh::kScreenVertex, sh::kBlurFragment},
          {"final", sh::kScreenVertex, sh::kFinalFragment},
          {"skinned surface", skinned, sh::kSurfaceFragment},
          {"skinned shadow", skinnedDepth, sh::kDepthFragment}};
}

bool SceneRenderer::Initialise(std::string& error) {
  impl_ = std::make_unique<Impl>();
  Impl& s = *impl_;
  const std::vector<ShaderSource> sources = ShaderSources();
  ShaderProgram* const programs[] = {&s.surface, &s.depth,  &s.effect,  &s.bright,
                                     &s.blur,    &s.final,  &s.skinned, &s.skinnedDepth};
  static_assert(std::size(programs) == 8);
  if (sources.size() != std::size(programs)) {
    error = "the scene renderer lists " + std::to_string(sources.size()) + " shader programs for its 8";
    return false;
  }
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (!programs[i]->Build(sources[i], error)) return false;
  s.effectVao.Attach(s.effectBuffer, EffectLayout());
  GlVertexArray::Unbind();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  s.whiteTexture = GlTexture::FromRgba(1, 1, white, TextureSampling{});
  return true;
}

void SceneRenderer::SetDebugTriangles(const std::vector<glm::vec3>& triangles) {
  std::vector<EffectVertex>& out = impl_->debugTriangles;
  out.clear();
  out.reserve(triangles.size() - triangles.size() % 3);
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    // A cheap hash of the triangle's index picks its shade of blue-green.
    const float shade = float((i / 3 * 2654435761u) >> 24 & 0xff) / 255.0f;
    const glm::vec4 color(0.1f + 0.2f * shade, 0.65f + 0.3f * shade, 1.0f - 0.3f * shade, 0.38f);
    for (std::size_t k = 0; k < 3; ++k) out.push_back({triangles[i + k] + glm::vec3(0, 0.04f, 0), glm::vec2(0.5f), color});
  }
}

void SceneRenderer::Render(int width, int height) {
  stats_ = RenderStats{};
  if (!impl_ || width <= 0 || height <= 0) return;
  Impl& s = *impl_;
  // The camera stands where it is: the live virtual camera posed it after LateUpdate.
  Camera* camera = Camera::main();
  const Environment defaults;
  View view;
  view.width = width;
  view.height = height;
  view.env = Environment::Enabled() != nullptr ? Environment::Enabled() : &defaults;
  const int samples = PrepareTargets(width, height);
  view.drawTarget = samples > 0 ? s.msaa.framebuffer() : s.scene.framebuffer();

  const Color background = camera != nullptr ? camera->backgroundColor : Color{0.11f, 0.13f, 0.16f, 1.0f};
  glBindFramebuffer(GL_FRAMEBUFFER, view.drawTarget);
  glViewport(0, 0, width, height);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  if (camera != nullptr) {
    const float aspect = float(width) / float(height);
    const glm::mat4 viewMatrix = camera->ViewMatrix();
    const float savedFar = camera->farClipPlane;
    camera->farClipPlane = std::min(camera->farClipPlane, std::max(quality_.drawDistance, camera->nearClipPlane + 1.0f));
    const glm::mat4 projection = camera->ProjectionMatrix(aspect);
    camera->farClipPlane = savedFar;
    view.viewProjection = projection * viewMatrix;
    view.frustum = Frustum(view.viewProjection);
    const Transform& eye = camera->transform();
    view.eyePosition = eye.position();
    view.eyeRight = eye.right();
    view.eyeUp = eye.up();
    view.eyeForward = eye.forward();
    view.sun = Light::sun();
    view.shadows = view.sun != nullptr && view.sun->shadows && quality_.shadowMapSize > 0;
    view.shadowFocus = view.eyePosition + view.eyeForward * (quality_.shadowDistance * 0.4f);
    if (view.sun != nullptr) view.sunDirection = -view.sun->transform().forward();
    view.sunDirection = glm::normalize(view.sunDirection);

    CollectVisible(view);
    ShadowPass(view);
    OpaquePass(view);
    TransparentPass();
    SkinnedPass(view);
    // Effects and debug geometry are seen from both sides.
    glDisable(GL_CULL_FACE);
    EffectsPass(view);
    DebugTrianglesPass(view);
  }
  GlVertexArray::Unbind();
  PostProcessPass(width, height, samples);
}

// The frame's targets, at the window's size: multisampled when the quality level asks for it and
// the driver allows it, resolved into the HDR scene colour that post-processing reads. Returns the
// samples drawn with, 0 for none.
int SceneRenderer::PrepareTargets(int width, int height) {
  Impl& s = *impl_;
  // The driver's limit caps what a quality level asks for (8 samples are not everywhere).
  if (s.maxSamples == 0) glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
  int samples = quality_.msaa > 1 ? std::min(quality_.msaa, std::max(s.maxSamples, 1)) : 0;
  if (samples <= 1) samples = 0;
  if (samples > 0 && !s.msaa.EnsureColor(width, height, samples, true)) {
    s.msaa.Release();
    samples = 0;  // the driver refused it: draw without multisampling
  }
  // Without multisampling the scene colour carries the depth buffer itself.
  s.scene.EnsureColor(width, height, 0, samples == 0);
  return samples;
}

// What is in view, grouped by mesh and material so each group is one instanced draw; shadow
// casters by mesh alone, since the depth pass needs no material; skinned meshes by mesh, material
// and shadow casting, their bones in the palette.
void SceneRenderer::CollectVisible(View& view) {
  Impl& s = *impl_;
  s.groups.clear();
  s.groupIndex.clear();
  s.shadowCasters.clear();
  for (MeshRenderer* r : MeshRenderer::All()) {
    const Mesh* mesh = r->mesh.get();
    if (mesh == nullptr || mesh->data().indices.empty()) continue;
    const glm::mat4& model = r->transform().localToWorldMatrix();
    glm::vec3 min(1e30f), max(-1e30f);
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1) ? mesh->boundsMax().x : mesh->boundsMin().x, (c & 2) ? mesh->boundsMax().y : mesh->boundsMin().y,
                             (c & 4) ? mesh->boundsMax().z : mesh->boundsMin().z);
      const glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
      min = glm::min(min, w);
      max = glm::max(max, w);
    }
    const glm::vec3 centre = (min + max) * 0.5f;
    const float radius = glm::length(max - min) * 0.5f;
    // Small things cast shadows only near the focus, where a missing one would be noticed.
    const float shadowReach = quality_.shadowDistance * (radius < 2.0f ? 0.45f : 0.7f);
    if (view.shadows && r->castShadows && glm::distance(centre, view.shadowFocus) - radius < shadowReach) {
      const Mesh* caster = mesh->lod() != nullptr ? mesh->lod() : mesh;
      Impl::Casters& casters = s.shadowCasters[caster->id()];
      casters.mesh = caster;
      casters.models.push_back(model);
    }
    const float distance = glm::distance(centre, view.eyePosition);
    if (mesh->lod() != nullptr && distance > mesh->lodDistance() * quality_.lodBias) mesh = mesh->lod();
    if (distance - radius > quality_.drawDistance || !view.frustum.Sees(min, max)) {
      ++stats_.culledRenderers;
      continue;
    }
    ++stats_.visibleRenderers;
    const Material* material = r->drawnMaterial();
    const bool transparent = material != nullptr && material->transparent;
    const std::uint64_t key = (mesh->id() << 32) ^ (material != nullptr ? material->id() : 0);
    auto [it, added] = s.groupIndex.emplace(key, s.groups.size());
    if (added) s.groups.push_back({mesh, material, transparent, distance, {}});
    Impl::Group& g = s.groups[it->second];
    g.distance = std::max(g.distance, distance);
    g.instances.push_back(model);
  }

  s.skinnedDraws.clear();
  s.skinnedGroups.clear();
  s.skinnedGroupIndex.clear();
  for (SkinnedSource* source : SkinnedSource::All()) {
    SkinnedDraw draw;
    if (!source->Draw(draw) || draw.mesh == nullptr || draw.skin == nullptr || draw.mesh->data().boneWeights.empty()) continue;
    glm::vec3 min(1e30f), max(-1e30f);
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1) ? draw.mesh->boundsMax().x : draw.mesh->boundsMin().x,
                             (c & 2) ? draw.mesh->boundsMax().y : draw.mesh->boundsMin().y,
                             (c & 4) ? draw.mesh->boundsMax().z : draw.mesh->boundsMin().z);
      const glm::vec3 w = glm::vec3(draw.model * glm::vec4(corner, 1.0f));
      min = glm::min(min, w);
      max = glm::max(max, w);
    }
    // Poses reach beyond the bind pose's box (an arm raised, a body lying down).
    const glm::vec3 margin = (max - min) * 0.5f + glm::vec3(0.5f);
    min -= margin;
    max += margin;
    const float distance = glm::distance((min + max) * 0.5f, view.eyePosition);
    if (distance > quality_.drawDistance || !view.frustum.Sees(min, max)) {
      ++stats_.culledRenderers;
      continue;
    }
    ++stats_.visibleRenderers;
    // A far figure is drawn with its simpler mesh when that one is skinned on the same bones.
    const Mesh* lod = SkinnedLod(*draw.mesh);
    if (lod != nullptr && distance > draw.mesh->lodDistance() * quality_.lodBias) draw.mesh = lod;
    const std::uint64_t key =
        ((draw.mesh->id() << 32) ^ (draw.material != nullptr ? draw.material->id() : 0)) * 2 + (draw.castShadows ? 1 : 0);
    auto [it, added] = s.skinnedGroupIndex.emplace(key, s.skinnedGroups.size());
    if (added) s.skinnedGroups.push_back({draw.mesh, draw.material, draw.castShadows, 0, {}});
    s.skinnedGroups[it->second].draws.push_back(s.skinnedDraws.size());
    s.skinnedDraws.push_back(draw);
  }
  s.UploadSkinnedInstances();

  // Opaque first, then transparent from far to near, each group's matrices in one buffer.
  std::stable_sort(s.groups.begin(), s.groups.end(), [](const Impl::Group& a, const Impl::Group& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    return a.transparent && a.distance > b.distance;
  });
  s.firstTransparent = std::size_t(
      std::find_if(s.groups.begin(), s.groups.end(), [](const Impl::Group& g) { return g.transparent; }) - s.groups.begin());
}

// The sun's depth from a square fitted around the part of the view near the camera, where shadows
// are seen; sets the view's light matrix that the surface passes look shadows up with.
void SceneRenderer::ShadowPass(View& view) {
  if (!view.shadows) return;
  Impl& s = *impl_;
  s.shadowMap.EnsureShadowDepth(quality_.shadowMapSize);
  const int size = s.shadowMap.width();
  stats_.shadowMapSize = size;
  const float range = quality_.shadowDistance * 0.7f;
  // Snapped to whole shadow texels, so the shadows do not shimmer as the camera moves.
  const glm::vec3 up = std::abs(view.sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAtLH(view.shadowFocus + view.sunDirection * range * 2.0f, view.shadowFocus, up);
  const float texel = 2.0f * range / float(size);
  glm::vec4 origin = lightView * glm::vec4(0, 0, 0, 1);
  lightView = glm::translate(glm::mat4(1.0f), glm::vec3(std::round(origin.x / texel) * texel - origin.x,
                                                         std::round(origin.y / texel) * texel - origin.y, 0.0f)) *
              lightView;
  const glm::mat4 lightProjection = glm::orthoLH_NO(-range, range, -range, range, 0.1f, range * 4.0f);
  view.lightViewProjection = lightProjection * lightView;
  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowMap.framebuffer());
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  s.depth.Use();
  s.depth.Set("uLightViewProjection", view.lightViewProjection);
  s.instanceData.clear();
  std::vector<std::pair<GpuMesh*, std::pair<std::size_t, std::size_t>>> draws;
  for (auto& [meshId, casters] : s.shadowCasters) {
    draws.push_back({&s.Upload(*casters.mesh), {s.instanceData.size(), casters.models.size()}});
    s.instanceData.insert(s.instanceData.end(), casters.models.begin(), casters.models.end());
  }
  s.instanceBuffer.Upload(s.instanceData, BufferUsage::kStream);
  for (auto& [gpu, range2] : draws) s.DrawInstanced(*gpu, range2.first, range2.second, stats_);
  // Every skinned caster in view: one draw per group costs less than sorting out the far ones.
  // Like the other casters they cast with their simpler mesh: a shadow shows no more than an outline.
  s.skinnedDepth.Use();
  s.skinnedDepth.Set("uLightViewProjection", view.lightViewProjection);
  s.BindPalette();
  for (const Impl::SkinnedGroup& g : s.skinnedGroups) {
    if (!g.castShadows) continue;
    const Mesh* lod = SkinnedLod(*g.mesh);
    s.DrawSkinnedGroup(s.skinnedDepth, g, lod != nullptr ? *lod : *g.mesh, stats_);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, view.drawTarget);
  glViewport(0, 0, view.width, view.height);
}

// Opaque groups, one instanced draw each, writing depth so what lies behind them is never shaded.
// Uploads the matrices of every group, the transparent ones' too.
void SceneRenderer::OpaquePass(const View& view) {
  Impl& s = *impl_;
  s.instanceData.clear();
  s.groupFirsts.clear();
  for (const Impl::Group& g : s.groups) {
    s.groupFirsts.push_back(s.instanceData.size());
    s.instanceData.insert(s.instanceData.end(), g.instances.begin(), g.instances.end());
  }
  s.instanceBuffer.Upload(s.instanceData, BufferUsage::kStream);
  s.surface.Use();
  s.SetLighting(s.surface, view);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, view.shadows ? s.shadowMap.texture().handle() : 0);
  glActiveTexture(GL_TEXTURE0);
  Impl::SurfaceState();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (std::size_t i = 0; i < s.firstTransparent; ++i) {
    const Impl::Group& g = s.groups[i];
    s.SetMaterial(s.surface, g.material, false);
    s.DrawInstanced(s.Upload(*g.mesh), s.groupFirsts[i], g.instances.size(), stats_);
  }
}

// Transparent groups from far to near, blended over what is drawn, without writing depth so
// they do not hide one another.
void SceneRenderer::TransparentPass() {
  Impl& s = *impl_;
  if (s.firstTransparent < s.groups.size()) {
    s.surface.Use();
    Impl::SurfaceState();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (std::size_t i = s.firstTransparent; i < s.groups.size(); ++i) {
      const Impl::Group& g = s.groups[i];
      s.SetMaterial(s.surface, g.material, true);
      s.DrawInstanced(s.Upload(*g.mesh), s.groupFirsts[i], g.instances.size(), stats_);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Skinned meshes, one draw each with their bones: the same lighting as the instanced surfaces,
// with the skinning in the vertex stage.
void SceneRenderer::SkinnedPass(const View& view) {
  Impl& s = *impl_;
  if (s.skinnedGroups.empty()) return;
  s.skinned.Use();
  s.SetLighting(s.skinned, view);
  Impl::SurfaceState();
  s.BindPalette();
  for (const Impl::SkinnedGroup& g : s.skinnedGroups) {
    s.SetMaterial(s.skinned, g.material, false);
    s.DrawSkinnedGroup(s.skinned, g, *g.mesh, stats_);
  }
}

// Particles, trails and decals: camera-facing quads from every effect source, blended in groups
// of one sprite and blend mode, over the surfaces and without writing depth.
void SceneRenderer::EffectsPass(const View& view) {
  Impl& s = *impl_;
  const Environment& env = *view.env;
  EffectView effectView{view.eyePosition, view.eyeRight, view.eyeUp, view.eyeForward, float(Time::time())};
  s.effects.Clear();
  for (EffectSource* source : EffectSource::All()) source->Collect(effectView, s.effects);
  stats_.effectQuads = int(s.effects.quadCount());
  if (s.effects.quadCount() == 0) return;
  s.effect.Use();
  s.effect.Set("uViewProjection", view.viewProjection);
  s.effect.Set("uCameraPosition", view.eyePosition);
  s.effect.Set("uFogColor", Rgb(env.fogColor));
  s.effect.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
  s.effect.Set("uFog", env.fog ? 1.0f : 0.0f);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  s.effectVao.Bind();
  for (const EffectBatch::Group& g : s.effects.groups()) {
    if (g.vertices.empty()) continue;
    const bool additive = g.blend == EffectBlend::kAdditive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    s.effect.Set("uSprite", int(g.sprite));
    s.effect.Set("uAdditive", additive ? 1.0f : 0.0f);
    DrawEffectTriangles(g.vertices);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// One draw of effect-shader triangles through the streamed effect buffer, counted in the stats.
void SceneRenderer::DrawEffectTriangles(const std::vector<EffectVertex>& vertices) {
  impl_->effectBuffer.Upload(vertices, BufferUsage::kStream);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
  ++stats_.drawCalls;
  stats_.triangles += vertices.size() / 3;
}

// Debug geometry (the navigation mesh) while shown: translucent over what it lies on, pulled
// towards the eye so the ground it was baked from does not hide it.
void SceneRenderer::DebugTrianglesPass(const View& view) {
  Impl& s = *impl_;
  if (!debugShown_ || s.debugTriangles.empty()) return;
  s.effect.Use();
  s.effect.Set("uViewProjection", view.viewProjection);
  s.effect.Set("uCameraPosition", view.eyePosition);
  s.effect.Set("uFog", 0.0f);
  s.effect.Set("uAdditive", 0.0f);
  s.effect.Set("uSprite", int(EffectSprite::kSolid));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  s.effectVao.Bind();
  DrawEffectTriangles(s.debugTriangles);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The multisampled frame resolved, then the post-processing volume's profile: bloom from a
// quarter-size bright pass blurred both ways, and exposure, tone mapping and grading into the
// default framebuffer. Without a profile the HDR colour goes out as it is.
void SceneRenderer::PostProcessPass(int width, int height, int samples) {
  Impl& s = *impl_;
  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaa.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.scene.framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glDisable(GL_DEPTH_TEST);
  s.emptyVao.Bind();
  const PostProcessSettings post = quality_.postProcessing ? PostProcessVolume::Current() : PostProcessSettings{};
  const bool graded = post.toneMapping;
  const bool bloomed = graded && post.bloomIntensity > 0.0f;
  if (bloomed) {
    const int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
    s.bloomA.EnsureColor(bw, bh, 0, false);
    s.bloomB.EnsureColor(bw, bh, 0, false);
    glViewport(0, 0, bw, bh);
    glBindFramebuffer(GL_FRAMEBUFFER, s.bloomA.framebuffer());
    s.bright.Use();
    s.bright.Set("uScene", 0);
    s.bright.Set("uThreshold", post.bloomThreshold);
    s.bright.Set("uTexel", glm::vec2(1.0f / float(width), 1.0f / float(height)));
    glBindTexture(GL_TEXTURE_2D, s.scene.texture().handle());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    s.blur.Use();
    s.blur.Set("uImage", 0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.bloomB.framebuffer());
    s.blur.Set("uStep", glm::vec2(1.0f / float(bw), 0.0f));
    glBindTexture(GL_TEXTURE_2D, s.bloomA.texture().handle());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, s.bloomA.framebuffer());
    s.blur.Set("uStep", glm::vec2(0.0f, 1.0f / float(bh)));
    glBindTexture(GL_TEXTURE_2D, s.bloomB.texture().handle());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats_.drawCalls += 3;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  s.final.Use();
  s.final.Set("uScene", 0);
  s.final.Set("uBloom", 1);
  s.final.Set("uProfile", graded ? 1 : 0);
  s.final.Set("uExposure", std::exp2(post.exposure));
  s.final.Set("uBloomIntensity", bloomed ? post.bloomIntensity : 0.0f);
  s.final.Set("uVignette", post.vignetteIntensity);
  s.final.Set("uSaturation", post.saturation);
  s.final.Set("uContrast", post.contrast);
  s.final.Set("uColorFilter", Rgb(post.colorFilter));
  (bloomed ? s.bloomA.texture() : s.whiteTexture).Bind(1);
  s.scene.texture().Bind(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  GlVertexArray::Unbind();
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
