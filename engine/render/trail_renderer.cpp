#include "engine/render/trail_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/effect_enums.h"

namespace engine {

VORNHAUL_COMPONENT(TrailRenderer, Behaviour) {
  VORNHAUL_FIELD(emitting);
  // A point is kept for `time` seconds, at most one a frame: ten minutes is a long skid mark's
  // hundreds of times, where a year of points would never be let go.
  VORNHAUL_FIELD_IN(time, 0.0, 600.0);
  VORNHAUL_FIELD_IN(minVertexDistance, 0.0, 1000.0);
  VORNHAUL_FIELD(startWidth);
  VORNHAUL_FIELD(endWidth);
  VORNHAUL_FIELD(startColor);
  VORNHAUL_FIELD(endColor);
  VORNHAUL_FIELD(alignToGround);
  VORNHAUL_FIELD(groundOffset);
  VORNHAUL_FIELD(blend);
  VORNHAUL_FIELD(sprite);
}

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Behaviour(other),
      EffectSource(other),
      emitting(other.emitting),
      time(other.time),
      minVertexDistance(other.minVertexDistance),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      startColor(other.startColor),
      endColor(other.endColor),
      alignToGround(other.alignToGround),
      groundOffset(other.groundOffset),
      blend(other.blend),
      sprite(other.sprite) {}

TrailRenderer::~TrailRenderer() { UnregisterSource(); }

void TrailRenderer::OnEnable() { RegisterSource(); }

// The object may come back far away; a ribbon across the gap would be wrong.
void TrailRenderer::OnDisable() {
  UnregisterSource();
  Clear();
}

void TrailRenderer::Clear() {
  points_.clear();
  head_ = 0;
  segmentOpen_ = false;
}

std::size_t TrailRenderer::segmentCount() const {
  return static_cast<std::size_t>(
      std::count_if(points_.begin() + static_cast<std::ptrdiff_t>(head_), points_.end(), [](const Point& p) { return p.startsSegment; }));
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  DropExpired(now);
  if (emitting) {
    Record(now);
  } else {
    segmentOpen_ = false;
  }
}

void TrailRenderer::DropExpired(double now) {
  while (head_ < points_.size() && now - points_[head_].birth >= time) {
    // The survivor after a dropped segment start opens what is left of that segment.
    if (points_[head_].startsSegment && head_ + 1 < points_.size()) points_[head_ + 1].startsSegment = true;
    ++head_;
  }
  if (head_ == points_.size()) {
    Clear();
  } else if (head_ > points_.size() / 2) {
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

void TrailRenderer::Record(double now) {
  const glm::vec3 position = transform().position();
  if (segmentOpen_ && pointCount() > 0 && glm::distance(points_.back().position, position) < minVertexDistance) return;
  points_.push_back({position, transform().up(), now, !segmentOpen_ || pointCount() == 0});
  segmentOpen_ = true;
}

void TrailRenderer::Collect(const EffectView& view, EffectBatch& batch) {
  const float life = std::max(1e-3f, time);
  const double now = Time::time();
  glm::vec3 normal(0.0f);
  stripPoints_.clear();
  stripWidths_.clear();
  stripColors_.clear();
  // Newest first, so that the strip runs from the start width and colour to the end ones.
  for (std::size_t i = points_.size(); i-- > head_;) {
    const Point& p = points_[i];
    const float t = std::clamp(static_cast<float>((now - p.birth) / life), 0.0f, 1.0f);
    if (stripPoints_.empty() && alignToGround) normal = p.normal;
    stripPoints_.push_back(alignToGround ? p.position + p.normal * groundOffset : p.position);
    stripWidths_.push_back(startWidth + (endWidth - startWidth) * t);
    stripColors_.push_back({startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t});
    if (p.startsSegment) FlushStrip(view, batch, normal);
  }
}

void TrailRenderer::FlushStrip(const EffectView& view, EffectBatch& batch, const glm::vec3& normal) {
  batch.AddStrip(blend, sprite, view, stripPoints_, stripWidths_, stripColors_, normal);
  stripPoints_.clear();
  stripWidths_.clear();
  stripColors_.clear();
}

}  // namespace engine
