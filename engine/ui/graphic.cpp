/*
 * Registers the properties that graphics share and gives subclasses Quad, which appends a textured
 * rectangle as six vertices.
 */
#include "engine/ui/graphic.h"

#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(Graphic, Behaviour) {
  VORNHAUL_FIELD(color);
  VORNHAUL_FIELD(raycastTarget);
  VORNHAUL_FIELD(stencilComparison);
}

void Graphic::Quad(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                   const glm::vec4& color) {
  // uv y runs down the picture while positions run up the screen.
  const UiVertex corners[4] = {{{min.x, min.y}, {uvMin.x, uvMax.y}, color},
                               {{max.x, min.y}, {uvMax.x, uvMax.y}, color},
                               {{max.x, max.y}, {uvMax.x, uvMin.y}, color},
                               {{min.x, max.y}, {uvMin.x, uvMin.y}, color}};
  // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise with y
  // up, so their winding matches.
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

}  // namespace engine
