#include "game/ui/cutout_mask_ui.h"

#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(CutoutMaskUi, engine::Image) {}

CutoutMaskUi::CutoutMaskUi() { stencilComparison = engine::StencilComparison::NotEqual; }

// The comparison is what this image is for: a scene value inherited from the plain image would
// turn the overlay into a full cover that hides the very control the cut-out should show.
void CutoutMaskUi::OnEnable() {
  engine::Image::OnEnable();
  stencilComparison = engine::StencilComparison::NotEqual;
}

}  // namespace game
