/*
 * Works out an element's rectangle from anchors, pivot and size delta. WorldRect climbs the
 * parents recursively, and each RectIn result becomes the parent rectangle of the level below;
 * nothing is cached.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas.h"

namespace engine {

VORNHAUL_COMPONENT(RectTransform, Component) {
  VORNHAUL_FIELD(anchorMin);
  VORNHAUL_FIELD(anchorMax);
  VORNHAUL_FIELD(pivot);
  VORNHAUL_FIELD(anchoredPosition);
  VORNHAUL_FIELD(sizeDelta);
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  const glm::vec2 span = parent.size();
  const glm::vec2 anchorLow = parent.min + span * anchorMin;
  const glm::vec2 anchorHigh = parent.min + span * anchorMax;
  // Parent 0 to 200 wide, anchors 0 and 1, sizeDelta -20: size 180, pivot 0.5 at 100, so the edges
  // are 10 and 190.
  const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  // The pivot sits at its fraction of the anchors' span, moved by the anchored position.
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  UiRect rect;
  rect.min = pivotAt - size * pivot;
  rect.max = rect.min + size;
  return rect;
}

UiRect RectTransform::WorldRect() const {
  const Transform* parent = transform().parent();
  // An element with its own canvas ends the climb; its anchors are ignored.
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr) return canvas->RectFor(Canvas::screenSize());
  if (parent == nullptr) return RectIn(UiRect{});
  const RectTransform* above = parent->gameObject().GetComponent<RectTransform>();
  if (above == nullptr) {
    // A plain object between elements passes its parent's rectangle on unchanged.
    const Canvas* canvas = parent->gameObject().GetComponentInParent<Canvas>();
    return RectIn(canvas != nullptr ? canvas->RectFor(Canvas::screenSize()) : UiRect{});
  }
  return RectIn(above->WorldRect());
}

// The inverse of RectIn's size: 180 inside a stretched 200 stores -20. The pivot's place is
// unchanged, so the element grows around it.
void RectTransform::SetSize(const glm::vec2& size, const UiRect& parent) {
  const glm::vec2 span = parent.size() * (anchorMax - anchorMin);
  sizeDelta = size - span;
}

}  // namespace engine
