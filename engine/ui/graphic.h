// Graphic: an interface element that draws: a colour, whether pointers hit it, and the quads it
// puts in its rectangle. Image and Text are graphics; the interface renderer draws them in
// hierarchy order under their canvas, so later siblings cover earlier ones.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/reflect/value_types.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Sprite;

/// How a graphic's pixels compare with the mask depth around it. Default draws inside the masks
/// that enclose it (equal to their depth); the others compare the stencil value with that depth.
enum class StencilComparison { Default, Always, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
VORNHAUL_ENUM(StencilComparison, Default, Always, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual)

struct UiVertex {
  glm::vec2 position{0.0f};  // canvas units, y up
  glm::vec2 uv{0.0f};        // 0,0 is the picture's top-left
  glm::vec4 color{1.0f};
};

class Graphic : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;
  StencilComparison stencilComparison = StencilComparison::Default;

  /// The picture the quads sample, or null for plain colour.
  virtual const Sprite* texture() const { return nullptr; }
  /// Appends triangles (three vertices each) covering what it shows of `rect`.
  virtual void Build(const UiRect& rect, std::vector<UiVertex>& out) const = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other)
      : Behaviour(other), color(other.color), raycastTarget(other.raycastTarget), stencilComparison(other.stencilComparison) {}
  static void Quad(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                   const glm::vec4& color);
};

}  // namespace engine
