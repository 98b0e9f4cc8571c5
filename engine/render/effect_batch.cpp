/*
 * Turns billboards, strips and single quads into triangles, appended to one vertex list per pair
 * of blend and sprite. AddBillboard works out four corners and passes them to AddQuad, while
 * AddStrip writes its own quads. Clear empties the lists for reuse, and the EffectSource methods
 * keep the shared list of sources.
 */
#include "engine/render/effect_batch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

EffectBatch::Group& EffectBatch::GroupFor(EffectBlend blend, EffectSprite sprite) {
  for (Group& g : groups_)
    if (g.blend == blend && g.sprite == sprite) return g;
  // Growing the vector can move the groups, so a reference from an earlier call must not be kept
  // across this one.
  groups_.push_back({blend, sprite, {}});
  return groups_.back();
}

void EffectBatch::AddQuad(EffectBlend blend, EffectSprite sprite, const glm::vec3 corners[4], const glm::vec4& color) {
  static const glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<EffectVertex>& v = GroupFor(blend, sprite).vertices;
  for (int i : {0, 1, 2, 0, 2, 3}) v.push_back({corners[i], kUv[i], color});
  ++quads_;
}

void EffectBatch::AddBillboard(EffectBlend blend, EffectSprite sprite, const EffectView& view, const glm::vec3& centre,
                               float size, float rotation, const glm::vec4& color) {
  // With unit view axes the square's sides are 2 * size long: size 0.5 reaches 0.5 each way from
  // the centre.
  const float c = std::cos(rotation) * size;
  const float s = std::sin(rotation) * size;
  const glm::vec3 right = view.right * c + view.up * s;
  const glm::vec3 up = view.up * c - view.right * s;
  const glm::vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
  AddQuad(blend, sprite, corners, color);
}

void EffectBatch::AddStrip(EffectBlend blend, EffectSprite sprite, const EffectView& view,
                           const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                           const std::vector<glm::vec4>& colors, const glm::vec3& flatNormal) {
  if (points.size() < 2) return;
  std::vector<EffectVertex>& v = GroupFor(blend, sprite).vertices;
  const bool flat = glm::length(flatNormal) > 0.0f;
  auto side = [&](std::size_t i) {
    // Taken from the previous point to the next, so two segments meeting at a point share the same
    // edge there and leave no gap.
    const glm::vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
    const glm::vec3 facing = flat ? flatNormal : points[i] - view.position;
    glm::vec3 s = glm::cross(along, facing);
    const float length = glm::length(s);
    // The cross product vanishes when the strip runs straight along the line of sight, or when
    // points coincide.
    s = length > 1e-6f ? s / length : view.right;
    const float w = i < widths.size() ? widths[i] : (widths.empty() ? 0.1f : widths.back());
    return s * (w * 0.5f);
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec3 a = side(i);
    const glm::vec3 b = side(i + 1);
    const glm::vec4 ca = i < colors.size() ? colors[i] : glm::vec4(1.0f);
    const glm::vec4 cb = i + 1 < colors.size() ? colors[i + 1] : ca;
    // The texture is spread once over the strip by point count, not distance: three points get u
    // 0, 0.5 and 1.
    const float u0 = float(i) / float(points.size() - 1);
    const float u1 = float(i + 1) / float(points.size() - 1);
    const EffectVertex quad[4] = {{points[i] - a, {u0, 0}, ca},
                                  {points[i] + a, {u0, 1}, ca},
                                  {points[i + 1] + b, {u1, 1}, cb},
                                  {points[i + 1] - b, {u1, 0}, cb}};
    for (int k : {0, 1, 2, 0, 2, 3}) v.push_back(quad[k]);
    ++quads_;
  }
}

void EffectBatch::Clear() {
  // The groups stay with their capacity, so groups() can hold empty ones.
  for (Group& g : groups_) g.vertices.clear();
  quads_ = 0;
}

void EffectSource::RegisterSource() {
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

void EffectSource::UnregisterSource() { std::erase(all_, this); }

}  // namespace engine
