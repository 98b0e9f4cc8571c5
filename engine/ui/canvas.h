// Canvas: the root of an interface, drawn over the 3D view in screen space. Laid out in reference
// units (1920 × 1080) and scaled to the screen, matching width or height by `matchWidthOrHeight`
// (0: width, 1: height, between: a blend in log space), so a HUD keeps its proportions on any
// phone. A disabled canvas draws nothing and takes no input.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  /// Higher orders draw over lower ones and are hit first.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for a screen of that size.
  float ScaleFor(const glm::vec2& screen) const;
  /// The canvas's own rectangle in canvas units for that screen: the screen divided by the scale,
  /// so wider screens get more room at the sides.
  UiRect RectFor(const glm::vec2& screen) const;
  /// The size the canvas was last laid out for (the window's, or the reference before any frame).
  static glm::vec2 screenSize();
  static void SetScreenSize(const glm::vec2& size);

  /// The enabled canvases, lowest sorting order first.
  static std::vector<Canvas*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline glm::vec2 screen_{1920.0f, 1080.0f};
};

}  // namespace engine
