// Mask: clips the element's children to its own graphic's shape (a scrolling list, a rounded
// portrait), through the stencil buffer, so masks nest. With showMaskGraphic off the shape itself
// is not drawn. A graphic can change how it compares with the mask (Graphic::stencilComparison):
// the tutorial's cut-out overlay draws everywhere except inside its mask.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
};

}  // namespace engine
