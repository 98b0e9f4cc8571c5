// TrailRenderer: a ribbon behind a moving object (skid marks, turbo streaks): it records its
// transform's position while emitting, lets each point fade out after `time` seconds, and breaks
// the ribbon into separate pieces where emission was switched off and on again.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/effect_batch.h"

namespace engine {

class TrailRenderer : public Behaviour, public EffectSource {
 public:
  /// Records points while on; switched off, the ribbon ends there and the next one starts apart.
  bool emitting = true;
  /// Seconds a point lives.
  float time = 1.0f;
  /// Metres the object moves before the next point is recorded.
  float minVertexDistance = 0.1f;
  /// Width and colour at the newest point (start) and at the oldest (end).
  float startWidth = 0.3f;
  float endWidth = 0.3f;
  Color startColor;
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  /// Lies flat on the ground, as skid marks do, instead of facing the camera; the ground's normal
  /// is the transform's up where each point was recorded.
  bool alignToGround = false;
  /// Metres a ground-aligned ribbon is lifted along the normal, so that the road does not hide it.
  float groundOffset = 0.02f;
  EffectBlend blend = EffectBlend::kAlpha;
  EffectSprite sprite = EffectSprite::kSolid;

  TrailRenderer() = default;
  /// A copy has the original's settings and none of its points.
  TrailRenderer(const TrailRenderer& other);
  ~TrailRenderer() override;

  /// Forgets every point.
  void Clear();
  std::size_t pointCount() const { return points_.size() - head_; }
  /// Pieces of ribbon separated by pauses in emission.
  std::size_t segmentCount() const;

  void Collect(const EffectView& view, EffectBatch& batch) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// After Update and the physics, so that the point is where the object ended the frame.
  void LateUpdate() override;

 private:
  struct Point {
    glm::vec3 position;
    glm::vec3 normal;
    double birth;
    bool startsSegment;
  };
  void DropExpired(double now);
  void Record(double now);
  void FlushStrip(const EffectView& view, EffectBatch& batch, const glm::vec3& normal);

  // Oldest first; points before head_ are dead and are compacted away in bulk, so that dropping
  // the oldest point costs nothing and recording never allocates after the first seconds.
  std::vector<Point> points_;
  std::size_t head_ = 0;
  bool segmentOpen_ = false;
  // Scratch for the strip handed to the batch, kept between frames.
  std::vector<glm::vec3> stripPoints_;
  std::vector<float> stripWidths_;
  std::vector<glm::vec4> stripColors_;
};

}  // namespace engine
