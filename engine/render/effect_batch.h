// EffectBatch: the camera-facing geometry that effects (particles, trails, decals) hand to the
// renderer each frame: quads and strips of coloured, textured vertices, grouped by how they blend.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct EffectVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

/// What an effect needs to know of the camera it is drawn for.
struct EffectView {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  float time = 0.0f;
};

enum class EffectBlend { kAlpha, kAdditive };

/// The shape of the sprite an effect is drawn with; the renderer makes the textures.
enum class EffectSprite { kSoftDot, kSpark, kSmoke, kRing, kStreak, kSolid };

class EffectBatch {
 public:
  struct Group {
    EffectBlend blend;
    EffectSprite sprite;
    std::vector<EffectVertex> vertices;  // triangles, three per face
  };

  /// A quad of four corners in order around it, with the sprite's full texture.
  void AddQuad(EffectBlend blend, EffectSprite sprite, const glm::vec3 corners[4], const glm::vec4& color);
  /// A camera-facing square of half-size `size`, turned by `rotation` radians.
  void AddBillboard(EffectBlend blend, EffectSprite sprite, const EffectView& view, const glm::vec3& centre,
                    float size, float rotation, const glm::vec4& color);
  /// A strip through `points` with a `width` per point and a colour per point, facing the camera
  /// (or lying flat on `flatNormal` when it is non-zero, as skid marks do).
  void AddStrip(EffectBlend blend, EffectSprite sprite, const EffectView& view, const std::vector<glm::vec3>& points,
                const std::vector<float>& widths, const std::vector<glm::vec4>& colors,
                const glm::vec3& flatNormal = glm::vec3(0.0f));

  const std::vector<Group>& groups() const { return groups_; }
  std::size_t quadCount() const { return quads_; }
  void Clear();

 private:
  Group& GroupFor(EffectBlend blend, EffectSprite sprite);
  std::vector<Group> groups_;
  std::size_t quads_ = 0;
};

/// A component that draws through an EffectBatch. The renderer calls Collect once per frame for
/// every registered source that is active and enabled.
class EffectSource {
 public:
  virtual ~EffectSource() = default;
  virtual void Collect(const EffectView& view, EffectBatch& batch) = 0;

  static const std::vector<EffectSource*>& All() { return all_; }

 protected:
  void RegisterSource();
  void UnregisterSource();

 private:
  static inline std::vector<EffectSource*> all_;
};

}  // namespace engine
