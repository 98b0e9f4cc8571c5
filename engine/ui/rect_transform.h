// RectTransform: where an interface element sits inside its parent's rectangle: anchors (the
// parent's fractions its edges follow), pivot (the point that anchoredPosition places and that the
// element scales about), anchored position and size delta, in canvas units (a 1920 × 1080 screen).
// The element's own rectangle is worked out from the parent's; y grows upwards, as on the canvas.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace engine {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  /// The size beyond the anchors' span: the whole size when both anchors are one point.
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// This element's rectangle, given its parent's.
  UiRect RectIn(const UiRect& parent) const;
  /// The rectangle in canvas units, from the nearest canvas above (its own rectangle is the
  /// canvas's reference area); an element outside any canvas measures from the origin.
  UiRect WorldRect() const;
  /// Sets the size, keeping the anchors.
  void SetSize(const glm::vec2& size, const UiRect& parent);
};

}  // namespace engine
