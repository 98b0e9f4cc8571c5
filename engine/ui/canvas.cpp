/*
 * Tracks the enabled canvases in one shared list, which OnEnable adds to and OnDisable removes
 * from, and derives the scale and rectangle that layout and pointer hits use from the screen size.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

VORNHAUL_COMPONENT(Canvas, Behaviour) {
  VORNHAUL_FIELD(referenceResolution);
  VORNHAUL_FIELD(matchWidthOrHeight);
  VORNHAUL_FIELD(sortingOrder);
}

// The floors of 1 keep log2 away from zero. With the default reference and match 0.5, a 3840 ×
// 1080 screen gives w = 2, h = 1 and a scale of 2^0.5, about 1.41.
float Canvas::ScaleFor(const glm::vec2& screen) const {
  const float w = std::max(screen.x, 1.0f) / std::max(referenceResolution.x, 1.0f);
  const float h = std::max(screen.y, 1.0f) / std::max(referenceResolution.y, 1.0f);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(w) * (1.0f - match) + std::log2(h) * match);
}

UiRect Canvas::RectFor(const glm::vec2& screen) const {
  return {glm::vec2(0.0f), screen / ScaleFor(screen)};
}

glm::vec2 Canvas::screenSize() { return screen_; }

void Canvas::SetScreenSize(const glm::vec2& size) { screen_ = size; }

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out = Canvases();
  // Stable, so canvases with equal orders stay in the order they were enabled.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::OnEnable() { Canvases().push_back(this); }

void Canvas::OnDisable() { std::erase(Canvases(), this); }

}  // namespace engine
