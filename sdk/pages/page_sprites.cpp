/*
 * Rasterises white sprites from signed distance functions. Each accessor hands Draw a shape that
 * returns the distance in pixels from a point to its edge, negative inside, and Draw turns that
 * into alpha. The result sits in a function-local static, so a picture is built on first use and
 * the same reference is returned afterwards.
 */
#include "sdk/pages/page_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sdk {
namespace {

// One pixel of anti-aliasing from a signed distance in pixels (negative inside).
std::uint8_t Coverage(float distance) { return std::uint8_t(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f + 0.5f); }

engine::AssetRef<engine::Sprite> Draw(const char* name, int size, float border, const std::function<float(glm::vec2)>& distance) {
  std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      // The distance is sampled at the pixel's centre: a centre right on the edge gets alpha 128,
      // half a pixel inward gives 255 and half a pixel outward 0.
      p[3] = Coverage(distance({float(x) + 0.5f, float(y) + 0.5f}));
    }
  }
  // Generated pictures have no file; the path only names them in the inspector.
  return {std::string("generated:") + name, std::make_shared<engine::Sprite>(name, size, size, std::move(rgba), border)};
}

float PolygonDistance(const std::vector<glm::vec2>& p, glm::vec2 q) {
  float d = 1e30f;
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is covered too.
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const glm::vec2 e = p[j] - p[i];
    const glm::vec2 w = q - p[i];
    // The clamp keeps the nearest point on the segment; the floor avoids dividing by zero when two
    // points coincide.
    const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
    d = std::min(d, glm::length(w - e * t));
    // Even-odd test with a ray towards +x. The first condition also rules out level edges, so the
    // division never meets a zero height.
    if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

const engine::AssetRef<engine::Sprite>& PageSprites::Rounded() {
  static const engine::AssetRef<engine::Sprite> sprite = [] {
    constexpr int kSize = 64;
    constexpr float kRadius = 24.0f;
    return Draw("page_rounded", kSize, kRadius, [](glm::vec2 q) {
      const float h = kSize * 0.5f;
      // With h = 32 the inner box reaches 8 from the centre: q = (64, 32) gives qx = 24 and qy =
      // -8, so the distance is 24 - 24 = 0, on the edge.
      const float qx = std::abs(q.x - h) - (h - kRadius), qy = std::abs(q.y - h) - (h - kRadius);
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - kRadius;
    });
  }();
  return sprite;
}

const engine::AssetRef<engine::Sprite>& PageSprites::Circle() {
  static const engine::AssetRef<engine::Sprite> sprite = [] {
    constexpr int kSize = 96;
    // The radius is 47 in a half-width of 48, which leaves a pixel for the soft rim.
    return Draw("page_circle", kSize, 0.0f, [](glm::vec2 q) { return glm::length(q - glm::vec2(kSize * 0.5f)) - (kSize * 0.5f - 1.0f); });
  }();
  return sprite;
}

const engine::AssetRef<engine::Sprite>& PageSprites::Star() {
  static const engine::AssetRef<engine::Sprite> sprite = [] {
    constexpr int kSize = 128;
    std::vector<glm::vec2> points;
    const glm::vec2 c(kSize * 0.5f, kSize * 0.53f);
    for (int i = 0; i < 10; ++i) {
      // Even points are tips at radius 61.44, odd ones notches at 25.6.
      const float r = (i % 2 == 0 ? 0.48f : 0.2f) * kSize;
      const float a = -std::numbers::pi_v<float> * 0.5f + float(i) * std::numbers::pi_v<float> / 5.0f;  // y down: -90° is up
      points.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Draw("page_star", kSize, 0.0f, [points](glm::vec2 q) { return PolygonDistance(points, q); });
  }();
  return sprite;
}

}  // namespace sdk
