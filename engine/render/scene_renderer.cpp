#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/effect_batch.h"
#include "engine/render/effect_enums.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/shader_program.h"
#include "engine/render/skinned_source.h"

namespace engine {
namespace {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLuint bones = 0;  // skinned meshes: four bone indices per vertex
  GLsizei indexCount = 0;
};

struct Frustum {
  std::array<glm::vec4, 6> planes;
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

struct Target {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
  bool complete = false;
  void Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    width = height = samples = 0;
  }
};

}  // namespace

struct SceneRenderer::Impl {
  ShaderProgram surface, depth, effect, bright, blur, final, skinned, skinnedDepth;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuMesh> skinnedMeshes;
  std::vector<SkinnedDraw> skinnedDraws;
  std::unordered_map<std::uint64_t, GLuint> textures;
  GLuint instanceBuffer = 0;
  GLuint effectVao = 0;
  GLuint effectBuffer = 0;
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0;
  GLuint shadowFramebuffer = 0;
  GLuint shadowTexture = 0;
  int shadowSize = 0;
  Target msaa;            // multisampled colour and depth, resolved into `scene`
  Target scene;           // HDR colour (and depth when there is no multisampling)
  Target bloomA, bloomB;  // quarter size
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
  std::unordered_map<std::uint64_t, std::size_t> groupIndex;
  struct Casters {
    const Mesh* mesh = nullptr;
    std::vector<glm::mat4> models;
  };
  std::unordered_map<std::uint64_t, Casters> shadowCasters;
  std::vector<glm::mat4> instanceData;

