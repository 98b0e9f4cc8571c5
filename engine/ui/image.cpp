/*
 * Builds the triangles for a picture or a plain colour in a rectangle. Build picks one of three
 * shapes: nine slices for a simple image with a bordered sprite, one full quad, or a part of the
 * rectangle cut by fill method, origin and amount. Partial fills cut the texture coordinates along
 * with the positions, so the picture is revealed and not squeezed.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Image, Graphic) {
  VORNHAUL_FIELD(sprite);
  VORNHAUL_FIELD(type);
  VORNHAUL_FIELD(fillMethod);
  VORNHAUL_FIELD(fillOrigin);
  type.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

// NaN is tested first because std::clamp would let it through, and Build's comparisons and step
// count need a real number.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Build(const UiRect& rect, std::vector<UiVertex>& out) const {
  const glm::vec4 tint(color.r, color.g, color.b, color.a);
  const Sprite* picture = sprite.get();
  // b is capped at half the rectangle so that opposite corners meet without overlapping: a border
  // of 20 in a rectangle 30 wide gives 15. The texture coordinates keep the full border, so the
  // corners shrink whole.
  if (type == ImageType::Simple && picture != nullptr && picture->border() > 0.0f) {
    // Nine slices: the corners keep their size, the edges and the middle stretch.
    const float b = std::min({picture->border(), rect.size().x * 0.5f, rect.size().y * 0.5f});
    const float u = picture->border() / float(picture->width());
    const float v = picture->border() / float(picture->height());
    const float xs[4] = {rect.min.x, rect.min.x + b, rect.max.x - b, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - b, rect.max.y};
    const float us[4] = {0.0f, u, 1.0f - u, 1.0f};
    const float vs[4] = {1.0f, 1.0f - v, v, 0.0f};  // picture rows run down, the canvas runs up
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        Quad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, tint);
    return;
  }
  // A simple image ignores the fill amount.
  if (type == ImageType::Simple || fillAmount_ >= 1.0f) {
    Quad(out, rect.min, rect.max, {0, 0}, {1, 1}, tint);
    return;
  }
  if (fillAmount_ <= 0.0f) return;
  const float f = fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    // With x from 0 to 200 and f = 0.25, origin 0 fills 0 to 50, and other origins fill 150 to 200
    // using u from 0.75 to 1.
    const float cut = rect.min.x + rect.size().x * (fillOrigin == 0 ? f : 1.0f - f);
    if (fillOrigin == 0) {
      Quad(out, rect.min, {cut, rect.max.y}, {0, 0}, {f, 1}, tint);
    } else {
      Quad(out, {cut, rect.min.y}, rect.max, {1 - f, 0}, {1, 1}, tint);
    }
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float cut = rect.min.y + rect.size().y * (fillOrigin == 0 ? f : 1.0f - f);
    if (fillOrigin == 0) {
      // Filling from the bottom shows the picture's last rows, which have the highest v: f = 0.25
      // samples v from 0.75 to 1.
      Quad(out, rect.min, {rect.max.x, cut}, {0, 1 - f}, {1, 1}, tint);
    } else {
      Quad(out, {rect.min.x, cut}, rect.max, {0, 0}, {1, f}, tint);
    }
    return;
  }
  // Radial: a fan of thin triangles from the centre, clipped to the rectangle's edge.
  const glm::vec2 c = rect.center();
  const glm::vec2 half = rect.size() * 0.5f;
  // A full turn would take 64 triangles, so f = 0.25 uses 16; small fills still get two.
  const int steps = std::max(2, int(std::ceil(64.0f * f)));
  const float sweep = 2.0f * 3.14159265f * f * (fillOrigin == 0 ? 1.0f : -1.0f);
  auto edge = [&](float a) {
    // Direction from the top, clockwise; pushed out to the rectangle's border.
    const glm::vec2 d(std::sin(a), std::cos(a));
    // Dividing by the larger component moves the point from the unit circle to the unit square: at
    // 45 degrees (0.71, 0.71) becomes (1, 1), which `half` scales to the rectangle's corner.
    const float scale = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return c + d * scale * half;
  };
  auto uv = [&](glm::vec2 p) { return glm::vec2((p.x - rect.min.x) / rect.size().x, 1.0f - (p.y - rect.min.y) / rect.size().y); };
  for (int i = 0; i < steps; ++i) {
    const glm::vec2 a = edge(sweep * float(i) / float(steps));
    const glm::vec2 b = edge(sweep * float(i + 1) / float(steps));
    for (const glm::vec2& p : {c, a, b}) out.push_back({p, uv(p), tint});
  }
}

}  // namespace engine