  ~Impl() {
    for (auto& [id, m] : skinnedMeshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
      glDeleteBuffers(1, &m.bones);
    }
    for (auto& [id, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &effectBuffer);
    glDeleteVertexArrays(1, &effectVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &whiteTexture);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    msaa.Release();
    scene.Release();
    bloomA.Release();
    bloomB.Release();
  }

  const GpuMesh& Upload(const Mesh& mesh) {
    auto it = meshes.find(mesh.id());
    if (it != meshes.end()) return it->second;
    const MeshData& d = mesh.data();
    std::vector<float> interleaved;
    interleaved.reserve(d.vertexCount() * 12);
    for (std::size_t i = 0; i < d.vertexCount(); ++i) {
      const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
      const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0);
      const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1);
      const float v[12] = {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
      interleaved.insert(interleaved.end(), v, v + 12);
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = GLsizei(d.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(GLuint(4 + c));
      glVertexAttribDivisor(GLuint(4 + c), 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(mesh.id(), gpu).first->second;
  }

  // A skinned mesh: the plain vertex layout plus bone indices (integers) and weights per vertex.
  const GpuMesh& UploadSkinned(const Mesh& mesh) {
    auto it = skinnedMeshes.find(mesh.id());
    if (it != skinnedMeshes.end()) return it->second;
    const MeshData& d = mesh.data();
    std::vector<float> interleaved;
    interleaved.reserve(d.vertexCount() * 16);
    std::vector<std::int32_t> bones;
    bones.reserve(d.vertexCount() * 4);
    for (std::size_t i = 0; i < d.vertexCount(); ++i) {
      const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
      const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0);
      const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1);
      const glm::vec4 w = i < d.boneWeights.size() ? d.boneWeights[i] : glm::vec4(1, 0, 0, 0);
      const float v[16] = {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z, uv.x, uv.y,
                           c.r, c.g, c.b, c.a, w.x, w.y, w.z, w.w};
      interleaved.insert(interleaved.end(), v, v + 16);
      const glm::ivec4 b = i < d.boneIndices.size() ? glm::clamp(d.boneIndices[i], 0, SkinnedSource::kMaxBones - 1) : glm::ivec4(0);
      bones.insert(bones.end(), {b.x, b.y, b.z, b.w});
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    const GLsizei stride = 16 * sizeof(float);
    const GLint sizes[5] = {3, 3, 2, 4, 4};
    const GLuint locations[5] = {0, 1, 2, 3, 9};
    std::size_t offset = 0;
    for (int k = 0; k < 5; ++k) {
      glEnableVertexAttribArray(locations[k]);
      glVertexAttribPointer(locations[k], sizes[k], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
      offset += std::size_t(sizes[k]);
    }
    glGenBuffers(1, &gpu.bones);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.bones);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bones.size() * sizeof(std::int32_t)), bones.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(8);
    glVertexAttribIPointer(8, 4, GL_INT, 4 * sizeof(std::int32_t), nullptr);
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = GLsizei(d.indices.size());
    glBindVertexArray(0);
    return skinnedMeshes.emplace(mesh.id(), gpu).first->second;
  }

  static void SetBones(ShaderProgram& program, const std::vector<glm::mat4>& skin) {
    std::array<glm::mat4, SkinnedSource::kMaxBones> bones;
    bones.fill(glm::mat4(1.0f));
    for (std::size_t i = 0; i < skin.size() && i < bones.size(); ++i) bones[i] = skin[i];
    glUniformMatrix4fv(glGetUniformLocation(program.handle(), "uBones"), SkinnedSource::kMaxBones, GL_FALSE,
                       glm::value_ptr(bones[0]));
  }

  GLuint TextureOf(const Texture* texture) {
    if (texture == nullptr) return whiteTexture;
    auto it = textures.find(texture->id());
    if (it != textures.end()) return it->second;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Our rows are top first; GL's texture origin is the bottom, and meshes use uv (0,0) at the bottom.
    std::vector<std::uint8_t> flipped(texture->rgba().size());
    const std::size_t row = std::size_t(texture->width()) * 4;
    for (int y = 0; y < texture->height(); ++y)
      std::copy_n(texture->rgba().data() + std::size_t(texture->height() - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures.emplace(texture->id(), t);
    return t;
  }

  void EnsureShadowMap(int size) {
    if (size == shadowSize) return;
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    shadowFramebuffer = shadowTexture = 0;
    shadowSize = size;
    if (size <= 0) return;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  static void EnsureTarget(Target& t, int width, int height, int samples, bool withDepth, GLenum format) {
    if (t.framebuffer != 0 && t.width == width && t.height == height && t.samples == samples) return;
    t.Release();
    t.width = width;
    t.height = height;
    t.samples = samples;
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    if (samples > 1) {
      // A multisampled colour renderbuffer, kept in `color` as a renderbuffer name.
      glGenRenderbuffers(1, &t.color);
      glBindRenderbuffer(GL_RENDERBUFFER, t.color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
      glGenTextures(1, &t.color);
      glBindTexture(GL_TEXTURE_2D, t.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    if (withDepth) {
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
      } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
      }
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void DrawInstanced(const GpuMesh& gpu, std::size_t first, std::size_t count, RenderStats& stats) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int c = 0; c < 4; ++c) {
      glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<void*>(first * sizeof(glm::mat4) + std::size_t(c) * sizeof(glm::vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats.drawCalls;
    stats.triangles += std::uint64_t(gpu.indexCount / 3) * count;
  }
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Release() { impl_.reset(); }

bool SceneRenderer::Initialise(std::string& error) {
  impl_ = std::make_unique<Impl>();
  Impl& s = *impl_;
  namespace sh = scene_shaders;
  if (!s.surface.Build("surface", sh::kSurfaceVertex, sh::kSurfaceFragment, error)) return false;
  if (!s.depth.Build("shadow", sh::kDepthVertex, sh::kDepthFragment, error)) return false;
  if (!s.effect.Build("effect", sh::kEffectVertex, sh::kEffectFragment, error)) return false;
  if (!s.bright.Build("bloom bright pass", sh::kScreenVertex, sh::kBrightFragment, error)) return false;
  if (!s.blur.Build("bloom blur", sh::kScreenVertex, sh::kBlurFragment, error)) return false;
  if (!s.final.Build("final", sh::kScreenVertex, sh::kFinalFragment, error)) return false;
  if (!s.skinned.Build("skinned surface", sh::kSkinnedVertex, sh::kSurfaceFragment, error)) return false;
  if (!s.skinnedDepth.Build("skinned shadow", sh::kSkinnedDepthVertex, sh::kDepthFragment, error)) return false;
  glGenBuffers(1, &s.instanceBuffer);
  glGenVertexArrays(1, &s.emptyVao);
  glGenVertexArrays(1, &s.effectVao);
  glGenBuffers(1, &s.effectBuffer);
  glBindVertexArray(s.effectVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.effectBuffer);
  const GLsizei stride = sizeof(EffectVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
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
  Camera* camera = Camera::main();
  const Environment* environment = Environment::Enabled();
  const Environment defaults;
  const Environment& env = environment != nullptr ? *environment : defaults;
  // The driver's limit caps what a quality level asks for (8 samples are not everywhere).
  if (s.maxSamples == 0) glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
  int samples = quality_.msaa > 1 ? std::min(quality_.msaa, std::max(s.maxSamples, 1)) : 0;
  if (samples <= 1) samples = 0;
  if (samples > 0) {
    Impl::EnsureTarget(s.msaa, width, height, samples, true, GL_RGBA16F);
    if (!s.msaa.complete) {
      s.msaa.Release();
      samples = 0;  // the driver refused it: draw without multisampling
    }
  }
  Impl::EnsureTarget(s.scene, width, height, 0, samples == 0, GL_RGBA16F);
  if (s.scene.framebuffer != 0 && (samples == 0) != (s.scene.depth != 0)) {
    // Multisampling was switched on or off: the resolve target's depth must follow.
    s.scene.Release();
    Impl::EnsureTarget(s.scene, width, height, 0, samples == 0, GL_RGBA16F);
  }
  const GLuint drawTarget = samples > 0 ? s.msaa.framebuffer : s.scene.framebuffer;

  const Color background = camera != nullptr ? camera->backgroundColor : Color{0.11f, 0.13f, 0.16f, 1.0f};
  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
  glViewport(0, 0, width, height);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  if (camera != nullptr) {
    // The live virtual camera decides where the real one stands this frame.
    if (VirtualCamera* rig = VirtualCamera::Live()) {
      camera->transform().SetPositionAndRotation(rig->position(), rig->rotation());
      camera->fieldOfView = rig->fieldOfView;
    }
    const float aspect = float(width) / float(height);
    const glm::mat4 view = camera->ViewMatrix();
    const float savedFar = camera->farClipPlane;
    camera->farClipPlane = std::min(camera->farClipPlane, std::max(quality_.drawDistance, camera->nearClipPlane + 1.0f));
    const glm::mat4 projection = camera->ProjectionMatrix(aspect);
    camera->farClipPlane = savedFar;
    const glm::mat4 viewProjection = projection * view;
    const Frustum frustum(viewProjection);
    const Transform& eye = camera->transform();
    const glm::vec3 eyePosition = eye.position();

    // 1. What is in view, grouped by mesh and material; shadow casters by mesh alone.
    s.groups.clear();
    s.groupIndex.clear();
    s.shadowCasters.clear();
    Light* sun = Light::sun();
    const bool shadows = sun != nullptr && sun->shadows && quality_.shadowMapSize > 0;
    const glm::vec3 shadowFocus = eyePosition + eye.forward() * (quality_.shadowDistance * 0.4f);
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
      if (shadows && r->castShadows && glm::distance(centre, shadowFocus) - radius < shadowReach) {
        const Mesh* caster = mesh->lod() != nullptr ? mesh->lod() : mesh;
        Impl::Casters& casters = s.shadowCasters[caster->id()];
        casters.mesh = caster;
        casters.models.push_back(model);
      }
      const float distance = glm::distance(centre, eyePosition);
      if (mesh->lod() != nullptr && distance > mesh->lodDistance() * quality_.lodBias) mesh = mesh->lod();
      if (distance - radius > quality_.drawDistance || !frustum.Sees(min, max)) {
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

    // Skinned meshes, drawn one by one with their bones.
    s.skinnedDraws.clear();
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
      if (glm::distance((min + max) * 0.5f, eyePosition) > quality_.drawDistance || !frustum.Sees(min, max)) {
        ++stats_.culledRenderers;
        continue;
      }
      ++stats_.visibleRenderers;
      s.skinnedDraws.push_back(draw);
    }

    // 2. The shadow map, fitted around the part of the view near the camera.
    glm::mat4 lightViewProjection(1.0f);
    glm::vec3 sunDirection(0.3f, 0.8f, 0.2f);
    if (sun != nullptr) sunDirection = -sun->transform().forward();
    sunDirection = glm::normalize(sunDirection);
    if (shadows) {
      s.EnsureShadowMap(quality_.shadowMapSize);
      stats_.shadowMapSize = s.shadowSize;
      const float range = quality_.shadowDistance * 0.7f;
      // Snapped to whole shadow texels, so the shadows do not shimmer as the camera moves.
      const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      glm::mat4 lightView = glm::lookAtLH(shadowFocus + sunDirection * range * 2.0f, shadowFocus, up);
      const float texel = 2.0f * range / float(s.shadowSize);
      glm::vec4 origin = lightView * glm::vec4(0, 0, 0, 1);
      lightView = glm::translate(glm::mat4(1.0f), glm::vec3(std::round(origin.x / texel) * texel - origin.x,
                                                             std::round(origin.y / texel) * texel - origin.y, 0.0f)) *
                  lightView;
      const glm::mat4 lightProjection = glm::orthoLH_NO(-range, range, -range, range, 0.1f, range * 4.0f);
      lightViewProjection = lightProjection * lightView;
      glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
      glViewport(0, 0, s.shadowSize, s.shadowSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 2.0f);
      s.depth.Use();
      s.depth.Set("uLightViewProjection", lightViewProjection);
      s.instanceData.clear();
      std::vector<std::pair<const GpuMesh*, std::pair<std::size_t, std::size_t>>> draws;
      for (auto& [meshId, casters] : s.shadowCasters) {
        draws.push_back({&s.Upload(*casters.mesh), {s.instanceData.size(), casters.models.size()}});
        s.instanceData.insert(s.instanceData.end(), casters.models.begin(), casters.models.end());
      }
      glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.instanceData.size() * sizeof(glm::mat4)), s.instanceData.data(), GL_STREAM_DRAW);
      for (auto& [gpu, range2] : draws) s.DrawInstanced(*gpu, range2.first, range2.second, stats_);
      s.skinnedDepth.Use();
      s.skinnedDepth.Set("uLightViewProjection", lightViewProjection);
      for (const SkinnedDraw& draw : s.skinnedDraws) {
        if (!draw.castShadows || glm::distance(glm::vec3(draw.model[3]), shadowFocus) > quality_.shadowDistance * 0.45f) continue;
        const GpuMesh& gpu = s.UploadSkinned(*draw.mesh);
        s.skinnedDepth.Set("uModel", draw.model);
        Impl::SetBones(s.skinnedDepth, *draw.skin);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += std::uint64_t(gpu.indexCount / 3);
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
      glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
      glViewport(0, 0, width, height);
    }

    // 3. Opaque, then transparent from far to near.
    std::stable_sort(s.groups.begin(), s.groups.end(), [](const Impl::Group& a, const Impl::Group& b) {
      if (a.transparent != b.transparent) return !a.transparent;
      return a.transparent && a.distance > b.distance;
    });
    s.instanceData.clear();
    std::vector<std::size_t> firsts;
    for (const Impl::Group& g : s.groups) {
      firsts.push_back(s.instanceData.size());
      s.instanceData.insert(s.instanceData.end(), g.instances.begin(), g.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.instanceData.size() * sizeof(glm::mat4)), s.instanceData.data(), GL_STREAM_DRAW);

    s.surface.Use();
    s.surface.Set("uViewProjection", viewProjection);
    s.surface.Set("uLightViewProjection", lightViewProjection);
    s.surface.Set("uSunDirection", sunDirection);
    s.surface.Set("uSunColor", sun != nullptr ? Rgb(sun->color) * sun->intensity : glm::vec3(0.0f));
    s.surface.Set("uAmbient", Rgb(env.ambientColor));
    s.surface.Set("uShadows", shadows ? 1.0f : 0.0f);
    s.surface.Set("uShadowStrength", sun != nullptr ? sun->shadowStrength : 0.0f);
    s.surface.Set("uShadowTexel", shadows ? 1.0f / float(s.shadowSize) : 0.0f);
    s.surface.Set("uCameraPosition", eyePosition);
    s.surface.Set("uFogColor", Rgb(env.fogColor));
    s.surface.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
    s.surface.Set("uFog", env.fog ? 1.0f : 0.0f);
    s.surface.Set("uTexture", 0);
    s.surface.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? s.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are counter-clockwise seen from outside; the left-handed view keeps x right and y up on
    // screen, so they arrive counter-clockwise, GL's own front.
    glFrontFace(GL_CCW);
    for (std::size_t i = 0; i < s.groups.size(); ++i) {
      const Impl::Group& g = s.groups[i];
      const Material defaultMaterial;
      const Material& m = g.material != nullptr ? *g.material : defaultMaterial;
      if (g.transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      s.surface.Set("uColor", glm::vec4(m.color.r, m.color.g, m.color.b, g.transparent ? m.color.a : 1.0f));
      s.surface.Set("uEmission", Rgb(m.emission));
      s.surface.Set("uLit", m.lit ? 1.0f : 0.0f);
      s.surface.Set("uSmoothness", m.smoothness);
      s.surface.Set("uTiling", m.tiling);
      s.surface.Set("uUseTexture", m.texture ? 1.0f : 0.0f);
      glBindTexture(GL_TEXTURE_2D, s.TextureOf(m.texture.get()));
      s.DrawInstanced(s.Upload(*g.mesh), firsts[i], g.instances.size(), stats_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (!s.skinnedDraws.empty()) {
      // The same lighting as the instanced surfaces, with the bones in the vertex stage.
      ShaderProgram& k = s.skinned;
      k.Use();
      k.Set("uViewProjection", viewProjection);
      k.Set("uLightViewProjection", lightViewProjection);
      k.Set("uSunDirection", sunDirection);
      k.Set("uSunColor", sun != nullptr ? Rgb(sun->color) * sun->intensity : glm::vec3(0.0f));
      k.Set("uAmbient", Rgb(env.ambientColor));
      k.Set("uShadows", shadows ? 1.0f : 0.0f);
      k.Set("uShadowStrength", sun != nullptr ? sun->shadowStrength : 0.0f);
      k.Set("uShadowTexel", shadows ? 1.0f / float(s.shadowSize) : 0.0f);
      k.Set("uCameraPosition", eyePosition);
      k.Set("uFogColor", Rgb(env.fogColor));
      k.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
      k.Set("uFog", env.fog ? 1.0f : 0.0f);
      k.Set("uTexture", 0);
      k.Set("uShadowMap", 1);
      for (const SkinnedDraw& draw : s.skinnedDraws) {
        const Material defaultMaterial;
        const Material& m = draw.material != nullptr ? *draw.material : defaultMaterial;
        k.Set("uColor", glm::vec4(m.color.r, m.color.g, m.color.b, 1.0f));
        k.Set("uEmission", Rgb(m.emission));
        k.Set("uLit", m.lit ? 1.0f : 0.0f);
        k.Set("uSmoothness", m.smoothness);
        k.Set("uTiling", m.tiling);
        k.Set("uUseTexture", m.texture ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, s.TextureOf(m.texture.get()));
        k.Set("uModel", draw.model);
        Impl::SetBones(k, *draw.skin);
        const GpuMesh& gpu = s.UploadSkinned(*draw.mesh);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += std::uint64_t(gpu.indexCount / 3);
      }
    }
    glDisable(GL_CULL_FACE);

    // 4. Effects.
    EffectView effectView{eyePosition, eye.right(), eye.up(), eye.forward(), float(Time::time())};
    s.effects.Clear();
    for (EffectSource* source : EffectSource::All()) source->Collect(effectView, s.effects);
    stats_.effectQuads = int(s.effects.quadCount());
    if (s.effects.quadCount() > 0) {
      s.effect.Use();
      s.effect.Set("uViewProjection", viewProjection);
      s.effect.Set("uCameraPosition", eyePosition);
      s.effect.Set("uFogColor", Rgb(env.fogColor));
      s.effect.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
      s.effect.Set("uFog", env.fog ? 1.0f : 0.0f);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glBindVertexArray(s.effectVao);
      glBindBuffer(GL_ARRAY_BUFFER, s.effectBuffer);
      for (const EffectBatch::Group& g : s.effects.groups()) {
        if (g.vertices.empty()) continue;
        const bool additive = g.blend == EffectBlend::kAdditive;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        s.effect.Set("uSprite", int(g.sprite));
        s.effect.Set("uAdditive", additive ? 1.0f : 0.0f);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(EffectVertex)), g.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.vertices.size()));
        ++stats_.drawCalls;
        stats_.triangles += g.vertices.size() / 3;
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }

    // Debug geometry, translucent over what it lies on, pulled towards the eye so the ground it
    // was baked from does not hide it.
    if (debugShown_ && !s.debugTriangles.empty()) {
      s.effect.Use();
      s.effect.Set("uViewProjection", viewProjection);
      s.effect.Set("uCameraPosition", eyePosition);
      s.effect.Set("uFog", 0.0f);
      s.effect.Set("uAdditive", 0.0f);
      s.effect.Set("uSprite", int(EffectSprite::kSolid));
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-2.0f, -4.0f);
      glBindVertexArray(s.effectVao);
      glBindBuffer(GL_ARRAY_BUFFER, s.effectBuffer);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.debugTriangles.size() * sizeof(EffectVertex)), s.debugTriangles.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(s.debugTriangles.size()));
      ++stats_.drawCalls;
      stats_.triangles += s.debugTriangles.size() / 3;
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }
  glBindVertexArray(0);

  // 5. Resolve, bloom, and the final picture into the default framebuffer.
  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaa.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.scene.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(s.emptyVao);
  const PostProcessSettings post = quality_.postProcessing ? PostProcessVolume::Current() : PostProcessSettings{};
  const bool graded = post.toneMapping;
  if (graded && post.bloomIntensity > 0.0f) {
    const int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
    Impl::EnsureTarget(s.bloomA, bw, bh, 0, false, GL_RGBA16F);
    Impl::EnsureTarget(s.bloomB, bw, bh, 0, false, GL_RGBA16F);
    glViewport(0, 0, bw, bh);
    glBindFramebuffer(GL_FRAMEBUFFER, s.bloomA.framebuffer);
    s.bright.Use();
    s.bright.Set("uScene", 0);
    s.bright.Set("uThreshold", post.bloomThreshold);
    s.bright.Set("uTexel", glm::vec2(1.0f / float(width), 1.0f / float(height)));
    glBindTexture(GL_TEXTURE_2D, s.scene.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    s.blur.Use();
    s.blur.Set("uImage", 0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.bloomB.framebuffer);
    s.blur.Set("uStep", glm::vec2(1.0f / float(bw), 0.0f));
    glBindTexture(GL_TEXTURE_2D, s.bloomA.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, s.bloomA.framebuffer);
    s.blur.Set("uStep", glm::vec2(0.0f, 1.0f / float(bh)));
    glBindTexture(GL_TEXTURE_2D, s.bloomB.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats_.drawCalls += 3;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  s.final.Use();
  s.final.Set("uScene", 0);
  s.final.Set("uBloom", 1);
  const bool bloomed = graded && post.bloomIntensity > 0.0f;
  s.final.Set("uProfile", graded ? 1 : 0);
  s.final.Set("uExposure", std::exp2(post.exposure));
  s.final.Set("uBloomIntensity", bloomed ? post.bloomIntensity : 0.0f);
  s.final.Set("uVignette", post.vignetteIntensity);
  s.final.Set("uSaturation", post.saturation);
  s.final.Set("uContrast", post.contrast);
  s.final.Set("uColorFilter", Rgb(post.colorFilter));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomed ? s.bloomA.color : s.whiteTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.scene.color);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
